#pragma once
// Named string and integer values grouped in sections, kept in a registry key or an INI file.

#include <windows.h>

#include <string>

#include "winhandle/UniqueHandle.h"

class CProfile {
public:
    // Registry mode: strBase is the key path below HKCU (or HKLM when bLocalMachine is
    // non-zero). INI mode: strBase is the file path. Opens nothing.
    CProfile(const std::string& strBase, bool bUseRegistry, BOOL bLocalMachine);
    virtual ~CProfile();

    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // Readers give the default whenever the value cannot be read; writers report success.
    std::string GetString(const std::string& strSection, const std::string& strName,
                          const std::string& strDefault);
    bool WriteString(const std::string& strSection, const std::string& strName,
                     const std::string& strValue);
    int GetInt(const std::string& strSection, const std::string& strName, int nDefault);
    bool WriteInt(const std::string& strSection, const std::string& strName, int nValue);
    bool GetBool(const std::string& strSection, const std::string& strName, bool bDefault);
    bool WriteBool(const std::string& strSection, const std::string& strName, bool bValue);

    // The key of the section, created when missing; reused while the same section (letter
    // case aside) is asked for again. Null when it cannot be opened, and always in INI mode.
    HKEY OpenSection(const std::string& strSection);
    // False only when closing an open key failed; the key is forgotten either way.
    bool CloseKey();

private:
    std::string m_strBase;
    bool m_bUseRegistry;
    BOOL m_bLocalMachine;
    std::string m_strSection;
    winhandle::UniqueHKey m_hKey;
};
