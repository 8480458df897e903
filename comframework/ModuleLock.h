#pragma once
// Holds one lock on the module for as long as it lives.

#include "comframework/ComModule.h"

namespace comframework {

class CModuleLock {
public:
    CModuleLock() noexcept : m_pModule(CComModule::Current()) {
        if (m_pModule)
            m_pModule->Lock();
    }
    ~CModuleLock() {
        if (m_pModule)
            m_pModule->Unlock();
    }
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;

private:
    CComModule* m_pModule;
};

}  // namespace comframework
