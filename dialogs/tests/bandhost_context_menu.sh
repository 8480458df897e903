#!/usr/bin/env bash
# In bandhost, with real input: a right click on the band shows the band's commands in the
# host's menu, "Tickvane Options..." opens the dialog, OK there saves an edited format, and
# the host's own item closes the host.
# Usage: bandhost_context_menu.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 77; }
source "$here/../../scripts/wine-env" "$build"

key='HKCU\Software\Zembrel\TickvaneXP'
dll=$(winepath -w "$build/TickvaneXP.dll")
host_pid=
cleanup() {
    if [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null; then kill "$host_pid" || true; fi
    wine regsvr32 /u /s "$dll" >/dev/null 2>&1 || true
    wine reg delete "$key" /f >/dev/null 2>&1 || true
}
trap cleanup EXIT
wine regsvr32 /s "$dll"
wine reg delete "$key" /f >/dev/null 2>&1 || true

# Runs its arguments until they succeed, for at most 30 seconds.
poll() {
    for _ in $(seq 1 150); do
        if "$@"; then return 0; fi
        sleep 0.2
    done
    return 1
}
# The same for at most 10 seconds.
poll_short() {
    for _ in $(seq 1 50); do
        if "$@"; then return 0; fi
        sleep 0.2
    done
    return 1
}
fail() { echo "bandhost context menu: $*"; exit 1; }

host_window() { xdotool search --onlyvisible --name '^Tickvane$' 2>/dev/null | head -1; }
unnamed_windows() { xdotool search --onlyvisible --name '^$' 2>/dev/null | sort; }
options_window() { xdotool search --onlyvisible --name '^Tickvane Options$' 2>/dev/null | head -1; }
has_host() { [ -n "$(host_window)" ]; }
has_options() { [ -n "$(options_window)" ]; }
no_options() { [ -z "$(options_window)" ]; }
# A new unnamed window the size of a menu (Wine maps a few small helper windows too).
menu_window() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    for id in $(comm -13 <(echo "$before") <(unnamed_windows)); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        if [ "${WIDTH:-0}" -gt 40 ] && [ "${HEIGHT:-0}" -gt 40 ]; then
            echo "$id"
            return
        fi
    done
}
menu_open() { [ -n "$(menu_window)" ]; }
host_gone() { ! kill -0 "$host_pid" 2>/dev/null; }
format_saved() {
    wine reg query "$key" /v Format 2>/dev/null | tr -d '\r' | grep -Eq "Format +REG_SZ +%H\.%M$"
}

# Right-clicks the band, at the right end of the host window, and waits for the menu, an
# unnamed window that was not there before; its id goes to $menu.
open_menu() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(host_window)")"
    before=$(unnamed_windows)
    xdotool mousemove $((X + WIDTH - 25)) $((Y + HEIGHT / 2)) click 3
    poll menu_open || return 1
    menu=$(menu_window)
}

# Runs one menu command: opens the menu, presses KEYS and Return on it, and waits until
# CHECK holds. Wine maps short-lived helper windows of a menu's size too, so the window
# taken for the menu can be gone before the keys reach it: then the menu is dismissed and
# the whole step tried again, a few times at most.
# Usage: menu_command CHECK KEYS...
menu_command() {
    local check=$1 attempt
    shift
    for attempt in 1 2 3; do
        if open_menu && xdotool key --window "$menu" "$@" 2>/dev/null; then
            # Return on the menu: the menu goes with the key press, so the release fails.
            xdotool key --window "$menu" Return 2>/dev/null || true
            if poll_short "$check"; then return 0; fi
        fi
        xdotool key Escape 2>/dev/null || true
        sleep 1
    done
    return 1
}

wine "$build/bandhost.exe" --seconds 120 &
host_pid=$!
poll has_host || fail "the host window did not show"

# The menu reads: Date/Time Properties... (default), Tickvane Options..., separator, the
# host's close item; "Sho&w Title" is gone. Down twice selects the options command.
menu_command has_options Down Down || fail "\"Tickvane Options...\" opened no dialog"
dialog=$(options_window)
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" '%H.%M'
xdotool key --window "$dialog" Return
poll no_options || fail "OK did not close the dialog"
poll format_saved || fail "OK did not save the format: $(wine reg query "$key" 2>&1)"

# Up once selects the last item, the host's own close command.
menu_command host_gone Up || fail "the host's close item did not close it"
wait "$host_pid" || fail "bandhost exited with $?"
host_pid=
echo "bandhost context menu: passed"
