// The DLL entry runs the application object's InitInstance and ExitInstance.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A missing variable and an empty one both give "", since the call returns 0 for either.
std::string Env(const char* name) {
    char value[16] = {};
    if (!::GetEnvironmentVariableA(name, value, sizeof(value)))
        return "";
    return value;
}

void ClearEnv() {
    for (const char* name : {"UIFW_TEST_INIT", "UIFW_TEST_EXIT", "UIFW_TEST_RESOURCE_IS_DLL",
                             "UIFW_TEST_HAS_ACTCTX", "UIFW_TEST_FAIL_INIT"})
        ::SetEnvironmentVariableA(name, nullptr);
}

// The variables belong to the process, so ones left by an earlier test would satisfy these checks.
// Hence the clearing at both ends.
TEST(DllEntryTest, AttachRunsInitInstanceAndDetachExitInstance) {
    ClearEnv();
    const HMODULE dll = ::LoadLibraryA("uiframework_testdll.dll");
    ASSERT_NE(nullptr, dll);
    EXPECT_EQ("1", Env("UIFW_TEST_INIT"));
    EXPECT_EQ("1", Env("UIFW_TEST_RESOURCE_IS_DLL"));
    EXPECT_EQ("1", Env("UIFW_TEST_HAS_ACTCTX"));
    EXPECT_EQ("", Env("UIFW_TEST_EXIT"));
    ::FreeLibrary(dll);
    // ExitInstance runs while FreeLibrary drops the last reference. The value can still be read
    // because the environment outlives the DLL.
    EXPECT_EQ("1", Env("UIFW_TEST_EXIT"));
    ClearEnv();
}

TEST(DllEntryTest, FalseFromInitInstanceFailsTheLoadAfterExitInstance) {
    ClearEnv();
    ::SetEnvironmentVariableA("UIFW_TEST_FAIL_INIT", "1");
    const HMODULE dll = ::LoadLibraryA("uiframework_testdll.dll");
    EXPECT_EQ(nullptr, dll);
    // InitInstance sets this variable before it returns FALSE, so it is there although the load
    // failed.
    EXPECT_EQ("1", Env("UIFW_TEST_INIT"));
    EXPECT_EQ("1", Env("UIFW_TEST_EXIT"));
    if (dll)
        ::FreeLibrary(dll);
    ClearEnv();
}

}  // namespace
