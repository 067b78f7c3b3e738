#!/usr/bin/env bash
# The display going away under a running numi (the X server ending with the session): numi keeps
# the settings and ends within a second, with status 0, instead of dying inside the window system's
# library with nothing saved.
#   display_loss_test.sh BUILD_DIR
set -euo pipefail
build=$1
command -v Xvfb >/dev/null || exit 77
work=$(mktemp -d /tmp/numi-display-XXXXXX)
xvfb="" numi=""
cleanup() {
    for p in $numi $xvfb; do kill -KILL "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr" ] && cat "$work/stderr" >&2
    exit 1
}

# A portable tree of links to the built one, with a settings file of its own that lacks most keys:
# a save writes them all.
cp -rs "$(realpath "$build/numi")" "$work/tree"
# The program itself copied: it finds its content beside its own file, not beside a link's target.
rm "$work/tree/numi"
cp "$build/numi/numi" "$work/tree/numi"
rm -f "$work/tree/data/numi.ini"
printf '[Zakresy]\r\nliczba_pytan=30\r\n' > "$work/tree/data/numi.ini"

# A display of our own, on the first free number.
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    display=$(head -n1 "$work/displayfd" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "$display" ] || fail "Xvfb gave no display"

cd "$work/tree"
DISPLAY=":$display" SDL_AUDIODRIVER=dummy ./numi --windowed 2>"$work/stderr" &
numi=$!
# Past the splash and on the menu, with the settings read, even on a loaded machine.
sleep "${NUMI_SETTLE_SECONDS:-6}"
kill -0 "$numi" 2>/dev/null || fail "numi ended before the display went"
grep -q "calkowita_glosnosc" data/numi.ini && fail "the settings were written before the display went"

kill -TERM "$xvfb"
gone=$(date +%s%N)
status=0
for _ in $(seq 50); do
    kill -0 "$numi" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$numi" 2>/dev/null && fail "numi still runs 2.5 s after the display went"
wait "$numi" || status=$?
ms=$((($(date +%s%N) - gone) / 1000000))
numi=""
[ "$status" = 0 ] || fail "numi ended with status $status"
grep -q "liczba_pytan=30" data/numi.ini || fail "the parent's question count was lost"
grep -q "calkowita_glosnosc" data/numi.ini || fail "the settings were not saved"
[ -z "$(ls data | grep -v '^numi.ini$' | grep 'numi.ini')" ] || fail "a temporary file was left: $(ls data)"
echo "numi ended ${ms} ms after the display went, settings saved"
