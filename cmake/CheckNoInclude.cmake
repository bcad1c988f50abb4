# cmake -DFOLDER=<folder> -DFORBIDDEN=<header> -P CheckNoInclude.cmake
#
# Fails when a source under FOLDER includes the header FORBIDDEN (as "FORBIDDEN").
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE sources "${FOLDER}/*.cpp" "${FOLDER}/*.h")
set(faults "")
foreach(f ${sources})
    file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"${FORBIDDEN}\"")
    if(hits)
        file(RELATIVE_PATH rel "${FOLDER}/.." "${f}")
        list(APPEND faults "${rel}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "These files include \"${FORBIDDEN}\":\n  ${text}")
endif()
message(STATUS "No file under ${FOLDER} includes \"${FORBIDDEN}\"")
