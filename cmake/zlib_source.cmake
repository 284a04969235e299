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

set(SIGILWARD_ZLIB_SOURCE ${CMAKE_BINARY_DIR}/zlib-source)
set(zlib_sources adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
set(zlib_headers zlib.h zconf.h zutil.h gzguts.h crc32.h inffast.h inffixed.h inflate.h inftrees.h)
set(zlib_taken ${SIGILWARD_ZLIB_SOURCE}/taken-from)
if(NOT EXISTS ${zlib_taken} OR ${binutils_tarballs} IS_NEWER_THAN ${zlib_taken})
    message(STATUS "Taking zlib's source from ${binutils_tarballs}")
    execute_process(
        COMMAND ${SIGILWARD_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/take_zlib_source.py
                ${binutils_tarballs} ${binutils_tree} ${SIGILWARD_ZLIB_SOURCE} ${zlib_sources}
                ${zlib_headers}
        COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${zlib_taken} "${binutils_tarballs}\n")
endif()
list(TRANSFORM zlib_sources PREPEND ${SIGILWARD_ZLIB_SOURCE}/)

add_library(sigilward_zlib_inflate STATIC ${zlib_sources})
target_include_directories(sigilward_zlib_inflate SYSTEM PUBLIC ${SIGILWARD_ZLIB_SOURCE})
# zlib's own code, built as zlib builds itself: its warnings are not this project's to mend.
target_compile_options(sigilward_zlib_inflate PRIVATE -O3 -w)
