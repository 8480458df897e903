#!/usr/bin/env bash
# bandhost with the reminder due at once: the popup opens about a second in and is still open
# when bandhost closes the band after three. The band must still save its settings, and the
# popup its place.
# Usage: bandhost_reminder.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/../../scripts/wine-env" "$build"

key='HKCU\Software\Zembrel\TickvaneXP'
dll=$(winepath -w "$build/TickvaneXP.dll")
wine regsvr32 /s "$dll"
trap 'wine regsvr32 /u /s "$dll" >/dev/null 2>&1 || true; wine reg delete "$key" /f >/dev/null 2>&1 || true' EXIT
wine reg delete "$key" /f >/dev/null 2>&1 || true
wine reg add "$key" /v WorkingSecondsThreshold /t REG_DWORD /d 0 /f >/dev/null
wine reg add "$key" /v IdleSecondsThreshold /t REG_DWORD /d 2147483647 /f >/dev/null

wine "$build/bandhost.exe" --seconds 3

settings=$(wine reg query "$key" /s)
for name in Top Left Format TrackWorkingTime; do
    if ! grep -Eq "^ +$name +REG_" <<<"$settings"; then
        echo "$name was not stored:"
        echo "$settings"
        exit 1
    fi
done
echo "bandhost reminder: passed"
