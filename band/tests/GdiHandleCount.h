#pragma once
// Live GDI objects of this process. GetGuiResources is a stub under Wine, so this counts the
// used entries of the process's GDI handle table (PEB + 0xF8; Wine's layout, 0x10000 entries
// of 24 bytes).

#include <windows.h>

int CountGdiHandles();
