#pragma once
// Registry scripts (the REGISTRY resources of a COM server): a tree of keys under a root
// key, each with an optional default value, named values and subkeys.
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {GUID} = s 'Name'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// Tokens are separated by white space; a token in single quotes may hold white space and
// writes a quote as two. Values are strings (s) or 32-bit numbers (d). %NAME% is replaced
// before the text is read (%% is a percent sign), so a replacement that lands inside quotes
// must have its quotes doubled.
//
// Register opens or creates every key and sets its values; a ForceRemove key is first
// deleted with everything beneath it. Unregister walks the same tree: it deletes the listed
// named values, and each key after its listed subkeys, but only when no other subkey
// remains beneath it; NoRemove keys stay, missing keys are no error. A failing key does not
// stop the walk; the first failure is the result.

#include <windows.h>

#include <string>
#include <vector>

namespace comframework {

struct RegistryReplacement {
    std::string name;   // without the percent signs
    std::string value;  // inserted as it is
};

class CRegistryScript {
public:
    // Replaces the tokens and reads the whole tree; nothing is written. E_FAIL when the text
    // is not a well-formed script or names an unknown replacement.
    [[nodiscard]] HRESULT Parse(const std::string& text,
                                const std::vector<RegistryReplacement>& replacements);

    // Writes the tree. When a write fails, the tree is unregistered again (to remove what
    // was written) and the failure is returned.
    [[nodiscard]] HRESULT Register() const;
    [[nodiscard]] HRESULT Unregister() const;

private:
    enum class KeyFlag { Normal, NoRemove, ForceRemove };

    struct Value {
        std::string name;  // empty for the default value
        DWORD type = REG_SZ;
        std::string text;
        DWORD number = 0;
    };

    struct Key {
        std::string name;
        KeyFlag flag = KeyFlag::Normal;
        bool hasDefault = false;
        Value defaultValue;
        std::vector<Value> values;
        std::vector<Key> subkeys;
    };

    struct Root {
        HKEY hKey;
        std::vector<Key> keys;
    };

    class CParser;

    static HRESULT RegisterKey(HKEY hParent, const Key& key);
    static HRESULT UnregisterKey(HKEY hParent, const Key& key);
    static LONG SetValue(HKEY hKey, const Value& value);

    std::vector<Root> m_roots;
};

// Copies the text of a REGISTRY resource out of a module.
[[nodiscard]] HRESULT LoadRegistryScriptResource(HINSTANCE hModule, UINT id, std::string& text);

// A replacement value made safe for a quoted token: every single quote doubled.
std::string QuoteForRegistryScript(const std::string& value);

}  // namespace comframework
