# norvale_add_test(<name> SOURCES <files...> LIBS <libraries...> [RC <resource script>]
#                  [SET_ENV <VAR=value>] [TIMEOUT <seconds>])
# One GoogleTest executable whose every case is a CTest test of its own, named
# <name>.<Suite>.<Case> and labelled <name>: `ctest -R MorseLamp` runs the cases whose names
# match, `ctest -L controls_edit` the whole executable. With RC, the script is compiled and its
# resources linked into the test, as the program's are into the program. Every case runs with
# NORVALE_TEST_ARTIFACTS, the folder for a failed test's files; SET_ENV sets one more variable.
# TIMEOUT bounds each case (a guard against a hang, not a measure of speed).
#
# The cases are listed when ctest starts (PRE_TEST), not after linking, so a build never runs a
# test binary: one built with the sanitizers, or one that needs the display, only runs under ctest.
include(GoogleTest)

function(norvale_add_test name)
  cmake_parse_arguments(T "" "RC;SET_ENV;TIMEOUT" "SOURCES;LIBS;RC_DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_RC)
    norvale_add_resources(${name} ${T_RC} DEPENDS ${T_RC_DEPENDS})
  endif()
  # The discovery hands the properties on as one flat list, so a property holds one value only:
  # the artifacts folder in ENVIRONMENT, the one other variable in ENVIRONMENT_MODIFICATION.
  set(extra "")
  if(T_SET_ENV)
    string(REGEX REPLACE "^([^=]*)=" "\\1=set:" modification "${T_SET_ENV}")
    list(APPEND extra ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  if(T_TIMEOUT)
    list(APPEND extra TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    # Listing starts the binary: on a loaded two-core machine with the sanitizers that can take
    # longer than the default 5 s, which would turn a whole executable into one failure.
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${name}
      ENVIRONMENT "NORVALE_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts"
      ${extra})
endfunction()
