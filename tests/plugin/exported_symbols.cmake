# The game's extender looks the plug-in up by two names; anything else exported would be the
# standard library's or ours leaking out, and unique symbols among them would pin the library.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}: ${status}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names "${name}")
endforeach()
list(SORT names)
if(NOT names STREQUAL "SKSEPlugin_Load;SKSEPlugin_Query")
    message(FATAL_ERROR "exported: ${names}\nwanted exactly SKSEPlugin_Load;SKSEPlugin_Query")
endif()
