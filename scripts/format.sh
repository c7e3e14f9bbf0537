#!/usr/bin/env bash
# Formats the tree's C++ sources with the pinned clang-format (the setup script installs it).
# With file arguments, formats only those files.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
formatter=clang-format-14
cd "$here"
if [ $# -gt 0 ]; then
  exec "$formatter" -i "$@"
fi
git ls-files '*.h' '*.cpp' | xargs -P 8 -n 50 "$formatter" -i
