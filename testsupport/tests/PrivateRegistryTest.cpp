// The private registry itself: what a test writes stays under the scratch key.
#include <gtest/gtest.h>

#include <windows.h>

#include "testsupport/PrivateRegistry.h"
#include "winhandle/UniqueHandle.h"

namespace {

using testsupport::PrivateRegistry;

// Opens instead of creating, so that asking leaves no key behind. Any failure to open counts as
// absent.
bool Exists(HKEY root, const std::string& path) {
    winhandle::UniqueHKey key;
    return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// Also succeeds when the key is already there, since RegCreateKeyExA then opens it; missing parent
// keys are created on the way.
bool Create(HKEY root, const char* path) {
    winhandle::UniqueHKey key;
    return ::RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                             nullptr) == ERROR_SUCCESS;
}

TEST(PrivateRegistry, KeysWrittenByTheTestLandUnderTheScratchKey) {
    PrivateRegistry* registry = PrivateRegistry::Current();
    // Current() is null unless an active PrivateRegistry is alive, and the scope below
    // dereferences the pointer, so the test has to stop here without one.
    ASSERT_NE(nullptr, registry);
    ASSERT_TRUE(Create(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP\\PrivateProbe"));
    ASSERT_TRUE(Create(HKEY_CLASSES_ROOT, "Tickvane.PrivateProbe"));
    {
        // Until the block ends the roots are the real ones: the probes must be missing at their
        // plain paths and present below registry->Path(). They need no cleanup here, as the
        // PrivateRegistry destructor deletes the whole scratch tree.
        PrivateRegistry::RealRegistryScope real(*registry);
        EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP\\PrivateProbe"));
        EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, "Tickvane.PrivateProbe"));
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, registry->Path() +
                                                  "\\CurrentUser\\Software\\Zembrel\\TickvaneXP"
                                                  "\\PrivateProbe"));
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, registry->Path() + "\\Classes\\Tickvane.PrivateProbe"));
    }
    // The override is back once the scope ends.
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP\\PrivateProbe"));
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, "Tickvane.PrivateProbe"));
}

}  // namespace
