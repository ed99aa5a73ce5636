// The points at which the worker works a temporary-placement area: the current keyword chooses
// which of the area's point queries answers and with which text.
#include "core/Message.h"
#include "devices/buffers/GLKarioki.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The keyword is one of the plain keywords or its time-log form.
bool IsAnyOf(const CString& keyword, std::initializer_list<const char*> plain) {
    // The whole keyword must match, not its beginning: "DELIVER" accepts DELIVER and
    // DELIVER_WITH_TIME_LOG but not DELIVER_INSERT, which goes to the last branch below.
    for (const char* k : plain)
        if (keyword == k || keyword == CString(k) + "_WITH_TIME_LOG") return true;
    return false;
}

}  // namespace

void CGLInstructionListMan::ComputeKariokiPlacePoint(CGLKarioki* karioki, float& putX, float& putY, float& putZ,
                                                     float& takeX, float& takeY, float& takeZ, float& placeX,
                                                     float& placeY, float& placeZ) {
    // Without an area all nine coordinates keep the caller's values, so the caller must set them
    // beforehand.
    if (!karioki) return;
    const CString& k = m_strCommand;
    const CString empty;
    // The lambdas capture by reference and write straight into the caller's coordinates. Here the
    // take point is always asked for with an empty barcode; only the put and place points can
    // depend on the load.
    auto defaults = [&](const CString& putCell, CGLElement* load, bool defaultPlace) {
        karioki->GetInputPointByName(putCell, &putX, &putY, &putZ, load);
        karioki->GetOutputPointByBarcode(empty, &takeX, &takeY, &takeZ);
        if (defaultPlace) karioki->GetPlacePoint(&placeX, &placeY, &placeZ, load);
        else karioki->GetPlacePointByName(empty, &placeX, &placeY, &placeZ, load);
    };
    // One cell text is used for all three points, with the first name left empty and no load
    // given.
    auto ofCode = [&](const CString& cell) {
        karioki->GetInputPointByName2(empty, cell, &putX, &putY, &putZ, nullptr);
        karioki->GetOutputPointByBarcode2(empty, cell, &takeX, &takeY, &takeZ);
        karioki->GetPlacePointByName2(empty, cell, &placeX, &placeY, &placeZ, nullptr);
    };

    // Kept in a variable because it is needed twice: to enter the branch and to choose whether the
    // cell text is m_strCommandArg2 or m_strBarcode.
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
        // The carried object's barcode names the put cell and the object itself goes to the put
        // and place queries. With nothing carried, an empty name and a null load are passed
        // instead.
        CGLElement* carried = GetCarriedObject();
        defaults(carried ? carried->GetBarcode() : empty, carried, true);
    } else if (IsAnyOf(k, {"PICKUP_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE2", "PICKUP_BY_SYOUHIN_CODE3"})) {
        // A single query fills all three points, chosen by picking type, source child level and
        // product code.
        karioki->GetAccessPointsByWorkType(m_strPickingType, m_nFromChildLevel, m_strProductCode, &putX, &putY, &putZ,
                                           &takeX, &takeY, &takeZ, &placeX, &placeY, &placeZ);
    } else if (IsAnyOf(k, {"PICKUP_BY_NAME", "LOAD_BY_NAME"})) {
        // An empty name is not searched for; the area then gets a null load.
        CGLElement* named = m_strNamedLoad.IsEmpty() ? nullptr : FindDeviceByName(m_strNamedLoad);
        karioki->GetLoadAccessPoints(named, &putX, &putY, &putZ, &takeX, &takeY, &takeZ, &placeX, &placeY, &placeZ);
    } else if (IsAnyOf(k, {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE"})) {
        // The request is made for the head of the carried list, which is the bottom of the stack.
        // A load in hand is not considered, and an empty list gives null.
        CGLElement* first = m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
        karioki->GetAccessPointsForRequest(first, m_strBarcode, &putX, &putY, &putZ, &takeX, &takeY, &takeZ, &placeX,
                                           &placeY, &placeZ);
    } else if (IsAnyOf(k, {"UNLOAD_BY_BARCODE", "DELIVER_BY_BARCODE"})) {
        // With nothing carried there is no cell to name: the default points.
        if (GetCarriedObject()) ofCode(m_strBarcode);
        else defaults(empty, nullptr, true);
    } else if (IsAnyOf(k, {"LOAD_BY_BARCODE", "PICKUP_BY_BARCODE", "PICKUP_CONTENTS_BY_SYOUHIN_CODE"})) {
        karioki->GetAccessPointsByBarcode(m_strBarcode, &putX, &putY, &putZ, &takeX, &takeY, &takeZ, &placeX, &placeY,
                                          &placeZ);
    } else {
        // Every keyword not named above ends here, including the insert keywords that come through
        // ComputeInsertStand. The barcode is passed on even when empty, and the place point comes
        // from the load point query, unlike in the other branches.
        karioki->GetInputPointByName(m_strBarcode, &putX, &putY, &putZ, nullptr);
        karioki->GetOutputPointByBarcode(m_strBarcode, &takeX, &takeY, &takeZ);
        karioki->GetLoadPointByBarcode(m_strBarcode, &placeX, &placeY, &placeZ);
    }
}
