# The simulator is the game's and the script extender's side, the co-save reader declares the
# file in its own words, and the tests and tools reach the plug-in only through its library:
# none of them may include the plug-in's own headers, where a wrong address or layout would be
# repeated instead of caught.
#   cmake -D ROOT=<source folder> -P no_shared_headers.cmake
set(offenders)
foreach(folder cosave sim tests tools bench)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](game|host|records|plugin|capture)/")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH name "${ROOT}" "${source}")
            list(APPEND offenders "${name}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "These include the plug-in's own headers:\n  ${text}")
endif()
message(STATUS "cosave/, sim/, tests/, tools/ and bench/ include none of the plug-in's headers")
