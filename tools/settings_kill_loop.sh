#!/usr/bin/env bash
# Settings against a session's end: start numi in a real window, change the question count on the
# settings page, leave the page (its OK) and SIGKILL numi at once; then check that the file holds the
# change and reads whole, and that no temporary file is left. Prints one line per round and a count.
#   tools/settings_kill_loop.sh BUILD_DIR [ROUNDS]
set -uo pipefail
build=$(realpath "$1") rounds=${2:-300}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 77; }
work=$(mktemp -d /tmp/numi-killloop-XXXXXX)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cp -rs "$build/numi" "$work/tree"
rm "$work/tree/numi" && cp "$build/numi/numi" "$work/tree/numi"
rm -f "$work/tree/data/numi.ini"
printf '; kept by hand\r\n[Zakresy]\r\nliczba_pytan=20\r\n[mine]\r\nkeep=me\r\n' > "$work/tree/data/numi.ini"
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do display=$(head -n1 "$work/displayfd" 2>/dev/null); [ -n "$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
# The question count's spinner in the settings page, in the window's 800 x 600 coordinates.
up_y=403 down_y=420 x=600
saved=0 unchanged=0 lost=0 damaged=0 leftover=0 expected=20
for round in $(seq "$rounds"); do
    (cd "$work/tree" && exec ./numi --windowed 2>/dev/null) &
    numi=$!
    xdotool search --sync --onlyvisible --pid "$numi" >/dev/null 2>&1
    sleep "${NUMI_START_SECONDS:-2.5}"   # past the splash, on the start screen
    xdotool key space                     # any key leads to the menu
    sleep "${NUMI_MENU_SECONDS:-1.5}"
    if [ $((round % 2)) -eq 1 ]; then y=$up_y; want=$((expected + 1)); else y=$down_y; want=$((expected - 1)); fi
    xdotool key F8 sleep 0.2 mousemove "$x" "$y" click 1 sleep 0.2 key F2 2>/dev/null
    kill -KILL "$numi"; wait "$numi" 2>/dev/null
    ini="$work/tree/data/numi.ini"
    value=$(tr -d '\r' < "$ini" | sed -n 's/^liczba_pytan=//p')
    if ! grep -q "keep=me" "$ini" || ! grep -q "; kept by hand" "$ini" || [ -z "$value" ]; then
        damaged=$((damaged + 1)); echo "round $round: damaged"; cat "$ini"
    elif [ "$value" = "$want" ]; then saved=$((saved + 1)); expected=$want
    elif [ "$value" = "$expected" ]; then unchanged=$((unchanged + 1)); echo "round $round: unchanged ($value)"
    else lost=$((lost + 1)); echo "round $round: lost (have $value, want $want)"; expected=$value; fi
    # A save cut short leaves its temporary file; the next start removes it once no other numi can
    # still be writing it (a minute on).
    stale=$(find "$work/tree/data" -name 'numi.ini.*' -mmin +1.5 | wc -l)
    [ "$stale" -gt 0 ] && { leftover=$((leftover + 1)); echo "round $round: $stale stale temporary files"; }
done
echo "rounds $rounds: saved $saved, unchanged $unchanged (the keys came before the menu), lost $lost, damaged $damaged, rounds with stale temporary files $leftover"
