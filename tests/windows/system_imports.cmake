# The DLLs a Windows image of this build may import: Windows' own, which every player's machine
# has, and nothing of MinGW's runtime, which none has.
#   check_system_imports("<objdump -p output>" failures)  appends what is wrong to `failures`
set(system_dlls KERNEL32.DLL MSVCRT.DLL SHELL32.DLL USER32.DLL ADVAPI32.DLL)

function(check_system_imports dump failures_var)
    set(failures ${${failures_var}})
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    list(TRANSFORM imports REPLACE "DLL Name: " "")
    if(NOT imports)
        list(APPEND failures "no imports found in the objdump output")
    endif()
    foreach(dll IN LISTS imports)
        string(TOUPPER "${dll}" upper)
        if(NOT upper IN_LIST system_dlls)
            list(APPEND failures "imports ${dll}, which is not a system DLL")
        endif()
    endforeach()
    set(${failures_var} ${failures} PARENT_SCOPE)
endfunction()
