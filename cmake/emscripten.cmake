# The page in the browser: the inspector compiled to WebAssembly by Debian's emscripten, whose
# own toolchain file lies where the package installs it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
