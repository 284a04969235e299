# The change log's newest release is the project's version, so a release never ships with the
# change log of the one before.
#   cmake -D CHANGELOG=<CHANGELOG.md> -D VERSION=<version> -P changelog_version.cmake
file(STRINGS "${CHANGELOG}" releases REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+")
if(NOT releases)
    message(FATAL_ERROR "${CHANGELOG} names no release (a heading '## 1.2.3')")
endif()
list(GET releases 0 newest)
string(REGEX REPLACE "^## ([0-9]+\\.[0-9]+\\.[0-9]+).*" "\\1" newest "${newest}")
if(NOT newest STREQUAL VERSION)
    message(FATAL_ERROR "the newest release in ${CHANGELOG} is ${newest}, the project's "
                        "version is ${VERSION}")
endif()
message(STATUS "the newest release in the change log is ${VERSION}, the project's version")
