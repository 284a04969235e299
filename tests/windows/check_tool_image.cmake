# Reads sigilward-cosave.exe with objdump: a console program (a player starts it from a prompt
# or by dropping a file on it) that imports only Windows' own DLLs, none of MinGW's runtime,
# which a player's machine does not have.
#   cmake -D OBJDUMP=... -D TOOL=sigilward-cosave.exe -P check_tool_image.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/system_imports.cmake)
execute_process(COMMAND ${OBJDUMP} -p ${TOOL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -p ${TOOL} failed")
endif()

set(failures)
check_system_imports("${dump}" failures)
if(NOT dump MATCHES "Subsystem[ \t]+00000003")
    list(APPEND failures "not a console program (subsystem 3)")
endif()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "sigilward-cosave.exe:\n  ${text}")
endif()
message(STATUS "sigilward-cosave.exe is a console program importing only system DLLs")
