# What the tests of sigilward-cosave need, on Linux and in the Wine suite: the project's version,
# the table of hostile inputs, and a JSON reader for its --json output (the same header-only
# nlohmann-json the report is written with, cmake/header_libraries.cmake).
function(sigilward_uses_cosave_tool target)
    target_link_libraries(${target} PRIVATE sigilward_cosave_report sigilward_nlohmann_json)
    target_compile_definitions(${target} PRIVATE SIGILWARD_VERSION="${PROJECT_VERSION}"
        SIGILWARD_HOSTILE_INPUTS="${PROJECT_SOURCE_DIR}/tests/inspector/hostile_inputs.json")
endfunction()
