#!/usr/bin/env bash
# Sets up everything (packages, configure, build) and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LUMBRA_NO_REALTIME=${LUMBRA_NO_REALTIME:-1}
bash "$here/scripts/setup.sh"
preset=${LUMBRA_PRESET:-default}
cd "$here"

# Runs one preset's tests; CTest leaves the names of the failed ones in its LastTestsFailed.log.
run_tests() {
  rm -f "$1/Testing/Temporary/LastTestsFailed.log"
  ctest --preset "$2" || status=$?
}

# Repeats, after everything, which tests failed and the end of their output, so that the
# end of a long log names every failure of both builds.
summarise_failures() {
  local dir=$1
  local failed=$dir/Testing/Temporary/LastTestsFailed.log log=$dir/Testing/Temporary/LastTest.log
  [ -s "$failed" ] || return 0
  echo "=== Failed in $dir:"
  sed 's/^[0-9]*:/  /' "$failed"
  [ -f "$log" ] || return 0
  while IFS=: read -r _ name; do
    echo "=== The end of the output of $name:"
    awk -v name="$name" '
      /^[0-9]+\/[0-9]+ Test: / { t = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", t); if (t == name) { inside = 1; n = 0; next } }
      inside && /^<end of output>$/ { for (i = (n > 60 ? n - 60 : 0); i < n; ++i) print lines[i]; exit }
      inside { lines[n++] = $0 }' "$log"
  done < "$failed"
}

status=0
dir=build
[ "$preset" = default ] || dir=build-$preset
run_tests "$dir" "$preset"
# The GUI's and the standalone program's suites once more, built with clang and its vptr checks
# (undefined behaviour that the GCC build happens to survive stops them); LUMBRA_CLANG=0 skips them.
if [ "$preset" = default ] && [ "${LUMBRA_CLANG:-1}" != 0 ]; then
  cmake --preset clang >/dev/null
  cmake --build --preset clang
  run_tests build-clang clang
fi
# The host of our own whose threads race the editor (state restores while it opens and closes),
# once more under ThreadSanitizer, which sees the races that end in no crash; LUMBRA_TSAN=0 skips it.
if [ "$preset" = default ] && [ "${LUMBRA_TSAN:-1}" != 0 ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target lumbra_foreign_host_editor_tests
  rm -f build-tsan/Testing/Temporary/LastTestsFailed.log
  ctest --preset tsan -R '^Vst[23]ForeignHost' || status=$?
fi
summarise_failures "$dir"
if [ "$dir" = build ]; then
  summarise_failures build-clang
  summarise_failures build-tsan
fi
exit "$status"
