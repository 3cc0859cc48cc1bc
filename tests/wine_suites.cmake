# Read by CTest before it runs the tests (a test include file, written per
# test program by tarnix_add_gtests): registers one test per GoogleTest suite
# of a test program built for Windows, run under the cross-compiling emulator
# (Wine) with a filter on that suite, so that CTest's summary names each
# suite and shows a suite whose tests all skipped as skipped. The program
# lists its suites itself, once after each build of it.
#   TARNIX_SUITES_TARGET    the test program's target name
#   TARNIX_SUITES_EXE       the program
#   TARNIX_SUITES_EMULATOR  the command that runs it (a list)
#   TARNIX_SUITES_LIST      where the list of its suites is kept
#   TARNIX_SUITES_CMAKE     the cmake program

if(NOT EXISTS "${TARNIX_SUITES_LIST}" OR "${TARNIX_SUITES_EXE}" IS_NEWER_THAN "${TARNIX_SUITES_LIST}")
  execute_process(COMMAND ${TARNIX_SUITES_EMULATOR} "${TARNIX_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 300)
  # One list element per line; the characters CMake's lists treat apart
  # occur in no suite name.
  string(REGEX REPLACE "[][;\r]" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # Suite lines start in the first column and end in "." (a typed suite's
  # line adds "  # TypeParam = ..."); test lines are indented. GoogleTest's
  # main may first say where it runs from.
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ].*\\.( +#.*)?$" AND NOT line MATCHES "^Running main\\(\\) from ")
      string(REGEX REPLACE "\\.( +#.*)?$" "" suite "${line}")
      string(APPEND suites "${suite}\n")
    endif()
  endforeach()
  if(NOT rc STREQUAL "0" OR suites STREQUAL "")
    # A test that fails and says why, rather than no tests at all.
    add_test("${TARNIX_SUITES_TARGET}.listing" "${TARNIX_SUITES_CMAKE}" -E echo
      "could not list the suites of ${TARNIX_SUITES_EXE} (result ${rc}): ${errors}")
    set_tests_properties("${TARNIX_SUITES_TARGET}.listing" PROPERTIES WILL_FAIL TRUE)
    return()
  endif()
  file(WRITE "${TARNIX_SUITES_LIST}" "${suites}")
endif()

# GoogleTest's closing lines when every test of the run skipped and none
# failed: nothing passed, then the list of the skipped ones; after it only
# lines that are not GoogleTest's (the module's unload message), where a
# failure would add its own list.
set(all_skipped "\\[  PASSED  \\] 0 tests\\.[\r\n]+\\[  SKIPPED \\] [0-9]+ tests?, listed below:[\r\n]+(\\[  SKIPPED \\] [^\r\n]*[\r\n]+)*([^[\r\n][^\r\n]*[\r\n]+)*$")
file(STRINGS "${TARNIX_SUITES_LIST}" suites)
foreach(suite IN LISTS suites)
  add_test("${suite}.*" ${TARNIX_SUITES_EMULATOR} "${TARNIX_SUITES_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}.*" PROPERTIES SKIP_REGULAR_EXPRESSION "${all_skipped}")
endforeach()
