#!/usr/bin/env bash
# Installs the build into a prefix, moves the prefix, and runs the income
# statement from the moved copy: the installed programs must find their
# libraries and the plug-in through relative run paths only.
#
#   install-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lirva-install-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "install-check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/a" >"$work/install.log"
mv "$work/a" "$work/b"
prefix=$work/b

for f in bin/lirva-host bin/lirva-sql lib/lirva/liblirva_dre.so lib/lirva/liblirva_db.so \
         lib/lirva/liblirva_ui.so lib/lirva/liblirva_suite.so; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/lirva-windows" ] || fail "the test tool lirva-windows is installed"

# No run path may point outside the prefix; each library resolves inside it.
for f in "$prefix"/bin/* "$prefix"/lib/lirva/*.so; do
  while read -r path; do
    case $path in
      '$ORIGIN'|'$ORIGIN/'*) ;;
      *) fail "$f has the run path $path" ;;
    esac
  done < <(readelf -d "$f" | grep -E '\((RUN)?PATH\)' | sed 's/.*\[\(.*\)\]/\1/' | tr ':' '\n')
  for lib in $(ldd "$f" | awk '/liblirva/ { print $3 }'); do
    case $(realpath "$lib") in
      "$prefix"/lib/lirva/*) ;;
      *) fail "$f loads $lib, outside the prefix" ;;
    esac
  done
  libs=$(ldd "$f")
  if grep -q "not found" <<<"$libs"; then fail "$f has unresolved libraries: $libs"; fi
done

env -u LD_LIBRARY_PATH LIRVA_PASSWORD=admin \
  "$prefix/bin/lirva-sql" --db "$work/db" --create --user ADMIN --demo small >"$work/sql.log" 2>&1 \
  || { cat "$work/sql.log"; fail "lirva-sql --create --demo small failed"; }
env -u LD_LIBRARY_PATH LIRVA_PASSWORD=demo QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/lirva-host" --db "$work/db" --user DEMO --companies 1 \
  --from 01/01/2024 --to 31/12/2024 --pdf "$work/report.pdf" >"$work/host.log" 2>&1 \
  || { cat "$work/host.log"; fail "the batch report failed"; }
text=$(pdftotext "$work/report.pdf" -)
grep -q "Demonstrativo do Resultado do Exercício" <<<"$text" || fail "the report has no title"
# The installed program finishes its PDF (libqpdf found from the moved prefix).
qpdf --check "$work/report.pdf" >"$work/qpdf.log" 2>&1 || { cat "$work/qpdf.log"; fail "qpdf --check fails on the report"; }
# (read whole first: grep -q leaving early would end qpdf with SIGPIPE)
outline=$(qpdf --json --json-key=outlines "$work/report.pdf")
grep -q "DEMONSTRATIVO POR FAMILIA E GRUPO" <<<"$outline" || fail "the report's PDF has no outline"
echo "install-check: the moved prefix runs the report"
