#pragma once
// Owns an HTHEME and closes it through the IThemeApi that opened it.

#include <utility>

#include "window/ThemeApi.h"

class CThemeHandle {
public:
    CThemeHandle() = default;
    ~CThemeHandle() { reset(); }
    CThemeHandle(const CThemeHandle&) = delete;
    CThemeHandle& operator=(const CThemeHandle&) = delete;

    HTHEME get() const { return m_hTheme; }
    explicit operator bool() const { return m_hTheme != nullptr; }

    // Closes the handle held (if any) and takes hTheme, to be closed through api.
    void reset(HTHEME hTheme = nullptr, IThemeApi* api = nullptr) {
        if (m_hTheme && m_pApi)
            m_pApi->CloseThemeData(m_hTheme);
        m_hTheme = hTheme;
        m_pApi = hTheme ? api : nullptr;
    }

private:
    HTHEME m_hTheme = nullptr;
    IThemeApi* m_pApi = nullptr;
};
