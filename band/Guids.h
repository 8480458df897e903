#pragma once
// The band's class and type library identifiers. TickvaneXP.rgs and TickvaneXP.idl spell
// the same values out; band/tests checks that all three agree.

#include <windows.h>

// {4B431BA1-0042-4D6C-B761-37CE3A5921DC}
inline constexpr CLSID CLSID_Tickvane = {
    0x4B431BA1, 0x0042, 0x4D6C, {0xB7, 0x61, 0x37, 0xCE, 0x3A, 0x59, 0x21, 0xDC}};

// {3AD49CA7-7858-4A14-A6A3-D16CF8C00A71}
inline constexpr GUID LIBID_TICKVANELib = {
    0x3AD49CA7, 0x7858, 0x4A14, {0xA6, 0xA3, 0xD1, 0x6C, 0xF8, 0xC0, 0x0A, 0x71}};
