#pragma once
// Per-class tables from message (or control notification) to handler.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_MESSAGE(WM_TIMER, OnTimer)           // LRESULT OnTimer(WPARAM, LPARAM)
//       ON_BN_CLICKED(IDC_APPLY, OnApply)       // void OnApply()
//       ON_NOTIFY(NM_CLICK, IDC_LIST, OnClick)  // void OnClick(NMHDR*, LRESULT*)
//   END_MESSAGE_MAP()
//
// The window procedure walks the class's entries in declaration order, then the base class's
// table, and so on; a message that matches nothing gets the window's default processing.
// A handler asks for default processing with CWnd::Default().

#include <windows.h>

class CCmdTarget;

enum class MessageKind : UINT {
    Message,  // any message with this number
    Command,  // WM_COMMAND with this notification code from a control id in range
    Notify,   // WM_NOTIFY with this code from a control id in range
};

struct MessageMapEntry {
    using Handler = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

    MessageKind kind;
    UINT message;
    UINT code;
    UINT idFirst;
    UINT idLast;
    Handler handler;  // null ends a table
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();  // null for the root class
    const MessageMapEntry* entries;
};

namespace uiframework_detail {

// Handlers are members of the derived class; these thunks make one plain function type of them.
template <class T, LRESULT (T::*F)(WPARAM, LPARAM)>
LRESULT MessageThunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    return (static_cast<T*>(target)->*F)(wParam, lParam);
}

template <class T, void (T::*F)()>
LRESULT CommandThunk(CCmdTarget* target, WPARAM, LPARAM) {
    (static_cast<T*>(target)->*F)();
    return 0;
}

template <class T, void (T::*F)(NMHDR*, LRESULT*)>
LRESULT NotifyThunk(CCmdTarget* target, WPARAM, LPARAM lParam) {
    LRESULT result = 0;
    (static_cast<T*>(target)->*F)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

}  // namespace uiframework_detail

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const MessageMap* GetThisMessageMap();    \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const MessageMap* theClass::GetThisMessageMap() {                                     \
        using ThisClass = theClass;                                                       \
        using TheBaseClass = baseClass;                                                   \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                     \
    { MessageKind::Message, 0, 0, 0, 0, nullptr }                             \
    };                                                                        \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                              \
    }

#define ON_MESSAGE(msg, memberFn)                          \
    {MessageKind::Message, static_cast<UINT>(msg), 0, 0, 0, \
     &uiframework_detail::MessageThunk<ThisClass, &ThisClass::memberFn>},

#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFn)                       \
    {MessageKind::Command, WM_COMMAND, static_cast<UINT>(code),                 \
     static_cast<UINT>(idFirst), static_cast<UINT>(idLast),                     \
     &uiframework_detail::CommandThunk<ThisClass, &ThisClass::memberFn>},

#define ON_CONTROL(code, id, memberFn) ON_CONTROL_RANGE(code, id, id, memberFn)
// Menu items, accelerators and buttons all send notification code 0.
#define ON_COMMAND(id, memberFn) ON_CONTROL(0, id, memberFn)
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)
#define ON_EN_CHANGE(id, memberFn) ON_CONTROL(EN_CHANGE, id, memberFn)
#define ON_CBN_SELCHANGE(id, memberFn) ON_CONTROL(CBN_SELCHANGE, id, memberFn)
#define ON_STN_CLICKED(id, memberFn) ON_CONTROL(STN_CLICKED, id, memberFn)
#define ON_STN_DBLCLK(id, memberFn) ON_CONTROL(STN_DBLCLK, id, memberFn)

#define ON_NOTIFY(code, id, memberFn)                                                   \
    {MessageKind::Notify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id),    \
     static_cast<UINT>(id), &uiframework_detail::NotifyThunk<ThisClass, &ThisClass::memberFn>},
