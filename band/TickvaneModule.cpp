/*
 * Defines the module object and the map that leads from the band's CLSID to its registration and
 * creation functions.
 */
#include "band/TickvaneModule.h"

#include "band/Guids.h"
#include "band/Tickvane.h"

comframework::CComModule g_module;

comframework::ObjectMapEntry g_objectMap[] = {
    {&CLSID_Tickvane, &CTickvane::UpdateRegistry, &CTickvane::GetClassObject,
     &CTickvane::CreateInstance, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};
