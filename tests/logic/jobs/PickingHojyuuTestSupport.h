#pragma once
// What the picking manager's tests share: a list's texts, and a manager placed in a document.
#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "fw/List.h"
#include "logic/jobs/GLPickingHojyuuJM.h"

inline std::vector<std::string> ListTexts(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
    return out;
}

// A picking manager of the picking type and working area, with the element number given.
inline CGLPickingHojyuuJM* PlacePickingManager(CKorvexDoc& doc, int number, const char* name, const char* type,
                                               const char* area) {
    auto* jm = new CGLPickingHojyuuJM;
    jm->SetDeviceNameEx(name, FALSE);
    jm->SetElementNumberOnly(number);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    jm->m_strPickingType = type;
    jm->SetJobArea(area);
    return jm;
}
