#!/bin/sh
# scripts/run with no display: a non-zero exit, one line that names the
# problem and the way on, and no build started.
run=$1
nowhere=$(mktemp -u /tmp/tarnel-run-XXXXXX)
out=$(env -u DISPLAY -u WAYLAND_DISPLAY TARNEL_BUILD="$nowhere" "$run" 2>&1)
rc=$?
printf '%s\n' "$out"
fail() { echo "FAIL: $1"; exit 1; }
[ "$rc" -ne 0 ] || fail "exit code 0"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "not one line"
printf '%s' "$out" | grep -q 'no display' || fail "does not name the missing display"
printf '%s' "$out" | grep -q 'desktop session' || fail "does not say how to go on"
printf '%s' "$out" | grep -q 'xvfb-run' || fail "does not name the virtual display"
[ ! -e "$nowhere" ] || fail "built something"
echo ok
