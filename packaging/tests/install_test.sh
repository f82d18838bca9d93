#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks the result
# from there only:
#   install_test.sh BUILD STAGING LIBDIR BINDIR CHECK NAME=EXPORTS...
# LIBDIR and BINDIR are the full install folders (with the prefix); CHECK is
# korvan_install_check; each NAME=EXPORTS names an installed library and its
# exports list.
set -euo pipefail
build=$1 staging=$2 libdir=$3 bindir=$4 check=$5
shift 5

rm -rf "$staging"
DESTDIR=$staging cmake --install "$build" >/dev/null
lib=$staging$libdir
bin=$staging$bindir
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# Nothing of the tests or the build tree is installed.
stray=$(find "$staging" \( -name '*_test' -o -name '*_tests' -o -name '*fake*' -o -name 'CMakeFiles' \) -print)
[[ -z $stray ]] || fail "test or build files installed: $stray"
while IFS= read -r file; do
  if readelf -d "$file" 2>/dev/null | grep -E '(RPATH|RUNPATH)' | grep -q "$build"; then
    fail "$file keeps a build-tree search path"
  fi
done < <(find "$staging" -type f \( -name '*.so' -o -perm -u+x \))

# Every library loads by its absolute path and has every export; its header
# and pkg-config file let a C program build against it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "$@"; do
  name=${entry%%=*}
  exports=${entry#*=}
  "$check" "$lib/lib$name.so" "$exports" || fail "lib$name.so exports"
  printf '#include <%s.h>\nint main(void) { return 0; }\n' "$name" >"$work/$name.c"
  flags=$(PKG_CONFIG_SYSROOT_DIR=$staging PKG_CONFIG_LIBDIR=$lib/pkgconfig pkg-config --cflags --libs "$name") ||
    fail "pkg-config $name"
  # shellcheck disable=SC2086
  cc -std=c11 -Wall -Werror "$work/$name.c" $flags -o "$work/$name" || fail "a C program against $name.h"
done

# Installed programs run from the staging folder: the card-reader simulator
# with the installed library, module and sample card programs, and the report
# designer refusing a file that is not a report before any window opens.
# It is started by bare name through PATH from another folder, as a user would.
output=$(cd "$work" && env -u OSTREL_DATFILES -u OSTREL_USB_DRIVER LD_LIBRARY_PATH="$lib" PATH="$bin:$PATH" \
           ostrel_ic_reader_simulator --readers 1 --card AT24C04 2>&1) || fail "ostrel_ic_reader_simulator: $output"
# The simulated card holds bytes 0, 1, 2, ...: a read that succeeded shows them.
grep -A1 -E -- '-> 0 \(status 00\)$' <<<"$output" | grep -Eq '^ +00 01 02 03' ||
  fail "ostrel_ic_reader_simulator did not read the card: $output"
echo "not a report" >"$work/plain.txt"
# After its line on standard error quorlan waits on an error box, which
# nobody can close offscreen: it is stopped once the line has had time to come.
if QT_QPA_PLATFORM=offscreen timeout 10 "$bin/quorlan" "$work/plain.txt" 2>"$work/quorlan.err"; then
  fail "quorlan opened a file that is not a report"
fi
grep -q '无法打开报表' "$work/quorlan.err" || fail "quorlan: $(cat "$work/quorlan.err")"

if ((failed)); then exit 1; fi
echo "installation in $staging checked: $(find "$staging" -type f | wc -l) files, $# libraries"
