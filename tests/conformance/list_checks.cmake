# list_checks.cmake -- runs the fake's conformance program linked with
# list_fixture.cpp and checks that the runner reports each fault in the list
# and fails. Usage: cmake -DPROGRAM=... -P list_checks.cmake

execute_process(COMMAND ${PROGRAM} fake show_activates async_key_state_layouts
                OUTPUT_VARIABLE output RESULT_VARIABLE result)
message("${output}")
set(expected
    "FAIL known difference fake / size_before_shwon: names no case"
    "FAIL known difference fakes / size_before_shown: names no implementation"
    "FAIL show_activates: passes, but is listed as a known difference of fake"
    "SKIP async_key_state_layouts: [^\n]*\\(its known difference went unchecked\\)"
    "fake: 3 case\\(s\\) failed")
foreach(line IN LISTS expected)
  if(NOT output MATCHES "${line}")
    message(FATAL_ERROR "missing from the output: ${line}")
  endif()
endforeach()
if(result EQUAL 0)
  message(FATAL_ERROR "the run passed")
endif()
