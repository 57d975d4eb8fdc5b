# python_cases.cmake -- add_python_cases(): one CTest test per case of a
# Python unittest class, for the tests that run a real program (tests/e2e,
# tests/wayland, tests/wine).
#
#   add_python_cases(PREFIX name SCRIPT file.py CLASS Class TIMEOUT seconds
#                    [ENVIRONMENT VAR=value...] [PROPERTIES property value...]
#                    CASES case...)
#
# Test name.<case> runs Class.test_<case> of file.py (in the calling folder)
# with the environment and timeout given, and any further test properties.

function(add_python_cases)
  cmake_parse_arguments(arg "" "PREFIX;SCRIPT;CLASS;TIMEOUT" "ENVIRONMENT;PROPERTIES;CASES" ${ARGN})
  foreach(case IN LISTS arg_CASES)
    add_test(NAME ${arg_PREFIX}.${case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT}
                     ${arg_CLASS}.test_${case})
    set_tests_properties(${arg_PREFIX}.${case} PROPERTIES
      ENVIRONMENT "${arg_ENVIRONMENT}" TIMEOUT ${arg_TIMEOUT} ${arg_PROPERTIES})
  endforeach()
endfunction()
