# The simulator is the game's and the script extender's side, the inspector's readers declare
# the players' files in their own words, and the tests, the demo and the benchmarks reach the
# plug-in only through its library: none of them may include the plug-in's own headers
# (sigilward/), where a wrong address or layout would be repeated instead of caught.
#   cmake -D ROOT=<source folder> -P no_shared_headers.cmake
set(folders inspector sim demo tests bench)
set(offenders)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes
             REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](sigilward/|(game|host|records|plugin|capture)/)")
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
list(JOIN folders "/, " names)
message(STATUS "${names}/ include none of the plug-in's headers")
