/*
 * Redirects this process's HKEY_CURRENT_USER and HKEY_CLASSES_ROOT to two scratch keys below the
 * real HKEY_CURRENT_USER, and undoes it again. The constructor clears, creates and then overrides;
 * the destructor restores, closes and then deletes, because the scratch path resolves only while
 * the real keys are in place. RealRegistryScope lifts the override for its own lifetime through
 * the same Restore and Override pair.
 */
#include "testsupport/PrivateRegistry.h"

#include <cstdio>

namespace testsupport {

namespace {

PrivateRegistry* g_pCurrent = nullptr;

bool CreateKey(HKEY parent, const std::string& path, winhandle::UniqueHKey& key) {
    return ::RegCreateKeyExA(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             key.put(), nullptr) == ERROR_SUCCESS;
}

}  // namespace

bool RunningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

PrivateRegistry::PrivateRegistry() {
    char name[64];
    std::snprintf(name, sizeof name, "Software\\TickvaneTests\\Private-%lu",
                  static_cast<unsigned long>(::GetCurrentProcessId()));
    m_strPath = name;
    // Left over from a run of this process id that crashed.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, m_strPath.c_str());
    // Both keys must exist before Override, since afterwards the same path would be looked up
    // inside the scratch key. The chain stops at the first failure, and g_pCurrent is then left
    // alone.
    m_bActive = CreateKey(HKEY_CURRENT_USER, m_strPath + "\\CurrentUser", m_hCurrentUser) &&
                CreateKey(HKEY_CURRENT_USER, m_strPath + "\\Classes", m_hClassesRoot) &&
                Override();
    if (m_bActive)
        g_pCurrent = this;
}

PrivateRegistry::~PrivateRegistry() {
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
    Restore();
    m_hCurrentUser.reset();
    m_hClassesRoot.reset();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, m_strPath.c_str());
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TickvaneTests");  // only when empty
}

PrivateRegistry* PrivateRegistry::Current() { return g_pCurrent; }

bool PrivateRegistry::Override() {
    // If the second override fails the first stays in force until the destructor's Restore, which
    // resets both.
    return ::RegOverridePredefKey(HKEY_CURRENT_USER, m_hCurrentUser.get()) == ERROR_SUCCESS &&
           ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_hClassesRoot.get()) == ERROR_SUCCESS;
}

void PrivateRegistry::Restore() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
}

PrivateRegistry::RealRegistryScope::RealRegistryScope(PrivateRegistry& registry)
    : m_registry(registry) {
    Restore();
}

PrivateRegistry::RealRegistryScope::~RealRegistryScope() { (void)m_registry.Override(); }

}  // namespace testsupport
