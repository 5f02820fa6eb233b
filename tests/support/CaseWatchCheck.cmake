# Runs CaseWatchProbe as CTest runs a test executable (--gtest_brief=1) with its second case crashing, then
# hanging past a one-second limit, and fails unless the output names that case each time.
# Run by CTest with -DPROBE=<CaseWatchProbe>.
foreach(probe IN ITEMS crash hang)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LEDROVO_PROBE=${probe} LEDROVO_TEST_CASE_SECONDS=1
                            ${PROBE} --gtest_brief=1
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result TIMEOUT 20)
    if(result EQUAL 0)
        message(FATAL_ERROR "the probe passed with LEDROVO_PROBE=${probe}:\n${output}")
    endif()
    if(probe STREQUAL "crash")
        set(expected "[  CRASHED ] CaseWatchProbe.failsOnDemand")
    else()
        set(expected "[ TIMEOUT  ] CaseWatchProbe.failsOnDemand has run for more than 1 s")
    endif()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${expected}\" in the output of LEDROVO_PROBE=${probe}:\n${output}")
    endif()
    string(FIND "${output}" "CaseWatchProbe.passes" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the passing case was printed with --gtest_brief=1:\n${output}")
    endif()
endforeach()
message(STATUS "the test main names the case that crashed or hung")
