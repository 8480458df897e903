/*
 * Finds the handler entry for a window message by walking linked static tables, from the object's
 * most derived class down to the root defined here. Entries are tested in order and the first
 * match wins, so a derived class's entry hides a base class's entry for the same message.
 */
#include "uiframework/CmdTarget.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (entry.kind) {
    case MessageKind::Message:
        return entry.message == message;
    case MessageKind::Command: {
        if (message != WM_COMMAND)
            return false;
        const UINT id = LOWORD(wParam);
        // A menu command has 0 in the high word, the same value as BN_CLICKED, so one entry can
        // serve both.
        return entry.code == HIWORD(wParam) && id >= entry.idFirst && id <= entry.idLast;
    }
    case MessageKind::Notify: {
        if (message != WM_NOTIFY || lParam == 0)
            return false;
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto id = static_cast<UINT>(header->idFrom);
        return entry.code == header->code && id >= entry.idFirst && id <= entry.idLast;
    }
    }
    return false;
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() {
    // The null handler ends the search of a table, and the null base link ends the chain.
    static const MessageMapEntry entries[] = {{MessageKind::Message, 0, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, WPARAM wParam,
                                                    LPARAM lParam) const {
    for (const MessageMap* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->handler; ++entry) {
            if (Matches(*entry, message, wParam, lParam))
                return entry;
        }
    }
    return nullptr;
}
