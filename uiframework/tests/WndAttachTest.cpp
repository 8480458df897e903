// Attaching a window made elsewhere: no subclassing, no destruction.

#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "uiframework/Wnd.h"

namespace {

TEST(WndAttachTest, AttachedWindowKeepsItsProcedureAndOutlivesTheObject) {
    uitest::TestWindow foreign{RECT{20, 20, 220, 120}};
    const HWND hWnd = foreign.hwnd();
    // Subclassing would replace the window procedure. The user data matters too: it holds the
    // TestWindow's counter pointer, which the procedure follows at each timer message.
    const LONG_PTR procBefore = ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    const LONG_PTR dataBefore = ::GetWindowLongPtrA(hWnd, GWLP_USERDATA);

    // Held by pointer so the object can be deleted in mid-test while the window lives on.
    auto wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(wnd->Attach(hWnd));
    EXPECT_EQ(hWnd, wnd->GetSafeHwnd());
    EXPECT_EQ(procBefore, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(dataBefore, ::GetWindowLongPtrA(hWnd, GWLP_USERDATA));

    wnd->SetWindowTextA("Attached");
    EXPECT_EQ("Attached", wnd->GetWindowTextA());
    // A popup without an owner is its own top-level parent.
    EXPECT_EQ(hWnd, wnd->GetTopLevelParent());

    // A second handle is refused while one is attached.
    uitest::TestWindow other{RECT{0, 0, 10, 10}, false};
    EXPECT_FALSE(wnd->Attach(other.hwnd()));

    // Getting the first handle back also shows that the refused Attach left it in place.
    EXPECT_EQ(hWnd, wnd->Detach());
    EXPECT_EQ(nullptr, wnd->GetSafeHwnd());
    EXPECT_TRUE(::IsWindow(hWnd));

    // Deleted while still attached: the window stays.
    ASSERT_TRUE(wnd->Attach(hWnd));
    wnd.reset();
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(procBefore, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

TEST(WndAttachTest, NullIsRefused) {
    CWnd wnd;
    EXPECT_FALSE(wnd.Attach(nullptr));
    // After the refusal the object holds nothing, and detaching from an empty object simply gives
    // null.
    EXPECT_EQ(nullptr, wnd.Detach());
}

}  // namespace
