# The plug-in's sources compiled for the Visual Studio ABI (i686-pc-windows-msvc) by clang, so
# that every _MSC_VER branch and every layout check is compiled under MSVC's rules here, where
# there is no Visual Studio. Only objects are made: Debian has no C++ library for this ABI to
# link against. The C and C++ headers are MinGW-w64's; clang stands in for cl.exe of Visual
# Studio 2022 (_MSC_VER 1930).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
# Configuring must not try to link a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(mingw_root /usr/i686-w64-mingw32)
file(GLOB mingw_cxx_headers /usr/lib/gcc/i686-w64-mingw32/*-win32/include/c++)
list(GET mingw_cxx_headers -1 mingw_cxx_headers)  # the newest, if several are installed
if(NOT IS_DIRECTORY "${mingw_cxx_headers}" OR NOT IS_DIRECTORY "${mingw_root}/include")
    message(FATAL_ERROR "MinGW-w64's i686 headers are missing: install g++-mingw-w64-i686")
endif()

# -fgnuc-version and __MINGW32__ let MinGW's headers recognise a compiler they support;
# _MSC_VER still wins in the plug-in's own compiler branches, which test it first.
string(JOIN " " CMAKE_CXX_FLAGS_INIT
       -fms-compatibility -fms-extensions -fms-compatibility-version=19.30 -fgnuc-version=12
       -D__MINGW32__ -D_X86_ -nostdinc++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${mingw_cxx_headers} ${mingw_cxx_headers}/i686-w64-mingw32 ${mingw_root}/include)
# The version resource, through llvm-rc, with the same headers.
set(CMAKE_RC_FLAGS_INIT "-I ${mingw_root}/include")
