#pragma once
// A critical section that lives as long as its owner, and a scoped hold of it.

#include <windows.h>

namespace comframework {

class CCriticalSection {
public:
    CCriticalSection() noexcept { InitializeCriticalSection(&m_cs); }
    ~CCriticalSection() { DeleteCriticalSection(&m_cs); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() noexcept { EnterCriticalSection(&m_cs); }
    void Leave() noexcept { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CCriticalSectionHold {
public:
    explicit CCriticalSectionHold(CCriticalSection& cs) noexcept : m_cs(cs) { m_cs.Enter(); }
    ~CCriticalSectionHold() { m_cs.Leave(); }
    CCriticalSectionHold(const CCriticalSectionHold&) = delete;
    CCriticalSectionHold& operator=(const CCriticalSectionHold&) = delete;

private:
    CCriticalSection& m_cs;
};

}  // namespace comframework
