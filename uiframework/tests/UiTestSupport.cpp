/*
 * Gives UI tests an owner window, a catcher for message boxes and counters for windows and GDI
 * objects. A window's timer count lives in its TestWindow object, which the window procedure
 * reaches through a pointer in the window's user data. The catcher works from a hook that knows
 * its object only through one global pointer, so just one catcher can be in use at a time. Windows
 * and hook belong to the thread that creates them.
 */
#include "UiTestSupport.h"

#include <winternl.h>


namespace uitest {

namespace {

LRESULT CALLBACK TestWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* count = reinterpret_cast<int*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        // The pointer is null until the TestWindow constructor has stored it, after the window is
        // created.
        if (count)
            ++*count;
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

const char* RegisterTestClass(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &TestWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);  // fails harmlessly when already registered
    return name;
}

MessageBoxCatcher* g_catcher = nullptr;

}  // namespace


TestWindow::TestWindow(const RECT& rect, bool visible, const char* className, DWORD exStyle) {
    const char* cls = RegisterTestClass(className ? className : "TickvaneTestWindow");
    // The rectangle holds edges but the call wants sizes: {100, 100, 500, 400} becomes a window
    // 400 wide and 300 high.
    m_hWnd = ::CreateWindowExA(exStyle, cls, "Test owner",
                               WS_POPUP | (visible ? WS_VISIBLE : 0), rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_timerCount));
}

// The window points into this object for its count, so it must not outlive it.
TestWindow::~TestWindow() {
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

MessageBoxCatcher::MessageBoxCatcher(HWND owner) : m_owner(owner) {
    // Set before the hook is installed, so the callback finds its object from the first event on.
    g_catcher = this;
    m_hHook = ::SetWindowsHookExA(WH_CBT, &MessageBoxCatcher::CbtProc, nullptr,
                                  ::GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher() {
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
    g_catcher = nullptr;
}

LRESULT CALLBACK MessageBoxCatcher::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    // By the time a box is activated its controls exist, so the text and icon can be read.
    if (code == HCBT_ACTIVATE && g_catcher) {
        const auto hWnd = reinterpret_cast<HWND>(wParam);
        char cls[32] = {};
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        const HWND owner = ::GetWindow(hWnd, GW_OWNER);
        // Ordinary dialogs have this class too, so the owner must match as well. A dialog owned by
        // the same window would still be caught.
        if (std::string(cls) == "#32770" && owner == g_catcher->m_owner) {
            char text[512] = {};
            ::GetDlgItemTextA(hWnd, 0xFFFF, text, sizeof(text));
            // Recorded first, then closed by a posted OK, which is handled only after the
            // activation is complete.
            g_catcher->m_boxes.push_back(
                {hWnd, owner, text,
                 reinterpret_cast<HICON>(::SendDlgItemMessageA(hWnd, 0x0440, STM_GETICON, 0, 0))});
            ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
        }
    }
    // A nonzero result would stop the activation, so the answer is left to the next hook.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// The thread enumeration leaves out child windows, so they are added here. EnumChildWindows also
// visits nested children, which is why CountChild does not descend itself: a dialog with three
// controls adds 4.
BOOL CALLBACK CountTopLevel(HWND hWnd, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    ::EnumChildWindows(hWnd, &CountChild, lParam);
    return TRUE;
}

}  // namespace

int CountThreadWindows() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Gives -1 when the table cannot be reached, so a caller comparing two counts should rule that out
// first.
int CountGdiObjects() {
    // Wine keeps the GDI handle table at PEB + 0xF8: 0x10000 entries of 24 bytes,
    // {UINT64 Object; USHORT Pid, Count, Unique; UCHAR Type, Flags; UINT64 User}.
    struct Entry {
        unsigned long long object;
        unsigned short pid;
        unsigned short count;
        unsigned short unique;
        unsigned char type;
        unsigned char flags;
        unsigned long long user;
    };
    // The table is indexed as an array, so a different entry size would shift every entry after
    // the first.
    static_assert(sizeof(Entry) == 24, "Wine's GDI table entry");
    using QueryProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    if (!query || query(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info),
                        nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
    const auto* table = *reinterpret_cast<const Entry* const*>(peb + 0xF8);
    if (!table)
        return -1;
    int live = 0;
    for (int i = 0; i < 0x10000; ++i) {
        // A slot counts as live only when both type and object are set.
        if (table[i].type && table[i].object)
            ++live;
    }
    return live;
}

}  // namespace uitest
