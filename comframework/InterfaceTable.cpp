/*
 * Answers QueryInterface by a linear search of an interface table, casting the object to the
 * matching row's interface.
 */
#include "comframework/InterfaceTable.h"

namespace comframework {

HRESULT QueryInterfaceFromTable(void* pObject, const InterfaceEntry* table, REFIID riid,
                                void** ppv) noexcept {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!pObject || !table || !table[0].piid)
        return E_NOINTERFACE;
    const InterfaceEntry* found = nullptr;
    if (InlineIsEqualGUID(riid, IID_IUnknown)) {
        // IUnknown comes from one fixed row, so repeated queries give the same pointer, as COM's
        // identity rule requires.
        found = &table[0];
    } else {
        for (const InterfaceEntry* row = table; row->piid; ++row) {
            if (InlineIsEqualGUID(riid, *row->piid)) {
                found = row;
                break;
            }
        }
    }
    if (!found)
        return E_NOINTERFACE;
    auto* p = static_cast<IUnknown*>(found->cast(pObject));
    p->AddRef();
    *ppv = p;
    return S_OK;
}

}  // namespace comframework
