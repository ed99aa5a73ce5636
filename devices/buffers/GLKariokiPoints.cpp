// The points at which workers put loads into the temporary-placement area, take them out and find
// them: world points of the area's local frame (x along the length, y up, z along the width, origin
// at the centre of its floor). The put-in and take-out edges lie beyond the area's ends by the
// position adjustments; the load line is the centre line across the length.
#include "core/DummyBox.h"
#include "devices/buffers/GLKarioki.h"

namespace {
// The x of an edge: side 0 the +x end, any other the -x end, beyond it by the adjustment.
float EdgeX(float length, int side, float adjust) { return side == 0 ? length / 2.0f + adjust : -length / 2.0f - adjust; }
} // namespace

// Where a load of the size (the default place without a load) would go: its local y and z, 0 and 0
// when no place takes it. Nothing stays in the area.
static bool ProbePlace(CGLKarioki* area, CGLElement* load, float& y, float& z) {
    CDummyBox* probe = load ? area->GetPlaceHolder(load->GetLength(), load->GetWidth(), load->GetHeight(), 0, 0, 0)
                            : area->GetPlaceHolder(area->m_fChildLength, area->m_fChildWidth, area->m_fChildHeight, 0,
                                                   0, 0);
    area->SetupPlaceHolder(probe, probe->GetLength(), probe->GetWidth(), probe->GetHeight(), 0, 0, 0, 0, 0, 1);
    y = z = 0.0f;
    const bool taken = area->AcceptLoad(probe);
    if (taken) y = probe->GetY(), z = probe->GetZ();
    area->ReleasePlaceHolder(probe);
    return taken;
}

// The real load taken next (from the head or the tail); null when none.
static CGLElement* NextLoadOut(CGLKarioki* area) {
    CGLElement* next = nullptr;
    for (CObject* o : *area->GetChildList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->IsPlaceholder()) continue;
        next = e;
        if (area->m_bTakeFromHead) break;
    }
    return next;
}

// The local y and z of the next load out, else of the default place.
static void NextOutPlace(CGLKarioki* area, float& y, float& z) {
    if (CGLElement* next = NextLoadOut(area)) y = next->GetY(), z = next->GetZ();
    else ProbePlace(area, nullptr, y, z);
}

void CGLKarioki::GetPosition(float* x, float* y, float* z) { GetLoadPoint(x, y, z, nullptr); }

void CGLKarioki::GetEntryPosition(int /*j*/, float* x, float* y, float* z) {
    float b = 0, c = 0;
    NextOutPlace(this, b, c);
    LocalToAreaPoint(0.0f, b, c, x, y, z);
}

void CGLKarioki::GetExitPosition(float* x, float* y, float* z) {
    float b = 0, c = 0;
    NextOutPlace(this, b, c);
    LocalToAreaPoint(EdgeX(m_fLength, m_nOutputDirection, m_fOutputPositionAdjust), b, c, x, y, z);
}

void CGLKarioki::GetCenterPosition(float* x, float* y, float* z) { GetInputPoint(x, y, z, nullptr); }

void CGLKarioki::GetLoadPoint(float* x, float* y, float* z, CGLElement* load) { GetPlacePoint(x, y, z, load); }

void CGLKarioki::GetInputPoint(float* x, float* y, float* z, CGLElement* load) {
    float b = 0, c = 0;
    ProbePlace(this, load, b, c);
    LocalToAreaPoint(EdgeX(m_fLength, m_nInputDirection, m_fInputPositionAdjust), b, c, x, y, z);
}

void CGLKarioki::GetPlacePoint(float* x, float* y, float* z, CGLElement* load) {
    float b = 0, c = 0;
    ProbePlace(this, load, b, c);
    LocalToAreaPoint(0.0f, b, c, x, y, z);
}

void CGLKarioki::GetInputPointByName(CString name, float* x, float* y, float* z, CGLElement* load) {
    float a = 0, b = 0, c = 0;
    if (!GetPlaceHolderPosition(name, a, b, c)) return GetInputPoint(x, y, z, load);
    LocalToAreaPoint(EdgeX(m_fLength, m_nInputDirection, m_fInputPositionAdjust), b, c, x, y, z);
}

namespace {
// A load's name for the second-side queries: an empty name is the load that expects the load's
// barcode back (return packing).
CString NameOrReturnLoad(CGLKarioki* area, const CString& name, CGLElement* load) {
    if (!name.IsEmpty() || !load || !area->IsJobRequestEnabled(5)) return name;
    return area->m_OriconReturnTable.FindLoadOfItem(load->GetBarcode());
}
} // namespace

void CGLKarioki::GetInputPointByName2(CString /*text*/, CString name, float* x, float* y, float* z, CGLElement* load) {
    float a = 0, b = 0, c = 0;
    if (!GetLoadPositionByBarcode(NameOrReturnLoad(this, name, load), a, b, c)) return GetInputPoint(x, y, z, load);
    LocalToAreaPoint(EdgeX(m_fLength, m_nInputDirection2, m_fInputPositionAdjust), b, c, x, y, z);
}

void CGLKarioki::GetPlacePointByName(CString name, float* x, float* y, float* z, CGLElement* load) {
    float a = 0, b = 0, c = 0;
    if (!GetPlaceHolderPosition(name, a, b, c)) return GetPlacePoint(x, y, z, load);
    LocalToAreaPoint(0.0f, b, c, x, y, z);
}

void CGLKarioki::GetPlacePointByName2(CString /*text*/, CString name, float* x, float* y, float* z, CGLElement* load) {
    float a = 0, b = 0, c = 0;
    if (!GetLoadPositionByBarcode(NameOrReturnLoad(this, name, load), a, b, c)) b = c = 0.0f;
    LocalToAreaPoint(0.0f, b, c, x, y, z);
}

void CGLKarioki::GetOutputPointByBarcode(CString barcode, float* x, float* y, float* z) {
    float a = 0, b = 0, c = 0;
    if (!GetLoadPositionByBarcode(barcode, a, b, c)) return GetExitPosition(x, y, z);
    LocalToAreaPoint(EdgeX(m_fLength, m_nOutputDirection, m_fOutputPositionAdjust), b, c, x, y, z);
}

void CGLKarioki::GetOutputPointByBarcode2(CString /*text*/, CString barcode, float* x, float* y, float* z) {
    float a = 0, b = 0, c = 0;
    if (!GetLoadPositionByBarcode(barcode, a, b, c)) return GetExitPosition(x, y, z);
    LocalToAreaPoint(EdgeX(m_fLength, m_nOutputDirection2, m_fOutputPositionAdjust), b, c, x, y, z);
}

void CGLKarioki::GetLoadPointByBarcode(CString barcode, float* x, float* y, float* z) {
    float a = 0, b = 0, c = 0;
    if (!GetLoadPositionByBarcode(barcode, a, b, c)) return GetEntryPosition(0, x, y, z);
    LocalToAreaPoint(0.0f, b, c, x, y, z);
}

void CGLKarioki::GetLoadPointByBarcode2(CString /*text*/, CString barcode, float* x, float* y, float* z) {
    GetLoadPointByBarcode(barcode, x, y, z);
}

// The three points of a found load: its put-in and take-out edges and the load line, at its y and z.
static void PointsAtLoad(CGLKarioki* area, CGLElement* load, float* inX, float* inY, float* inZ, float* outX,
                         float* outY, float* outZ, float* loadX, float* loadY, float* loadZ) {
    const float y = load->GetY(), z = load->GetZ(), length = area->GetLength();
    area->LocalToAreaPoint(EdgeX(length, area->m_nInputDirection, area->m_fInputPositionAdjust), y, z, inX, inY, inZ);
    area->LocalToAreaPoint(EdgeX(length, area->m_nOutputDirection, area->m_fOutputPositionAdjust), y, z, outX, outY,
                           outZ);
    area->LocalToAreaPoint(0.0f, y, z, loadX, loadY, loadZ);
}

// The answer when no load is found.
static void PointsWithoutLoad(CGLKarioki* area, float* inX, float* inY, float* inZ, float* outX, float* outY,
                              float* outZ, float* loadX, float* loadY, float* loadZ) {
    area->GetInputPointByName(CString(), inX, inY, inZ, nullptr);
    area->GetOutputPointByBarcode(CString(), outX, outY, outZ);
    area->GetLoadPoint(loadX, loadY, loadZ, nullptr);
}

void CGLKarioki::GetLoadAccessPoints(CGLElement* load, float* inX, float* inY, float* inZ, float* outX, float* outY,
                                     float* outZ, float* loadX, float* loadY, float* loadZ) {
    // The load itself, or the load of the area that carries it.
    while (load && load->GetParent() != this) load = load->GetParent();
    if (!load) return PointsWithoutLoad(this, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
    PointsAtLoad(this, load, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
}

void CGLKarioki::GetAccessPointsByBarcode(CString barcode, float* inX, float* inY, float* inZ, float* outX,
                                          float* outY, float* outZ, float* loadX, float* loadY, float* loadZ) {
    CGLElement* load = FindLoadByBarcode(barcode, FALSE);
    if (!load) return PointsWithoutLoad(this, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
    PointsAtLoad(this, load, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
}

void CGLKarioki::GetAccessPointsForRequest(CGLElement* requester, CString name, float* inX, float* inY, float* inZ,
                                           float* outX, float* outY, float* outZ, float* loadX, float* loadY,
                                           float* loadZ) {
    if (name.IsEmpty() && requester && IsJobRequestEnabled(5))
        name = m_OriconReturnTable.FindLoadOfItem(requester->GetBarcode());
    CGLElement* load = nullptr;
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e->IsPlaceholder() && (name.IsEmpty() || e->GetBarcode() == name)) load = e;
    }
    if (!load) return PointsWithoutLoad(this, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
    PointsAtLoad(this, load, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
}

void CGLKarioki::GetAccessPointsByWorkType(CString workType, int level, CString item, float* inX, float* inY,
                                           float* inZ, float* outX, float* outY, float* outZ, float* loadX,
                                           float* loadY, float* loadZ) {
    CGLElement* load = workType == "FULL_CASE_ONLY" ? FindLoadByWorkType(workType, item, level)
                                                     : FindLoadWithItem(level, item);
    if (load) return PointsAtLoad(this, load, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
    GetInputPoint(inX, inY, inZ, nullptr);
    GetExitPosition(outX, outY, outZ);
    GetPlacePoint(loadX, loadY, loadZ, nullptr);
}

// ---- Points beside a given load ------------------------------------------------------------------------

void CGLKarioki::GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) {
    if (!load) return GetPosition(x, y, z);
    LocalToAreaPoint(load->GetX(), load->GetY() + m_fHeight / 30.0f, load->GetZ(), x, y, z);
}

void CGLKarioki::GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) {
    if (!load) return GetPosition(x, y, z);
    const float d = load->GetLength() + m_fOutputPositionAdjust;
    LocalToAreaPoint(load->GetX() + (m_nOutputDirection == 1 ? -d : d), load->GetY() + m_fHeight / 30.0f,
                     load->GetZ(), x, y, z);
}

void CGLKarioki::GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) {
    if (!load) return GetPosition(x, y, z);
    const float d = load->GetLength() + m_fInputPositionAdjust;
    LocalToAreaPoint(load->GetX() + (m_nInputDirection == 1 ? -d : d), load->GetY() + m_fHeight / 30.0f,
                     load->GetZ(), x, y, z);
}

int CGLKarioki::ProbeDefaultPlace(float* y, float* z) {
    return ProbePlace(this, nullptr, *y, *z) ? 1 : 0;
}

float CGLKarioki::GetDimensionForKind(int kind, int flag) {
    if (kind == 1 || kind == 2) return flag ? 100.0f : 1.0f;
    return CGLElement::GetDimensionForKind(kind, flag);
}
