# The fuzzing build: clang for libFuzzer, still one 32-bit Linux process for the plug-in, the
# simulated game and the fuzz target.
include(${CMAKE_CURRENT_LIST_DIR}/linux-i686.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
