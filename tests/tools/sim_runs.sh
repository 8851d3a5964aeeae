#!/usr/bin/env bash
# blockhaul-tool sim: a level played twice with the same arguments prints the same numbers
# (all but the wall time), the line holds every field, and bad arguments (of sim, session and
# progress) are refused with status 2 and a line naming them.
# Usage: sim_runs.sh BLOCKHAUL_TOOL DATA_DIR
set -u
tool=$1 data=$2
err=$(mktemp "${TMPDIR:-/tmp}/blockhaul-sim-XXXXXX")
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$tool" --data "$data" sim "$@" 2>/dev/null | sed 's/"WallSeconds":[0-9.e+-]*//'; }

a=$(run 1 --skill 0.3 --seed 9) || fail "sim 1 did not complete"
b=$(run 1 --skill 0.3 --seed 9) || fail "sim 1 did not complete the second time"
[ "$a" = "$b" ] || fail "two runs differ:"$'\n'"$a"$'\n'"$b"
for field in ID StonesAtFinish CellsFilled Cells BuildingCompleted Coins Keys Hits ElapsedTime Frames; do
  grep -q "\"$field\":" <<<"$a" || fail "no $field in $a"
done
grep -q '"ID":1,' <<<"$a" || fail "not level 1: $a"

for args in "sim 1 --skill 2" "sim 1 --skill x" "sim 1 --seed -1" "sim 0" "sim" "sim all --record x.input" "levels --skill 1" \
            "session 1" "session 3 1" "session 0 2" "session 1 2 --skill 3" "progress x"; do
  # shellcheck disable=SC2086
  "$tool" --data "$data" $args >/dev/null 2>"$err"
  [ $? -eq 2 ] || fail "'$args' is not refused with status 2"
  grep -q "blockhaul-tool: " "$err" || fail "'$args': no line saying why"
done
# progress: a save folder without a record, or with a record the game cannot read, is an
# error naming the file (and the field), and the folder is left as it was.
save=$(mktemp -d "${TMPDIR:-/tmp}/blockhaul-progress-XXXXXX")
trap 'rm -f "$err"; rm -rf "$save"' EXIT
"$tool" --data "$data" --save-dir "$save" progress >/dev/null 2>"$err"
[ $? -eq 1 ] && grep -q "prefs.json: no saved progress" "$err" || fail "an empty save folder: $(cat "$err")"
printf '{"KorvoBlockhaulLevelPrefsData": "{\\"CurrentID\\":\\"x\\",\\"Status\\":0}"}' >"$save/prefs.json"
cp "$save/prefs.json" "$save/before"
"$tool" --data "$data" --save-dir "$save" progress >/dev/null 2>"$err"
[ $? -eq 1 ] && grep -q "prefs.json: the level record KorvoBlockhaulLevelPrefsData field 'CurrentID'" "$err" ||
  fail "a level record that does not read: $(cat "$err")"
cmp -s "$save/prefs.json" "$save/before" || fail "progress changed the save folder"
printf '{"KorvoBlockhaulLevelPrefsData": "{\\"CurrentID\\":7,\\"Status\\":1}"}' >"$save/prefs.json"
out=$("$tool" --data "$data" --save-dir "$save" progress) || fail "a good level record does not read"
[ "$out" = '{"Level":7,"Status":1}' ] || fail "progress reads $out"
echo "sim runs: ok"
