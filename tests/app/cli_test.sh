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
exit $fail
