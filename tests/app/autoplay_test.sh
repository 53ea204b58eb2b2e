#!/usr/bin/env bash
# The built-in player through the whole game on a fresh data folder: consent,
# splash, the intro watched to its end, the menu (a truck bought, a look and the
# level picked), the level (the opening tour, the first quest's phone call, a job
# chosen on the board and played to its prize, the second quest's walk and
# conversation), back to the menu after the second quest and on into the next
# level. A second run on the same data folder skips the intro.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/checks.sh"

"$bin" --headless --autoplay --seconds 380 --data-dir "$dir/run" --trace scenes,autoplay >"$dir/out" 2>"$dir/err"
status=$?
check "the run exits 0" "[ $status -eq 0 ]"
check "nothing is stuck" '! grep -q "stuck" "$dir/err"'

check "the scenes and the player's choices come in the order of the game" 'in_order \
  "scene: loaded 0 \"Consent\"" "scene: loaded 1 \"Splash\"" "scene: loaded 2 \"Intro\"" \
  "autoplay: intro: watched to its end" "scene: loaded 3 \"Menu\"" \
  "autoplay: menu: collects the prize" "autoplay: menu: buys truck 1 " "autoplay: menu: uses truck" "autoplay: menu: level 0" \
  "scene: loaded 4 \"Level\"" "autoplay: quest 0 opening tour" \
  "autoplay: quest 0 pressed Level/Canvas/PhoneScreen/CallScreen/AnswerButton" "autoplay: quest 0 chose job 1 " \
  "autoplay: quest 0 camera shot 3" "autoplay: quest 0 pressed Level/Canvas/CharacterDialogBox/" \
  "autoplay: quest 0 to the vehicle entry" "autoplay: quest 0 to pick-up" "autoplay: quest 0 paid" \
  "autoplay: quest 0 complete in" "autoplay: quest 1 to the start-cutscene volume" "autoplay: quest 1 start cutscene" \
  "autoplay: quest 1 pressed Level/Canvas/Daillogscreen/DialogueBox/NextButton" "autoplay: quest 1 complete in" \
  "autoplay: quest 2 pressed PauseWindow/HomeButton" "scene: loaded 3 \"Menu\"" "autoplay: menu: level 2" \
  "scene: loaded 4 \"Level\"" "autoplay: quest 2 started"'
check "the chosen job's prize is what the first two quests paid" \
  '[ "$(grep -cE "autoplay: quest [01] paid $(store JobPrizeMoney) coins \(JobPrizeMoney $(store JobPrizeMoney)\)" "$dir/err")" -eq 2 ]'
check "the store has the first job chosen and done" '[ "$(store CurrentJob)" -eq 1 ] && [ "$(store JobCompleted1)" -eq 1 ]'
check "the store has the truck bought" '[ "$(store truck1)" -gt 0 ]'
check "the store has the level reached" '[ "$(store lvl)" -eq 2 ]'
check "the first run offers no skip" '! grep -q "intro: skips" "$dir/err"'
check "the intro was marked as played" '[ "$(store CutScenePlayed)" -eq 1 ]'

"$bin" --headless --autoplay --seconds 40 --data-dir "$dir/run" --trace scenes,autoplay >"$dir/out" 2>"$dir/err"
check "the second run exits 0" "[ $? -eq 0 ]"
check "the second run skips the intro on to the menu" 'in_order \
  "scene: loaded 2 \"Intro\"" "autoplay: intro: skips the intro" "scene: loaded 3 \"Menu\""'
check "the second run does not sit through it" '! grep -q "intro: watched" "$dir/err"'
exit $fail
