#!/usr/bin/env bash
# Two machines of one class, each numi with a home of its own under an X server of its own: the
# school's administrator sets the server up and adds the class (numi --class-server-setup,
# numi --class-add), a parent on each machine names the child and joins the class on the class
# page (settings, Children, Class...) with what the teacher handed out, the child plays a run of
# adding, and the teacher's report read from the server shows both children. Screenshots and the
# report go to OUT_DIR.
#   tools/class_demo.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}") out=$(realpath -m "${2:-/tmp/numi-class-demo}")
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng pdftotext psql; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 77; }
done
mkdir -p "$out"
work=$(mktemp -d /tmp/numi-classdemo-XXXXXX)
chmod 755 "$work"
pids=()
server=""
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # The server stops itself (and removes its folder) when its pipe closes; a signal would leave it.
    exec 4>&- 2>/dev/null || true
    [ -n "$server" ] && wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$work/inst" >/dev/null
numi="$work/inst/bin/numi"

# The school's server (a private one here), running while the pipe on fd 4 stays open.
mkfifo "$work/keep"
"$build/numi_pgserver" < "$work/keep" > "$work/server.out" &
server=$!
exec 4> "$work/keep"
admin=""
for _ in $(seq 300); do admin=$(head -n1 "$work/server.out" 2>/dev/null || true); [ -n "$admin" ] && break; sleep 0.1; done
[ -n "$admin" ] || { echo "the server did not start" >&2; exit 1; }
socket=$(sed 's/.*host=\([^ ]*\).*/\1/' <<<"$admin")
port=$(sed 's/.*port=\([^ ]*\).*/\1/' <<<"$admin")
"$numi" --class-server-setup "$admin"
"$numi" --class-add "$admin" --class-name 3b --child Ola --child Kuba > "$work/class.txt"
cat "$work/class.txt"
field() { sed -n "$2p" <<<"$(grep "^  $1 " "$work/class.txt" | sed "s/^  $1 *//")"; }
machine_login=$(field login 1) machine_password=$(field password 1) code=$(field "join code" 1)
teacher_login=$(field login 2) teacher_password=$(field password 2)

# One machine: its own X server and home; positions are the 800 x 600 screen's.
machine() {
    local name=$1 child=$2 home="$work/home-$1"
    mkdir -p "$home"
    exec 3<> "$work/display-$name"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    local display=""
    for _ in $(seq 100); do display=$(head -n1 "$work/display-$name" 2>/dev/null || true); [ -n "$display" ] && break; sleep 0.1; done
    export DISPLAY=":$display"
    HOME="$home" SDL_AUDIODRIVER=dummy "$numi" 2>"$work/numi-$name.log" &
    pids+=($!)
    local pid=$!
    xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1
    shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/$name-$1.png"; }
    sleep 3; xdotool key space; sleep 2                                   # the start screen, then the menu
    xdotool key F8; sleep 1.5
    xdotool mousemove 561 525 click 1; sleep 1.5                          # Children
    xdotool mousemove 615 248 click 1; sleep 1                            # Rename the first child
    xdotool key --repeat 20 BackSpace type "$child"; xdotool key Return; sleep 1
    xdotool mousemove 615 488 click 1; sleep 1.5                          # Class...
    type_field() {
        xdotool mousemove 250 "$1" click 1; sleep 0.8
        xdotool key --repeat 60 BackSpace type -- "$2"; xdotool key Return; sleep 0.6
    }
    type_field 132 "$socket"; type_field 178 "$port"; type_field 224 postgres
    type_field 270 "$machine_login"; type_field 316 "$machine_password"; type_field 362 "$code"
    xdotool mousemove 625 132 click 1; sleep 3                            # Join the class
    shot class-page
    if [ "$name" = two ]; then                                            # the teacher looks in
        xdotool mousemove 625 362 click 1; sleep 0.8
        xdotool type -- "$teacher_login"; xdotool key Return; sleep 0.6
        xdotool type -- "$teacher_password"; xdotool key Return; sleep 2.5
        shot teacher-class-page
        xdotool key Right; sleep 1.5
        shot teacher-child-page
        xdotool key Escape; sleep 1
    fi
    xdotool key Escape; sleep 1; xdotool key Escape; sleep 1; xdotool key F2; sleep 1.5
    xdotool key F2; sleep 1.5                                             # the adding panel
    xdotool mousemove 400 199 click 1; sleep 2                            # adding numbers
    for _ in $(seq 12); do xdotool key 7; sleep 1.6; done                 # some right, most not
    shot playing
    xdotool key Escape; sleep 1.5                                         # out of the run, to the menu
    shot menu
}
machine one Ola
machine two Kuba
sleep 5
echo "answers on the server, by child:"
psql "$admin dbname=postgres" -qAt -F ' ' -c \
    "SELECT r.child, count(*) FROM numi.answers a JOIN numi.runs r ON r.id = a.run GROUP BY r.child ORDER BY 1"
printf '*:*:*:%s:%s\n' "$teacher_login" "$teacher_password" > "$work/teacher.pgpass"
chmod 600 "$work/teacher.pgpass"
"$numi" --language english --class-report "host=$socket port=$port dbname=postgres user=$teacher_login passfile=$work/teacher.pgpass" \
    -o "$out/class.pdf"
pdftotext -layout "$out/class.pdf" "$out/class.txt"
echo "the teacher's report: $out/class.pdf"
sed -n '1,25p' "$out/class.txt"
grep -q Ola "$out/class.txt" && grep -q Kuba "$out/class.txt" && echo "both children are in the teacher's report"
