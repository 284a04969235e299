# The header-only libraries the inspector is written with: nlohmann-json (its JSON) and fmt (its
# floats' digits), as Debian packages them. MinGW and
# emscripten must not see /usr/include as a whole, which holds the Linux system's headers: each
# build gets a copy of the library's own headers alone, in its build folder. With Visual Studio
# they come from the package manager's toolchain (vcpkg's nlohmann-json and fmt).
#   sigilward_nlohmann_json, sigilward_fmt   the targets that use them link
if(MSVC)
    find_package(nlohmann_json CONFIG REQUIRED)
    find_package(fmt CONFIG REQUIRED)
    add_library(sigilward_nlohmann_json INTERFACE)
    target_link_libraries(sigilward_nlohmann_json INTERFACE nlohmann_json::nlohmann_json)
    add_library(sigilward_fmt INTERFACE)
    target_link_libraries(sigilward_fmt INTERFACE fmt::fmt-header-only)
    return()
endif()

# The folder `header` names (nlohmann/json.hpp) as Debian installs it, copied into the build.
function(sigilward_header_library target header package)
    string(REGEX REPLACE "/.*" "" folder ${header})
    find_path(${target}_include ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${target}_include)
        message(FATAL_ERROR "${header} not found: install ${package} "
                            "(scripts/ensure-packages.sh does)")
    endif()
    set(copy ${CMAKE_BINARY_DIR}/header-libraries/${target})
    file(COPY ${${target}_include}/${folder} DESTINATION ${copy})
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${copy})
endfunction()

sigilward_header_library(sigilward_nlohmann_json nlohmann/json.hpp nlohmann-json3-dev)
sigilward_header_library(sigilward_fmt fmt/format.h libfmt-dev)
# Header-only: no libfmt to link, in any of the builds.
target_compile_definitions(sigilward_fmt INTERFACE FMT_HEADER_ONLY)
