# What the tests of sigilward-cosave need, on Linux and in the Wine suite: the project's version
# and a JSON reader for its --json output (Debian's header-only nlohmann-json3-dev; MinGW gets a
# copy of those headers alone, since /usr/include as a whole holds the Linux system's).
find_path(SIGILWARD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SIGILWARD_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev "
                        "(scripts/ensure-packages.sh linux does)")
endif()
if(WIN32)
    file(COPY ${SIGILWARD_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)
endif()

function(sigilward_uses_cosave_tool target)
    if(WIN32)
        target_include_directories(${target} SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json-include)
    endif()
    target_link_libraries(${target} PRIVATE sigilward_cosave_report)
    target_compile_definitions(${target} PRIVATE SIGILWARD_VERSION="${PROJECT_VERSION}"
        SIGILWARD_HOSTILE_INPUTS="${PROJECT_SOURCE_DIR}/tests/inspector/hostile_inputs.json")
endfunction()
