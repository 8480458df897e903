// Run inside Wine's virtual desktop by the desktop test: writes what the desktop shows.
//   taskbar_window_probe.exe OUT.txt
// One line per clock window: "clock OWNER_CLASS visible L T R B", then the visible primary
// taskbar's "taskbar L T R B"; the file is written to a temporary name and renamed, so that
// a reader never sees half of it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_text;

BOOL CALLBACK Collect(HWND hwnd, LPARAM) {
    char name[64] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    RECT rc = {};
    ::GetWindowRect(hwnd, &rc);
    char line[256];
    if (std::string(name) == "TickvaneTaskbarClock") {
        char owner[64] = "none";
        if (const HWND hwndOwner = ::GetWindow(hwnd, GW_OWNER))
            ::GetClassNameA(hwndOwner, owner, sizeof owner);
        std::snprintf(line, sizeof line, "clock %s %d %ld %ld %ld %ld\n", owner,
                      ::IsWindowVisible(hwnd) ? 1 : 0, rc.left, rc.top, rc.right, rc.bottom);
        g_text += line;
    } else if (std::string(name) == "Shell_TrayWnd" && ::IsWindowVisible(hwnd)) {
        std::snprintf(line, sizeof line, "taskbar %ld %ld %ld %ld\n", rc.left, rc.top, rc.right,
                      rc.bottom);
        g_text += line;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    ::EnumWindows(&Collect, 0);
    const std::string temp = std::string(argv[1]) + ".part";
    FILE* file = std::fopen(temp.c_str(), "w");
    if (!file)
        return 1;
    std::fputs(g_text.c_str(), file);
    std::fclose(file);
    return ::MoveFileExA(temp.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
