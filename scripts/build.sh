#!/usr/bin/env bash
# Configures and builds every deliverable into build/ (or $KORVAN_BUILD_DIR).
# Extra arguments go to the CMake configure step (e.g. -DKORVAN_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
