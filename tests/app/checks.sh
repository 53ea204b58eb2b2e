# The script tests' shared checks, sourced after `dir` (a scratch folder) is set:
# `check WHAT TEST` counts a failed TEST as a failure named WHAT, `in_order STEP...`
# finds each step after the one before it in the run's error stream, and
# `store KEY` reads one value of the run's store.
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

# Each line found after the one before it; the first missing one is named.
in_order() {
  awk -v steps="$(printf '%s\n' "$@")" '
    BEGIN { n = split(steps, step, "\n") - 1; i = 1 }
    i <= n && index($0, step[i]) { i++ }
    END { if (i <= n) { print "not found after the step before: " step[i]; exit 1 } }' "$dir/err"
}

store() { sqlite3 "$dir/run/prefs.sqlite3" "select quote(value) from prefs where key = '$1'"; }
