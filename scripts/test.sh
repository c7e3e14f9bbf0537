#!/usr/bin/env bash
# Sets up everything (packages, configure, build) and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LUMBRA_NO_REALTIME=${LUMBRA_NO_REALTIME:-1}
bash "$here/scripts/setup.sh"
preset=${LUMBRA_PRESET:-default}
cd "$here"
status=0
ctest --preset "$preset" || status=$?
# The GUI's and the standalone program's suites once more, built with clang and its vptr checks
# (undefined behaviour that the GCC build happens to survive stops them); LUMBRA_CLANG=0 skips them.
if [ "$preset" = default ] && [ "${LUMBRA_CLANG:-1}" != 0 ]; then
  cmake --preset clang >/dev/null
  cmake --build --preset clang
  ctest --preset clang || status=$?
fi
exit "$status"
