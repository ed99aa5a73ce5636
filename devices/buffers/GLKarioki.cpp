#include "devices/buffers/GLKarioki.h"

#include "core/doc/KorvexDoc.h"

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

void CGLKarioki::GetWorkerHandOverPoint(CGLElement* /*worker*/, float* x, float* y, float* z, float* faceX,
                                        float* faceY, float* faceZ) {
    GetExitPosition(x, y, z);
    GetEntryPosition(0, faceX, faceY, faceZ);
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
