# norvale_add_test(<name> SOURCES <files...> LIBS <libraries...> [RC <resource script>]
#                  [TIMEOUT <seconds>])
# One GoogleTest executable whose every case is a CTest test of its own, named
# <name>.<Suite>.<Case> and labelled <name>: `ctest -R MorseLamp` runs the cases whose names
# match, `ctest -L controls_edit` the whole executable. With RC, the script is compiled and its
# resources linked into the test, as the program's are into the program. Every case runs with
# NORVALE_TEST_ARTIFACTS, the folder for a failed test's files. TIMEOUT bounds each case (a
# guard against a hang, not a measure of speed).
#
# The cases are listed when ctest starts (PRE_TEST), not after linking, so a build never runs a
# test binary: one built with the sanitizers, or one that needs the display, only runs under ctest.
include(GoogleTest)

function(norvale_add_test name)
  cmake_parse_arguments(T "" "RC;TIMEOUT" "SOURCES;LIBS;RC_DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_RC)
    norvale_add_resources(${name} ${T_RC} DEPENDS ${T_RC_DEPENDS})
  endif()
  set(extra "")
  if(T_TIMEOUT)
    list(APPEND extra TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      LABELS ${name}
      ENVIRONMENT "NORVALE_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts"
      ${extra})
endfunction()
