# The simulated game writes its data files as the game does, so that the readers' tests check
# the readers against a second reading of the formats: nothing under sim/ may include the
# readers of the data files (inspector/datafiles/), whose mistakes it would then repeat.
#   cmake -D ROOT=<source folder> -P no_data_file_readers.cmake
file(GLOB_RECURSE sources "${ROOT}/sim/*.h" "${ROOT}/sim/*.cpp")
set(offenders)
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]inspector/datafiles/")
    foreach(line IN LISTS includes)
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        list(APPEND offenders "${name}: ${line}")
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "These include the data files' readers:\n  ${text}")
endif()
message(STATUS "sim/ includes none of the data files' readers")
