#!/usr/bin/env bash
# numi beside other programs of its kind, probed the same way from outside: each started on a
# screen of its own (Xvfb at the size given), rounds interleaved, and for each program
#   window  ms from exec to its first visible window
#   paint   ms from exec to the first change of the screen's pixels
#   rss     resident memory at 10 s (MB, the process and its children)
#   wakeups context switches a second of all its threads, from 10 s to 15 s
# Prints the medians of the rounds and each peer's ratio to numi, with the machine's load.
# Usage: tools/peers.sh [WxH] [rounds]; NUMI_PROGRAM=PATH probes another build of numi in its place.
set -u
size="${1:-1024x768}"
rounds="${2:-3}"
root="$(cd "$(dirname "$0")/.." && pwd)"
# Debian puts games in /usr/games, which a root shell's PATH leaves out.
PATH="$PATH:/usr/games"
display=":$((90 + RANDOM % 100))"

declare -A command=(
  [numi]="${NUMI_PROGRAM:-$root/build/numi/numi}"
  [tuxmath]="tuxmath"
  [gcompris]="gcompris-qt"
)
programs=(numi tuxmath gcompris)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
load() { cut -d' ' -f1 /proc/loadavg; }

Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
export DISPLAY="$display"
blank="$(xwd -root -silent | md5sum)"

# All processes of a program: the one started and its descendants.
tree() {
  local p
  echo "$1"
  for p in $(pgrep -P "$1"); do tree "$p"; done
}
rss_mb() {
  local total=0 p kb
  for p in $(tree "$1"); do
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null)
    total=$((total + ${kb:-0}))
  done
  echo "scale=1; $total / 1024" | bc
}
switches() {
  local total=0 p t n
  for p in $(tree "$1"); do
    for t in /proc/"$p"/task/*; do
      n=$(awk '/ctxt_switches:/ {s += $2} END {print s + 0}' "$t/status" 2>/dev/null)
      total=$((total + ${n:-0}))
    done
  done
  echo "$total"
}

# One round of one program: "window paint rss wakeups load".
probe() {
  local name="$1" start pid window="" paint="" t rss s0 s1 l
  local folder
  folder="$(mktemp -d)"
  start=$(now_ms)
  (cd "$folder" && HOME="$folder" SDL_AUDIODRIVER=dummy exec ${command[$name]} >/dev/null 2>&1) &
  pid=$!
  while [ -z "$paint" ] && [ $(( $(now_ms) - start )) -lt 10000 ]; do
    t=$(now_ms)
    if [ -z "$window" ] && xdotool search --onlyvisible --name . >/dev/null 2>&1; then window=$((t - start)); fi
    if [ -n "$window" ] && [ "$(xwd -root -silent | md5sum)" != "$blank" ]; then paint=$(( $(now_ms) - start )); fi
  done
  sleep $(echo "scale=3; (10000 - ($(now_ms) - $start)) / 1000" | bc)
  rss=$(rss_mb "$pid")
  s0=$(switches "$pid")
  sleep 5
  s1=$(switches "$pid")
  l=$(load)
  kill $(tree "$pid") 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$folder"
  echo "${window:-nan} ${paint:-nan} $rss $(echo "scale=1; ($s1 - $s0) / 5" | bc) $l"
}

median() { sort -g | awk '{a[NR] = $1} END {print (NR ? a[int((NR + 1) / 2)] : "nan")}'; }

declare -A results
present=()
for name in "${programs[@]}"; do
  if command -v "${command[$name]}" >/dev/null 2>&1; then present+=("$name")
  else echo "$name is not installed (${command[$name]}): left out"; fi
done
for round in $(seq "$rounds"); do
  for name in "${present[@]}"; do
    results[$name]+="$(probe "$name")"$'\n'
    sleep 1
  done
done

echo "screen $size, $rounds rounds, medians"
printf "%-10s %10s %10s %10s %12s %8s\n" program "window ms" "paint ms" "RSS MB" "wake-ups/s" load
declare -A med
for name in "${present[@]}"; do
  for column in 1 2 3 4 5; do
    med[$name,$column]=$(printf "%s" "${results[$name]}" | awk -v c="$column" 'NF {print $c}' | median)
  done
  printf "%-10s %10s %10s %10s %12s %8s\n" "$name" "${med[$name,1]}" "${med[$name,2]}" "${med[$name,3]}" "${med[$name,4]}" "${med[$name,5]}"
done
if [ -n "${med[numi,1]:-}" ]; then
  for name in "${present[@]}"; do
    [ "$name" = numi ] && continue
    ratio() { echo "scale=2; if ($2 > 0) $1 / $2 else 0" | bc 2>/dev/null || echo nan; }
    printf "%-10s %10s %10s %10s %12s   (%s / numi)\n" "$name" "$(ratio "${med[$name,1]}" "${med[numi,1]}")" \
      "$(ratio "${med[$name,2]}" "${med[numi,2]}")" "$(ratio "${med[$name,3]}" "${med[numi,3]}")" \
      "$(ratio "${med[$name,4]}" "${med[numi,4]}")" "$name"
  done
fi
