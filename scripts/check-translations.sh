#!/usr/bin/env bash
# The suite's translation (translations/velmor_en.ts; German is the source text) against the
# sources. German texts are written in the code through tr(), QT_TR_NOOP and
# QCoreApplication::translate; lupdate collects them.
#   check-translations.sh            fail when the .ts file lacks a text of the sources, holds
#                                    one that is no longer there, or has an unfinished entry
#   check-translations.sh --update   bring the .ts file up to date (new texts come in
#                                    unfinished, vanished ones go), to be translated then
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
ts=translations/velmor_en.ts
# The programs' own folders; tests, benchmarks and examples speak to no user.
sources=(base platform shared ui runner reader setup table)
# VELMOR_TEXT (base/Text.h) marks the texts of code without Qt.
options=(-silent -I . -tr-function-alias QT_TRANSLATE_NOOP+=VELMOR_TEXT,QT_TRANSLATE_NOOP+=VELMOR_SOURCE -locations none -source-language de -target-language en -extensions cpp,h)

cd "$root"
if [ "${1:-}" = --update ]; then
  "$lupdate" "${options[@]}" -no-obsolete "${sources[@]}" -ts "$ts"
  exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/translations"
cp "$ts" "$scratch/$ts"
for dir in "${sources[@]}"; do cp -r "$dir" "$scratch/"; done
# lupdate's notes on code it does not follow go to its log, shown when it fails.
if ! (cd "$scratch" && "$lupdate" "${options[@]}" "${sources[@]}" -ts "$ts") >"$scratch/log" 2>&1; then
  cat "$scratch/log" >&2
  exit 1
fi

failed=0
if ! diff -u "$ts" "$scratch/$ts" >"$scratch/diff"; then
  echo "check-translations: $ts does not match the sources' texts (run $0 --update):" >&2
  cat "$scratch/diff" >&2
  failed=1
fi
if grep -n 'type="\(unfinished\|vanished\|obsolete\)"' "$ts" >&2; then
  echo "check-translations: $ts has unfinished or obsolete entries (above)" >&2
  failed=1
fi
if [ "$failed" = 0 ]; then
  echo "check-translations: $(grep -c '<message>' "$ts") texts, all translated"
fi
exit "$failed"
