#!/usr/bin/env bash
# The game played from a recorded input file, headless, as a bug report would be replayed.
#   replay.sh won    GAME DATA INPUT   the recording of level 1 (the menu's play button,
#                                      then the drive) ends with the saved record of a won level
#   replay.sh twice  GAME DATA INPUT   two replays leave byte-identical saved records
#   replay.sh broken GAME DATA         a broken recording stops the game with status 2 and
#                                      a line naming the file and the line
# The recording is made by the scripted player (run again after a change that moves the
# menu or the road):  blockhaul-tool sim 1 --record tests/app/level1.input
set -u
mode=$1 game=$2 data=$3 input=${4:-}
dir=$(mktemp -d "${TMPDIR:-/tmp}/blockhaul-replay-XXXXXX")
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

replay() {  # save folder
  "$game" --headless --level 1 --input "$input" --data "$data" --save-dir "$1" || fail "the replay exited with status $?"
  [ -s "$1/prefs.json" ] || fail "the replay saved nothing in $1"
}
won() {  # save folder: the level record says Succeed (1) for level 1
  grep -Eq '"KorvoBlockhaulLevelPrefsData": "\{\\"CurrentID\\":1,\\"Status\\":1[,}]' "$1/prefs.json" ||
    fail "the saved level record is not a won level 1: $(grep LevelPrefsData "$1/prefs.json")"
}

case $mode in
  won)
    replay "$dir/a"
    won "$dir/a"
    ;;
  twice)
    replay "$dir/a"
    replay "$dir/b"
    won "$dir/a"
    cmp "$dir/a/prefs.json" "$dir/b/prefs.json" || fail "two replays saved different records: $(diff "$dir/a/prefs.json" "$dir/b/prefs.json")"
    ;;
  broken)
    printf 'blockhaul-input 1\nsize 540 960\n12 0 down 270 300\n11 0 up 270 300\n' >"$dir/bad.input"
    "$game" --headless --input "$dir/bad.input" --data "$data" --save-dir "$dir/save" 2>"$dir/err"
    [ $? -eq 2 ] || fail "a broken recording is not refused with status 2"
    grep -q "bad.input:4: frame 11 comes after frame 12" "$dir/err" || fail "no line naming file and line: $(cat "$dir/err")"
    [ ! -e "$dir/save/prefs.json" ] || fail "the game started on a broken recording"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "replay $mode: ok"
