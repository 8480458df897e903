/*
 * Counts the process's live GDI objects by reading the handle table in its own memory. The process
 * environment block is found through ntdll, the table's address is read from it, and each entry is
 * looked at in turn. A block or table that cannot be found gives -1, which no real count can be.
 */
#include "band/tests/GdiHandleCount.h"

#include <winternl.h>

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

const BYTE* ProcessEnvironmentBlock() {
    using QueryFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0)
        return nullptr;
    return reinterpret_cast<const BYTE*>(info.PebBaseAddress);
}

}  // namespace

int CountGdiHandles() {
    const BYTE* peb = ProcessEnvironmentBlock();
    if (!peb)
        return -1;
    auto* table = *reinterpret_cast<const GdiTableEntry* const*>(peb + PEB_GDI_TABLE_OFFSET);
    if (!table)
        return -1;
    int live = 0;
    for (int i = 0; i < GDI_TABLE_ENTRIES; ++i) {
        // An entry is in use only when both fields are set.
        if (table[i].type && table[i].object)
            ++live;
    }
    return live;
}
