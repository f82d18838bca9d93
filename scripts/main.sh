#!/usr/bin/env bash
# Installs what is needed, builds every deliverable and runs the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

if [[ -x "$root/scripts/sample.sh" ]]; then
  exec bash "$root/scripts/sample.sh" "$build"
fi
echo "Built:"
find "$build" -maxdepth 3 -type f \( -name 'lib*.so' -o -perm -u+x \) \
  \( -name 'lib*.so' -o -name tavik -o -name tavik2 -o -name lunvar -o -name lunvar2 -o -name quorlan \) \
  -printf '  %P\n' | sort
