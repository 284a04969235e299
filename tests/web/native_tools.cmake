# What the page's tests hold it against, from the Linux build: sigilward-cosave, and the demo's
# game played into SESSION for its two save pairs, with and without Sigilward.
#   cmake -D SOURCE=<the repository> -D SESSION=<folder> -P native_tools.cmake
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
foreach(step "--preset;linux-sim"
             "--build;--preset;linux-sim;--parallel;${jobs};--target;sigilward-cosave;sigilward-demo")
    execute_process(COMMAND ${CMAKE_COMMAND} ${step} WORKING_DIRECTORY ${SOURCE}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake ${step} failed:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${SESSION})
execute_process(COMMAND ${SOURCE}/build/linux-sim/demo/sigilward-demo ${SESSION}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS "${SESSION}/Save 1 with.ess")
    message(FATAL_ERROR "the demo made no save pairs:\n${output}")
endif()
message(STATUS "sigilward-cosave and the demo's save pairs in ${SESSION}")
