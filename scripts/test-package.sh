#!/usr/bin/env bash
# Builds the Debian package and checks it as a user meets it: the files it puts where, every
# program run from the installed place, the installed runner finding the installed reader,
# the menu entries and the file type, the demo played from the installed programs, and the
# package's Depends installed by apt (as root; the package is removed again afterwards).
#   test-package.sh [build folder, default: build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The installed runner queries the installed reader, inside a virtual X server of its own with
# a stub settings folder (run through tests/tools/run-test.sh, see below).
#   test-package.sh --query BIN
if [ "${1:-}" = --query ]; then
  bin=$2
  store=$XDG_CONFIG_HOME/velmor2
  work=$VELMOR_TEST_TMP/work
  no_programs=$VELMOR_TEST_TMP/no-programs
  mkdir -m 0700 "$store"
  mkdir -p "$work/screenshot" "$no_programs"
  # ss3 makes the reader take one screenshot and end at once instead of scanning.
  printf 1 >"$store/ss3"
  printf 23 >"$store/erg"
  echo 1 >"$work/screenshot/log.txt"
  printf 'VAR e\nBEGIN\nABFRAGEN e\nFIN\n' >"$work/query.cr"
  # With a PATH that holds no reader, only the one beside the runner can answer.
  (cd "$work" && PATH=$no_programs exec "$bin/velmor_prog" query.cr) >"$VELMOR_TEST_TMP/runner.log" 2>&1 &
  runner=$!
  trap 'kill "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true' EXIT
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --all --pid "$runner" --name '^Velmor Roulette' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "the installed runner showed no window" >&2; cat "$VELMOR_TEST_TMP/runner.log" >&2; exit 1; }
  answered() { [ "$(cat "$store/ss3")" = 0 ] && [ -s "$work/screenshot/0001.jpg" ]; }
  wait_answer() {
    for _ in $(seq 1 "$1"); do
      answered && return 0
      sleep 0.2
    done
    return 1
  }
  sleep 0.5
  xdotool windowfocus "$window" key alt+r
  if ! wait_answer 25; then
    xdotool mousemove --window "$window" 45 20 click 1
    wait_answer 100 || { echo "no answer from the installed reader" >&2; cat "$VELMOR_TEST_TMP/runner.log" >&2; exit 1; }
  fi
  file -b "$work/screenshot/0001.jpg" | grep -q '^JPEG image' || { echo "the reader's screenshot is no JPEG" >&2; exit 1; }
  exit 0
fi

build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
version=$(sed -n 's/^project(velmor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
# The version as a whole number in a text, not as a piece of a longer one.
version_pattern="(^|[^0-9.])${version//./\\.}([^0-9.]|$)"

work=$(mktemp -d /tmp/velmor-package.XXXXXX)
apt_installed=0
cleanup() {
  if [ "$apt_installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 velmor >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "ok   $*"; }
bad() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
# check WHAT COMMAND...: a passed or failed line for the command.
check() {
  local what=$1
  shift
  if "$@"; then ok "$what"; else bad "$what"; fi
}

echo "== building the package (version $version)"
deb=$("$root/scripts/package.sh" "$build")
echo "$deb"

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
package_version=$(field Version)
check "package name" [ "$(field Package)" = velmor ]
check "version $package_version: the project's $version and a revision" \
  bash -c '[[ "$1" =~ ^$2-[0-9]+$ ]]' _ "$package_version" "${version//./\\.}"
check "file name" [ "$(basename "$deb")" = "velmor_${package_version}_amd64.deb" ]
depends=$(field Depends)
echo "     Depends: $depends"
depends_names=$(echo "$depends" | tr ',|' '\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | grep -v '^$' | sort -u)
mapfile -t depends_list <<<"$depends_names"
for needed in libqt6widgets6 libjpeg62-turbo libx11-6 libxtst6 libxfixes3 libwayland-client0 \
  libpipewire-0.3-0 libqt6dbus6 xdotool libtesseract5 liblept5 tesseract-ocr-eng; do
  check "Depends has $needed" grep -qx "$needed" <<<"$depends_names"
done
check "Depends has nothing for building" \
  bash -c '! grep -E -- "-dev$|^(cmake|ninja-build|gcc.*|g\+\+.*|build-essential)$" <<<"$1"' _ "$depends_names"
description=$(field Description)
check "short and long description" [ "$(echo "$description" | wc -l)" -ge 3 ]

echo "== install into a fresh root"
dest=$work/root
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/velmor_prog usr/bin/tamrix usr/bin/config usr/bin/velmor_table usr/bin/velmor-demo
  usr/share/velmor/demo/run-demo.sh
  usr/share/mime/packages/velmor.xml
  usr/share/doc/velmor/README.md usr/share/doc/velmor/changelog.Debian.gz usr/share/doc/velmor/copyright
  usr/share/velmor/examples/README.md
)
for entry in runner reader setup table; do
  expected+=("usr/share/applications/velmor-$entry.desktop" "usr/share/icons/hicolor/scalable/apps/velmor-$entry.svg")
done
for page in velmor_prog tamrix config velmor_table velmor-demo; do
  expected+=("usr/share/man/man1/$page.1.gz" "usr/share/man/de/man1/$page.1.gz")
done
for example in "$root"/examples/*; do expected+=("usr/share/velmor/examples/$(basename "$example")"); done
missing=()
for path in "${expected[@]}"; do [ -f "$dest/$path" ] || missing+=("$path"); done
check "layout (${#expected[@]} files)" [ ${#missing[@]} -eq 0 ]
[ ${#missing[@]} -eq 0 ] || printf '     missing: %s\n' "${missing[@]}"
for program in velmor_prog tamrix config velmor_table velmor-demo; do
  check "bin/$program is executable" [ -x "$dest/usr/bin/$program" ]
done
# The package holds exactly what the install puts there.
(cd "$dest" && find . ! -type d | sort) >"$work/installed.txt"
dpkg --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/packaged.txt"
check "dpkg --contents matches the install" diff -u "$work/installed.txt" "$work/packaged.txt"
check "changelog entry for $package_version" \
  bash -c '[ "$(zcat "$1" | head -n1 | cut -d" " -f1-2)" = "velmor ($2)" ]' _ \
  "$dest/usr/share/doc/velmor/changelog.Debian.gz" "$package_version"
unresolved=$(for program in velmor_prog tamrix config velmor_table; do ldd "$dest/usr/bin/$program"; done | grep 'not found' || true)
check "every library resolves" [ -z "$unresolved" ]

echo "== programs from the installed place"
mkdir -m 0700 "$work/config" "$work/runtime"
# Until the start-up answers of the runner, reader and setup tool are in (platform/ProgramStart),
# their missing --version is reported, not failed; the table answers on its own.
version_pending=()
[ -e "$root/platform/ProgramStart.h" ] || version_pending=(velmor_prog tamrix config)
for program in velmor_prog tamrix config velmor_table; do
  out=$(cd "$work" || exit
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
      timeout 10 "$dest/usr/bin/$program" --version 2>&1 || true)
  if grep -qE -- "$version_pattern" <<<"$out"; then
    ok "$program --version prints $version"
  elif [[ " ${version_pending[*]} " == *" $program "* ]]; then
    echo "SKIP $program --version: not in this source tree yet"
  else
    bad "$program --version prints $version"
  fi
done

check "installed runner finds the installed reader" \
  "$root/tests/tools/run-test.sh" xvfb "$0" --query "$dest/usr/bin"

echo "== manual pages in English and German"
# The long options a page or a text names, one a line.
long_options() { sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u; }
page_options() { zcat "$1" | long_options; }
# groff's warnings (-ww) on a page, empty when it renders cleanly.
page_warnings() { zcat "$1" | groff -man -K utf8 -ww -z 2>&1; }
for page in velmor_prog tamrix config velmor_table velmor-demo; do
  english=$dest/usr/share/man/man1/$page.1.gz
  german=$dest/usr/share/man/de/man1/$page.1.gz
  [ -f "$english" ] && [ -f "$german" ] || continue  # named in the layout check
  check "man $page renders without warnings" [ -z "$(page_warnings "$english")" ]
  check "man de/$page renders without warnings" [ -z "$(page_warnings "$german")" ]
  check "man de/$page is German" bash -c 'zcat "$1" | grep -qx "\.SH BESCHREIBUNG"' _ "$german"
  check "man de/$page names the options of man $page" \
    [ "$(page_options "$english")" = "$(page_options "$german")" ]
  if [ "$page" != velmor-demo ]; then
    help=$(cd "$work" && VELMOR_LANG=de XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime \
      QT_QPA_PLATFORM=offscreen timeout 10 "$dest/usr/bin/$page" --help 2>&1 || true)
    check "$page --help in German from the installed place" grep -q "^Aufruf: " <<<"$help"
    unnamed=$(comm -23 <(long_options <<<"$help") <(page_options "$german") | tr '\n' ' ')
    check "man de/$page names every option of $page --help in German${unnamed:+ (not: $unnamed)}" \
      [ -z "$unnamed" ]
  fi
done

echo "== menu entries, icons, file type"
for desktop in "$dest"/usr/share/applications/*.desktop; do
  name=$(basename "$desktop")
  check "desktop-file-validate $name" desktop-file-validate "$desktop"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  check "$name starts bin/$exec_program" [ -x "$dest/usr/bin/$exec_program" ]
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  check "$name icon renders" /usr/bin/convert "$dest/usr/share/icons/hicolor/scalable/apps/$icon.svg" png:/dev/null
done
check "the runner opens .cr scripts" grep -qx 'MimeType=text/x-velmor-script;' "$dest/usr/share/applications/velmor-runner.desktop"
mkdir -p "$work/mime/packages"
cp "$dest/usr/share/mime/packages/velmor.xml" "$work/mime/packages/"
mime_errors=$(XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1 || echo failed)
check "the file type compiles" [ -z "$mime_errors" ]
check "the file type claims *.cr" grep -q ':text/x-velmor-script:\*\.cr' "$work/mime/globs2"
check "the file type knows its keywords" grep -q 'text/x-velmor-script' "$work/mime/magic"

echo "== the demo from the installed programs (one game, own virtual X server)"
demo_log=$work/demo.log
if (cd "$work" && env -u DISPLAY "$dest/usr/bin/velmor-demo" --games 1 --out "$work/demo") >"$demo_log" 2>&1; then
  line=$(cat "$work/demo/published.txt")
  check "the demo published the drawn number ($line)" \
    bash -c '[[ "$1" =~ ^game\ 1:\ drawn\ ([0-9]+),\ published\ erg=([0-9]+) ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ]' _ "$line"
else
  bad "the installed demo"
  sed 's/^/     /' "$demo_log"
fi

echo "== the package's Depends"
# Every library the programs and Qt's X11 platform plugin load comes from a package that the
# Depends pull in: what a fresh machine would get from apt.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances "${depends_list[@]}" | grep -v '^ ' | tr -d '<>' | sort -u)
xcb_plugin=$(dpkg -L libqt6gui6 | grep '/platforms/libqxcb\.so$' | head -n1)
libraries=$(for f in "$dest"/usr/bin/{velmor_prog,tamrix,config,velmor_table} $xcb_plugin; do ldd "$f"; done |
  awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u)
# One dpkg -S for all (it reads every file list once); a library may be listed under /lib or
# /usr/lib, which are one folder on a merged /usr.
owners=$(for library in $libraries; do
  echo "$library"
  case "$library" in /usr/lib/*) echo "${library#/usr}" ;; /lib/*) echo "/usr$library" ;; esac
done | xargs dpkg -S 2>/dev/null || true)
uncovered=()
for library in $libraries; do
  package=$(awk -v a="$library" -v b="${library#/usr}" -v c="/usr$library" \
    '{ path = $NF } path == a || path == b || path == c { sub(/:.*/, "", $1); print $1; exit }' <<<"$owners")
  grep -qx -- "${package:-?}" <<<"$closure" || uncovered+=("$library (${package:-no package})")
done
check "Depends cover every library loaded" [ ${#uncovered[@]} -eq 0 ]
[ ${#uncovered[@]} -eq 0 ] || printf '     not covered: %s\n' "${uncovered[@]}"

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  if dpkg-query -W -f='${Status}' velmor 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP apt install: velmor is installed on this machine already, left as it is"
  else
    apt_log=$work/apt.log
    if DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$apt_log" 2>&1; then
      apt_installed=1
      ok "apt-get install $(basename "$deb")"
      sed -n '/NEW packages will be installed/,/^[0-9]* upgraded/p' "$apt_log" | sed 's/^/     /'
      check "installed version" [ "$(dpkg-query -W -f='${Version}' velmor)" = "$package_version" ]
      out=$(QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime \
        timeout 10 /usr/bin/velmor_table --version 2>&1 || true)
      check "/usr/bin/velmor_table --version" grep -qE -- "$version_pattern" <<<"$out"
    else
      bad "apt-get install $(basename "$deb")"
      sed 's/^/     /' "$apt_log"
    fi
  fi
else
  echo "SKIP apt install: needs root"
fi

if [ "$failures" -gt 0 ]; then
  echo "package test: $failures check(s) failed"
  exit 1
fi
echo "package test: all checks passed"
