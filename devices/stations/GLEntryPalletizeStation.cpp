/*
 * Holds a single pallet while cases are put on it by hand, and steers its arrival, box end and
 * departure with job requests. AcceptLoad opens a cycle, FinishBoxes closes the pallet for cases,
 * and the pallet then leaves either through UpdateStep, which offers it to the next device, or
 * through TakeFinishedPallet. They share m_pLoad, m_bBoxEnd and m_bPalletRequested; the last keeps
 * "JobRequestConnect1" from being asked again in every step. A step with nothing to do puts the
 * station to sleep, so AcceptLoad, FinishBoxes and TakeFinishedPallet wake it.
 */
#include "devices/stations/GLEntryPalletizeStation.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLEntryPalletizeStation, CGLElement, 1)

static const AddDeviceOperation kAddEntryPalletizeStation(33117, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLEntryPalletizeStation(p.x, p.y, p.z, p.name, p.number, p.document);
});

CGLEntryPalletizeStation::CGLEntryPalletizeStation() { SetDefaults(); }

CGLEntryPalletizeStation::CGLEntryPalletizeStation(float x, float y, float z, CString name, int number,
                                                   CKorvexDoc* document) {
    // Comes first, because it also sets barcode, size and colour; the placement and name given by
    // the caller are applied on top.
    SetDefaults();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
}

CGLEntryPalletizeStation::~CGLEntryPalletizeStation() {
    CKorvexDoc* doc = GetDocument();
    // A closing document ends the work here: neither the parent nor the pallet is touched any
    // more.
    if (doc && doc->IsClosing()) return;
    if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
    // The held pallet goes with the station: its parent would be gone.
    CGLElement* pallet = m_pLoad;
    // Cleared before the removal, so a call back into this station during it finds no pallet held.
    m_pLoad = nullptr;
    if (pallet && doc && doc->IsInModel(pallet)) RemoveElementFromDocument(doc, pallet);
}

void CGLEntryPalletizeStation::SetDefaults() {
    m_fStationValue1 = 0.1f;
    m_fEmptyEntrySpace = 2.4f;
    m_fSideMargin = 1.6f;
    m_fSavedRed = 0.4f;
    m_fSavedGreen = 0.3f;
    m_fSavedBlue = 0.3f;
    m_nDataVersion = kDataVersion;
    // With no pallet, m_bBoxEnd is 1 and the request flag 0, so the first step of a new station
    // gets past the pallet branch and asks for a pallet at once.
    m_bPalletRequested = 0;
    m_bBoxEnd = 1;
    m_strStationText = "UNKNOWN";
    m_bCallJMOnBox = 1;
    SetBarcode("barcode001");
    m_fLength = 3.0f;
    m_fWidth = 2.0f;
    m_fHeight = 0.1f;
    SetColor1(0.3f, 0.8f, 0.1f);
}

int CGLEntryPalletizeStation::Init() {
    CGLElement::Init();
    // Runs after the base Init so that the station's own size, colour and flags win over whatever
    // the base sets.
    SetDefaults();
    return 1;
}

CGLElement* CGLEntryPalletizeStation::CreateInstance() {
    auto* station = new CGLEntryPalletizeStation;
    NameNewElementInstance(station, kNamePrefix);
    return station;
}

// ---- Pallets and requests ------------------------------------------------------------------------

void CGLEntryPalletizeStation::RequestOn(const char* connection, const CString& text) {
    if (CGLElement* manager = FindJobManagerLink(connection)) manager->RequestJob(GetName(), text, 1, nullptr);
}

BOOL CGLEntryPalletizeStation::AcceptLoad(CGLElement* load) {
    // One pallet at a time: a null load or a second pallet is refused before any state changes.
    if (!load || m_pLoad) return 0;
    WakeUp();
    load->SetXZ(0.0f, 0.0f);
    load->SetDrawable(0);
    load->SetZRotation(0.0f);
    m_pLoad = load;
    load->SetParent(this);
    // Both flags start the new cycle: the pallet is open for cases, and the request for the
    // following pallet may go out again once this one is finished.
    m_bBoxEnd = 0;
    m_bPalletRequested = 0;
    if (m_bCallJMOnBox) RequestOn("JobRequestConnect3", load->GetBarcode());
    return 1;
}

bool CGLEntryPalletizeStation::GetOpenPallet(CGLElement** pallet) {
    *pallet = IsOpenForBoxes() ? m_pLoad : nullptr;
    return *pallet != nullptr;
}

int CGLEntryPalletizeStation::TakeFinishedPallet(CGLElement** pallet) {
    // Refusal also sets the caller's pointer to null, so it never keeps an old value.
    if (!m_pLoad || !m_bBoxEnd) {
        *pallet = nullptr;
        return 0;
    }
    *pallet = m_pLoad;
    m_pLoad = nullptr;
    // A finished pallet without a next device leaves the station asleep; waking it lets the next
    // step send the "JobRequestConnect1" request that was held back until now.
    WakeUp();
    return 1;
}

int CGLEntryPalletizeStation::FinishBoxes() {
    if (!m_pLoad || m_bBoxEnd) return 0;
    WakeUp();
    // Set before the kind is looked at: a pallet of another kind sends no request but still counts
    // as finished, and a second call returns 0 without asking again.
    m_bBoxEnd = 1;
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(m_pLoad)) {
        // The pallet's kind is its first division text.
        const CString kind = bara->GetKubunText(1);
        if (kind == "1" || kind == "2") RequestOn("JobRequestConnect2", CString());
        else if (kind == "0") RequestOn("JobRequestConnect3", CString());
    } else if (DynamicDownCast<CGLPallet>(m_pLoad)) {
        RequestOn("JobRequestConnect2", CString());
    }
    return 1;
}

int CGLEntryPalletizeStation::EndPalletizing() {
    // Counts each report, even one that comes with no pallet or after the boxes were already
    // finished; the result of FinishBoxes is not passed on.
    ++m_nPalletizingEnds;
    FinishBoxes();
    return 1;
}

float CGLEntryPalletizeStation::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    // 0 means no room, the same convention UpdateStep relies on when it asks the next device. By
    // default an empty station answers 2.4.
    return m_pLoad ? 0.0f : m_fEmptyEntrySpace;
}

// Returns 1 only in the step that sends the pallet request; steps that sleep, wait or find the
// request already sent return 0.
BOOL CGLEntryPalletizeStation::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    bool waiting = false;  // a finished pallet waits for room at the next device
    if (m_pLoad) {
        // Open boxes wait for the worker, a finished pallet without a next device for one.
        if (!m_bBoxEnd || !m_pNextDevice) {
            FallAsleep();
            return 0;
        }
        // The pallet is forgotten only after the next device has accepted it. If there is no room
        // or it refuses, m_pLoad stays and the hand-over is tried again in the next step.
        if (m_pNextDevice->GetEntrySpace(this, m_pLoad) != 0.0f && m_pNextDevice->AcceptLoad(m_pLoad))
            m_pLoad = nullptr;
        waiting = m_pLoad != nullptr;
    }
    if (m_bPalletRequested) {
        // Sleeping here while a pallet waits would end the retries, since the next device is asked
        // only from this step.
        if (!waiting) FallAsleep();
        return 0;
    }
    // Every link of that name with an element gets the request, unlike RequestOn, which asks a
    // single manager. A finished pallet still waiting for room does not hold this back.
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "JobRequestConnect1" && link->m_pElement)
            link->m_pElement->RequestJob(GetName(), "", 1, nullptr);
    }
    m_bPalletRequested = 1;
    return 1;
}

void CGLEntryPalletizeStation::RemoveReference(CGLElement* element) {
    m_lstChildren.RemoveValue(element);
    // The held pallet is not among the children, so its pointer has to be cleared separately or it
    // would dangle after the pallet is deleted.
    if (element && element == m_pLoad) m_pLoad = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- Points and drawing --------------------------------------------------------------------------

void CGLEntryPalletizeStation::PointAt(float lx, float ly, float lz, float* x, float* y, float* z) {
    CVect3f p(lx, ly, lz);
    PointToWorld(p);
    *x = float(p.x), *y = float(p.y), *z = float(p.z);
}

void CGLEntryPalletizeStation::GetPosition(float* x, float* y, float* z) { PointAt(0.0f, 0.0f, 0.0f, x, y, z); }

void CGLEntryPalletizeStation::GetCenterPosition(float* x, float* y, float* z) {
    // With the default width 2.0 and side margin 1.6 the point lies at z = -1.8 and height 0.1;
    // the exit point mirrors it at z = +1.8.
    PointAt(0.0f, m_fHeight, -(m_fWidth + m_fSideMargin) / 2.0f, x, y, z);
}

void CGLEntryPalletizeStation::GetExitPosition(float* x, float* y, float* z) {
    PointAt(0.0f, m_fHeight, (m_fWidth + m_fSideMargin) / 2.0f, x, y, z);
}

void CGLEntryPalletizeStation::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        // The body is a thin slab: at the default height 0.1 it is 0.02 thick and lifted by 0.01.
        glTranslatef(0.0f, 0.1f * m_fHeight, 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength, 0.2f * m_fHeight, m_fWidth, solid);
    }
    // Needed even when no body is drawn, because the prologue has pushed the matrix in either
    // case.
    glPopMatrix();
    if (!drawBody || !m_pLoad) return;
    glPushMatrix();
    // The station's matrix is already popped, so the pallet gets its own, raised by the full
    // height of the station rather than that of the drawn slab.
    glTranslatef(m_fPositionX, m_fPositionY + m_fHeight, m_fPositionZ);
    m_pLoad->Draw(view, showAll, solid);
    glPopMatrix();
}

// ---- Menu, sheet, parameters and copy ------------------------------------------------------------

void CGLEntryPalletizeStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLEntryPalletizeStation::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Entry Palletize Station", "Entry Palletize Station");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter9(11487, "IDS_DESTINATION", &m_strDestination);
    // The radio index runs opposite to the flag: flag 1 is choice 0, "On Box". ApplyProperties
    // turns it back, so both places must change together.
    m_nCallJMChoice = m_bCallJMOnBox ? 0 : 1;
    b.SetSelect1(&m_nCallJMChoice, 0, "Call JobManager", 0, "On Box", 0, "Box End");
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLEntryPalletizeStation::ApplyProperties() {
    CGLElement::ApplyProperties();
    m_bCallJMOnBox = m_nCallJMChoice == 0 ? 1 : 0;
    return 1;
}

void CGLEntryPalletizeStation::BuildParameterList(CPtrList* list) {
    using C = CGLEntryPalletizeStation;
    CGLElement::BuildParameterList(list);
    // The base list has to be built first, as these calls take entries out of it that the station
    // does not offer.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddBoolParameter(list, "CallJM", &C::GetCallJMFlag, &C::SetCallJMFlag);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
}

void CGLEntryPalletizeStation::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    auto* copy = DynamicDownCast<CGLEntryPalletizeStation>(target);
    // A target of another class keeps just what the base copy gave it.
    if (!copy) return;
    // The copy's saved colour comes from this station's current colour, not from its saved one.
    copy->m_fSavedRed = m_fColor1R;
    copy->m_fSavedGreen = m_fColor1G;
    copy->m_fSavedBlue = m_fColor1B;
    copy->m_fLength = GetChildLength();
    copy->m_fWidth = GetChildWidth();
    copy->m_fHeight = GetChildHeight();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLEntryPalletizeStation::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        // The order is the record format: blue is written before green and red, and the reading
        // branch below must follow the same sequence.
        ar << int32_t(m_nDataVersion) << m_fStationValue1 << m_fEmptyEntrySpace << m_fSideMargin << m_fSavedBlue
           << m_fSavedGreen << m_fSavedRed << int32_t(m_bPalletRequested) << int32_t(m_bBoxEnd)
           << int32_t(m_bCallJMOnBox);
        return;
    }
    const int v = ReadRecordInt(ar);
    m_fStationValue1 = ReadRecordFloat(ar);
    m_fEmptyEntrySpace = ReadRecordFloat(ar);
    m_fSideMargin = ReadRecordFloat(ar);
    m_fSavedBlue = ReadRecordFloat(ar);
    m_fSavedGreen = ReadRecordFloat(ar);
    m_fSavedRed = ReadRecordFloat(ar);
    m_bPalletRequested = ReadRecordInt(ar);
    m_bBoxEnd = ReadRecordInt(ar);
    // Records before version 3 end without this value; the flag then keeps what it had, which is 1
    // in a newly built station.
    if (v >= 3) m_bCallJMOnBox = ReadRecordInt(ar);
    m_nDataVersion = kDataVersion;
}
