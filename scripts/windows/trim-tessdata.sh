#!/usr/bin/env bash
# Writes a copy of a traineddata file without its list of English words (lstm-word-dawg, nine
# tenths of Debian's eng.traineddata): the reader reads numbers, never words. Everything else
# stays as it is, the small punctuation and number lists too: they give a lone digit the
# confidence that a reading needs.
#   trim-tessdata.sh SOURCE.traineddata DEST.traineddata
set -euo pipefail
source=$1
dest=$2
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
# The tool lists what it did on stderr; shown only when it fails.
quiet() { "$@" >"$parts/log" 2>&1 || { cat "$parts/log" >&2; exit 1; }; }
quiet combine_tessdata -u "$source" "$parts/lang."
for part in lstm lstm-unicharset lstm-recoder lstm-number-dawg; do
  [ -s "$parts/lang.$part" ] || { echo "trim-tessdata: $source has no $part" >&2; exit 1; }
done
rm -f "$parts/lang.lstm-word-dawg" "$parts/log"
quiet combine_tessdata "$parts/lang."
cp "$parts/lang.traineddata" "$dest"
