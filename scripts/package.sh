#!/usr/bin/env bash
# Builds the Debian package of the suite into build/packages/ (or
# $KORVAN_BUILD_DIR/packages): configures the build for /usr, builds it and
# runs CPack's DEB generator, which takes the library dependencies from
# dpkg-shlibdeps. Install the result with `apt install ./<file>.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh" package
bash "$root/scripts/build.sh" -DCMAKE_INSTALL_PREFIX=/usr
mkdir -p "$build/packages"
(cd "$build" && cpack -G DEB -B "$build/packages" >"$build/packages/cpack.log" 2>&1) || {
  tail -n 40 "$build/packages/cpack.log" >&2
  exit 1
}
rm -rf "$build/packages/_CPack_Packages"
for deb in "$build"/packages/*.deb; do
  echo "== $deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
done
