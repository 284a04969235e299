# Reads sigilward-cosave.exe with objdump: a console program (a player starts it from a prompt
# or by dropping a file on it) that imports only Windows' own DLLs, none of MinGW's runtime,
# which a player's machine does not have.
#   cmake -D OBJDUMP=... -D TOOL=sigilward-cosave.exe -P check_tool_image.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls KERNEL32.DLL MSVCRT.DLL SHELL32.DLL USER32.DLL ADVAPI32.DLL)
execute_process(COMMAND ${OBJDUMP} -p ${TOOL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -p ${TOOL} failed")
endif()

set(failures)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
if(NOT imports)
    list(APPEND failures "no imports found in the objdump output")
endif()
foreach(dll IN LISTS imports)
    string(TOUPPER "${dll}" upper)
    if(NOT upper IN_LIST system_dlls)
        list(APPEND failures "imports ${dll}, which is not a system DLL")
    endif()
endforeach()
if(NOT dump MATCHES "Subsystem[ \t]+00000003")
    list(APPEND failures "not a console program (subsystem 3)")
endif()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "sigilward-cosave.exe:\n  ${text}")
endif()
message(STATUS "sigilward-cosave.exe is a console program importing ${imports}")
