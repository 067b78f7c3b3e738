#!/usr/bin/env bash
# Installs numi into a temporary DESTDIR and starts the installed program headless from another
# folder, with a fresh HOME, as a desktop's menu would start it: the settings must land in that
# HOME's config folder, nothing may be written into the prefix or the folder it was started from,
# and a HOME that cannot hold settings must be said, not fatal.
#   install_test.sh CMAKE_COMMAND BUILD_DIR
set -euo pipefail
cmake_command=$1
build=$2
work=$(mktemp -d /tmp/numi-install-XXXXXX)
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

dest=$work/dest
DESTDIR=$dest "$cmake_command" --install "$build" --prefix /usr >/dev/null
root=$dest/usr

for f in bin/numi share/numi/data/numi.ini share/applications/org.example.numi.desktop \
         share/metainfo/org.example.numi.metainfo.xml share/man/man6/numi.6.gz \
         share/icons/hicolor/scalable/apps/numi.svg share/doc/numi/copyright; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done
[ -x "$root/bin/numi" ] || fail "bin/numi cannot be run"
for d in data res fonts vocal LANGUAGE; do
    [ -n "$(ls -A "$root/share/numi/$d")" ] || fail "share/numi/$d is empty"
done
# Fonts of Debian's font packages are links, relative to where the prefix will be (/usr).
for font in "$root/share/numi/fonts/"*; do
    if [ -L "$font" ]; then
        target=$(realpath -m "/usr/share/numi/fonts/$(readlink "$font")")
        [ -f "$target" ] || fail "font $font leads to $target, which is not there"
    else
        [ -s "$font" ] || fail "font $font is empty"
    fi
done
# What a run from the build tree leaves behind is not content.
leftovers=$(find "$root/share/numi" \( -name 'numi.ini.*' -o -name '!logi.txt' -o -name numi -type f \) -print)
[ -z "$leftovers" ] || fail "build-tree leftovers installed: $leftovers"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/numi.png
    [ -f "$png" ] || fail "no ${size}px icon"
    # Width and height from the PNG header, big-endian at bytes 16..23.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

manifest() { (cd "$dest" && find . -printf '%p %s %m %T@\n' | sort); }
manifest > "$work/prefix.before"

# Starts the installed numi in its own folder with the given environment, lets it run for a few
# seconds, asks it to end as a session's logout does, and waits for it.
run_installed() {
    local name=$1
    shift
    mkdir -p "$work/$name/started-here"
    (cd "$work/$name/started-here" &&
        exec env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$root/bin/numi") \
        >"$work/$name/out" 2>"$work/$name/err" &
    pid=$!
    sleep 4
    kill -0 "$pid" 2>/dev/null || { cat "$work/$name/err" >&2; fail "$name: numi ended by itself"; }
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$name: numi did not end within 10 s of SIGTERM"
    wait "$pid" || true
    pid=""
    [ -z "$(ls -A "$work/$name/started-here")" ] || fail "$name: numi wrote into the folder it was started from"
    manifest | cmp -s - "$work/prefix.before" || fail "$name: numi wrote into the installed prefix"
}

# A fresh HOME: the settings file is made from the installed defaults.
home=$work/fresh/home
mkdir -p "$home"
run_installed fresh HOME="$home"
settings=$home/.config/numi/numi.ini
[ -f "$settings" ] || fail "no settings under the fresh HOME: $(cat "$work/fresh/err")"
grep -q '^Language=polski' "$settings" || fail "the settings were not made from the installed defaults"
if grep -q 'will not be kept' "$work/fresh/err"; then fail "a fresh HOME was said not to keep settings"; fi

# XDG_CONFIG_HOME wins over HOME.
mkdir -p "$work/xdg/home" "$work/xdg/config"
run_installed xdg HOME="$work/xdg/home" XDG_CONFIG_HOME="$work/xdg/config"
[ -f "$work/xdg/config/numi/numi.ini" ] || fail "XDG_CONFIG_HOME was not used"
[ ! -e "$work/xdg/home/.config/numi" ] || fail "settings under HOME despite XDG_CONFIG_HOME"

# No HOME at all, and a settings "file" that is a folder: numi runs and says so.
run_installed nohome
grep -q 'settings will not be kept' "$work/nohome/err" || fail "no HOME was not reported: $(cat "$work/nohome/err")"
mkdir -p "$work/dir/home/.config/numi/numi.ini"
run_installed dir HOME="$work/dir/home"
grep -q 'settings will not be kept.*is a folder' "$work/dir/err" || fail "a folder as settings file was not reported: $(cat "$work/dir/err")"
[ -z "$(ls -A "$work/dir/home/.config/numi/numi.ini")" ] || fail "something was written into the folder in the settings file's place"

# The command line of an installed copy: answers without a screen, mistakes exit 2.
"$root/bin/numi" --version | grep -q '^numi [0-9]' || fail "--version"
"$root/bin/numi" --help | grep -q -- '--windowed' || fail "--help"
status=0
"$root/bin/numi" --no-such-option 2>"$work/mistake" || status=$?
[ "$status" = 2 ] && grep -q 'no-such-option' "$work/mistake" || fail "an unknown option gave status $status"
status=0
HOME=$home "$root/bin/numi" --language klingon 2>"$work/language" || status=$?
[ "$status" = 2 ] && grep -q 'english' "$work/language" || fail "an unknown language gave status $status"
# A run that opens no window writes no settings, nor does one stopped by a language that is not
# there: the account's first start (in the desktop's language) is still to come.
cmdhome=$work/command/home
mkdir -p "$cmdhome"
HOME=$cmdhome "$root/bin/numi" --worksheet adding --range 10 --count 10 --seed 1 -o "$work/command/sheet.pdf" \
    || fail "the worksheet was not made"
[ -s "$work/command/sheet.pdf" ] || fail "the worksheet is empty"
status=0
HOME=$cmdhome "$root/bin/numi" --language klingon 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown language on a new account gave status $status"
[ ! -e "$cmdhome/.config" ] || fail "a run without a window wrote settings: $(find "$cmdhome/.config")"
echo "installed numi: settings per user, prefix untouched"
