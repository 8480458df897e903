/*
 * Turns registry script text into a tree of keys, and writes that tree to the registry or takes it
 * out again. Parse expands the %NAME% tokens first and runs a recursive descent parser over the
 * result, so the grammar sees only replaced text. Register and Unregister then walk the finished
 * tree down from its root keys, opening a parent before its children. They need a successful Parse
 * first: with an empty tree both return S_OK and touch nothing. The parser reports failure as a
 * bool, which Parse turns into E_FAIL, while registry errors keep their Win32 code inside the
 * HRESULT.
 */
#include "comframework/RegistryScript.h"

#include "comframework/ModulePath.h"
#include "winhandle/UniqueHandle.h"

#include <cstdlib>
#include <cstring>

namespace comframework {

namespace {

// Error 5 (access denied), for example, becomes 0x80070005.
HRESULT FromWin32(LONG error) {
    return HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return lstrcmpiA(a.c_str(), b) == 0;
}

// Scans the text once from left to right, so percent signs inside an inserted value are not
// expanded again. With MODULE set to C:\a.dll, '%MODULE%' becomes 'C:\a.dll', and 100%% becomes
// 100%. An unpaired percent sign or an unknown name fails and leaves out partly filled.
bool ApplyReplacements(const std::string& text, const std::vector<RegistryReplacement>& replacements,
                       std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        size_t end = text.find('%', i + 1);
        if (end == std::string::npos)
            return false;
        std::string name = text.substr(i + 1, end - i - 1);
        if (name.empty()) {
            out += '%';
        } else {
            const RegistryReplacement* found = nullptr;
            // The loop has no break: when two replacements have the same name, ignoring case, the
            // last one wins.
            for (const auto& r : replacements) {
                if (EqualsNoCase(r.name, name.c_str()))
                    found = &r;
            }
            if (!found)
                return false;
            out += found->value;
        }
        // Moves to the closing percent sign; the loop's own increment then steps past it.
        i = end;
    }
    return true;
}

// Null means that the name is unknown, which ParseScript treats as a syntax error.
HKEY RootKeyFromName(const std::string& name) {
    struct Row {
        const char* name;
        HKEY hKey;
    };
    static const Row ROOTS[] = {
        {"HKCR", HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},          {"HKEY_USERS", HKEY_USERS},
    };
    for (const Row& row : ROOTS) {
        if (EqualsNoCase(name, row.name))
            return row.hKey;
    }
    return nullptr;
}

}  // namespace

// Reads the expanded text token by token. Its only state is the position m_pos, which Next moves
// forward and PeekIs puts back. Each nesting level of the script is one level of recursion through
// ParseBody and ParseKeyFrom.
class CRegistryScript::CParser {
public:
    explicit CParser(const std::string& text) : m_text(text) {}

    bool ParseScript(std::vector<Root>& roots) {
        std::string token;
        bool quoted = false;
        while (Next(token, quoted)) {
            Root root;
            // Root names count only when bare: 'HKCR' in quotes is rejected.
            root.hKey = quoted ? nullptr : RootKeyFromName(token);
            if (!root.hKey || !Expect("{") || !ParseKeys(root.keys))
                return false;
            roots.push_back(std::move(root));
        }
        return true;
    }

private:
    // Reads the keys of one level up to and including its closing brace.
    bool ParseKeys(std::vector<Key>& keys) {
        std::string token;
        bool quoted = false;
        for (;;) {
            if (!Next(token, quoted))
                return false;
            if (!quoted && token == "}")
                return true;
            Key key;
            if (!ParseKeyFrom(token, quoted, key))
                return false;
            keys.push_back(std::move(key));
        }
    }

    // Takes a token that the caller has already read, because the caller had to look at it to
    // recognise a closing brace or val. Flags count only when bare, so a quoted 'NoRemove' is an
    // ordinary key name.
    bool ParseKeyFrom(std::string token, bool quoted, Key& key) {
        if (!quoted && EqualsNoCase(token, "NoRemove")) {
            key.flag = KeyFlag::NoRemove;
        } else if (!quoted && EqualsNoCase(token, "ForceRemove")) {
            key.flag = KeyFlag::ForceRemove;
        }
        // After a flag the key's name is still to come; without one, the token in hand is the
        // name.
        if (key.flag != KeyFlag::Normal && !Next(token, quoted))
            return false;
        // Bare punctuation here means that the name is missing. In quotes the same character is
        // accepted as a name.
        if (!quoted && (token == "{" || token == "}" || token == "="))
            return false;
        key.name = token;

        // Optional default value, then optional body.
        if (PeekIs("=")) {
            Skip();
            if (!ParseValueData(key.defaultValue))
                return false;
            key.hasDefault = true;
        }
        if (PeekIs("{")) {
            Skip();
            return ParseBody(key);
        }
        return true;
    }

    // Reads named values and subkeys, in any order, up to the closing brace. The text running out
    // before that brace is an error.
    bool ParseBody(Key& key) {
        std::string token;
        bool quoted = false;
        for (;;) {
            if (!Next(token, quoted))
                return false;
            if (!quoted && token == "}")
                return true;
            // Only a bare val starts a named value; a quoted 'val' is read as a subkey.
            if (!quoted && EqualsNoCase(token, "val")) {
                Value value;
                if (!Next(value.name, quoted) || !Expect("=") || !ParseValueData(value))
                    return false;
                key.values.push_back(std::move(value));
                continue;
            }
            Key subkey;
            if (!ParseKeyFrom(token, quoted, subkey))
                return false;
            key.subkeys.push_back(std::move(subkey));
        }
    }

    bool ParseValueData(Value& value) {
        std::string type, data;
        bool quoted = false;
        // The type letter must be bare and the data quoted, numbers included: d '1' is accepted, d
        // 1 is not.
        if (!Next(type, quoted) || quoted || !Next(data, quoted) || !quoted)
            return false;
        if (EqualsNoCase(type, "s")) {
            value.type = REG_SZ;
            value.text = data;
            return true;
        }
        if (EqualsNoCase(type, "d")) {
            char* end = nullptr;
            // Base 0 takes the base from the prefix: '16' and '0x10' both give 16, and '010' gives
            // 8. The check on end rejects trailing characters, as in '12x'.
            unsigned long n = std::strtoul(data.c_str(), &end, 0);
            if (data.empty() || *end != '\0' || n > 0xFFFFFFFFul)
                return false;
            value.type = REG_DWORD;
            value.number = static_cast<DWORD>(n);
            return true;
        }
        return false;
    }

    bool Expect(const char* what) {
        std::string token;
        bool quoted = false;
        return Next(token, quoted) && !quoted && token == what;
    }

    // Reads one token ahead and restores the position, so that an absent optional part leaves the
    // token for the next reader.
    bool PeekIs(const char* what) {
        size_t saved = m_pos;
        std::string token;
        bool quoted = false;
        bool is = Next(token, quoted) && !quoted && token == what;
        m_pos = saved;
        return is;
    }

    void Skip() {
        std::string token;
        bool quoted = false;
        Next(token, quoted);
    }

    // A quoted token ends at a lone quote (two quotes stand for one); a bare one at space.
    bool Next(std::string& token, bool& quoted) {
        token.clear();
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        quoted = m_text[m_pos] == '\'';
        if (quoted) {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    return false;
                char c = m_text[m_pos++];
                if (c == '\'') {
                    // The text 'it''s' yields it's: the first of two quotes is kept by the append
                    // below and the second is skipped here.
                    if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                        ++m_pos;
                    } else {
                        return true;
                    }
                }
                token += c;
            }
        }
        // Only white space ends a bare token, so CLSID{ is a single token and braces need space
        // around them.
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            token += m_text[m_pos++];
        return true;
    }

    // Held by reference: the text must outlive the parser, as the local string in Parse does.
    const std::string& m_text;
    size_t m_pos = 0;
};

HRESULT CRegistryScript::Parse(const std::string& text,
                               const std::vector<RegistryReplacement>& replacements) {
    // The old tree goes first, so after a failed Parse the script is empty rather than stale.
    m_roots.clear();
    std::string expanded;
    if (!ApplyReplacements(text, replacements, expanded))
        return E_FAIL;
    // Built in a local, so that a half-read tree never reaches m_roots.
    std::vector<Root> roots;
    CParser parser(expanded);
    if (!parser.ParseScript(roots))
        return E_FAIL;
    m_roots = std::move(roots);
    return S_OK;
}

LONG CRegistryScript::SetValue(HKEY hKey, const Value& value) {
    // A null name addresses the key's default value.
    const char* name = value.name.empty() ? nullptr : value.name.c_str();
    if (value.type == REG_DWORD) {
        return RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number),
                              sizeof(value.number));
    }
    // The size of a REG_SZ value includes the terminating NUL: 'Both' is written as 5 bytes.
    return RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                          static_cast<DWORD>(value.text.size() + 1));
}

HRESULT CRegistryScript::RegisterKey(HKEY hParent, const Key& key) {
    if (key.flag == KeyFlag::ForceRemove) {
        LONG error = RegDeleteTreeA(hParent, key.name.c_str());
        // A key that does not exist yet is normal on a first registration.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
            return FromWin32(error);
    }
    winhandle::UniqueHKey hKey;
    LONG error = RegCreateKeyExA(hParent, key.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                 nullptr, hKey.put(), nullptr);
    if (error != ERROR_SUCCESS)
        return FromWin32(error);
    if (key.hasDefault) {
        error = SetValue(hKey.get(), key.defaultValue);
        if (error != ERROR_SUCCESS)
            return FromWin32(error);
    }
    for (const Value& value : key.values) {
        error = SetValue(hKey.get(), value);
        if (error != ERROR_SUCCESS)
            return FromWin32(error);
    }
    // Subkeys are created relative to this key's handle, so it has to stay open during the
    // recursion.
    for (const Key& subkey : key.subkeys) {
        HRESULT hr = RegisterKey(hKey.get(), subkey);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Works from the leaves up: a key is considered for deletion only after its listed values and
// subkeys have been handled.
HRESULT CRegistryScript::UnregisterKey(HKEY hParent, const Key& key) {
    winhandle::UniqueHKey hKey;
    LONG error = RegOpenKeyExA(hParent, key.name.c_str(), 0, KEY_READ | KEY_WRITE, hKey.put());
    // With the key gone, nothing listed beneath it can remain, so the whole branch counts as done.
    if (error == ERROR_FILE_NOT_FOUND)
        return S_OK;
    if (error != ERROR_SUCCESS)
        return FromWin32(error);
    // The walk goes on past a failure, so that it removes all it can; the first failure is
    // the result.
    HRESULT result = S_OK;
    for (const Value& value : key.values) {
        error = RegDeleteValueA(hKey.get(), value.name.c_str());
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && SUCCEEDED(result))
            result = FromWin32(error);
    }
    for (const Key& subkey : key.subkeys) {
        HRESULT hr = UnregisterKey(hKey.get(), subkey);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    // After a failure below, the key stays in place and the error goes up. The parents then stay
    // too, since each of them sees a failed result.
    if (FAILED(result) || key.flag == KeyFlag::NoRemove)
        return result;
    DWORD subkeyCount = 0;
    error = RegQueryInfoKeyA(hKey.get(), nullptr, nullptr, nullptr, &subkeyCount, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr);
    if (error != ERROR_SUCCESS)
        return FromWin32(error);
    // Subkeys that the script does not list, such as ones added by other software, keep the key
    // alive, and this counts as success.
    if (subkeyCount != 0)
        return S_OK;
    // Our own handle is closed before the delete, because Windows removes a deleted key only once
    // its last handle is closed.
    hKey.reset();
    error = RegDeleteKeyA(hParent, key.name.c_str());
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
        return FromWin32(error);
    return S_OK;
}

HRESULT CRegistryScript::Register() const {
    for (const Root& root : m_roots) {
        for (const Key& key : root.keys) {
            HRESULT hr = RegisterKey(root.hKey, key);
            // The clean-up covers the whole tree, including keys that this run did not reach. Its
            // own result is dropped so that the caller sees the original error.
            if (FAILED(hr)) {
                (void)Unregister();
                return hr;
            }
        }
    }
    return S_OK;
}

HRESULT CRegistryScript::Unregister() const {
    HRESULT result = S_OK;
    for (const Root& root : m_roots) {
        for (const Key& key : root.keys) {
            HRESULT hr = UnregisterKey(root.hKey, key);
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    return result;
}

HRESULT LoadRegistryScriptResource(HINSTANCE hModule, UINT id, std::string& text) {
    HRSRC hInfo = FindResourceA(hModule, MAKEINTRESOURCEA(id), "REGISTRY");
    if (!hInfo)
        return LastErrorResult();
    DWORD size = SizeofResource(hModule, hInfo);
    HGLOBAL hData = LoadResource(hModule, hInfo);
    const void* data = hData ? LockResource(hData) : nullptr;
    if (!data)
        return LastErrorResult();
    // Copied by the resource's size, since resource data need not end in a NUL. The locked memory
    // belongs to the module and needs no release.
    text.assign(static_cast<const char*>(data), size);
    // The text may carry a terminating NUL of its own.
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return S_OK;
}

std::string QuoteForRegistryScript(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    // For example, it's becomes it''s, which CParser::Next turns back into it's.
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

}  // namespace comframework
