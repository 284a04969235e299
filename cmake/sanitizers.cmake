# AddressSanitizer and UndefinedBehaviorSanitizer over everything the build makes: the plug-in,
# the simulator and the tests (or the fuzz target), in one 32-bit process as always. Any report
# ends the run.
option(SIGILWARD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SIGILWARD_SANITIZE OR SIGILWARD_BUILD STREQUAL "fuzz")
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Clang's check that a call's function type is the callee's own: the plug-in and the
        # host declare their interfaces each in its own words, as they do in the game, so the
        # types never match across that boundary though the calls do.
        list(APPEND sanitizers -fno-sanitize=function)
    endif()
    add_compile_options(${sanitizers})
    add_link_options(${sanitizers})
endif()
