#!/usr/bin/env bash
# End-to-end checks of the command line: exit codes, version, a headless run
# that saves the store, and tracing.
set -u
bin="$1"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

check "--version prints the project version" '"$bin" --version | grep -Eq "^farmhaul [0-9]+\.[0-9]+\.[0-9]+$"'
check "--help exits 0 and lists --headless" '"$bin" --help | grep -q -- "--headless"'
check "an unknown option exits 2" '"$bin" --bogus 2>/dev/null; [ $? -eq 2 ]'
check "a bad trace category exits 2" '"$bin" --headless --trace nonsense 2>/dev/null; [ $? -eq 2 ]'
check "an unknown --scene exits 2 and names the index" \
  'out=$("$bin" --headless --seconds 1 --scene 42 --data-dir "$dir/s" 2>&1); [ $? -eq 2 ] && echo "$out" | grep -q "42"'
check "a headless run of 10 s exits 0" '"$bin" --headless --seconds 10 --data-dir "$dir/run"'
check "the store file exists after the run" '[ -f "$dir/run/prefs.sqlite3" ]'
check "tracing scenes prints timed load lines" \
  '"$bin" --headless --seconds 1 --data-dir "$dir/t" --trace scenes 2>&1 | grep -Eq "^\[ +0\.000\] scene: loaded 0 \"Consent\"$"'
check "autoplay answers the consent screen and the splash follows" \
  'out=$("$bin" --headless --autoplay --seconds 8 --data-dir "$dir/auto" --trace scenes 2>&1); echo "$out" | grep -q "Autoplay: accepting the consent screen" && echo "$out" | grep -q "scene: loaded 1 \"Splash\""'
check "without autoplay the consent screen waits" \
  'out=$("$bin" --headless --seconds 8 --data-dir "$dir/wait" --trace scenes 2>&1); ! echo "$out" | grep -q "loaded 1 \"Splash\""'
# Refused before anything runs: exit 2 and a message naming the option.
# (A bounded wait: a run that is not refused may go on for ever.)
refused() { out=$(timeout 10 "$bin" --headless "$@" 2>&1); [ $? -eq 2 ] && echo "$out" | grep -q -- "$1"; }
check "--seconds beyond a year is refused" 'refused --seconds 1e18 --data-dir "$dir/long"'
check "--seconds one second beyond a year is refused" 'refused --seconds 31536001 --data-dir "$dir/long"'
check "--seconds inf is refused" 'refused --seconds inf --data-dir "$dir/long"'
check "--seconds nan is refused" 'refused --seconds nan --data-dir "$dir/long"'
check "--level -1 is refused" 'refused --level -1 --scene 4 --data-dir "$dir/long"'
check "--level abc is refused" 'refused --level abc --scene 4 --data-dir "$dir/long"'
check "--level beyond an int is refused" 'refused --level 99999999999 --scene 4 --data-dir "$dir/long"'
check "--level without a value is refused" 'refused --level'
check "--pause-at without a colon is refused" 'refused --pause-at 5 --data-dir "$dir/long"'
check "--pause-at with a negative time is refused" 'refused --pause-at -1:2 --data-dir "$dir/long"'
check "--pause-at sends the app away and back, traced" \
  'out=$("$bin" --headless --seconds 4 --pause-at 1:2 --data-dir "$dir/pause" --trace ads 2>&1); echo "$out" | grep -Eq "^\[ +1\.0[0-9]+\] ads: app state background$" && echo "$out" | grep -Eq "^\[ +3\.0[0-9]+\] ads: app state foreground$"'
check "--level without --scene 4 is refused" 'refused --level 3 --seconds 1 --data-dir "$dir/long"'
check "--record with --replay is refused" 'refused --record "$dir/long/a.rec" --replay "$dir/long/b.rec"'
check "--replay with --autoplay is refused" 'refused --replay "$dir/long/b.rec" --autoplay'
check "--replay with --seed is refused: the recording has its own" 'refused --replay "$dir/long/b.rec" --seed 3'
check "--record with a remote configuration server is refused" \
  'refused --record "$dir/long/a.rec" --remote-config-url http://127.0.0.1:9/config'
check "--record into a folder that is not there is refused" 'refused --record "$dir/long/no/a.rec" --seconds 1'
check "--replay of a file that is not there is refused" 'refused --replay "$dir/long/none.rec"'
check "nothing was made for a refused run" '[ ! -e "$dir/long" ]'
check "--level past the quest list is refused and names the levels there are" \
  'refused --level 99 --scene 4 --seconds 1 --data-dir "$dir/lv" && "$bin" --headless --level 99 --scene 4 --seconds 1 --data-dir "$dir/lv" 2>&1 | grep -q "levels (0 to "'
check "the level scene starts directly with its world and plays without an error line" \
  'out=$(timeout 60 "$bin" --headless --scene 4 --level 0 --seconds 2 --data-dir "$dir/lv" 2>&1); [ $? -eq 0 ] && ! echo "$out" | grep -q "ERROR\|error:"'
touch "$dir/plain"
check "--data-dir naming a file is refused" 'refused --data-dir "$dir/plain" --seconds 1'
check "--data-dir below a file is refused" 'refused --data-dir "$dir/plain/sub/deeper" --seconds 1'
check "--data-dir naming a file with a slash is refused" 'refused --data-dir "$dir/plain/" --seconds 1'
check "--data-dir empty is refused" 'refused --data-dir "" --seconds 1'
check "the file given as --data-dir is left as it was" '[ -f "$dir/plain" ] && [ ! -s "$dir/plain" ]'
check "--data-dir in a folder still to be made is accepted" \
  '"$bin" --headless --seconds 0.1 --data-dir "$dir/new/deeper" && [ -f "$dir/new/deeper/prefs.sqlite3" ]'

# The window's options are checked before any window opens; with no display at
# all the run says to use --headless.
nowindow() { out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= timeout 10 "$bin" "$@" 2>&1); [ $? -eq 2 ] && echo "$out" | grep -q -- "$1"; }
check "--help lists the window's options" '"$bin" --help | grep -q -- "--window WxH" && "$bin" --help | grep -q -- "--shadows"'
check "--window without a height is refused" 'nowindow --window 800 --data-dir "$dir/w"'
check "--window smaller than 64 pixels a side is refused" 'nowindow --window 63x600 --data-dir "$dir/w"'
check "--window of letters is refused" 'nowindow --window axb --data-dir "$dir/w"'
check "--vsync other than on or off is refused" 'nowindow --vsync maybe --data-dir "$dir/w"'
check "--shadows other than on or off is refused" 'nowindow --shadows yes --data-dir "$dir/w"'
check "--ui-scale above 4 is refused" 'nowindow --ui-scale 4.5 --data-dir "$dir/w"'
check "--at without --screenshot is refused" 'nowindow --at 2 --data-dir "$dir/w"'
check "--at after the run ends is refused" 'nowindow --at 5 --screenshot "$dir/x.png" --seconds 1 --data-dir "$dir/w"'
check "--window with --headless is refused" 'refused --window 800x600 --seconds 1 --data-dir "$dir/w"'
check "--ui-scale is taken by a headless run" '"$bin" --headless --ui-scale 2 --seconds 0.1 --data-dir "$dir/ui"'
check "without a display the window run exits 2 and names --headless" \
  'out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= timeout 20 "$bin" --seconds 1 --data-dir "$dir/w" 2>&1); [ $? -eq 2 ] && echo "$out" | grep -q -- "--headless"'
check "nothing was saved by a refused window run" '[ ! -e "$dir/w" ]'

# SIGTERM goes through the orderly quit: exit 0 with the store saved.
"$bin" --headless --data-dir "$dir/term" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -f "$dir/term/prefs.sqlite3" ] && break; sleep 0.05; done
sleep 0.2
kill -TERM $pid
wait $pid
check "SIGTERM ends an endless run through the orderly quit (exit 0)" "[ $? -eq 0 ]"

exit $fail
