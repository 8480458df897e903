#!/usr/bin/env bash
# TickvaneTaskbar.exe on Wine's own taskbar, in a virtual desktop on the build's Xvfb: one
# clock window, owned by the taskbar, at its end; text pixels in a screenshot with the
# taskbar's own pixels beside them; a second start exits 0 and leaves one clock; --exit closes
# it, the settings are saved, and a second --exit finds none.
# Usage: taskbar_wine_desktop.sh BUILD_DIR PROBE.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
probe_exe=$2
source "$here/../../scripts/wine-env" "$build"

exe="$build/TickvaneTaskbar.exe"
key='HKCU\Software\Zembrel\TickvaneXP'
work="$build/taskbar-desktop-test"
rm -rf "$work"
mkdir -p "$work"
desktop=(wine explorer /desktop=shell,1200x760)

fail() { echo "taskbar desktop test: $*"; exit 1; }

wine "$exe" --exit >/dev/null 2>&1 || true  # nothing left from an interrupted run
wine reg delete "$key" /f >/dev/null 2>&1 || true

"${desktop[@]}" "$exe" </dev/null >/dev/null 2>&1 &
desktop_pid=$!
cleanup() {
    wine "$exe" --exit >/dev/null 2>&1 || true
    if kill -0 "$desktop_pid" 2>/dev/null; then kill "$desktop_pid" 2>/dev/null || true; fi
    # The virtual desktop's size stays the monitor's for every later program of this prefix's
    # server: the next test starts a fresh one.
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# What the desktop shows, written by the probe from inside it.
probe() {
    local out="$work/probe.txt"
    rm -f "$out"
    "${desktop[@]}" "$probe_exe" "$(winepath -w "$out")" </dev/null >/dev/null 2>&1
    for _ in $(seq 300); do
        [ -f "$out" ] && { tr -d '\r' <"$out"; return; }
        sleep 0.1
    done
    fail "the probe wrote nothing"
}

state=""
for _ in $(seq 60); do
    state=$(probe)
    grep -q '^clock Shell_TrayWnd 1 ' <<<"$state" && break
    sleep 0.5
done
echo "$state"
[ "$(grep -c '^clock ' <<<"$state")" -eq 1 ] || fail "not exactly one clock window"
read -r _ owner visible cl ct cr cb < <(grep '^clock ' <<<"$state")
read -r _ tl tt tr tb < <(grep '^taskbar ' <<<"$state")
[ "$owner" = Shell_TrayWnd ] || fail "the clock is owned by $owner"
[ "$visible" = 1 ] || fail "the clock is hidden"
[ "$cl" -ge "$tl" ] && [ "$ct" -eq "$tt" ] && [ "$cr" -eq "$tr" ] && [ "$cb" -eq "$tb" ] ||
    fail "clock ($cl,$ct)-($cr,$cb) is not at the end of the taskbar ($tl,$tt)-($tr,$tb)"
[ $((cr - cl)) -ge 70 ] || fail "the clock is narrower than 70 pixels"

# The virtual desktop sits at the root's origin: its coordinates are the screen's.
import -window root "$work/shot.png"
convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb"
size=$(identify -format '%w %h' "$work/shot.png")
python3 - "$work/shot.rgb" $size "$cl" "$ct" "$cr" "$cb" <<'PY' || fail "the screenshot does not show the clock"
import sys
path, w, h, l, t, r, b = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
def lum(x, y):
    i = 3 * (y * w + x)
    return (299 * data[i] + 587 * data[i + 1] + 114 * data[i + 2]) // 1000
# Xvfb has no compositor: Wine shows every pixel of alpha above 0 with its premultiplied
# colour, so the clock's rectangle is dark (black text, alpha-1 background) with the white
# shadow in it; beside it the taskbar is light.
inside = [lum(x, y) for y in range(t, b) for x in range(l, r)]
dark = sum(v < 80 for v in inside)
light = sum(v > 200 for v in inside)
beside = [lum(x, y) for y in range(t + 2, b - 2) for x in range(max(0, l - 12), l - 2)]
print(f"clock pixels: {dark} dark, {light} light of {len(inside)}; beside: min {min(beside)}")
ok = dark > len(inside) // 2 and light >= 20 and min(beside) > 150
sys.exit(0 if ok else 1)
PY

# A second start finds the first and leaves it alone.
set +e
wine "$exe" </dev/null >/dev/null 2>&1
second=$?
set -e
[ "$second" -eq 0 ] || fail "a second start exited $second"
state=$(probe)
[ "$(grep -c '^clock ' <<<"$state")" -eq 1 ] || fail "after a second start: $state"

wine "$exe" --exit || fail "--exit did not close the running copy"
for _ in $(seq 100); do kill -0 "$desktop_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$desktop_pid" 2>/dev/null && fail "the desktop stayed after --exit"
settings=$(wine reg query "$key")
for name in Format Alignment BoldText ShadowText TrackWorkingTime WorkingSecondsThreshold \
    TaskbarClockOffset; do
    grep -Eq "^ +$name +REG_" <<<"$settings" || fail "$name was not saved: $settings"
done
set +e
wine "$exe" --exit >/dev/null 2>&1
again=$?
set -e
[ "$again" -eq 1 ] || fail "--exit with none running exited $again"
echo "taskbar desktop test: passed"
