# Checks shared by the end-to-end scripts. The caller defines fail MESSAGE, which reports what
# the test saw and ends it.

expect_eq() { # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# wait_until SECONDS COMMAND...: true once the command succeeds, false after the limit.
# WAIT_POLL_SECONDS sets the pause between tries (default 0.2).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep "${WAIT_POLL_SECONDS:-0.2}"
  done
}
