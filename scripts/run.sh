#!/usr/bin/env bash
# Sets up everything and runs the main job. The standalone application does not
# exist yet: the engine is a library under construction, so this builds it and
# runs its test suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
echo "Lumbra: the engine is a library under construction; building it and running its tests."
exec bash "$here/scripts/test.sh"
