# Reads the plug-in's COFF objects (compiled for the Visual Studio ABI) and checks what the game
# and the script extender rely on there:
#  - every virtual table holds a deleting destructor in slot 0 and, in slot 1, the menu event
#    operation as the game calls it: thiscall, taking the event and its source, returning 32 bits;
#  - exactly SKSEPlugin_Query and SKSEPlugin_Load are exported, each an undecorated cdecl
#    function with C linkage ("_Name"; stdcall or fastcall would add "@bytes", C++ a "?" name).
#   cmake -D READOBJ=llvm-readobj -D UNDNAME=llvm-undname -D OBJECT_LIST=file -P check_objects.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${OBJECT_LIST} objects)
set(failures)
set(tables_found 0)
set(exports)

function(demangle mangled out)
    execute_process(COMMAND ${UNDNAME} "${mangled}" OUTPUT_VARIABLE text)
    # It echoes the mangled name, then gives the declaration on the next line.
    string(REGEX MATCH "\n([^\n]+)" _ "${text}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The relocation at `offset` of section `section`: the symbol a table slot points to.
function(slot_target dump section offset out)
    set(${out} "" PARENT_SCOPE)
    math(EXPR offset_hex "${offset}" OUTPUT_FORMAT HEXADECIMAL)
    string(TOUPPER "${offset_hex}" offset_hex)
    string(REPLACE "0X" "0x" offset_hex "${offset_hex}")
    string(REGEX MATCHALL "Section \\(${section}\\) [^\n{]*{[^}]*}" blocks "${dump}")
    foreach(block IN LISTS blocks)
        if(block MATCHES "\n *${offset_hex} IMAGE_REL_I386_DIR32 ([^ \n]+)")
            set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

foreach(object IN LISTS objects)
    get_filename_component(name ${object} NAME)
    execute_process(COMMAND ${READOBJ} --symbols --relocations --coff-directives ${object}
                    OUTPUT_VARIABLE dump RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(APPEND failures "${READOBJ} could not read ${name}")
        continue()
    endif()
    # A semicolon would split CMake's lists; no name the compiler gives holds one.
    string(REPLACE ";" "" dump "${dump}")

    # The tables this object defines (section 0 is an undefined reference, such as type_info's).
    string(REGEX MATCHALL "Name: \\?\\?_7[^\n]+\n *Value: [0-9]+\n *Section: [^\n]*\\([1-9][0-9]*\\)"
           tables "${dump}")
    foreach(table IN LISTS tables)
        string(REGEX MATCH "Name: ([^\n]+)\n *Value: ([0-9]+)\n *Section: [^\n]*\\(([0-9]+)\\)"
               _ "${table}")
        set(table_name ${CMAKE_MATCH_1})
        set(start ${CMAKE_MATCH_2})
        set(section ${CMAKE_MATCH_3})
        math(EXPR tables_found "${tables_found} + 1")
        math(EXPR slot1 "${start} + 4")
        slot_target("${dump}" ${section} ${start} slot0_symbol)
        slot_target("${dump}" ${section} ${slot1} slot1_symbol)
        demangle("${slot0_symbol}" slot0)
        demangle("${slot1_symbol}" slot1)
        if(NOT slot0 MATCHES "^[a-z]+: virtual void \\* __thiscall .*`(scalar|vector) deleting dtor'\\(unsigned int\\)$")
            list(APPEND failures "${name}: slot 0 of ${table_name} is not a deleting destructor: '${slot0}'")
        endif()
        if(NOT slot1 MATCHES "^[a-z]+: virtual (unsigned )?(int|long) __thiscall [A-Za-z0-9_:]+\\(struct MenuOpenCloseEvent \\*, void \\*\\)$")
            list(APPEND failures "${name}: slot 1 of ${table_name} is not the event operation as the game calls it: '${slot1}'")
        endif()
        message(STATUS "${name}: ${table_name}\n  slot 0: ${slot0}\n  slot 1: ${slot1}")
    endforeach()

    string(REGEX MATCHALL "Name: [^\n]+\n *Value: [0-9]+\n *Section: \\.text" code "${dump}")
    list(TRANSFORM code REPLACE "Name: ([^\n]+)\n.*" "\\1")
    if(dump MATCHES "Directive\\(s\\):([^\n]*)")
        string(REGEX MATCHALL "/EXPORT:[^ ]+" directives "${CMAKE_MATCH_1}")
        foreach(directive IN LISTS directives)
            string(REGEX REPLACE "^/EXPORT:\"?([^\"]+)\"?$" "\\1" symbol "${directive}")
            list(APPEND exports ${symbol})
            if(NOT symbol IN_LIST code)
                list(APPEND failures "${name}: exports ${symbol}, which it does not define as code")
            endif()
        endforeach()
    endif()
endforeach()

if(tables_found EQUAL 0)
    list(APPEND failures "no virtual table found: the menu sink is missing from the objects")
endif()
list(SORT exports)
if(NOT exports STREQUAL "_SKSEPlugin_Load;_SKSEPlugin_Query")
    list(APPEND failures "exports [${exports}], not exactly the cdecl _SKSEPlugin_Load and _SKSEPlugin_Query")
endif()
message(STATUS "exports: ${exports}")

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "the objects do not match the game's ABI:\n  ${text}")
endif()
