#include "devices/buffers/GLKarioki.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "devices/loads/pallets/GLPallet.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLKarioki, CGLElement, 1)

namespace {
constexpr const char* kRecorderLinkName = "RecorderTargetDeviceConnect";
} // namespace

CGLKarioki::CGLKarioki() = default;

CGLKarioki::CGLKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
}

BOOL CGLKarioki::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    if (!load->IsPlaceholder()) {
        POSITION pos = FindControlLink2(kRecorderLinkName);
        if (CGLElement* recorder = pos ? GetNextControlLinkElement(kRecorderLinkName, pos) : nullptr)
            recorder->AcceptLoad(load);
    }
    m_lstChildren.AddTail(load);
    load->SetParent(this);
    load->SetStatusValue(0);
    return 1;
}

int CGLKarioki::ReplaceLoadByName(CString name, CGLElement* load) {
    if (!load) return 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* held = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (!held || held->IsPlaceholder() || held->GetName() != name) continue;
        m_lstChildren.SetAt(at, load);
        load->SetPosition(held->GetX(), held->GetY(), held->GetZ());
        load->SetParent(this);
        load->SetStatusValue(0);
        held->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(held);
        else delete held;
        return 1;
    }
    return 0;
}

void CGLKarioki::EmptyArea() {
    while (!m_lstChildren.IsEmpty()) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        load->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(load);
        else delete load;
    }
}

void CGLKarioki::GetPutStandPoint(const CString& /*cell*/, float* x, float* y, float* z, CGLElement* /*load*/) {
    GetEntryPosition(0, x, y, z);
}

void CGLKarioki::GetTakeStandPoint(const CString& /*cell*/, float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLKarioki::GetCellPlacePoint(const CString& /*cell*/, float* x, float* y, float* z) {
    GetCenterPosition(x, y, z);
}

void CGLKarioki::GetPlacePoint(const CString& /*cell*/, float* x, float* y, float* z, CGLElement* load) {
    GetDefaultPlacePoint(x, y, z, load);
}

void CGLKarioki::GetDefaultPlacePoint(float* x, float* y, float* z, CGLElement* /*load*/) { GetCenterPosition(x, y, z); }

void CGLKarioki::GetPutStandPointOfCode(const CString& cell, float* x, float* y, float* z, CGLElement* load) {
    GetPutStandPoint(cell, x, y, z, load);
}

void CGLKarioki::GetTakeStandPointOfCode(const CString& cell, float* x, float* y, float* z) {
    GetTakeStandPoint(cell, x, y, z);
}

void CGLKarioki::GetPlacePointOfCode(const CString& cell, float* x, float* y, float* z, CGLElement* load) {
    GetPlacePoint(cell, x, y, z, load);
}

void CGLKarioki::GetPointsOfBarcode(const CString& /*barcode*/, Points& points) {
    GetPutStandPoint(CString(), &points.put[0], &points.put[1], &points.put[2], nullptr);
    GetTakeStandPoint(CString(), &points.take[0], &points.take[1], &points.take[2]);
    GetDefaultPlacePoint(&points.place[0], &points.place[1], &points.place[2], nullptr);
}

void CGLKarioki::GetPointsOfContents(CGLElement* /*firstLoad*/, const CString& barcode, Points& points) {
    GetPointsOfBarcode(barcode, points);
}

void CGLKarioki::GetPointsOfProduct(const CString& /*pickingType*/, int /*fromChildLevel*/,
                                    const CString& fromPalletId, const CString& /*productCode*/, int /*outerCount*/,
                                    int /*baraCount*/, Points& points) {
    GetPointsOfBarcode(fromPalletId, points);
}

void CGLKarioki::GetPointsOfLoad(CGLElement* load, Points& points) {
    GetPointsOfBarcode(load ? load->GetBarcode() : CString(), points);
}

BOOL CGLKarioki::HasRoomFor(int count, float /*length*/, float /*width*/, float /*height*/) {
    return count > 0 && GetEntrySpace(nullptr, nullptr) > 0.0f ? TRUE : FALSE;
}

BOOL CGLKarioki::ReserveSpace(CGLElement* /*source*/, BOOL /*useSize*/, BOOL /*setBarcode*/, float length, float width,
                              float height) {
    if (!HasRoomFor(1, length, width, height)) return FALSE;
    ++m_nReservedPlaces;
    return TRUE;
}

void CGLKarioki::FindProductQuantity(CString /*pickingType*/, int /*childLevel*/, CString /*productCode*/,
                                     int /*outerCount*/, int /*baraCount*/, int* foundOuter, int* foundBara) {
    *foundOuter = 0;
    *foundBara = 0;
}

CGLElement* CGLKarioki::FindPlaceByName(int kind, const CString& name) {
    for (CObject* o : m_lstChildren) {
        auto* place = static_cast<CGLElement*>(o);
        if (place->IsPlaceholder()) continue;
        if (kind == 1 && place->GetName() == name) return place;
        if (kind == 2 && !place->IsFull() && !place->IsOverLimit()) return place;
    }
    return nullptr;
}

CGLElement* CGLKarioki::FindPlaceByBarcode(const CString& barcode) {
    for (CObject* o : m_lstChildren) {
        auto* place = static_cast<CGLElement*>(o);
        if (!place->IsPlaceholder() && place->GetBarcode() == barcode) return place;
    }
    return nullptr;
}

int CGLKarioki::GetPlaceState(const CString& name) {
    CGLElement* place = FindPlaceByName(1, name);
    if (!place) return 0;
    if (place->IsFull() || place->IsOverLimit()) return 4;
    return place->GetChildList()->IsEmpty() && place->GetChildList2()->IsEmpty() ? 1 : 2;
}

BOOL CGLKarioki::GetDestinationByShiwakeCode(const CString& code, CString& destination) {
    auto at = m_shiwakeDestinations.find(code);
    if (at == m_shiwakeDestinations.end()) return FALSE;
    destination = at->second;
    return TRUE;
}

BOOL CGLKarioki::ReserveKagoByShiwakeCode(const CString& code, BOOL setBarcode, BOOL useSize, const CString& barcode,
                                          float length, float width, float height, CString& kagoBarcode,
                                          int& reserved) {
    reserved = 0;
    CString destination;
    if (!GetDestinationByShiwakeCode(code, destination)) return FALSE;
    for (CObject* o : m_lstChildren) {
        auto* cage = DynamicDownCast<CGLPallet>(static_cast<CGLElement*>(o));
        if (!cage || cage->GetDestination() != destination || cage->IsFull() || cage->IsOverLimit()) continue;
        if (!cage->AddPlaceHolder(setBarcode, useSize, barcode, length, width, height)) continue;
        kagoBarcode = cage->GetBarcode();
        reserved = 1;
        return TRUE;
    }
    return FALSE;
}

int CGLKarioki::EditProperties() {
    return OpenElementSheet(this, "karioki parameters", "Karioki", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        CStringList managers{10}, targets{10};
        ListLinkedNames("JobRequestConnect1", &managers);
        ListLinkedNames("ReserveTargetConnect1", &targets);
        b.AddJobRequestPage(m_bJobRequestEnabled, m_JobManagerIndexList, &m_bPickingRequest[0], m_bReserveEnabled,
                            m_nReserveTargetIndex, m_bReserveBySize, m_bReserveByBarcode, m_bBulkReserve,
                            &managers, &targets);
    });
}

int CGLKarioki::ApplyProperties() {
    CGLElement::ApplyProperties();
    return 1;
}

void CGLKarioki::ListLinkedNames(const CString& port, CStringList* names) {
    if (!names) return;
    const bool managers = port == "JobRequestConnect1";
    if (!managers && port != "ReserveTargetConnect1") return;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        CGLElement* e = link->m_pElement;
        if (link->m_strConnectionName != port || !e) continue;
        const bool wanted = managers ? IsKindOfClassNamed(e, "CGLJobManager") || IsKindOfClassNamed(e, "CGLJobRequestRouter")
                                     : e->IsKindOf(RUNTIME_CLASS(CGLKarioki));
        if (wanted) names->AddTail(e->GetName());
    }
}

void CGLKarioki::SetJobRequestSettings(const int* enabled, const CStringList* selected, int picking,
                                       const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                                       const int* useBarcode, const int* bulkReserve) {
    for (int k = 0; k < kKindCount; ++k) {
        m_bJobRequestEnabled[k] = enabled[k];
        m_JobManagerIndexList[k].RemoveAll();
        m_JobManagerIndexList[k].AddTail(selected[k]);
        m_bReserveEnabled[k] = reserveEnabled[k];
        m_nReserveTargetIndex[k] = reserveTarget[k];
        m_bReserveBySize[k] = useSize[k];
        m_bReserveByBarcode[k] = useBarcode[k];
        m_bBulkReserve[k] = bulkReserve[k];
    }
    m_bPickingRequest[0] = picking;
}

BOOL CGLKarioki::FindLoadByDataKey(const CString& key, CString* barcode, int* exist) {
    *exist = 0;
    CString destination;
    if (!GetDestinationByShiwakeCode(key, destination)) return FALSE;
    for (CObject* o : m_lstChildren) {
        auto* cage = static_cast<CGLElement*>(o);
        if (cage->GetDestination() != destination || cage->IsOverLimit() || cage->IsFull()) continue;
        *barcode = cage->GetBarcode();
        *exist = 1;
        break;
    }
    return TRUE;
}
