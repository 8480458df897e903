// TickvaneTaskbar.exe: the clock on the Windows 11 taskbar, from a program of its own.

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "taskbar/BandPresence.h"
#include "taskbar/SingleInstance.h"
#include "taskbar/TaskbarApp.h"
#include "taskbar/TaskbarLocator.h"
#include "taskbar/TaskbarOptions.h"

namespace {

// A GUI program has no console of its own: write to what it was given, else to the console
// of the command line that started it.
void Print(const char* text, bool error) {
    HANDLE out = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        out = ::CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return;
    }
    DWORD written = 0;
    ::WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

void EndLoop() { ::PostQuitMessage(0); }

constexpr DWORD EXIT_WAIT_MS = 30000;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i)
        args.emplace_back(__argv[i]);
    const TaskbarOptions options = ParseTaskbarOptions(args);

    switch (options.action) {
    case TaskbarOptions::Action::Help:
        Print(TaskbarUsage(), false);
        return 0;
    case TaskbarOptions::Action::Bad:
        Print(("TickvaneTaskbar: " + options.error + "\n").c_str(), true);
        Print(TaskbarUsage(), true);
        return 2;
    case TaskbarOptions::Action::Exit:
        switch (CSingleInstance::RequestExit(INSTANCE_MUTEX_NAME, EXIT_WAIT_MS)) {
        case CSingleInstance::EXIT_CLOSED:
            return 0;
        case CSingleInstance::EXIT_NONE_RUNNING:
            Print("TickvaneTaskbar: no copy is running\n", true);
            return 1;
        default:
            Print("TickvaneTaskbar: the running copy did not close within 30 seconds\n", true);
            return 2;
        }
    case TaskbarOptions::Action::Run:
        break;
    }

    CSingleInstance instance;
    if (!instance.Acquire())
        return 0;  // the running copy shows the clock

    // No one gets two clocks and two reminders.
    if (IsBandShownIn(FindPrimaryTaskbar(&IsExplorerProcess))) {
        if (!options.autostart)
            ::MessageBoxA(nullptr,
                          "Tickvane already shows as a toolbar on the taskbar, so the taskbar "
                          "program does not start a second clock.",
                          "Tickvane", MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);

    int status = 0;
    {
        CTaskbarClockApp app;
        app.SetOnClosed(&EndLoop);
        if (!options.dumpBitmap.empty())
            app.SetDumpBitmap(options.dumpBitmap);
        if (!app.Start())
            return 1;
        (void)instance.ListenForExit(app.GetSafeHwnd(), WM_CLOSE);
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        status = 0;
    }
    // The settings are saved: another start may run now.
    instance.Release();
    return status;
}
