#!/usr/bin/env bash
# Installs what is missing, builds the editor (incrementally) and starts it.
# Extra arguments are passed to the editor (a file to open).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quenvar
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run the editor in a virtual display: xvfb-run -a build/bin/quenvar" >&2
  exit 1
fi
exec build/bin/quenvar "$@"
