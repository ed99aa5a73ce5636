// The points at which the worker works a temporary-placement area: the current keyword chooses
// which of the area's point queries answers and with which text.
#include "core/Message.h"
#include "devices/buffers/GLKarioki.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The keyword is one of the plain keywords or its time-log form.
bool IsAnyOf(const CString& keyword, std::initializer_list<const char*> plain) {
    for (const char* k : plain)
        if (keyword == k || keyword == CString(k) + "_WITH_TIME_LOG") return true;
    return false;
}

}  // namespace

void CGLInstructionListMan::ComputeKariokiPlacePoint(CGLKarioki* karioki, float& putX, float& putY, float& putZ,
                                                     float& takeX, float& takeY, float& takeZ, float& placeX,
                                                     float& placeY, float& placeZ) {
    if (!karioki) return;
    const CString& k = m_strCommand;
    const CString empty;
    auto defaults = [&](const CString& putCell, CGLElement* load, bool defaultPlace) {
        karioki->GetPutStandPoint(putCell, &putX, &putY, &putZ, load);
        karioki->GetTakeStandPoint(empty, &takeX, &takeY, &takeZ);
        if (defaultPlace) karioki->GetDefaultPlacePoint(&placeX, &placeY, &placeZ, load);
        else karioki->GetPlacePoint(empty, &placeX, &placeY, &placeZ, load);
    };
    auto ofCode = [&](const CString& cell) {
        karioki->GetPutStandPointOfCode(cell, &putX, &putY, &putZ, nullptr);
        karioki->GetTakeStandPointOfCode(cell, &takeX, &takeY, &takeZ);
        karioki->GetPlacePointOfCode(cell, &placeX, &placeY, &placeZ, nullptr);
    };
    auto whole = [&](const CGLKarioki::Points& p) {
        putX = p.put[0], putY = p.put[1], putZ = p.put[2];
        takeX = p.take[0], takeY = p.take[1], takeZ = p.take[2];
        placeX = p.place[0], placeY = p.place[1], placeZ = p.place[2];
    };
    CGLKarioki::Points points;

    const bool caseDestination = IsAnyOf(k, {"DELIVER_BY_CASE_DESTINATION"});
    if (caseDestination || IsAnyOf(k, {"DELIVER_MISSING_BY_DESTINATION_BARCODE"})) {
        // A positive child level names the cell of the pallet; 0 (and a negative level, which names
        // nothing) the default points.
        if (m_nToChildLevel > 0) ofCode(caseDestination ? m_strCommandArg2 : m_strBarcode);
        else defaults(empty, nullptr, false);
    } else if (IsAnyOf(k, {"DELIVER_BY_SYOUHIN_CODE"})) {
        defaults(empty, nullptr, true);
    } else if (k == "UNLOAD" || k == "UNLOAD_WITH_TIME_LOG" || k == "UNLOAD_SP_WITH_TIME_LOG" ||
               IsAnyOf(k, {"DELIVER", "DELIVER_BARA", "DELIVER_CHILD", "DELIVER_CHILD2", "DELIVER_CHILDREN"})) {
        CGLElement* carried = GetCarriedObject();
        defaults(carried ? carried->GetBarcode() : empty, carried, true);
    } else if (IsAnyOf(k, {"PICKUP_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE2", "PICKUP_BY_SYOUHIN_CODE3"})) {
        karioki->GetPointsOfProduct(m_strPickingType, m_nFromChildLevel, m_strCommandArg2, m_strProductCode,
                                    m_nOuterCount, m_nCount, points);
        whole(points);
    } else if (IsAnyOf(k, {"PICKUP_BY_NAME", "LOAD_BY_NAME"})) {
        CGLElement* named = m_pCurrentInstruction
                                ? FindDeviceByName(GetArgumentString(m_pCurrentInstruction, "CaseName", -1))
                                : nullptr;
        karioki->GetPointsOfLoad(named, points);
        whole(points);
    } else if (IsAnyOf(k, {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE"})) {
        CGLElement* first = m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
        karioki->GetPointsOfContents(first, m_strBarcode, points);
        whole(points);
    } else if (IsAnyOf(k, {"UNLOAD_BY_BARCODE", "DELIVER_BY_BARCODE"})) {
        // With nothing carried there is no cell to name: the default points.
        if (GetCarriedObject()) ofCode(m_strBarcode);
        else defaults(empty, nullptr, true);
    } else if (IsAnyOf(k, {"LOAD_BY_BARCODE", "PICKUP_BY_BARCODE", "PICKUP_CONTENTS_BY_SYOUHIN_CODE"})) {
        karioki->GetPointsOfBarcode(m_strBarcode, points);
        whole(points);
    } else {
        karioki->GetPutStandPoint(m_strBarcode, &putX, &putY, &putZ, nullptr);
        karioki->GetTakeStandPoint(m_strBarcode, &takeX, &takeY, &takeZ);
        karioki->GetCellPlacePoint(m_strBarcode, &placeX, &placeY, &placeZ);
    }
}
