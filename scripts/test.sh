#!/usr/bin/env bash
# Sets up everything (packages, configure, build) and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LUMBRA_NO_REALTIME=${LUMBRA_NO_REALTIME:-1}
bash "$here/scripts/setup.sh"
preset=${LUMBRA_PRESET:-default}
cd "$here"
ctest --preset "$preset"
