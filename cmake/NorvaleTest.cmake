# norvale_add_test(<name> SOURCES <files...> LIBS <libraries...> [RC <resource script>])
# One GoogleTest executable, registered with CTest under its name. With RC, the script is
# compiled and its resources linked into the test, as the program's are into the program.
function(norvale_add_test name)
  cmake_parse_arguments(T "" "RC" "SOURCES;LIBS;RC_DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_RC)
    norvale_add_resources(${name} ${T_RC} DEPENDS ${T_RC_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "NORVALE_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")
endfunction()
