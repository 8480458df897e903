#pragma once
// Root of every class that has a message map.

#include "uiframework/MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The class's own table; its base link leads to the tables of the base classes.
    virtual const MessageMap* GetMessageMap() const;

    // The first entry matching the message, searching the most derived table first.
    const MessageMapEntry* FindMessageEntry(UINT message, WPARAM wParam, LPARAM lParam) const;

protected:
    static const MessageMap* GetThisMessageMap();
};
