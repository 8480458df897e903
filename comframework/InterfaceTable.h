#pragma once
// QueryInterface from a table of {IID, cast} rows. The first row's interface is the
// object's IUnknown; the table ends with a row whose IID is null.

#include <unknwn.h>

namespace comframework {

struct InterfaceEntry {
    const IID* piid;
    void* (*cast)(void* pObject);
};

// Casts the object (passed as void*) to one of its interfaces.
template <typename T, typename I>
void* InterfaceCast(void* pObject) noexcept {
    return static_cast<I*>(static_cast<T*>(pObject));
}

// Looks riid up in the table (IID_IUnknown gives the first row) and hands back the
// interface with a reference taken through it, so that an aggregated object's
// references go to its controlling IUnknown.
HRESULT QueryInterfaceFromTable(void* pObject, const InterfaceEntry* table, REFIID riid,
                                void** ppv) noexcept;

}  // namespace comframework
