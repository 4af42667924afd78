#!/usr/bin/env bash
# How much the main program costs while it sits on a screen with the live
# clock: starts kelo in a private tmux window, waits, and prints the CPU time
# it used and how often it woke (context switches) over that time.
# Usage: bench/idle_cpu.sh [build folder] [seconds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-5}
data=$(mktemp -d)
server="tallywick-bench-$$"
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$data"' EXIT

tmux -L "$server" new-session -d -s t -x 80 -y 25 -c "$data" -- "$build/bin/kelo"
sleep 1
shell_pid=$(tmux -L "$server" display-message -p -t t '#{pane_pid}')
pid=$(pgrep -P "$shell_pid" || echo "$shell_pid")
ticks=$(getconf CLK_TCK)
read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
w0=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
sleep "$seconds"
read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
w1=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
cpu_ms=$(( ( (u1 - u0) + (s1 - s0) ) * 1000 / ticks ))
echo "idle kelo over ${seconds}s: ${cpu_ms} ms of CPU, $((w1 - w0)) wake-ups"
