#pragma once
// The module object of TickvaneXP.dll and its object map (one entry: the band).

#include "comframework/ComModule.h"

extern comframework::CComModule g_module;
extern comframework::ObjectMapEntry g_objectMap[];
