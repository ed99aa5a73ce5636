// The document's read-only look-ups over its model: elements by location text, zone members,
// picking patterns, the nearest anchor point, and the translation of a host's location code.
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelLookupSources.h"

// Answers questions about the model by walking its lists in order, without an index. For location
// texts, zones and picking patterns the first hit wins, so list order decides between duplicates;
// the anchor search compares distances instead. ConvertLocationCode needs no model and works on
// the code's characters.
CGLElement* CKorvexDoc::FindElementByLocationText(const CString& text, const CRuntimeClass* cls) {
    for (CObject* o : m_lstModel) {
        // Elements of classes derived from cls match too.
        if (!o->IsKindOf(cls)) continue;
        auto* element = static_cast<CGLElement*>(o);
        if (element->GetLocationText() == text) return element;
    }
    return nullptr;
}

BOOL CKorvexDoc::GetZoneMembers(const CString& zone, CStringList& out) {
    for (CObject* o : m_lstModel)
        if (auto* source = dynamic_cast<CZoneMemberSource*>(o))
            if (source->GetZoneMembers(zone, &out)) return TRUE;
    return FALSE;
}

BOOL CKorvexDoc::FindPickingPattern(const CString& name, CPickingPatternInfo* out) {
    for (CObject* o : m_lstModel)
        if (auto* source = dynamic_cast<CPickingPatternSource*>(o))
            if (source->FindPattern(name, out)) return TRUE;
    return FALSE;
}

CGLElement* CKorvexDoc::FindNearestAnchorPoint(CGLElement* element) {
    if (!element) return nullptr;
    const int floor = element->GetFloor();
    CGLElement* nearest = nullptr;
    float best = 0.0f;
    for (CObject* o : m_lstAnchor) {
        auto* anchor = static_cast<CGLElement*>(o);
        if (anchor->GetFloor() != floor) continue;
        const float dx = anchor->GetX() - element->GetX();
        const float dz = anchor->GetZ() - element->GetZ();
        // The squared distance is enough for comparing, so no root is taken: dx 3 and dz 4 give
        // 25. Height (Y) does not count.
        const float d = dx * dx + dz * dz;
        // The first anchor on the floor is taken at whatever distance; after that the strict
        // comparison keeps the earlier of two equally near ones.
        if (!nearest || d < best) {
            nearest = anchor;
            best = d;
        }
    }
    return nearest;
}

BOOL CKorvexDoc::ConvertLocationCode(const CString& code, const CString& kind, CString& stock, CString& location) {
    if (code.GetLength() != 8) return FALSE;
    // These codes must be caught before the general split, which would turn "10000000" into
    // STOCK10 and 00-00-00. For a kind other than ENTRY they are refused and the outputs stay
    // untouched.
    if (code == "10000000" || code == "00000000" || code == "01000000") {
        if (kind != "ENTRY") return FALSE;
        stock = "ROUND_ROBIN_01";
        location = "0-0-0";
        return TRUE;
    }
    // Two characters name the stock and three pairs the location: "12030405" gives STOCK12 and
    // 03-04-05.
    stock = "STOCK" + code.Mid(0, 2);
    location = code.Mid(2, 2) + "-" + code.Mid(4, 2) + "-" + code.Mid(6, 2);
    return TRUE;
}
