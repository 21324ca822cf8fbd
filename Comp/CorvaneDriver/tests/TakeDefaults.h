#pragma once
// Sets every side of every property of a set to its default value, as loading the built-in
// configuration does, without any store.
#include "PropertySet.h"

inline void TakeDefaults(CPropertySet& set)
{
    for (CProperty* p = set.GetProperties().First(); p; p = set.GetProperties().Next()) {
        for (UINT mode : {TSC_MODE_ICLAMP, TSC_MODE_DSEVC}) {
            p->SelectSide(mode);
            p->SetValue(p->GetDefault());
        }
    }
}
