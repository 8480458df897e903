#pragma once
// Keeps a test program away from the user's own registry: while a PrivateRegistry lives,
// this process's HKEY_CURRENT_USER and HKEY_CLASSES_ROOT are scratch keys that it made and
// deletes again. Other processes (regsvr32, the host) still see the real registry.

#include <windows.h>

#include <string>

#include "winhandle/UniqueHandle.h"

namespace testsupport {

// Whether this process runs under Wine, where the registry is the build's private prefix.
bool RunningUnderWine();

class PrivateRegistry {
public:
    PrivateRegistry();
    ~PrivateRegistry();
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    // False when the scratch keys could not be made or put in place.
    bool Active() const { return m_bActive; }
    // The scratch key's path under the real HKEY_CURRENT_USER.
    const std::string& Path() const { return m_strPath; }

    // Puts the real keys back for the life of the object, for tests that compare what this
    // process writes with what another process wrote. Only meaningful under Wine.
    class RealRegistryScope {
    public:
        explicit RealRegistryScope(PrivateRegistry& registry);
        ~RealRegistryScope();
        RealRegistryScope(const RealRegistryScope&) = delete;
        RealRegistryScope& operator=(const RealRegistryScope&) = delete;

    private:
        PrivateRegistry& m_registry;
    };

    // The one private registry of the test program, made by its main.
    static PrivateRegistry* Current();

private:
    bool Override();
    static void Restore();

    std::string m_strPath;
    winhandle::UniqueHKey m_hCurrentUser;
    winhandle::UniqueHKey m_hClassesRoot;
    bool m_bActive = false;
};

}  // namespace testsupport
