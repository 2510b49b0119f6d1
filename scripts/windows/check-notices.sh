#!/usr/bin/env bash
# Fails when the packed folder ships a DLL that THIRD-PARTY-NOTICES does not name (the suite's
# own tamrix_window.dll aside): every library we hand out comes with its licence.
#   check-notices.sh PACKAGE_DIR [NOTICES]
set -euo pipefail
package=$1
notices=${2:-$(cd "$(dirname "$0")/../.." && pwd)/THIRD-PARTY-NOTICES}
[ -s "$notices" ] || { echo "FAIL: no notices file $notices" >&2; exit 1; }
text=$(tr -d '\r' <"$notices")
missing=0
while read -r dll; do
  name=$(basename "$dll")
  [ "$name" != tamrix_window.dll ] || continue
  if ! grep -qiF "$name" <<<"$text"; then
    echo "FAIL: ${dll#"$package"/} ships but THIRD-PARTY-NOTICES does not name it" >&2
    missing=1
  fi
done < <(find "$package" -iname '*.dll' | sort)
[ -s "$package/LICENSE" ] || { echo "FAIL: $package has no LICENSE" >&2; missing=1; }
[ -s "$package/THIRD-PARTY-NOTICES" ] || { echo "FAIL: $package has no THIRD-PARTY-NOTICES" >&2; missing=1; }
exit "$missing"
