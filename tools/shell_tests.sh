#!/usr/bin/env bash
# Runs the shell's and the platform layer's test programs under Wine, headless:
# one Wine prefix for the run (in a temporary folder, no display driver), each
# test in a process of its own under a time limit, the prefix's wineserver
# ended afterwards.
#   bash tools/shell_tests.sh WINELIB_BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:?usage: shell_tests.sh WINELIB_BUILD_DIR}" && pwd)
limit=${VZ_SHELL_TEST_TIMEOUT:-60}

programs=()
for p in "$dir"/test_*.exe.so; do
  [ -f "$p" ] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "shell_tests: no test programs in $dir" >&2
  exit 1
fi

source "$root/tools/wine_prefix.sh"
trap vz_wine_end EXIT
vz_wine_prefix null || exit 1
work=$(mktemp -d /tmp/vz-shell-tests-XXXXXX)
trap 'vz_wine_end; rm -rf "$work"' EXIT
cd "$work"

failed=0
passed=0
for program in "${programs[@]}"; do
  name=$(basename "$program" .exe.so)
  # The listing: suite lines end with '.', test lines are indented.
  tests=$(timeout "$limit" "$VZ_WINE" "$program" --gtest_list_tests 2>/dev/null |
          awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}')
  if [ -z "$tests" ]; then
    echo "FAILED $name: could not list its tests"
    failed=$((failed + 1))
    continue
  fi
  for t in $tests; do
    log="$work/$name.$t.log"
    timeout "$limit" "$VZ_WINE" "$program" --gtest_filter="$t" >"$log" 2>&1
    status=$?
    if [ $status -eq 0 ] && grep -qE '^\[  PASSED  \] 1 test|^\[  SKIPPED \] 1 test' "$log"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "FAILED $name $t (status $status)"
      sed 's/^/    /' "$log" | tail -40
    fi
  done
done
echo "shell_tests: $passed passed, $failed failed"
[ $failed -eq 0 ]
