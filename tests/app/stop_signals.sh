#!/usr/bin/env bash
# Ctrl+C and termination end a running headless game promptly and through its normal
# shutdown (exit 0).
#   stop_signals.sh GAME DATA_DIR SCRATCH_DIR
set -u
game=$1 data=$2 scratch=$3
failures=0

# run SIGNALS...: starts the game, waits until it plays, sends the signals, and prints
# the exit status and how long the game took to go.
run() {
  rm -rf "${scratch:?}/save"
  mkdir -p "$scratch"
  "$game" --headless --data "$data" --save-dir "$scratch/save" >"$scratch/out.txt" 2>&1 &
  local pid=$! waited=0
  until grep -q "Prepare level" "$scratch/out.txt" 2>/dev/null || ((waited > 200)); do
    sleep 0.05
    waited=$((waited + 1))
  done
  local start=$SECONDS
  for sig in "$@"; do kill "-$sig" "$pid"; done
  # Bounded wait: a game that ignores the request is killed and the case fails.
  local tries=0
  while kill -0 "$pid" 2>/dev/null && ((tries < 100)); do
    sleep 0.1
    tries=$((tries + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid"
    echo "timeout"
    return
  fi
  wait "$pid"
  echo "$? $((SECONDS - start))"
}

expect() {
  local name=$1 want=$2 got=$3
  local rc=${got%% *} took=${got##* }
  if [[ $got == timeout || $rc != "$want" || $took -gt 3 ]]; then
    echo "FAIL $name: got '$got', expected exit $want within 3 s"
    tail -3 "$scratch/out.txt"
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $rc"
  fi
}

expect "SIGTERM" 0 "$(run TERM)"
expect "SIGINT (Ctrl+C)" 0 "$(run INT)"

if [[ $failures -ne 0 ]]; then exit 1; fi
