/*
 * Feeds cartons to the next device, one per interval, until a count runs out. Each step adds its
 * time to m_fElapsed; once that exceeds m_fInterval a box is built, tested for room, given an
 * address and handed over, and only a successful handover restarts the clock and lowers the count.
 * Between due times the source sleeps, and CatchUpIdleSteps adds the slept time through the same
 * m_sleepSum that SleepUntilDue planned with. The address counters and the look toggle are static,
 * so the order in which carton sources run decides which carton gets which address.
 */
#include "devices/loads/sources/GLCartonSource.h"

#include <cmath>

#include <GL/gl.h>

#include "core/CoordinateFrame.h"
#include "core/ElementRoutines.h"
#include "core/RandomValues.h"
#include "core/TextHelpers.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/sources/RateSourceSupport.h"
#include "devices/loads/sources/SourceRecordFrame.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

// Serialize compares this schema number when a record has no version header; VERSIONABLE_SCHEMA
// lets objects of older schemas load instead of being rejected.
KX_IMPLEMENT_SERIAL(CGLCartonSource, CGLElement, VERSIONABLE_SCHEMA | 3)

namespace {

// The storage address the next carton of any carton source gets, and the toggle that picks every
// second carton for a random look.
struct SharedCartonCounters {
    // The counters hold the address to give next, not the last one given: after a reset the first
    // carton gets bank 1, bay 2, level 1 and the second gets bay 3.
    int bank = 1, bay = 2, level = 1;
    int randomLookToggle = 0;
};
// The local static is built on first use, so no caller depends on the initialization order of
// other globals.
SharedCartonCounters& Shared() {
    static SharedCartonCounters counters;
    return counters;
}

// Placed at once at the first view's target point, with the carton source's stagger offset.
const AddDeviceOperation kAddCartonSource(33078, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLCartonSource(p.x, p.y, p.z, p.name, p.number, 0, p.document);
});

} // namespace

void CGLCartonSource::GetSharedAddress(int& bank, int& bay, int& level) {
    bank = Shared().bank, bay = Shared().bay, level = Shared().level;
}

void CGLCartonSource::SetSharedAddress(int bank, int bay, int level) {
    Shared().bank = bank, Shared().bay = bay, Shared().level = level;
}

void CGLCartonSource::ResetSharedCounters() { Shared() = SharedCartonCounters(); }

CGLCartonSource::CGLCartonSource() { CGLCartonSource::Init(); }

CGLCartonSource::CGLCartonSource(float x, float y, float z, CString name, int number, int /*unused*/,
                                 CKorvexDoc* document) {
    // Init has to run first: it sets the frequency, box size and tray size that the lines below
    // replace, and would undo them if called later. The interval is not set here, so a new source
    // starts with Init's 1.0.
    CGLCartonSource::Init();
    PlaceNewElement(this, x, y, z, name, number, document);
    m_nFrequency = 60;
    m_fBoxHeight = 0.005f, m_fBoxLength = 0.3f, m_fBoxWidth = 0.3f;
    m_fBoxRed = 0.8f, m_fBoxGreen = 0.8f, m_fBoxBlue = 1.0f;
    m_fLength = 0.658f, m_fHeight = 0.261f, m_fWidth = 0.441f;
    m_fColor1R = 0.6f, m_fColor1G = 0.6f, m_fColor1B = 0.1f;
    m_strBarcode = "barcode001";
}

CGLCartonSource::~CGLCartonSource() { ReleaseLoadFromCarrier(this); }

int CGLCartonSource::Init() {
    WakeUp();
    CGLElement::Init();
    m_nItemSeries = 10;
    m_nRemainingCount = 3;
    m_bRandomLook = 0;
    m_nSourceVersion = kCurrentVersion;
    m_nFrequency = 1;
    m_fElapsed = 0;
    m_fInterval = 1.0f;
    m_fBoxHeight = m_fBoxLength = m_fBoxWidth = 1.0f;
    m_fBoxRed = m_fBoxGreen = m_fBoxBlue = 1.0f;
    m_nBoxForm = 0;
    m_fLength = 0.366f, m_fHeight = 0.286f, m_fWidth = 0.53f;
    return 0;
}

// ---- Generation step -----------------------------------------------------------------------------

BOOL CGLCartonSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsPowerOff()) return 0;
    // Tested before the clock runs, so a source with no cartons left gathers no time.
    // CatchUpIdleSteps stops on the same condition; the two must agree, or slept steps would count
    // differently from steps that ran.
    if (m_nRemainingCount < 1) {
        SleepUntilDue(dt, source);
        return 0;
    }
    m_fElapsed += dt;
    // The interval must be exceeded, not just reached: with an interval of 1.0 and steps of 0.25
    // the fourth step gives 1.0 and waits, and the fifth gives 1.25 and makes a carton.
    if (!(m_fElapsed > m_fInterval)) {
        SleepUntilDue(dt, source);
        return 1;
    }
    // Without a next device the clock keeps running and the source stays awake, so a carton is due
    // on the first step after one is connected.
    if (!m_pNextDevice || !m_pDocument) return 1;

    // The box is built before the room test because GetEntrySpace takes it as an argument. Each
    // path from here must hand it over or discard it. Series 7 gives the prefix "OVREL_ITEM_07_".
    CGLBox* carton = MakeRateSourceBox(this, FormatString("OVREL_ITEM_%02d_", m_nItemSeries).c_str(),
                                       {m_fBoxLength, m_fBoxHeight, m_fBoxWidth, m_fBoxRed, m_fBoxGreen, m_fBoxBlue});
    // Space equal to the carton length is not enough. The test comes before the shared counters
    // are touched, so waiting for room uses up no addresses.
    if (!(m_pNextDevice->GetEntrySpace(this, carton) > m_fBoxLength)) {
        // No room: the carton is tried again at the next step.
        DiscardRateSourceBox(this, carton);
        return 0;
    }
    carton->SetDestination(m_strDestination);
    SharedCartonCounters& shared = Shared();
    carton->SetBank(shared.bank);
    carton->SetBay(shared.bay);
    carton->SetLevel(shared.level);
    // Bay runs fastest, then level, then bank, which makes 50 addresses per bank: after bank 1,
    // bay 10, level 1 comes bay 1, level 2; after bank 1, bay 10, level 5 comes bank 2, bay 1,
    // level 1. Bank has no upper limit here.
    if (++shared.bay > 10) {
        shared.bay = 1;
        if (++shared.level > 5) {
            shared.bay = shared.level = 1;
            ++shared.bank;
        }
    }
    carton->SetStatusValue(0);
    carton->SetForm(m_nBoxForm);
    if (m_bRandomLook && shared.randomLookToggle == 0) RandomizeCartonLook(carton);
    // The toggle moves for cartons of sources without the random look too, so "every second"
    // counts over all carton sources together.
    if (++shared.randomLookToggle > 1) shared.randomLookToggle = 0;
    // A carton the next device refuses is gone again and the count stays as it was.
    if (!HandOverRateSourceBox(this, carton)) return 0;
    // The clock restarts from zero and the overshoot is dropped: with an interval of 1.0 and steps
    // of 0.3 a carton leaves every 1.2.
    m_fElapsed = 0.0f;
    --m_nRemainingCount;
    SleepUntilDue(dt, source);
    return 1;
}

void CGLCartonSource::SleepUntilDue(float dt, CGLElement* source) {
    // Only a step called without a source may end in sleep.
    if (source) return;
    // Every carton handed over: nothing more until the count is set again.
    if (m_nRemainingCount < 1) {
        FallAsleep();
        return;
    }
    // A result of 0 leaves the source awake for the next step.
    if (const long long idle = RateSourceSleepPasses(m_sleepSum, m_fElapsed, m_fInterval, dt)) FallAsleep(idle);
}

// Stands in for the m_fElapsed += dt of the passes slept through, so that the next real step finds
// the clock where it is due.
void CGLCartonSource::CatchUpIdleSteps(float dt, long long passes) {
    if (m_nRemainingCount < 1) return;
    m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes);
}

// ---- Positions and drawing -----------------------------------------------------------------------

void CGLCartonSource::TrayPointToWorld(float lx, float ly, float lz, float out[3]) {
    // The tray is drawn lifted by a tenth of its height before it is placed.
    CVect3f p(lx, ly, lz);
    CCoordinateFrame frame;
    // The lift is added to the position, not to the local point, so it stays on the parent's Y
    // axis however the tray is turned. A height of 0.261 lifts it by 0.0261.
    frame.SetPlacement(CVect3f(m_fPositionX, m_fPositionY + 0.1f * m_fHeight, m_fPositionZ),
                       CVect3f(m_fRotationX, m_fRotationY, m_fRotationZ));
    frame.ToParent(p);
    if (IsGrouped()) {
        // The tray's own placement must be applied first, since it is relative to the group.
        if (CGLElement* group = GetGroup()) group->PointToWorld(p);
    }
    out[0] = float(p.x), out[1] = float(p.y), out[2] = float(p.z);
}

void CGLCartonSource::GetPosition(float* x, float* y, float* z) {
    float p[3];
    TrayPointToWorld(0.0f, 0.0f, 0.0f, p);
    *x = p[0], *y = p[1], *z = p[2];
}

void CGLCartonSource::GetExitPosition(float* x, float* y, float* z) {
    float p[3];
    // A fixed distance along the tray's local X axis, not scaled by m_fLength: the default tray of
    // 0.658 ends at 0.329, so the exit lies 0.371 beyond it.
    TrayPointToWorld(0.7f, 0.0f, 0.0f, p);
    *x = p[0], *y = p[1], *z = p[2];
}

void CGLCartonSource::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

float CGLCartonSource::GetWorldX() {
    float p[3];
    GetExitPosition(&p[0], &p[1], &p[2]);
    return p[0];
}

float CGLCartonSource::GetWorldY() {
    float p[3];
    GetExitPosition(&p[0], &p[1], &p[2]);
    return p[1];
}

float CGLCartonSource::GetWorldZ() {
    float p[3];
    GetExitPosition(&p[0], &p[1], &p[2]);
    return p[2];
}

void CGLCartonSource::Draw(DrawingView* view, int forced, int solid) {
    if (PushRateSourceDrawing(this, view, forced, solid)) {
        const float L = m_fLength, H = m_fHeight, W = m_fWidth;
        glPushMatrix();
        SetGLColor(0.8f, 0.8f, 0.0f);
        ApplySelectionColor();
        DrawBox(L, H / 15.0f, W, solid);  // base
        // The moves add up: the sides are drawn at Z +W/2 and -W/2, then the ends at X -L/2 and
        // +L/2, all at height H/2. Changing one move shifts every part after it.
        glTranslatef(0.0f, H / 2.0f, W / 2.0f);
        DrawBox(L, H, W / 15.0f, solid);  // sides
        glTranslatef(0.0f, 0.0f, -W);
        DrawBox(L, H, W / 15.0f, solid);
        glTranslatef(-L / 2.0f, 0.0f, W / 2.0f);
        DrawBox(L / 15.0f, H, W, solid);  // ends
        glTranslatef(L, 0.0f, 0.0f);
        DrawBox(L / 15.0f, H, W, solid);
        // The cartons still to come, stacked in the tray.
        SetGLColor(m_fBoxRed, m_fBoxGreen, m_fBoxBlue);
        ApplySelectionColor();
        // Starts from the +L/2 end, so the stack stands 0.04 inside that wall: with L 0.658 and a
        // carton length of 0.3 its centre is at X 0.139.
        glTranslatef(-m_fBoxLength / 2.0f - 0.04f, 0.0f, 0.0f);
        for (int i = 0; i < m_nRemainingCount; ++i) {
            glPushMatrix();
            DrawBox(m_fBoxLength, m_fBoxHeight, m_fBoxWidth, solid);
            glPopMatrix();
            glTranslatef(0.0f, m_fBoxHeight + 0.005f, 0.0f);
        }
        glPopMatrix();
    }
    // Stands outside the condition because PushRateSourceDrawing leaves a matrix pushed even when
    // it returns false.
    glPopMatrix();
}

// ---- Creation and copies -------------------------------------------------------------------------

CGLElement* CGLCartonSource::CreateInstance() { return NewNumberedRateSource<CGLCartonSource>(); }

void CGLCartonSource::Copy(CGLElement* target) {
    // The copy's cartons and body take this source's carton colour.
    if (CGLCartonSource* other = CopyRateSource(*this, target)) {
        other->SetBoxColor(m_fBoxRed, m_fBoxGreen, m_fBoxBlue);
        other->SetColor1(m_fBoxRed, m_fBoxGreen, m_fBoxBlue);
        other->m_nFrequency = m_nFrequency;
    }
}

// ---- Record --------------------------------------------------------------------------------------

void CGLCartonSource::SerializeLegacy(CArchive& ar) {
    // The order of these calls is the file layout for loading and saving alike; the carton colour
    // goes blue, green, red. Both record forms in Serialize use this method, so a field added here
    // would change both.
    RecordInt(ar, m_nFrequency);
    RecordFloat(ar, m_fInterval), RecordFloat(ar, m_fElapsed);
    RecordFloat(ar, m_fBoxHeight), RecordFloat(ar, m_fBoxLength), RecordFloat(ar, m_fBoxWidth);
    RecordFloat(ar, m_fBoxBlue), RecordFloat(ar, m_fBoxGreen), RecordFloat(ar, m_fBoxRed);
    RecordInt(ar, m_bRandomLook), RecordInt(ar, m_nBoxForm);
}

void CGLCartonSource::Serialize(CArchive& ar) {
    auto legacy = [&] {
        // Files without the version header: the later fields by the schema of the class that
        // wrote the source.
        unsigned schema = ar.IsStoring() ? 3u : ar.GetObjectSchema();
        if (schema == ~0u) schema = 3u;  // read outside an object frame: the current schema
        SerializeLegacy(ar);
        // A schema 1 record leaves series and count as the object has them, 10 and 3 after
        // construction.
        if (schema > 1) RecordInt(ar, m_nItemSeries), RecordInt(ar, m_nRemainingCount);
        if (schema > 2) RecordFloat(ar, m_fTimerLimit), RecordFloat(ar, m_fTimerElapsed);
    };
    SerializeSourceRecord(ar, *this, kCurrentVersion, legacy, [&](int /*version*/) {
        // The version read is not kept: a loaded source counts as current.
        m_nSourceVersion = kCurrentVersion;
        SerializeLegacy(ar);
        RecordInt(ar, m_nItemSeries), RecordInt(ar, m_nRemainingCount);
    });
}
