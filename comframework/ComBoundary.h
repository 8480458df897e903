#pragma once
// The one place where exceptions turn into HRESULTs: COM methods and exports run their
// bodies through ComBoundary so that nothing thrown (in practice std::bad_alloc) escapes.

#include <windows.h>

namespace comframework {

template <typename F>
HRESULT ComBoundary(F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace comframework
