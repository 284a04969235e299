# zlib for the page's module: its inflate compiled from source with the module, so the page
# inflates the change forms as the program does. Debian ships zlib's source in one binary package
# only, binutils-source, whose binutils tree carries zlib; emscripten's own zlib port would be
# downloaded at build time. Only the parts that inflate a zlib stream are built.
enable_language(C)
file(GLOB binutils_tarballs /usr/src/binutils/binutils-*.tar.xz)
list(LENGTH binutils_tarballs found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "Expected one binutils source tarball in /usr/src/binutils (Debian's "
                        "binutils-source), found ${found}: ${binutils_tarballs}")
endif()
get_filename_component(binutils_tree ${binutils_tarballs} NAME)
string(REPLACE ".tar.xz" "" binutils_tree ${binutils_tree})

set(zlib_parent ${CMAKE_BINARY_DIR}/zlib-source)
set(SIGILWARD_ZLIB_SOURCE ${zlib_parent}/${binutils_tree}/zlib)
set(zlib_sources adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
set(zlib_headers zlib.h zconf.h zutil.h crc32.h inffast.h inffixed.h inflate.h inftrees.h)
if(NOT EXISTS ${SIGILWARD_ZLIB_SOURCE}/inflate.c)
    message(STATUS "Taking zlib's source from ${binutils_tarballs}")
    # Named one by one: the tree holds hard links among zlib's examples that CMake will not make.
    set(members ${zlib_sources} ${zlib_headers})
    list(TRANSFORM members PREPEND ${binutils_tree}/zlib/)
    file(ARCHIVE_EXTRACT INPUT ${binutils_tarballs} DESTINATION ${zlib_parent} PATTERNS ${members})
endif()
list(TRANSFORM zlib_sources PREPEND ${SIGILWARD_ZLIB_SOURCE}/)

add_library(sigilward_zlib_inflate STATIC ${zlib_sources})
target_include_directories(sigilward_zlib_inflate SYSTEM PUBLIC ${SIGILWARD_ZLIB_SOURCE})
target_compile_options(sigilward_zlib_inflate PRIVATE -O3 -w)
