#pragma once
// Owning COM pointer: one reference, released when the owner goes.

#include <unknwn.h>

#include <utility>

namespace comframework {

template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes an extra reference on p; use Attach to adopt one already counted.
    explicit ComPtr(T* p) noexcept : m_p(p) {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(other.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) noexcept {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // Releases the reference. The field is cleared before Release so that a re-entrant
    // call through the released object never sees the old pointer.
    void Reset() noexcept {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    void Attach(T* p) noexcept {
        Reset();
        m_p = p;
    }
    [[nodiscard]] T* Detach() noexcept { return std::exchange(m_p, nullptr); }
    void Swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }

    // For out-parameters that hand back a counted reference.
    T** Put() noexcept {
        Reset();
        return &m_p;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // Hands a counted copy to a caller's out-parameter.
    void CopyTo(T** pp) const noexcept {
        *pp = m_p;
        if (m_p)
            m_p->AddRef();
    }

    template <typename U>
    HRESULT As(REFIID riid, ComPtr<U>& out) const noexcept {
        if (!m_p) {
            out.Reset();
            return E_POINTER;
        }
        return m_p->QueryInterface(riid, out.PutVoid());
    }

private:
    T* m_p = nullptr;
};

}  // namespace comframework
