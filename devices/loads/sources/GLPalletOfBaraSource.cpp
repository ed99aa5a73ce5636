/*
 * Makes pallets at an interval and passes them to the next device, keeping at most one that is
 * made but not yet accepted in m_pPendingLoad. UpdateStep adds up time in m_fElapsed, makes the
 * pending pallet when the interval is reached and enters it in the document only after the next
 * device has accepted it. HandOutLoad and TakeNewLoad use up the same pending pallet on request,
 * so each path that gives it away also clears the pointer. Reset and the destructor delete a
 * pallet that was never given away, together with the unused order lines. Sub-steps that would
 * only add time are slept through and made up in CatchUpIdleSteps, which is why operations that
 * depend on the time call WakeUp first.
 */
#include "devices/loads/sources/GLPalletOfBaraSource.h"

#include <GL/gl.h>

#include "core/ConnectElements.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "logic/jobs/GLOrderScheduler.h"

// This schema number is separate from kCurrentVersion, which Serialize writes as an integer of its
// own and which decides the fields that are read.
KX_IMPLEMENT_SERIAL(CGLPalletOfBaraSource, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLPalletOfBaraSource::CGLPalletOfBaraSource() { CGLPalletOfBaraSource::Init(); }

CGLPalletOfBaraSource::~CGLPalletOfBaraSource() {
    DeletePendingLoad();
    DeleteOrderLines();
    ReleaseLoadFromCarrier(this);
}

// The constructor calls this with the class name, so an override in a derived class does not run
// at that point. The pending pallet and the order lines are left alone; Reset is what clears them.
int CGLPalletOfBaraSource::Init() {
    WakeUp();
    m_fLoadAlpha = 1.0f;
    m_bDrawChildOricon = 0;
    m_nMaxCountByPiece = 0;
    m_fMaxVolume = 0.0f;
    m_nSourceVersion = kCurrentVersion;
    const float reserved[6] = {0.1f, 2.4f, 1.6f, 0.8f, 0.1f, 0.1f};
    for (int i = 0; i < 6; ++i) m_afReserved[i] = reserved[i];
    m_bRandomColor = 1;
    m_strBatchID = m_strJobRequestGrp = m_strArea = "";
    m_fElapsed = 0.0f;
    m_fPartInterval = 1.0f;
    m_nForm2 = 0;
    m_strBarcode = "barcode001";
    SetDimensions(1.0f, 1.0f, 1.0f);
    m_fColor1R = 0.2f, m_fColor1G = 0.2f, m_fColor1B = 0.7f;
    m_fColor2R = m_fColor2G = m_fColor2B = 0.8f;
    m_fColor3R = m_fColor3G = m_fColor3B = 0.5f;
    UpdateHalfExtents();
    // Ctrl held while the source is made keeps the built-in defaults.
    if (!GetUiHost().IsCtrlHeld()) CGLPalletOfBaraSource::SyncDefaultParameters(0);
    return 0;
}

// The draw values go in the order length, height, width, while SetDimensions takes length, width,
// height. A length of 1.0 gives a first value of 0.5.
void CGLPalletOfBaraSource::UpdateHalfExtents() {
    SetDrawValue1(m_fLength / 2.0f);
    SetDrawValue2(m_fHeight / 2.0f);
    SetDrawValue3(m_fWidth / 2.0f);
}

// The member is cleared before the deletion, so nothing reached while the pallet is being deleted
// can find it here. A second call does nothing.
void CGLPalletOfBaraSource::DeletePendingLoad() {
    CGLElement* pending = m_pPendingLoad;
    m_pPendingLoad = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
}

// The list holds plain pointers, so emptying it without the loop would leak the lines.
void CGLPalletOfBaraSource::DeleteOrderLines() {
    for (CObject* o : m_listOrderLines) delete o;
    m_listOrderLines.RemoveAll();
}

// Settings stay as they are. A full interval passes before the next pallet, and a source with a
// linked order scheduler also waits until ReadDataFile brings new lines.
BOOL CGLPalletOfBaraSource::Reset() {
    WakeUp();
    DeletePendingLoad();
    m_fElapsed = 0.0f;
    DeleteOrderLines();
    return 1;
}

// ---- Making and handing out pallets --------------------------------------------------------------

CGLElement* CGLPalletOfBaraSource::CreateLoad() {
    CString name = kLoadPrefix;
    // Without a document the pallet keeps the bare prefix as its name and gets number 0.
    const int number = m_pDocument ? m_pDocument->MakeUniqueName(kLoadPrefix, name) : 0;
    auto* load = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    load->SetDocument(m_pDocument);
    load->SetDimensions(m_fLength, m_fWidth, m_fHeight);
    load->SetColor1(m_fColor1R, m_fColor1G, m_fColor1B);
    load->SetStatusValue(0);
    load->SetDestination(m_strDestination);
    load->SetForm(m_nForm);
    load->SetAutoColorByName(m_bRandomColor);
    load->SetParent(this);
    load->SetCarrierForm(m_nForm2);
    load->SetBarcode(m_strBarcode);
    load->SetLimit(m_nMaxCountByPiece);
    load->SetVolume(m_fMaxVolume);
    load->SetDrawChildOricon(m_bDrawChildOricon);
    // Must follow SetBarcode: a linked pallet ID manager supplies the barcode, and the source's
    // own text would otherwise overwrite it.
    AssignPalletId(this, load);
    return load;
}

// Leaves m_fElapsed and the order lines untouched. With 0.7 of a 1.0 interval elapsed, the next
// regular pallet is still due 0.3 later.
CGLElement* CGLPalletOfBaraSource::HandOutLoad() {
    CGLElement* load = m_pPendingLoad ? m_pPendingLoad : CreateLoad();
    m_pPendingLoad = nullptr;
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    return load;
}

CGLElement* CGLPalletOfBaraSource::FindChildByName(CString /*name*/) { return HandOutLoad(); }

CGLElement* CGLPalletOfBaraSource::CreateCartLoad() {
    CGLElement* load = CreateLoad();
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    return load;
}

// A null out is accepted: the pallet still leaves the pending slot and enters the document.
int CGLPalletOfBaraSource::TakeNewLoad(CGLElement** out) {
    CGLElement* load = m_pPendingLoad ? m_pPendingLoad : CreateLoad();
    m_pPendingLoad = nullptr;
    AssignPalletId(this, load);
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    if (out) *out = load;
    return 1;
}

// ---- Generation step -----------------------------------------------------------------------------

BOOL CGLPalletOfBaraSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_pNextDevice) return 0;
    const bool orderLinked = HasLinkedElementOfClass(this, RUNTIME_CLASS(CGLOrderScheduler), "ControlConnect1");
    // Waiting for order lines does not count towards the interval.
    if (orderLinked && m_listOrderLines.IsEmpty()) return 0;
    m_fElapsed += dt;
    if (m_fElapsed < m_fPartInterval) {
        SleepUntilDue(dt, source, orderLinked);
        return 0;
    }
    if (!m_pPendingLoad) m_pPendingLoad = CreateLoad();
    // The room is compared with the source's length, which the pallet took over when it was made.
    // On too little room both the pallet and the elapsed time are kept for the next try.
    if (m_pNextDevice->GetEntrySpace(this, m_pPendingLoad) < m_fLength) return 0;
    // A refused pallet stays pending and is offered again on the next sub-step.
    if (!m_pNextDevice->AcceptLoad(m_pPendingLoad)) return 1;
    CGLElement* load = m_pPendingLoad;
    SetLoadTransparency(load, m_fLoadAlpha);
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    // Set to zero, not reduced by the interval, so any overshoot is dropped. With dt 0.3 and an
    // interval of 1.0 the sum gets there at 1.2, and pallets follow each other every 1.2.
    m_fElapsed = 0.0f;
    // Done only after acceptance, so a refused pallet uses up no order line.
    if (orderLinked && !m_listOrderLines.IsEmpty()) ApplyNextOrderLine(load, m_listOrderLines, this);
    m_pPendingLoad = nullptr;
    SleepUntilDue(dt, source, orderLinked);
    return 1;
}

// Starting from zero with dt 0.25 and an interval of 1.0, the fourth sub-step reaches the
// interval, so at most three can be slept through.
void CGLPalletOfBaraSource::SleepUntilDue(float dt, CGLElement* source, bool paced) {
    // Order lines or batch entries pace the loads: their arrival is not known in advance.
    if (source || paced || !m_pNextDevice) return;
    // Due in the next sub-step already (or now): nothing to skip.
    if (const long long idle = m_sleepSum.SleepUntilPast(m_fElapsed, m_fPartInterval, dt, true)) FallAsleep(idle);
}

// Three passes of 0.25 from zero bring m_fElapsed to 0.75. The sum object is the one SleepUntilDue
// planned the sleep with, so both work from the same additions.
void CGLPalletOfBaraSource::CatchUpIdleSteps(float dt, long long passes) {
    m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes);
}

// ---- Orders --------------------------------------------------------------------------------------

int CGLPalletOfBaraSource::ReadDataFile(CString orderKey) {
    WakeUp();
    ReadOrderLines(this, m_listOrderLines, orderKey);
    return 1;
}

// ---- Copy ----------------------------------------------------------------------------------------

void CGLPalletOfBaraSource::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    target->SetColor1(m_fColor1R, m_fColor1G, m_fColor1B);
    target->SetLength(GetChildLength());
    target->SetWidth(GetChildWidth());
    target->SetHeight(GetChildHeight());
}

// ---- Positions and drawing -----------------------------------------------------------------------

void CGLPalletOfBaraSource::ComputeConnectionPoints() {
    ComputePalletSourcePoints(this, m_position, m_exitPosition);
}

void CGLPalletOfBaraSource::UpdateConnectionPoints(DrawingView* view) {
    m_localMatrix.Capture(GetViewCameraMatrices(view));
    ComputeConnectionPoints();
}

// The points follow the placement on the CPU, so a run without drawing sees the same points.
void CGLPalletOfBaraSource::GetPosition(float* x, float* y, float* z) {
    ComputeConnectionPoints();
    *x = m_position[0], *y = m_position[1], *z = m_position[2];
}

void CGLPalletOfBaraSource::GetExitPosition(float* x, float* y, float* z) {
    ComputeConnectionPoints();
    *x = m_exitPosition[0], *y = m_exitPosition[1], *z = m_exitPosition[2];
}

void CGLPalletOfBaraSource::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

// The prologue leaves one matrix pushed whatever it answers, and the last glPopMatrix takes it off
// on both paths. An early return in between would unbalance the matrix stack.
void CGLPalletOfBaraSource::Draw(DrawingView* view, int forced, int solid) {
    const bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    // Stands outside the body test, so the points are refreshed even when nothing is drawn. The
    // placement must already be on the stack, because the modelview is captured here.
    if (TakeModifiedMark(this)) UpdateConnectionPoints(view);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        glTranslatef(0.0f, 0.1f * m_fHeight, 0.0f);
        glPushMatrix();
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Four empty pallets on top of each other.
        for (int i = 0; i < 4; ++i) {
            DrawPallet(m_fLength, 0.02f * m_fHeight, m_fWidth, 0.05f * m_fHeight, m_fWidth / 30.0f, solid);
            // For a height of 1.0 the four pallets start at about 0.1, 0.43, 0.77 and 1.1,
            // counting the shift made before the push.
            glTranslatef(0.0f, m_fHeight / 3.0f, 0.0f);
        }
        glPopMatrix();
    }
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPalletOfBaraSource::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    const bool storing = ar.IsStoring();
    int version = kCurrentVersion;
    RecordInt(ar, version);
    // The version read is not kept: the source is written back in the current layout.
    m_nSourceVersion = kCurrentVersion;
    // The record order differs from the index order: the fourth float belongs to index 5. Sorting
    // the indices would put values from existing records into the wrong slots.
    for (int i : {0, 1, 2, 5, 4, 3}) RecordFloat(ar, m_afReserved[i]);
    if (!storing) {
        // Versions 3 to 9 hold a flag where later ones store m_nForm2 itself. A set flag in
        // version 7 gives m_nForm2 = 1 and m_nForm = 1; in version 9 it gives only the former.
        if (version > 2 && version < 10) {
            int carrierFlag = 0;
            RecordInt(ar, carrierFlag);
            m_nForm2 = carrierFlag ? 1 : 0;
            if (carrierFlag && version < 8) m_nForm = 1;
        }
        // Version 3 has the carrier flag but not this one. A zero does not undo a form set just
        // above.
        if (version > 3 && version < 10) {
            int autoFormFlag = 0;
            RecordInt(ar, autoFormFlag);
            if (autoFormFlag) m_nForm = 1;
        }
    }
    // A field missing from an older record keeps the value it had before reading. Version 8, for
    // example, supplies these three texts but no elapsed time or interval.
    if (version > 4) RecordString(ar, m_strBatchID);
    if (version > 5) RecordString(ar, m_strJobRequestGrp);
    if (version > 6) RecordString(ar, m_strArea);
    if (version > 8) RecordFloat(ar, m_fElapsed), RecordFloat(ar, m_fPartInterval);
    if (version > 9) RecordInt(ar, m_nForm2);
    if (version > 10) RecordInt(ar, m_nMaxCountByPiece), RecordFloat(ar, m_fMaxVolume);
    if (version > 11) RecordInt(ar, m_bDrawChildOricon);
    if (version > 12) RecordInt(ar, m_bRandomColor);
    if (version > 13) RecordFloat(ar, m_fLoadAlpha);
    if (!storing) {
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    }
}
