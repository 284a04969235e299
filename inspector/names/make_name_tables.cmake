# Writes the three name tables (the .tsv files beside this script) as one C++ source: each row
# an array of its fields as string literals, in the file's order. Run at build time:
#   cmake -D EFFECTS=... -D BASES=... -D ITEMS=... -D OUT=name_tables.cpp -P make_name_tables.cmake
# A table whose header line is not the one the inspector reads fails the build.

# The rows of one .tsv file as C++ initialisers; comment lines (#) and the header are left out.
function(rows_of path header out_var)
    file(READ ${path} text)
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    # CMake's lists split at semicolons and bracket them: keep all three out of the way.
    string(REPLACE ";" "@SEMICOLON@" text "${text}")
    string(REPLACE "[" "@OPEN@" text "${text}")
    string(REPLACE "]" "@CLOSE@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    list(LENGTH header columns)
    set(rows "")
    set(header_seen FALSE)
    foreach(line IN LISTS lines)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REPLACE "\t" ";" fields "${line}")
        if(NOT header_seen)
            if(NOT fields STREQUAL header)
                message(FATAL_ERROR "${path}: expected the columns '${header}', found '${fields}'")
            endif()
            set(header_seen TRUE)
            continue()
        endif()
        list(LENGTH fields count)
        if(NOT count EQUAL columns)
            message(FATAL_ERROR "${path}: expected ${columns} fields, found ${count}: ${line}")
        endif()
        set(row "    {")
        foreach(field IN LISTS fields)
            string(REPLACE "@SEMICOLON@" ";" field "${field}")
            string(REPLACE "@OPEN@" "[" field "${field}")
            string(REPLACE "@CLOSE@" "]" field "${field}")
            string(APPEND row "\"${field}\", ")
        endforeach()
        string(APPEND rows "${row}},\n")
    endforeach()
    if(NOT header_seen)
        message(FATAL_ERROR "${path}: no header line")
    endif()
    set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

rows_of(${EFFECTS}
        "file;local_id;editor_id;name;kind;magnitude_unit;confidence" effect_rows)
rows_of(${BASES}
        "file;ench_local_id;ench_editor_id;enchantment_name;effect_local_ids;confidence" base_rows)
rows_of(${ITEMS} "file;local_id;record;editor_id;name;kind;status" item_rows)

set(source "// Written by inspector/names/make_name_tables.cmake from the .tsv files beside it.
#include \"inspector/names/name_tables.h\"

namespace names {

const EffectRow effectRows[] = {
${effect_rows}};
const std::size_t effectRowCount = std::size(effectRows);

const BaseEnchantmentRow baseEnchantmentRows[] = {
${base_rows}};
const std::size_t baseEnchantmentRowCount = std::size(baseEnchantmentRows);

const BaseItemRow baseItemRows[] = {
${item_rows}};
const std::size_t baseItemRowCount = std::size(baseItemRows);

}  // namespace names
")
# Written only when it changes, so that a build after an unchanged table compiles nothing.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${source}" @ONLY)
