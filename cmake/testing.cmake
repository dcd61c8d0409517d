# Every test runs in GK_TEST_ENVIRONMENT (the sanitizers' options when they are on) and in what
# its own call adds, which wins over the former.
include(GoogleTest)

# gk_add_test(NAME name COMMAND ... [ENVIRONMENT VAR=value...]): add_test() in that environment.
function(gk_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "ENVIRONMENT")
  add_test(NAME ${arg_NAME} ${arg_UNPARSED_ARGUMENTS})
  set(environment ${GK_TEST_ENVIRONMENT} ${arg_ENVIRONMENT})
  if(environment)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

# gk_discover_tests(target [ENVIRONMENT VAR=value...] [PROPERTIES name value...]): each GoogleTest
# case of `target` as a test in that environment. gtest_discover_tests would split a list-valued
# property into names, so the environment is set by a script that CTest reads after the cases.
function(gk_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT;PROPERTIES")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${arg_PROPERTIES})
  set(environment ${GK_TEST_ENVIRONMENT} ${arg_ENVIRONMENT})
  if(environment)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT "@environment@")
endif()
]])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
