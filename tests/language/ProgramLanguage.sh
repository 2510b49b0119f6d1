#!/usr/bin/env bash
# The language each program picks when it starts: from the user's locale (German for any German
# locale, English for every other), VELMOR_LANG overriding it. Read from the running program's
# window caption on this test's X server, and from the command line's answers.
#   ProgramLanguage.sh BIN_DIR
set -euo pipefail
bin=$1
cd "${VELMOR_TEST_TMP:?run through tests/tools/run-test.sh}"

# The caption of the program's one window, once it has one (the program is ended then).
caption_of() {
  local program=$1 pid window="" i
  shift
  env "$@" "$bin/$program" >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 1 200); do
    window=$(xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] && xdotool getwindowname "$window"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

failed=0
check() {
  local expected=$1 program=$2
  shift 2
  local shown
  shown=$(caption_of "$program" "$@")
  if [ "$shown" != "$expected" ]; then
    echo "FAIL: $program with $*: caption \"$shown\", expected \"$expected\""
    failed=1
  fi
}

# Every variable that takes part in the choice is set in each case, so none comes from outside.
german_setup="Configuration für die Zahlen erkennung"
english_setup="Number reader setup"
check "$german_setup" config VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8
check "$german_setup" config VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_AT.UTF-8
check "$english_setup" config VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C
check "$english_setup" config VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=en_US.UTF-8
check "$english_setup" config VELMOR_LANG= LC_ALL= LC_MESSAGES=en_GB.UTF-8 LANGUAGE= LANG=de_DE.UTF-8
check "$english_setup" config VELMOR_LANG=en LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8
check "$german_setup" config VELMOR_LANG=de LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C

# The reader's window (not hidden: the runner starts it hidden).
check "Zahl erkennung" tamrix VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8
check "Number reader" tamrix VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C

# --stop answers before any window, in the same language.
answer() {
  local expected=$1 program=$2 shown
  shift 2
  shown=$(env "$@" "$bin/$program" --stop 2>&1 || true)
  if [ "$shown" != "$expected" ]; then
    echo "FAIL: $program --stop with $*: \"$shown\", expected \"$expected\""
    failed=1
  fi
}
for program in velmor_prog tamrix; do
  answer "$program: nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung." "$program" \
    VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8
  answer "$program: nothing to stop: no script and no scan is running." "$program" \
    VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C
done

# --simulate's answer to a bad argument (its first line; the usage line stays as it is).
simulate() {
  local expected=$1 shown
  shift
  shown=$(env "$@" "$bin/velmor_prog" --simulate x.cr --games 0 2>&1 | head -n1 || true)
  if [ "$shown" != "$expected" ]; then
    echo "FAIL: velmor_prog --simulate with $*: \"$shown\", expected \"$expected\""
    failed=1
  fi
}
simulate 'velmor_prog: --games braucht eine ganze Zahl größer als 0, nicht "0".' \
  VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8
simulate 'velmor_prog: --games needs a whole number above 0, not "0".' \
  VELMOR_LANG= LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C
exit "$failed"
