#!/usr/bin/env bash
# Registers the DLL in the build's prefix, runs bandhost headless at two edges, checks the
# screenshots for clock text and the settings the band saved when it closed.
# Usage: bandhost_end_to_end.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/../../../scripts/wine-env" "$build"

key='HKCU\Software\Zembrel\TickvaneXP'
dll=$(winepath -w "$build/TickvaneXP.dll")
wine regsvr32 /s "$dll"
trap 'wine regsvr32 /u /s "$dll" >/dev/null 2>&1 || true' EXIT
wine reg delete "$key" /f >/dev/null 2>&1 || true

for edge in bottom left; do
    png="$build/bandhost-test-$edge.png"
    rm -f "$png"
    wine "$build/bandhost.exe" --edge "$edge" --seconds 2 --screenshot "$(winepath -w "$png")"
    python3 "$here/check_screenshot.py" "$png" "$edge"
done

settings=$(wine reg query "$key")
for name in Format Alignment BoldText ShadowText TrackWorkingTime WorkingSecondsThreshold; do
    if ! grep -Eq "^ +$name +REG_" <<<"$settings"; then
        echo "the band did not save $name:"
        echo "$settings"
        exit 1
    fi
done
echo "bandhost end to end: passed"
