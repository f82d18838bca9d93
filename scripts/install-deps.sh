#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample need.
# Run as root on Debian 12. Safe to run again.
#   install-deps.sh [GROUP...]
# adds the packages of the named groups: "fuzz" (clang and libFuzzer, for
# scripts/fuzz.sh) and "package" (the Debian packaging tools, for
# scripts/package.sh).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config valgrind
  googletest libgtest-dev libgmock-dev
  libtiff-dev libjpeg-dev libtiff-tools libjpeg-turbo-progs
  unixodbc unixodbc-dev odbc-postgresql libsqliteodbc tdsodbc odbc-mdbtools sqlite3
  postgresql
  libcurl4-openssl-dev libcpp-httplib-dev libxml2-dev libxml2-utils libssl-dev
  qt6-base-dev qt6-translations-l10n
  libfreetype-dev libeigen3-dev fonts-wqy-zenhei fonts-wqy-microhei fonts-noto-cjk fonts-droid-fallback fonts-ocr-b fonts-dejavu-core python3-jieba
)
for group in "$@"; do
  case $group in
    fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev file) ;;
    *) echo "install-deps: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
