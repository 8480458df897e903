#pragma once
// Reference count of an object that lives in one single-threaded apartment: a plain
// counter, no interlocked operations.

#include <windows.h>

namespace comframework {

class CComObjectRoot {
public:
    ULONG InternalAddRef() noexcept { return static_cast<ULONG>(++m_nRef); }
    ULONG InternalRelease() noexcept { return static_cast<ULONG>(--m_nRef); }

    // Set just before the object is deleted, so that references taken and dropped by code
    // that the destructor runs cannot bring the count to zero a second time.
    void MarkDestroying() noexcept { m_nRef = DESTROYING_REF; }

    // Runs when the last reference has gone, while the object is still whole (its IUnknown
    // answers): the place for teardown that may call out and be called back.
    void FinalRelease() noexcept {}

protected:
    CComObjectRoot() noexcept = default;
    ~CComObjectRoot() = default;

private:
    static constexpr LONG DESTROYING_REF = 0x3FFFFFFF;
    LONG m_nRef = 0;
};

}  // namespace comframework
