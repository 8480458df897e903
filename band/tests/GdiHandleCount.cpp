#include "band/tests/GdiHandleCount.h"


namespace {

struct GdiTableEntry {
    UINT64 object;
    USHORT pid;
    USHORT count;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    UINT64 user;
};
static_assert(sizeof(GdiTableEntry) == 24, "Wine's GDI table entry");

constexpr int GDI_TABLE_ENTRIES = 0x10000;
constexpr size_t PEB_GDI_TABLE_OFFSET = 0xF8;
constexpr size_t TEB_PEB_OFFSET = 0x60;

}  // namespace

int CountGdiHandles() {
    auto* teb = reinterpret_cast<const BYTE*>(NtCurrentTeb());
    auto* peb = *reinterpret_cast<const BYTE* const*>(teb + TEB_PEB_OFFSET);
    auto* table = *reinterpret_cast<const GdiTableEntry* const*>(peb + PEB_GDI_TABLE_OFFSET);
    if (!table)
        return -1;
    int live = 0;
    for (int i = 0; i < GDI_TABLE_ENTRIES; ++i) {
        if (table[i].type && table[i].object)
            ++live;
    }
    return live;
}
