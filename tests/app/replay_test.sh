#!/usr/bin/env bash
# A recorded autoplay run (consent, splash, menu and the first quests driven through
# the input), replayed headless without the built-in player, ends with the same store
# and writes the same trace in every category, with the same pose after every frame.
# A recording of another version, a cut-short or damaged one is refused (exit 2)
# before anything runs; a replay that goes its own way stops at that frame (exit 4).
set -u
bin="$1"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export TMPDIR="$dir/tmp"
mkdir -p "$TMPDIR"

"$bin" --headless --autoplay --seconds 180 --data-dir "$dir/rec" --record "$dir/run.rec" --trace all \
  >"$dir/rec.out" 2>"$dir/rec.err"
status=$?
check "the recorded run exits 0" "[ $status -eq 0 ]"
check "it says what it wrote" 'grep -q "^record: 10800 frames written to $dir/run.rec$" "$dir/rec.out"'
check "the built-in player drove the first quest" 'grep -q "autoplay: quest 0 complete in" "$dir/rec.err"'

"$bin" --headless --replay "$dir/run.rec" --data-dir "$dir/rep" --trace all >"$dir/rep.out" 2>"$dir/rep.err"
status=$?
check "the replay exits 0" "[ $status -eq 0 ]"
check "every frame's pose matched" 'grep -q "^replay: 10800 of 10800 frames played as recorded$" "$dir/rep.out"'
# The data folders' paths are the only words the two runs may differ in.
check "the same trace, every category" \
  'diff <(sed "s|$dir/rec|DATA|g" "$dir/rec.err") <(sed "s|$dir/rep|DATA|g" "$dir/rep.err")'
store() { sqlite3 "$1/prefs.sqlite3" "select key, kind, quote(value) from prefs order by key"; }
check "the same store" 'diff <(store "$dir/rec") <(store "$dir/rep")'
check "a store worth comparing" '[ "$(store "$dir/rep" | wc -l)" -ge 5 ]'

XDG_DATA_HOME="$dir/xdg" "$bin" --headless --replay "$dir/run.rec" --seconds 1 >/dev/null 2>&1
check "a replay without --data-dir plays in a folder of its own, removed after, not the player's" \
  '[ -z "$(ls -A "$TMPDIR")" ] && [ ! -e "$dir/xdg" ]'

# Refused before anything runs: exit 2 and a message naming the file and the line.
refused() {  # FILE TEXT
  out=$("$bin" --headless --replay "$1" --data-dir "$dir/refused" 2>&1)
  [ $? -eq 2 ] && echo "$out" | grep -qF -- "$2" && [ ! -e "$dir/refused" ]
}
sed '1s/"[0-9][0-9.]*"/"0.0.0"/' "$dir/run.rec" >"$dir/old.rec"
check "a recording of another version is refused" 'refused "$dir/old.rec" "recorded by farmhaul 0.0.0; this is farmhaul"'
head -c $(($(wc -c <"$dir/run.rec") / 2)) "$dir/run.rec" >"$dir/cut.rec"
check "a cut-short recording is refused" 'refused "$dir/cut.rec" "cut short"'
line=$(grep -n -m1 '^axis ' "$dir/run.rec" | cut -d: -f1)
sed "${line}s/ [^ ]*\$/ 0.5/" "$dir/run.rec" >"$dir/bad.rec"
check "a damaged line is refused by its number" 'refused "$dir/bad.rec" "bad.rec: line $line: the value \"0.5\" is not an exact number"'
check "a missing recording is refused" 'refused "$dir/none.rec" "none.rec"'
out=$("$bin" --headless --replay "$dir/run.rec" --data-dir "$dir/rec" 2>&1)
check "a data folder holding another store is refused, and kept" \
  '[ $? -eq 2 ] && echo "$out" | grep -q "is not the one the recording began with" && diff <(store "$dir/rec") <(store "$dir/rep")'

# A frame whose pose is not the recorded one (the first truck on its way, after the
# intro, the opening tour and the phone call's story): the replay stops there.
awk '/^frame /{n++} n==8000 && /^check /{$3="0x1p+0"; n++} {print}' "$dir/run.rec" >"$dir/moved.rec"
out=$("$bin" --headless --replay "$dir/moved.rec" --data-dir "$dir/moved" 2>&1)
check "a replay that differs stops at that frame with exit 4" \
  '[ $? -eq 4 ] && echo "$out" | grep -q "^replay: diverged at frame 8000: the active player \"TruckPlayer\" is at"'
exit $fail
