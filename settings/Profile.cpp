#include "settings/Profile.h"

#include <mbstring.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr DWORD INI_BUFFER_SIZE = 4096;

bool SameSection(const std::string& a, const std::string& b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                    reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

}  // namespace

CProfile::CProfile(const std::string& strBase, bool bUseRegistry, BOOL bLocalMachine)
    : m_strBase(strBase), m_bUseRegistry(bUseRegistry), m_bLocalMachine(bLocalMachine) {
    if (!m_bUseRegistry)
        return;
    // Only one leading backslash is dropped: the path is below the root, not absolute.
    if (!m_strBase.empty() && m_strBase.front() == '\\')
        m_strBase.erase(0, 1);
    if (!m_strBase.empty() && m_strBase.back() != '\\')
        m_strBase += '\\';
}

CProfile::~CProfile() {
    CloseKey();
}

HKEY CProfile::OpenSection(const std::string& strSection) {
    // The base is a file path in INI mode, not a key path.
    if (!m_bUseRegistry)
        return nullptr;
    if (m_hKey && SameSection(strSection, m_strSection))
        return m_hKey.get();

    CloseKey();
    m_strSection = strSection;

    const std::string strPath = m_strBase + strSection;
    HKEY hKey = nullptr;
    const LONG rc = ::RegCreateKeyExA(m_bLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                                      strPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr);
    if (rc == ERROR_SUCCESS)
        m_hKey.reset(hKey);
    else
        CloseKey();
    return m_hKey.get();
}

bool CProfile::CloseKey() {
    const bool bClosed = m_hKey.reset();
    m_strSection.clear();
    return bClosed;
}

std::string CProfile::GetString(const std::string& strSection, const std::string& strName,
                                const std::string& strDefault) {
    if (!m_bUseRegistry) {
        char szBuffer[INI_BUFFER_SIZE];
        ::GetPrivateProfileStringA(strSection.c_str(), strName.c_str(), strDefault.c_str(),
                                   szBuffer, INI_BUFFER_SIZE, m_strBase.c_str());
        return szBuffer;
    }

    const HKEY hKey = OpenSection(strSection);
    if (!hKey)
        return strDefault;

    DWORD cbSize = 0;
    if (::RegQueryValueExA(hKey, strName.c_str(), nullptr, nullptr, nullptr, &cbSize) !=
        ERROR_SUCCESS)
        return strDefault;

    // Sized by the value itself: a value of any length is read whole.
    std::vector<char> buffer;
    try {
        buffer.resize(cbSize);
    } catch (const std::bad_alloc&) {
        return strDefault;
    }

    // A value that grew since the size query fails here (ERROR_MORE_DATA) and gives the
    // default. A smaller count is normal: for strings the narrow size query may report the
    // stored UTF-16 size, larger than the converted text.
    DWORD cbRead = cbSize;
    if (::RegQueryValueExA(hKey, strName.c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(buffer.data()), &cbRead) != ERROR_SUCCESS ||
        cbRead > cbSize)
        return strDefault;

    // Data without a zero byte (any type, or a string stored without its terminator) is
    // taken whole; the bounds are those of the bytes read, never beyond.
    const auto itEnd = std::find(buffer.begin(), buffer.begin() + cbRead, '\0');
    return std::string(buffer.begin(), itEnd);
}

bool CProfile::WriteString(const std::string& strSection, const std::string& strName,
                           const std::string& strValue) {
    if (!m_bUseRegistry)
        return ::WritePrivateProfileStringA(strSection.c_str(), strName.c_str(),
                                            strValue.c_str(), m_strBase.c_str()) != FALSE;

    const HKEY hKey = OpenSection(strSection);
    if (!hKey)
        return false;

    // The text ends at its first zero byte, as in INI mode; the terminator is stored too.
    const size_t cchText = std::strlen(strValue.c_str());
    if (cchText >= MAXDWORD)
        return false;
    return ::RegSetValueExA(hKey, strName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(strValue.c_str()),
                            static_cast<DWORD>(cchText + 1)) == ERROR_SUCCESS;
}

int CProfile::GetInt(const std::string& strSection, const std::string& strName, int nDefault) {
    if (!m_bUseRegistry)
        return static_cast<int>(::GetPrivateProfileIntA(strSection.c_str(), strName.c_str(),
                                                        nDefault, m_strBase.c_str()));

    const HKEY hKey = OpenSection(strSection);
    if (!hKey)
        return nDefault;

    // A value shorter than 4 bytes fills only the low-order bytes: the others stay zero, so
    // the result is the bytes read, zero-extended.
    BYTE bytes[4] = {};
    DWORD cbRead = sizeof(bytes);
    if (::RegQueryValueExA(hKey, strName.c_str(), nullptr, nullptr, bytes, &cbRead) !=
        ERROR_SUCCESS)
        return nDefault;

    const std::uint32_t uValue = static_cast<std::uint32_t>(bytes[0]) |
                                 static_cast<std::uint32_t>(bytes[1]) << 8 |
                                 static_cast<std::uint32_t>(bytes[2]) << 16 |
                                 static_cast<std::uint32_t>(bytes[3]) << 24;
    std::int32_t nValue;
    std::memcpy(&nValue, &uValue, sizeof(nValue));
    return nValue;
}

bool CProfile::WriteInt(const std::string& strSection, const std::string& strName, int nValue) {
    if (!m_bUseRegistry)
        return WriteString(strSection, strName, std::to_string(nValue));

    const HKEY hKey = OpenSection(strSection);
    if (!hKey)
        return false;

    const DWORD dwValue = static_cast<DWORD>(nValue);
    return ::RegSetValueExA(hKey, strName.c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof(dwValue)) == ERROR_SUCCESS;
}

bool CProfile::GetBool(const std::string& strSection, const std::string& strName,
                       bool bDefault) {
    return GetInt(strSection, strName, bDefault ? 1 : 0) != 0;
}

bool CProfile::WriteBool(const std::string& strSection, const std::string& strName,
                         bool bValue) {
    return WriteInt(strSection, strName, bValue ? 1 : 0);
}
