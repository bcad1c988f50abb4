# quill_use_test_pch(<target> CORE | GUI)
#
# The target compiles with its tier's precompiled header (GoogleTest, GoogleMock, Qt Core;
# GUI adds the widgets), built once by the tier's own target. The header holds no QTest
# and no desk header, so the folders' differing definitions leave it valid.
function(quill_use_test_pch target tier)
    if(NOT QUILL_PRECOMPILED_HEADERS)
        return()
    endif()
    if(tier STREQUAL "GUI")
        target_precompile_headers(${target} REUSE_FROM quill_pch_gui)
    else()
        target_precompile_headers(${target} REUSE_FROM quill_pch_core)
    endif()
endfunction()

# quill_add_test(<name> COMMENT "<what it covers>" [UNIT | GUI] SOURCES <files...>)
#
# Declares one test executable; each GoogleTest case becomes its own CTest test, labelled
# with the executable's name.
#   UNIT  the tier without a GUI: a QCoreApplication, linked against the foundation and
#         the widget-free test support only, so a test there cannot reach a window.
#   GUI   the windows tier: a QApplication on Qt's offscreen platform, linked against the
#         desk library and the whole test support.
#   neither: a QCoreApplication linked against the desk library and the whole support.
#   SCREENS <file.json>...: (GUI) the offscreen platform's monitors, as its "configfile"
#         option reads them; the executable's cases run once per file, their names ending
#         in "/<file name>", so one build of the sources serves several screens.
#   EXECUTOR <script>: runs the executable through the script (listing its cases too),
#         e.g. tests/support/private-network.sh for a test that starts a browser.
#   SERIAL: CTest runs its cases alone, none of the suite beside them, for a test that
#         looks at a timer's intervals under a load of its own making.
function(quill_add_test name)
    cmake_parse_arguments(QT "UNIT;GUI;SERIAL" "COMMENT;EXECUTOR" "SOURCES;SCREENS" ${ARGN})
    if(NOT QT_SOURCES)
        # A folder whose tests are still to be written.
        return()
    endif()
    if(QT_UNIT AND QT_GUI)
        message(FATAL_ERROR "quill_add_test(${name}): UNIT and GUI exclude each other")
    endif()
    add_executable(${name} ${QT_SOURCES})
    if(QT_UNIT)
        # The foundation's tests, which CI's sanitizer step runs (tests/CMakeLists.txt).
        set_property(GLOBAL APPEND PROPERTY QUILL_FOUNDATION_TESTS ${name})
    endif()
    if(QT_EXECUTOR)
        # Read by gtest_discover_tests below, so it is set first.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${QT_EXECUTOR})
    endif()
    if(QT_UNIT)
        target_link_libraries(${name} PRIVATE quill_test_main_core quill_test_support_core)
    elseif(QT_GUI)
        target_link_libraries(${name} PRIVATE quill_test_main_gui quill_test_support)
    else()
        target_link_libraries(${name} PRIVATE quill_test_main_core quill_test_support)
    endif()
    target_link_libraries(${name} PRIVATE quill_warnings)
    if(QT_GUI)
        quill_use_test_pch(${name} GUI)
    else()
        quill_use_test_pch(${name} CORE)
    endif()
    set(serial "")
    if(QT_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    set(runs "")
    if(QT_SCREENS)
        set(runs ${QT_SCREENS})
    else()
        set(runs "-")
    endif()
    foreach(screens ${runs})
        set(platform "offscreen")
        set(suffix "")
        if(NOT screens STREQUAL "-")
            set(platform "offscreen:configfile=${screens}")
            get_filename_component(screens_name ${screens} NAME_WE)
            set(suffix "/${screens_name}")
        endif()
        # One variable per property: gtest_discover_tests splits a list value of ENVIRONMENT,
        # and its tests then got the first variable alone and no label.
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            TEST_SUFFIX "${suffix}"
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
                       ENVIRONMENT_MODIFICATION "QUILL_TEST_GOLDEN_DIR=set:${PROJECT_SOURCE_DIR}/tests/golden"
                       LABELS "${name}"
                       ${serial})
    endforeach()
endfunction()

# quill_add_folder_tests(<folder> UNIT_COMMENT "..." WINDOWS_COMMENT "..." [UNIT_SOURCES <files...>])
#
# The two tiers of one test folder: <folder>_unit from the files listed in UNIT_SOURCES,
# <folder>_windows from the folder's other *Test.cpp files. A tier without files is not
# declared. A file goes in the unit list when it needs no window and tests foundation code.
function(quill_add_folder_tests folder)
    cmake_parse_arguments(QF "" "UNIT_COMMENT;WINDOWS_COMMENT" "UNIT_SOURCES" ${ARGN})
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    set(unit "")
    foreach(f ${QF_UNIT_SOURCES})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
            message(FATAL_ERROR "tests/${folder}: unit test file ${f} does not exist")
        endif()
        list(APPEND unit ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    set(windows ${all})
    if(unit)
        list(REMOVE_ITEM windows ${unit})
    endif()
    quill_add_test(${folder}_unit UNIT COMMENT "${QF_UNIT_COMMENT}" SOURCES ${unit})
    quill_add_test(${folder}_windows GUI COMMENT "${QF_WINDOWS_COMMENT}" SOURCES ${windows})
endfunction()

# quill_add_road_test(<name> COMMENT "<what it covers>" SOURCES <files...>
#                     [SCREENS <WxH>...] [DEFINITIONS <name=value>...])
#
# An operator road on a desk opened as the operator finds it (tests/core/roads/
# DeskArrangement), built once and run once per screen operators work at (1920x1080 and
# 1280x1024 unless SCREENS names others); the cases' names end in "/<WxH>".
function(quill_add_road_test name)
    cmake_parse_arguments(QR "" "COMMENT" "SOURCES;SCREENS;DEFINITIONS" ${ARGN})
    if(NOT QR_SCREENS)
        set(QR_SCREENS 1920x1080 1280x1024)
    endif()
    set(files "")
    foreach(screen ${QR_SCREENS})
        list(APPEND files ${PROJECT_SOURCE_DIR}/tests/masters/screens/${screen}.json)
    endforeach()
    list(JOIN QR_SCREENS " and " on)
    quill_add_test(${name} GUI SCREENS ${files} COMMENT "${QR_COMMENT}, on ${on}" SOURCES ${QR_SOURCES})
    target_link_libraries(${name} PRIVATE quill_road_support)
    if(QR_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${QR_DEFINITIONS})
    endif()
endfunction()
