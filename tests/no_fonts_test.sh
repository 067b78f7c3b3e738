#!/usr/bin/env bash
# A machine with no font at all (neither the installation's nor the system's): numi cannot show a
# single caption, so it ends at once with a non-zero status and says why, instead of showing a
# child a screen of blank buttons.
#   no_fonts_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/numi-nofonts-XXXXXX)
trap 'rm -rf "$work"' EXIT

cp -rs "$(realpath "$build/numi")" "$work/tree"
# The program copied: it finds its content beside its own file, not beside a link's target.
rm "$work/tree/numi" && cp "$build/numi/numi" "$work/tree/numi"
rm -rf "$work/tree/fonts"
# A font configuration that knows no folder of fonts.
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/cache" > "$work/fonts.conf"

set +e
(cd "$work/tree" && HOME="$work" XDG_CONFIG_HOME="$work/config" FONTCONFIG_FILE="$work/fonts.conf" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 ./numi --windowed) 2>"$work/stderr" >/dev/null
status=$?
set -e
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: numi without fonts ended with status $status" >&2; cat "$work/stderr" >&2; exit 1
fi
grep -q "no font" "$work/stderr" || { echo "FAIL: no reason given" >&2; cat "$work/stderr" >&2; exit 1; }
echo "ok: status $status, $(head -c 200 "$work/stderr")"
