// The module object, the cached class factory and aggregation, with a probe class of the
// test's own served by a module object of the test's own.

#include "comframework/ComCoClass.h"
#include "comframework/ComModule.h"
#include "comframework/ComObjectRoot.h"
#include "comframework/ComPtr.h"

#include <gtest/gtest.h>

#include <new>

using namespace comframework;

namespace {

// {9C1D3E2A-5B4F-4E6D-8A7B-0C1D2E3F4A5B}
const CLSID CLSID_Probe = {0x9C1D3E2A, 0x5B4F, 0x4E6D, {0x8A, 0x7B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
// Differs from CLSID_Probe only in its last byte, 0x5C against 0x5B, and stands in no map entry,
// so a lookup must compare the whole identifier to refuse it.
const CLSID CLSID_Other = {0x9C1D3E2A, 0x5B4F, 0x4E6D, {0x8A, 0x7B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5C}};

class CProbe : public CComObjectRoot, public CComCoClass<CProbe, &CLSID_Probe>, public IPersist {
public:
    // The throw comes before the count. The destructor does not run for an object whose
    // constructor threw, so counting first would leave s_nLive one too high.
    CProbe() {
        if (s_bThrowOnConstruction)
            throw std::bad_alloc();
        ++s_nLive;
    }

    // IPersist is the one interface listed, which lets the tests use IID_IDispatch as a missing
    // one. The null pair ends the table.
    static const InterfaceEntry* GetInterfaceTable() noexcept {
        static const InterfaceEntry table[] = {
            {&IID_IPersist, &InterfaceCast<CProbe, IPersist>},
            {nullptr, nullptr},
        };
        return table;
    }
    static HRESULT UpdateRegistry(bool) noexcept { return S_OK; }

    STDMETHODIMP GetClassID(CLSID* pClassID) override {
        *pClassID = CLSID_Probe;
        return S_OK;
    }

    // Teardown that takes and drops a reference on the dying object, as a callback into the
    // object during its teardown would.
    void FinalRelease() noexcept {
        // Counted before the extra AddRef and Release, so a teardown that started over from that
        // Release would show as a count above 1.
        ++s_nFinalReleases;
        AddRef();
        Release();
    }

    static int s_nLive;
    static int s_nFinalReleases;
    static bool s_bThrowOnConstruction;

protected:
    // Protected, so outside code cannot delete a probe directly; its lifetime has to end through
    // Release.
    ~CProbe() { --s_nLive; }
};
int CProbe::s_nLive = 0;
int CProbe::s_nFinalReleases = 0;
bool CProbe::s_bThrowOnConstruction = false;

// A controlling IUnknown that holds an aggregated inner object.
class COuter final : public IUnknown {
public:
    // Answers IID_IUnknown with the outer object itself and passes every other request to the
    // inner object. Before m_inner is filled, those requests get E_NOINTERFACE. The inner object
    // does the counting for what it returns, and for IPersist that count lands on this object.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (InlineIsEqualGUID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return m_inner ? m_inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRef; }  // lives on the stack

    // Starts at 1 for the stack variable itself, so a balanced test ends at 1 again. Reaching 0
    // would destroy nothing.
    ULONG m_nRef = 1;
    // The inner object's own IUnknown, not one that forwards to this object. Resetting it is what
    // ends the inner object's life.
    ComPtr<IUnknown> m_inner;
};

comframework::CComModule g_testModule;

// Not const, because the module keeps the cached class object in the entry. The all-null entry
// marks the end.
ObjectMapEntry g_testMap[] = {
    {&CLSID_Probe, &CProbe::UpdateRegistry, &CProbe::GetClassObject, &CProbe::CreateInstance,
     nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

class ComObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and would otherwise carry over from one test to the next.
        // s_bThrowOnConstruction is not reset here, so a test that sets it must clear it again.
        CProbe::s_nLive = 0;
        CProbe::s_nFinalReleases = 0;
        ASSERT_EQ(S_OK, g_testModule.Init(g_testMap, GetModuleHandleA(nullptr), nullptr));
    }
    void TearDown() override {
        // The test's own pointers are gone by now, but the cached class object can still be in the
        // map. Term has to run before the checks because it is what empties that entry.
        g_testModule.Term();
        EXPECT_EQ(nullptr, g_testMap[0].pCachedClassObject);
        EXPECT_EQ(0, g_testModule.GetLockCount());
        EXPECT_EQ(0, CProbe::s_nLive);
    }

    ComPtr<IClassFactory> Factory() {
        ComPtr<IClassFactory> factory;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
        // After a failure the caller gets whatever pointer the call left, normally null.
        EXPECT_EQ(S_OK, g_testModule.GetClassObject(CLSID_Probe, IID_IClassFactory, factory.PutVoid()));
        return factory;
    }
};

TEST_F(ComObjectTest, ClassObjectIsMadeOnceAndLocksOnceWhileHeldOutside) {
    EXPECT_EQ(nullptr, g_testMap[0].pCachedClassObject);
    ComPtr<IClassFactory> first = Factory();
    EXPECT_NE(nullptr, g_testMap[0].pCachedClassObject);
    // The cache's own reference does not count as a lock, or the module could never reach 0 while
    // a class object is cached. Being held outside counts once: two pointers still give 1, and
    // only the release of the second brings it to 0.
    EXPECT_EQ(1, g_testModule.GetLockCount());
    ComPtr<IClassFactory> second = Factory();
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(1, g_testModule.GetLockCount());
    first.Reset();
    EXPECT_EQ(1, g_testModule.GetLockCount());
    second.Reset();
    EXPECT_EQ(0, g_testModule.GetLockCount());
    // Still cached for the next request.
    EXPECT_NE(nullptr, g_testMap[0].pCachedClassObject);
}

struct GetClassObjectRow {
    const char* what;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT expected;
};

TEST_F(ComObjectTest, GetClassObjectFailures) {
    const GetClassObjectRow rows[] = {
        {"null out-pointer", &CLSID_Probe, &IID_IClassFactory, true, E_POINTER},
        {"unknown class", &CLSID_Other, &IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
        {"interface the class object lacks", &CLSID_Probe, &IID_IPersist, false, E_NOINTERFACE},
    };
    for (const auto& row : rows) {
        // A non-null start value, so that finding nullptr afterwards proves the failing call
        // cleared the out-pointer.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.expected, g_testModule.GetClassObject(*row.clsid, *row.iid, row.nullOut ? nullptr : &p))
            << row.what;
        if (!row.nullOut) {
            EXPECT_EQ(nullptr, p) << row.what;
        }
        EXPECT_EQ(0, g_testModule.GetLockCount()) << row.what;
    }
}

struct CreateRow {
    const char* what;
    bool aggregate;
    const IID* iid;
    bool nullOut;
    HRESULT expected;
};

// Runs each row through the factory and then checks that the object, its lock and any reference on
// the outer object are gone, whether creation succeeded or not.
TEST_F(ComObjectTest, CreateInstanceResultsLeaveNothingBehindOnFailure) {
    const CreateRow rows[] = {
        {"plain, supported interface", false, &IID_IPersist, false, S_OK},
        {"plain, IUnknown", false, &IID_IUnknown, false, S_OK},
        {"plain, missing interface", false, &IID_IDispatch, false, E_NOINTERFACE},
        {"aggregated, IUnknown", true, &IID_IUnknown, false, S_OK},
        {"aggregated, other interface", true, &IID_IPersist, false, CLASS_E_NOAGGREGATION},
        {"null out-pointer", false, &IID_IPersist, true, E_POINTER},
    };
    ComPtr<IClassFactory> factory = Factory();
    for (const auto& row : rows) {
        // A new outer object for each row, so its count is always compared with a starting value
        // of 1.
        COuter outer;
        IUnknown* p = reinterpret_cast<IUnknown*>(1);
        HRESULT hr = factory->CreateInstance(row.aggregate ? &outer : nullptr, *row.iid,
                                             row.nullOut ? nullptr : reinterpret_cast<void**>(&p));
        EXPECT_EQ(row.expected, hr) << row.what;
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(1, CProbe::s_nLive) << row.what;
            EXPECT_EQ(2, g_testModule.GetLockCount()) << row.what;  // factory + object
            // Release must return 0 in the aggregated row too: the pointer asked for there is the
            // inner object's own IUnknown, which counts on the inner object and leaves
            // outer.m_nRef alone.
            EXPECT_EQ(0u, p->Release()) << row.what;
        } else if (!row.nullOut) {
            // The row with the null out-pointer is left out because the call never saw p, which
            // still holds 1.
            EXPECT_EQ(nullptr, p) << row.what;
        }
        EXPECT_EQ(0, CProbe::s_nLive) << row.what;
        EXPECT_EQ(1, g_testModule.GetLockCount()) << row.what;
        EXPECT_EQ(1u, outer.m_nRef) << row.what;
    }
}

TEST_F(ComObjectTest, AggregateHandsItsInterfacesToTheControllingUnknown) {
    COuter outer;
    // The factory is a temporary and is released with this statement, so from here on the only
    // lock is the one the inner object holds.
    ASSERT_EQ(S_OK, Factory()->CreateInstance(&outer, IID_IUnknown, outer.m_inner.PutVoid()));
    // The inner object must not hold a reference on its outer one. The outer object already owns
    // the inner, and a reference back would form a cycle that neither side could end.
    EXPECT_EQ(1u, outer.m_nRef);

    // The aggregate's own IUnknown answers IID_IUnknown with itself.
    ComPtr<IUnknown> self;
    ASSERT_EQ(S_OK, outer.m_inner->QueryInterface(IID_IUnknown, self.PutVoid()));
    EXPECT_EQ(outer.m_inner.Get(), self.Get());
    // This reference counts on the inner object, so keeping it would stop the later reset of
    // m_inner from destroying the probe.
    self.Reset();

    // The inner interfaces count on the outer object and answer for it.
    ComPtr<IPersist> persist;
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IPersist, persist.PutVoid()));
    EXPECT_EQ(2u, outer.m_nRef);
    ComPtr<IUnknown> fromInner;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, fromInner.PutVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), fromInner.Get());
    fromInner.Reset();
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, persist->GetClassID(&clsid));
    EXPECT_TRUE(InlineIsEqualGUID(CLSID_Probe, clsid));
    // Must go before m_inner is reset. This pointer's reference sits on the outer object and does
    // not keep the inner one alive, so afterwards it would dangle.
    persist.Reset();
    EXPECT_EQ(1u, outer.m_nRef);

    EXPECT_EQ(1, CProbe::s_nLive);
    outer.m_inner.Reset();
    EXPECT_EQ(0, CProbe::s_nLive);
    EXPECT_EQ(1, CProbe::s_nFinalReleases);
    EXPECT_EQ(0, g_testModule.GetLockCount());
}

TEST_F(ComObjectTest, LockServerTakesAndGivesBackOneLock) {
    ComPtr<IClassFactory> factory = Factory();
    ASSERT_EQ(1, g_testModule.GetLockCount());
    // Unlike references to the factory, LockServer calls add up: 1 for the held factory, then 2
    // and 3, and two calls with FALSE lead back to 1.
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(2, g_testModule.GetLockCount());
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(3, g_testModule.GetLockCount());
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(1, g_testModule.GetLockCount());
}

TEST_F(ComObjectTest, ReferencesTakenDuringTeardownDoNotDestroyTwice) {
    ComPtr<IPersist> persist;
    // Created without the factory, so the single lock belongs to the object.
    ASSERT_EQ(S_OK, CProbe::CreateInstance(nullptr, IID_IPersist, persist.PutVoid()));
    EXPECT_EQ(1, g_testModule.GetLockCount());
    // The last Release runs FinalRelease, whose own AddRef and Release could bring the count down
    // to zero a second time. One final release and a live count of 0, not -1, show that the object
    // was destroyed once.
    persist.Reset();
    EXPECT_EQ(1, CProbe::s_nFinalReleases);
    EXPECT_EQ(0, CProbe::s_nLive);
    EXPECT_EQ(0, g_testModule.GetLockCount());
}

TEST_F(ComObjectTest, AllocationFailureInConstructionIsOutOfMemory) {
    ComPtr<IClassFactory> factory = Factory();
    // Set once the factory is in hand, so only the probe's construction fails. The checks in the
    // loop are EXPECTs, so a failed one still lets the test reach the line that clears the flag.
    CProbe::s_bThrowOnConstruction = true;
    for (bool aggregate : {false, true}) {
        COuter outer;
        void* p = reinterpret_cast<void*>(1);
        // The bad_alloc must arrive as an HRESULT, with the out-pointer cleared and only the
        // factory's lock left, on both the plain and the aggregated path.
        EXPECT_EQ(E_OUTOFMEMORY, factory->CreateInstance(aggregate ? &outer : nullptr, IID_IUnknown, &p))
            << "aggregate " << aggregate;
        EXPECT_EQ(nullptr, p);
        EXPECT_EQ(1, g_testModule.GetLockCount()) << "aggregate " << aggregate;
    }
    CProbe::s_bThrowOnConstruction = false;
}

}  // namespace
