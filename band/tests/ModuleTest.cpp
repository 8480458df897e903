// The module's exports, its class object and band object creation, through the built DLL.

#include "band/Guids.h"
#include "band/tests/TestDll.h"

#include <gtest/gtest.h>

#include <docobj.h>

using comframework::ComPtr;

namespace {

// A controlling IUnknown of the test's own, on the stack.
class COuter final : public IUnknown {
public:
    // Answers IUnknown itself and hands other requests to the inner object, so that the two look
    // like one COM object to a caller.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (InlineIsEqualGUID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            // The reference handed out counts on this object, as the caller will release it here.
            AddRef();
            return S_OK;
        }
        // There is no inner object until CreateInstance has filled m_inner; until then just
        // IUnknown is known.
        return m_inner ? m_inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    // Nothing is deleted at zero, because the object lives on the stack; the count is there for
    // the tests to read.
    STDMETHODIMP_(ULONG) Release() override { return --m_nRef; }

    // The 1 stands for the test's own hold, so balanced use brings the count back to 1.
    ULONG m_nRef = 1;
    ComPtr<IUnknown> m_inner;
};

// Requires an unloadable module before and after each test, so that a leaked reference is reported
// by the test that leaked it and not by a later one.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, dll.Module());
        ASSERT_EQ(S_OK, dll.DllCanUnloadNow()) << "a previous test left something behind";
    }
    void TearDown() override { EXPECT_EQ(S_OK, dll.DllCanUnloadNow()); }

    CTestDll& dll = CTestDll::Get();
};

struct ClassObjectRow {
    const char* what;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT expected;
};

TEST_F(ModuleTest, DllGetClassObjectFailures) {
    const ClassObjectRow rows[] = {
        {"null out-pointer", &CLSID_Tickvane, &IID_IClassFactory, true, E_POINTER},
        {"another class", &IID_IClassFactory, &IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
        {"the type library's id", &LIBID_TICKVANELib, &IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
        {"interface the class object lacks", &CLSID_Tickvane, &IID_IDeskBand, false, E_NOINTERFACE},
    };
    for (const auto& row : rows) {
        // The pointer starts as a value no call would return, which shows that a failing call
        // writes null instead of leaving the variable alone.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.expected, dll.DllGetClassObject(*row.clsid, *row.iid, row.nullOut ? nullptr : &p))
            << row.what;
        if (!row.nullOut) {
            EXPECT_EQ(nullptr, p) << row.what;
        }
        // A refused request must not leave a reference behind that keeps the module loaded.
        EXPECT_EQ(S_OK, dll.DllCanUnloadNow()) << row.what;
    }
}

TEST_F(ModuleTest, SameClassObjectEachTime) {
    ComPtr<IClassFactory> first = dll.ClassFactory();
    ComPtr<IUnknown> second;
    ASSERT_EQ(S_OK, dll.DllGetClassObject(CLSID_Tickvane, IID_IUnknown, second.PutVoid()));
    ComPtr<IUnknown> firstUnknown;
    ASSERT_EQ(S_OK, first->QueryInterface(IID_IUnknown, firstUnknown.PutVoid()));
    // COM promises a stable pointer for IUnknown only, so identity is compared through that
    // interface and not through IClassFactory.
    EXPECT_EQ(firstUnknown.Get(), second.Get());
}

// Takes the three kinds of holder away one after another, to show that each is enough to keep the
// module loaded and that S_OK comes back only when the last is gone.
TEST_F(ModuleTest, DllCanUnloadNowFollowsObjectsClassObjectAndServerLocks) {
    ComPtr<IClassFactory> factory = dll.ClassFactory();
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow()) << "class object held";
    ComPtr<IDeskBand> band;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand, band.PutVoid()));
    ASSERT_EQ(S_OK, factory->LockServer(TRUE));
    factory.Reset();
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow()) << "band object and server lock";
    band.Reset();
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow()) << "server lock";
    // The lock can be taken back only through a class object, so one is fetched again and becomes
    // the last holder.
    factory = dll.ClassFactory();
    ASSERT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow()) << "class object held again";
    factory.Reset();
    EXPECT_EQ(S_OK, dll.DllCanUnloadNow());
}

struct CreateRow {
    const char* what;
    bool aggregate;
    const IID* iid;
    HRESULT expected;
};

TEST_F(ModuleTest, CreateInstanceResults) {
    const CreateRow rows[] = {
        {"IDeskBand", false, &IID_IDeskBand, S_OK},
        {"IUnknown", false, &IID_IUnknown, S_OK},
        {"IInputObject", false, &IID_IInputObject, S_OK},
        {"IDeskBand2 (not offered)", false, &IID_IDeskBand2, E_NOINTERFACE},
        {"IOleCommandTarget (not offered)", false, &IID_IOleCommandTarget, E_NOINTERFACE},
        {"aggregated, IUnknown", true, &IID_IUnknown, S_OK},
        {"aggregated, IDeskBand", true, &IID_IDeskBand, CLASS_E_NOAGGREGATION},
    };
    ComPtr<IClassFactory> factory = dll.ClassFactory();
    for (const auto& row : rows) {
        COuter outer;
        // Not null at the start, so that the check in the failure branch sees whether the call
        // cleared it.
        IUnknown* p = reinterpret_cast<IUnknown*>(1);
        HRESULT hr = factory->CreateInstance(row.aggregate ? &outer : nullptr, *row.iid,
                                             reinterpret_cast<void**>(&p));
        EXPECT_EQ(row.expected, hr) << row.what;
        if (SUCCEEDED(hr)) {
            // Zero shows that the caller held the only reference. In the aggregated row p is the
            // inner object's own IUnknown, which counts apart from the outer one.
            EXPECT_EQ(0u, p->Release()) << row.what;
        } else {
            EXPECT_EQ(nullptr, p) << row.what;
        }
        // An inner object must not keep a reference on its outer object, or the two would hold
        // each other alive; the count is therefore still 1.
        EXPECT_EQ(1u, outer.m_nRef) << row.what;
    }
    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IDeskBand, nullptr));
    factory.Reset();
    // Failed creations left no object and no lock.
    EXPECT_EQ(S_OK, dll.DllCanUnloadNow());
}

TEST_F(ModuleTest, AggregatedBandAnswersForItsOuterObject) {
    COuter outer;
    // Aggregation may ask for IUnknown only, and the outer object keeps that pointer to reach the
    // inner one. The factory is a temporary and is released when the statement ends.
    ASSERT_EQ(S_OK, dll.ClassFactory()->CreateInstance(&outer, IID_IUnknown, outer.m_inner.PutVoid()));
    ComPtr<IDeskBand> band;
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IDeskBand, band.PutVoid()));
    // A reference on the band's interface is counted by the outer object: its own 1 plus this one
    // gives 2.
    EXPECT_EQ(2u, outer.m_nRef);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, band->QueryInterface(IID_IUnknown, unknown.PutVoid()));
    // Asked through the band for IUnknown, the pair must name the outer object, or it would have
    // two identities.
    EXPECT_EQ(static_cast<IUnknown*>(&outer), unknown.Get());
    unknown.Reset();
    DESKBANDINFO dbi = {};
    dbi.dwMask = DBIM_MINSIZE;
    EXPECT_EQ(S_OK, band->GetBandInfo(0, DBIF_VIEWMODE_NORMAL, &dbi));
    EXPECT_EQ(70, dbi.ptMinSize.x);
    band.Reset();
    EXPECT_EQ(1u, outer.m_nRef);
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow());
    // Drops the last hold on the band, which TearDown then confirms through DllCanUnloadNow.
    outer.m_inner.Reset();
}

struct QiRow {
    const char* what;
    const IID* iid;
    const char* group;  // rows of one group hand out the same pointer; null: not offered
};

TEST_F(ModuleTest, BandInterfaceTable) {
    const QiRow rows[] = {
        {"IUnknown", &IID_IUnknown, "band"},
        {"IOleWindow", &IID_IOleWindow, "band"},
        {"IDockingWindow", &IID_IDockingWindow, "band"},
        {"IDeskBand", &IID_IDeskBand, "band"},
        {"IObjectWithSite", &IID_IObjectWithSite, "site"},
        {"IPersist", &IID_IPersist, "persist"},
        {"IPersistStream", &IID_IPersistStream, "persist"},
        {"IContextMenu", &IID_IContextMenu, "menu"},
        {"IInputObject", &IID_IInputObject, "input"},
        {"IDeskBand2", &IID_IDeskBand2, nullptr},
        {"IOleCommandTarget", &IID_IOleCommandTarget, nullptr},
        {"IPersistStreamInit", &IID_IPersistStreamInit, nullptr},
        {"IDispatch", &IID_IDispatch, nullptr},
    };
    ComPtr<IDeskBand> band = dll.CreateBand();
    ASSERT_TRUE(band);
    std::vector<std::pair<std::string, void*>> seen;
    for (const auto& row : rows) {
        void* p = reinterpret_cast<void*>(1);
        HRESULT hr = band->QueryInterface(*row.iid, &p);
        if (!row.group) {
            EXPECT_EQ(E_NOINTERFACE, hr) << row.what;
            EXPECT_EQ(nullptr, p) << row.what;
            // Interfaces that are not offered stay out of seen, which holds real pointers only.
            continue;
        }
        ASSERT_EQ(S_OK, hr) << row.what;
        // Compares with each earlier row: IOleWindow must repeat the pointer of IUnknown, while
        // IPersist must differ from those of the groups band and site.
        for (const auto& [group, pointer] : seen) {
            if (group == row.group) {
                EXPECT_EQ(pointer, p) << row.what;
            } else {
                EXPECT_NE(pointer, p) << row.what << " and " << group;
            }
        }
        seen.emplace_back(row.group, p);
        // The band pointer keeps the object alive, so the addresses stored in seen stay comparable
        // after this release.
        static_cast<IUnknown*>(p)->Release();
    }
    // The first row is IUnknown, so this ties the group band to the very pointer that CreateBand
    // returned.
    EXPECT_EQ(static_cast<void*>(band.Get()), seen.front().second);
}

}  // namespace
