#!/usr/bin/env bash
# The built-in player on the stunt ramps, started in the ramp scene on a fresh
# data folder: the first three courses passed one after the other through the
# complete window's Next, then Home to the open-world level, where the level
# player carries on. The store keeps what the passes paid and unlocked.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/checks.sh"

"$bin" --headless --autoplay --scene 5 --seconds 110 --seed 1 --data-dir "$dir/run" --trace scenes,autoplay >"$dir/out" 2>"$dir/err"
status=$?
check "the run exits 0" "[ $status -eq 0 ]"
check "nothing is stuck" '! grep -q "stuck" "$dir/err"'
check "no course failed on the way" '! grep -q "ramp level [0-9]* failed" "$dir/err"'
check "no error line" '! grep -qi "error" "$dir/err"'

check "three courses passed in turn, then home to the level" 'in_order \
  "scene: loaded 5 \"Ramps\"" "autoplay: ramp level 0 started" "autoplay: ramp level 0 passed" \
  "autoplay: ramp: next course" "scene: loaded 5 \"Ramps\"" "autoplay: ramp level 1 started" \
  "autoplay: ramp level 1 passed" "autoplay: ramp: next course" "autoplay: ramp level 2 started" \
  "autoplay: ramp level 2 passed" "autoplay: ramp: home to the farm" "scene: loaded 4 \"Level\"" \
  "autoplay: quest 0 started"'
check "the store has a course unlocked per pass" '[ "$(store RampModeUnlockedLevels)" -eq 3 ]'
check "the store keeps the course home was pressed on" '[ "$(store RampModeCurrentLevel)" -eq 2 ]'
check "the passes paid their coins" '[ "$(store Coins)" -ge 800 ]'
exit $fail
