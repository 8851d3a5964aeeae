#!/usr/bin/env bash
# The game played from a recorded input file, headless, as a bug report would be replayed.
#   replay.sh reaches GAME TOOL DATA INPUT FIRST N   a replay from a fresh save started at
#                                      level FIRST leaves a saved level record of level N
#                                      (read by `blockhaul-tool progress`, the game's reader)
#   replay.sh twice   GAME TOOL DATA INPUT FIRST N   two replays leave byte-identical saved
#                                      records, and reach level N
#   replay.sh broken  GAME DATA        a broken recording stops the game with status 2 and
#                                      a line naming the file and the line
# A recording names its own re-record command in its "# re-record:" line; after a change of
# the screens' or the road's timing, run it from the source folder, e.g.
#   blockhaul-tool session 1 3 --record tests/app/levels1-3.input
set -u
mode=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/blockhaul-replay-XXXXXX")
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [ "$mode" = broken ]; then
  game=$2 data=$3
  printf 'blockhaul-input 1\nsize 540 960\n12 0 down 270 300\n11 0 up 270 300\n' >"$dir/bad.input"
  "$game" --headless --input "$dir/bad.input" --data "$data" --save-dir "$dir/save" 2>"$dir/err"
  [ $? -eq 2 ] || fail "a broken recording is not refused with status 2"
  grep -q "bad.input:4: frame 11 comes after frame 12" "$dir/err" || fail "no line naming file and line: $(cat "$dir/err")"
  [ ! -e "$dir/save/prefs.json" ] || fail "the game started on a broken recording"
  echo "replay broken: ok"
  exit 0
fi

game=$2 tool=$3 data=$4 input=$5 first=$6 expected=$7
# What to tell whoever finds the recording out of step with the game.
rerecord() {
  local how
  how=$(sed -n 's/^# re-record: //p' "$input" | head -n 1)
  echo "The recording no longer matches the game (its timing or layout moved since it was made)."
  echo "  it pressed, in order: $(sed -n 's/^# \(level [0-9]* [a-z]*: .*\)/\1/p' "$input" | paste -sd ';' | sed 's/;/; /g')"
  how=${how:-blockhaul-tool session $first $((expected - 1)) --record $input}
  echo "  re-record it from the source folder with: $tool ${how#blockhaul-tool }"
}
replay() {  # save folder
  "$game" --headless --level "$first" --input "$input" --data "$data" --save-dir "$1" || fail "the replay exited with status $?"
  [ -s "$1/prefs.json" ] || fail "the replay saved nothing in $1"
}
# Where a replay that ended at level $1 with status $2 went astray: a won level (1) waited on
# its result popup, any other on its menu or its road.
astray() {
  local screen=menu
  [ "$2" = 1 ] && screen=result
  local meant
  meant=$(sed -n "s/^# \(level $1 $screen: .*\)/\1/p" "$input" | head -n 1)
  if [ "$screen" = result ]; then
    echo "level $1 was won, but the press meant for '${meant:-its result popup}' found no button"
  else
    echo "the press meant for '${meant:-level $1 menu}' found no button, or level $1 took longer than when recorded"
  fi
}
reaches() {  # save folder: the saved level record is level $expected
  local progress level status
  progress=$("$tool" --data "$data" --save-dir "$1" progress) || fail "the saved level record does not read: $progress"
  grep -q "\"Level\":$expected," <<<"$progress" && return
  level=$(sed -n 's/.*"Level":\([0-9]*\).*/\1/p' <<<"$progress")
  status=$(sed -n 's/.*"Status":\([0-9]*\).*/\1/p' <<<"$progress")
  fail "the replay ended at $progress, not at level $expected: $(astray "$level" "$status"). $(rerecord)"
}

case $mode in
  reaches)
    replay "$dir/a"
    reaches "$dir/a"
    ;;
  twice)
    replay "$dir/a"
    replay "$dir/b"
    reaches "$dir/a"
    cmp "$dir/a/prefs.json" "$dir/b/prefs.json" || fail "two replays saved different records: $(diff "$dir/a/prefs.json" "$dir/b/prefs.json")"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "replay $mode: ok"
