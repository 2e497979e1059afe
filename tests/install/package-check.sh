#!/usr/bin/env bash
# Makes the Debian package from the build and checks what it holds: the
# programs and the plug-in under /usr, and Depends computed from the libraries.
#
#   package-check.sh BUILD_DIR [OUT_DIR]   (OUT_DIR keeps the .deb)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lirva-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/lirva-dre_*.deb)

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/lirva-host ./usr/bin/lirva-sql ./usr/lib/lirva/liblirva_dre.so \
         ./usr/lib/lirva/liblirva_db.so ./usr/lib/lirva/liblirva_ui.so ./usr/lib/lirva/liblirva_suite.so; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -q "lirva-windows" <<<"$contents" && fail "the package holds the test tool lirva-windows"

[ "$(dpkg-deb -f "$deb" Package)" = lirva-dre ] || fail "the package is not named lirva-dre"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libxlsxwriter libqpdf libodbc libpq5 qt6-qpa-plugins; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
if [ -n "${2:-}" ]; then cp "$deb" "$2"/; fi
echo "package-check: $(basename "$deb") Depends: $depends"
