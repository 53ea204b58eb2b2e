#!/usr/bin/env bash
# A headless run stores the served remote configuration whether the server answers at
# once or after a second of real time: simulated time must wait for the fetch.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
fail=0
dir=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT

served='{"TimeToForceDisplayAd":45,"farmcity":1}'

run_with_delay() {
  local delay="$1" name="$2"
  rm -f "$dir/port"
  python3 "$here/slow_config_server.py" "$delay" "$served" "$dir/port" &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.05; done
  local port
  port=$(cat "$dir/port")
  "$bin" --headless --autoplay --seconds 30 --data-dir "$dir/$name" \
    --remote-config-url "http://127.0.0.1:$port/config.json" 2>"$dir/$name.log"
  local rc=$?
  kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=
  local stored
  stored=$(sqlite3 "$dir/$name/prefs.sqlite3" "select value from prefs where key='FireBaseConfigData'" 2>/dev/null)
  if [ $rc -ne 0 ] || [ "$stored" != "$served" ]; then
    echo "FAIL: server answering after $delay s: exit $rc, stored \"$stored\""
    sed -n 1,20p "$dir/$name.log"
    fail=1
  fi
}

run_with_delay 0.001 fast
run_with_delay 1.0 slow
exit $fail
