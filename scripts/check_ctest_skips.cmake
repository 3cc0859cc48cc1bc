# Checks the functions of scripts/ctest_skips.sh on CTest output and a
# CTest log laid out as GoogleTest and CTest write them: skip_reasons gives
# each reason once with its count (a Linux run's lines and a Wine run's,
# which end in CR LF), print_skips puts a heading above them where there
# are any, drop_not_run_list drops CTest's closing list of the
# tests that did not run and keeps the rest.
#   cmake -DBASH=<bash> -DSCRIPT=<ctest_skips.sh> -DWORK_DIR=<folder> -P check_ctest_skips.cmake
string(RANDOM LENGTH 10 tag)
set(dir "${WORK_DIR}/ctest-skips-check-${tag}")
file(MAKE_DIRECTORY "${dir}")
set(failures "")

# Runs the bash command line with the functions loaded ($2: the scratch
# folder), standard input from input_file; compares its standard output
# with expected.
function(check what command input_file expected)
  execute_process(COMMAND "${BASH}" -c "set -euo pipefail; source \"$1\"; ${command}" bash "${SCRIPT}" "${dir}"
    INPUT_FILE "${input_file}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    string(APPEND failures "${what}: exited with ${rc}: ${err}\n")
  elseif(NOT out STREQUAL expected)
    string(APPEND failures "${what}: printed\n${out}\ninstead of\n${expected}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(blend "the shared .blend test files are not present in /x/data/blend")
file(WRITE "${dir}/LastTest.log"
"1/3 Testing: Real.File
Output:
----------------------------------------------------------
[ RUN      ] Real.File
/src/tests/real.cpp:10: Skipped
${blend}
[  SKIPPED ] Real.File (0 ms)
[----------] 1 test from Real (0 ms total)
[  PASSED  ] 0 tests.
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Real.File
<end of output>
2/3 Testing: Trash.*
Output:
----------------------------------------------------------
[ RUN      ] Trash.Home\r
[       OK ] Trash.Home (2 ms)\r
[ RUN      ] Trash.Volume\r
/src/tests/trash.cpp:40: Skipped\r
the scratch folder is on the device\r
of /dev/shm\r
[  SKIPPED ] Trash.Volume (1 ms)\r
[ RUN      ] Trash.Real\r
Z:\\src\\tests\\trash.cpp:52: Skipped\r
${blend}\r
[  SKIPPED ] Trash.Real (0 ms)\r
[ RUN      ] Trash.Child\r
/src/tests/trash.cpp:60: Skipped\r
\r
[  SKIPPED ] Trash.Child (0 ms)\r
[ RUN      ] Trash.Fails\r
/src/tests/trash.cpp:70: Failure\r
Expected equality of these values:\r
[  FAILED  ] Trash.Fails (0 ms)\r
[  SKIPPED ] 3 tests, listed below:\r
[  SKIPPED ] Trash.Volume\r
<end of output>
3/3 Testing: More.Real
[ RUN      ] More.Real
/src/tests/more.cpp:12: Skipped
${blend}
[  SKIPPED ] More.Real (0 ms)
")
check("skip_reasons" "print_skips 'Skipped here:' \"\$(skip_reasons \"$2/LastTest.log\")\"; skip_reasons \"$2/absent.log\"" "${dir}/LastTest.log"
"Skipped here:
  3 tests skipped: ${blend}
  1 test skipped: (no message)
  1 test skipped: the scratch folder is on the device of /dev/shm
")
file(WRITE "${dir}/passed.log" "[ RUN      ] A.B\n[       OK ] A.B (0 ms)\n")
check("skip_reasons where none skipped" "print_skips 'Not printed' \"\$(skip_reasons \"$2/passed.log\")\"" "${dir}/passed.log" "")

set(summary "100% tests passed, 0 tests failed out of 3\n\nTotal Test time (real) =   0.10 sec\n\n")
file(WRITE "${dir}/ctest.txt" "${summary}The following tests did not run:
\t  2 - Real.File (Skipped)
\t 13 - Trash.* (Skipped)

The following tests FAILED:
\t  4 - A.D (Failed)
Errors while running CTest
")
check("drop_not_run_list" "drop_not_run_list" "${dir}/ctest.txt" "${summary}
The following tests FAILED:
\t  4 - A.D (Failed)
Errors while running CTest
")

file(REMOVE_RECURSE "${dir}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
