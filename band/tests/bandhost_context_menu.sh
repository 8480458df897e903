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

# Wine names the X class of each top-level window after its program, so the host's windows
# are told from other programs' by class and from each other by title.
host_windows() { xdotool search --onlyvisible --class '^bandhost\.exe$' 2>/dev/null || true; }
# The viewable host windows titled exactly $1.
titled() {
    local id
    for id in $(host_windows); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then echo "$id"; fi
    done
}
host_window() { titled Tickvane | head -1; }
options_window() { titled 'Tickvane Options' | head -1; }
has_host() { [ -n "$(host_window)" ]; }
has_options() { [ -n "$(options_window)" ]; }
no_options() { [ -z "$(options_window)" ]; }
# Holds when window $1 is viewable and has the keyboard focus.
focused() { [ -n "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && host_windows | grep -qx "$1"; }
# The menu: an unnamed host window, new since the click, transient for the host window (its
# owner).
menu_window() {
    local id
    for id in $(comm -13 <(echo "$before") <(titled '' | sort)); do
        if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id # $(printf '0x%x' "$host")\$"; then
            echo "$id"
            return
        fi
    done
}
# A menu does not take the focus: its keys go to the focused host window, which owns it.
menu_open() { [ -n "$(menu_window)" ] && focused "$host"; }
host_gone() { ! kill -0 "$host_pid" 2>/dev/null; }
format_saved() {
    wine reg query "$key" /v Format 2>/dev/null | tr -d '\r' | grep -Eq "Format +REG_SZ +%H\.%M$"
}

# Runs xdotool's key or type command ARGS once READY holds, else fails with "WHAT". Input
# goes through the X server (XTEST) to the focused window. Never with --window: xdotool then
# sends each event through XTEST while that window has the focus and straight to the window
# otherwise, so when a press closes the window (Return on OK) the release is sent to a window
# that is gone; xdotool fails with BadWindow and the key stays down in the X server, which
# repeats it into the windows of the next run.
# Usage: input READY WHAT key|type ARGS...
input() {
    local ready=$1 what=$2
    shift 2
    poll "$ready" || fail "$what"
    xdotool "$@"
}

# Right-clicks the band, at the right end of the host window, waits for the menu and its
# owner's focus, and presses KEYS and Return there; then waits until CHECK holds.
# Usage: menu_command CHECK KEYS...
menu_command() {
    local check=$1 X Y WIDTH HEIGHT SCREEN WINDOW
    shift
    host=$(host_window)
    [ -n "$host" ] || fail "the host window is gone"
    eval "$(xdotool getwindowgeometry --shell "$host")"
    before=$(titled '' | sort)
    xdotool mousemove $((X + WIDTH - 25)) $((Y + HEIGHT / 2)) click 3
    input menu_open "no menu opened over the focused host window" key "$@" Return
    poll_short "$check"
}

wine "$build/bandhost.exe" --seconds 120 &
host_pid=$!
poll has_host || fail "the host window did not show"

# The menu reads: Date/Time Properties... (default), Tickvane Options..., separator, the
# host's close item; "Sho&w Title" is gone. Down twice selects the options command.
menu_command has_options Down Down || fail "\"Tickvane Options...\" opened no dialog"
dialog=$(options_window)
# Keys for the dialog go to its format edit, which has the focus while the dialog has it.
dialog_focused() { focused "$dialog"; }
input dialog_focused "the dialog lost the focus" key ctrl+a
input dialog_focused "the dialog lost the focus" type '%H.%M'
input dialog_focused "the dialog lost the focus" key Return
poll no_options || fail "OK did not close the dialog"
poll format_saved || fail "OK did not save the format: $(wine reg query "$key" 2>&1)"

# Up once selects the last item, the host's own close command.
menu_command host_gone Up || fail "the host's close item did not close it"
wait "$host_pid" || fail "bandhost exited with $?"
host_pid=
echo "bandhost context menu: passed"
