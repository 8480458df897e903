// The activation context from a module's manifest resource.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "uiframework/ActivationContext.h"
#include "uiframework/ActivationScope.h"

namespace {

// Version 6 buttons answer BCM_GETIDEALSIZE; older ones do not.
bool MakesVersion6Button() {
    // The class name is resolved in the activation context current at creation, so this same call
    // makes an old or a new button depending on the scope around it.
    const HWND button = ::CreateWindowExA(0, "BUTTON", "Measure", WS_POPUP | BS_PUSHBUTTON, 0, 0,
                                          80, 20, nullptr, nullptr, nullptr, nullptr);
    SIZE size = {};
    const bool v6 = ::SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size)) != 0;
    ::DestroyWindow(button);
    return v6;
}

TEST(ActivationContextTest, ManifestTwoGivesVersion6Controls) {
    CActivationContext context;
    ASSERT_TRUE(context.CreateFromModule(::GetModuleHandleA(nullptr)));
    // The checks on both sides of the scope show that version 6 comes from the scope, not from the
    // process, and goes away with it.
    EXPECT_FALSE(MakesVersion6Button());
    {
        CActivationScope scope(context.GetHandle());
        EXPECT_TRUE(scope.IsActive());
        EXPECT_TRUE(MakesVersion6Button());
    }
    EXPECT_FALSE(MakesVersion6Button());
}

TEST(ActivationContextTest, MissingResourceGivesNoContext) {
    CActivationContext context;
    // The test relies on there being no manifest under id 3. The failed creation leaves a handle
    // that a scope accepts without activating anything.
    EXPECT_FALSE(context.CreateFromResource(::GetModuleHandleA(nullptr), 3));
    EXPECT_FALSE(context.IsValid());
    CActivationScope scope(context.GetHandle());
    EXPECT_FALSE(scope.IsActive());
}

TEST(ActivationContextTest, ScopesNest) {
    CActivationContext context;
    ASSERT_TRUE(context.CreateFromModule(::GetModuleHandleA(nullptr)));
    CActivationScope outer(context.GetHandle());
    {
        CActivationScope inner(context.GetHandle());
        EXPECT_TRUE(inner.IsActive());
    }
    // The inner scope's end must undo only its own activation: outer is still in force here.
    EXPECT_TRUE(MakesVersion6Button());
}

}  // namespace
