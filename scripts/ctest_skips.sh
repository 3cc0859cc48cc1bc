# Functions of scripts/test.sh for CTest's runs of GoogleTest programs
# (bash, coreutils, grep and sed only: Essential on every Debian system).

# Drops the list of tests that did not run that CTest prints last from its
# output (standard input to standard output): each is marked as it runs
# ("Skipped", or "Not Run (Disabled)": the tests that only other tests
# start), and skip_reasons says why a test skipped.
drop_not_run_list() {
  sed -u -E '/^The following tests did not run:$/,/^([^\t]|$)/{/^The following tests did not run:$/d;/^\t/d}'
}

run_ctest() {
  ctest "$@" | drop_not_run_list
}

# Prints "N tests skipped: <reason>" once for each reason, most tests first,
# read from a CTest log (Testing/Temporary/LastTest.log holds every test's
# output), or nothing where no test skipped.
# GoogleTest prints the message of a skipped test on the lines between
# "<file>:<line>: Skipped" and "[  SKIPPED ] <test> (<time> ms)"; a message
# of several lines is joined into one.
skip_reasons() {
  local log="$1"
  [ -f "$log" ] || return 0
  tr -d '\r' < "$log" | {
    local line reason="" in_message=0
    while IFS= read -r line; do
      case "$line" in
        *": Skipped") in_message=1 reason="" ;;
        "[  SKIPPED ] "*" ms)") printf '%s\n' "${reason:-(no message)}"; in_message=0 reason="" ;;
        "[ "*) in_message=0 ;;
        *) if [ "$in_message" = 1 ] && [ -n "$line" ]; then reason="${reason:+$reason }$line"; fi ;;
      esac
    done
  } | LC_ALL=C sort | uniq -c | LC_ALL=C sort -k1,1nr -k2 |
    sed -E -e 's/^ *1 /  1 test skipped: /' -e 't' -e 's/^ *([0-9]+) /  \1 tests skipped: /'
}

# Prints the heading and the reasons given, or nothing where there are none.
print_skips() {
  [ -z "$2" ] || printf '%s\n%s\n' "$1" "$2"
}
