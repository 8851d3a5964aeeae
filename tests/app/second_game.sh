#!/usr/bin/env bash
# Two games on one save folder: the second is turned away with one clear line and a
# non-zero status, and the first one's progress is untouched. Also: an empty --save-dir
# is refused like any malformed option.
# Usage: second_game.sh BLOCKHAUL_BINARY DATA_DIR
set -u
game=$1 data=$2 first=
dir=$(mktemp -d "${TMPDIR:-/tmp}/blockhaul-second-XXXXXX")
trap 'kill "$first" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --save-dir "" --headless --frames 1 2>"$dir/empty.err"
[ $? -eq 2 ] || fail "an empty --save-dir is not refused with status 2"
grep -q -- "option --save-dir needs a value" "$dir/empty.err" || fail "no clear line for the empty --save-dir: $(cat "$dir/empty.err")"

"$game" --headless --data "$data" --save-dir "$dir/save" >"$dir/first.out" 2>&1 &
first=$!
# The first game holds the folder once its pid is in the lock file.
for _ in $(seq 1 200); do
  [ "$(cat "$dir/save/blockhaul.lock" 2>/dev/null)" = "$first" ] && break
  sleep 0.05
done
[ "$(cat "$dir/save/blockhaul.lock" 2>/dev/null)" = "$first" ] || fail "the first game did not take the folder"
for _ in $(seq 1 200); do [ -s "$dir/save/prefs.json" ] && break; sleep 0.05; done
[ -s "$dir/save/prefs.json" ] || fail "the first game saved nothing"
before=$(cat "$dir/save/prefs.json")

"$game" --headless --frames 30 --data "$data" --save-dir "$dir/save" >"$dir/second.out" 2>"$dir/second.err"
status=$?
[ $status -ne 0 ] || fail "the second game was not refused"
[ "$(wc -l <"$dir/second.err")" -eq 1 ] || fail "expected one line, got: $(cat "$dir/second.err")"
grep -q "is in use by another running game (process $first)" "$dir/second.err" || fail "unclear refusal: $(cat "$dir/second.err")"
[ "$(cat "$dir/save/prefs.json")" = "$before" ] || fail "the second game changed the first one's records"

kill -TERM "$first"
wait "$first"
[ $? -eq 0 ] || fail "the first game did not end cleanly: $(cat "$dir/first.out")"
echo "second game refused: $(cat "$dir/second.err")"
