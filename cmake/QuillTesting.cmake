# quill_add_test(<name> COMMENT "<what it covers>" [GUI] SOURCES <files...>)
#
# Declares one test executable linked against the desk library and the shared test
# support. GUI tests get a QApplication on Qt's offscreen platform; the others a
# QCoreApplication. Each GoogleTest case becomes its own CTest test.
function(quill_add_test name)
    cmake_parse_arguments(QT "GUI" "COMMENT" "SOURCES" ${ARGN})
    if(NOT QT_SOURCES)
        # A folder whose tests are still to be written.
        return()
    endif()
    add_executable(${name} ${QT_SOURCES})
    if(QT_GUI)
        target_link_libraries(${name} PRIVATE quill_test_main_gui)
    else()
        target_link_libraries(${name} PRIVATE quill_test_main_core)
    endif()
    target_link_libraries(${name} PRIVATE quill_test_support quill_warnings)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        # One value per property: the discovered tests' properties are passed on as a flat
        # list, in which a list-valued ENVIRONMENT would lose all but its first entry.
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "QUILL_TEST_GOLDEN_DIR=set:${PROJECT_SOURCE_DIR}/tests/golden"
                   LABELS "${name}")
endfunction()
