/*
 * Turns the lines of a text file into barcoded boxes, one each time the interval has passed.
 * UpdateStep builds the box, checks the next device for room and only then takes a line, so a
 * blocked device uses up no barcode. A line whose box is refused is held and served before the
 * file is read again, which keeps the barcodes in file order. File position and held line belong
 * together, and CloseDataFile drops both. Sleep depends on the clock alone: SleepUntilDue plans
 * the idle passes and CatchUpIdleSteps adds their time.
 */
#include "devices/loads/sources/GLFromFilePartSource.h"

#include <cmath>

#include <GL/gl.h>

#include "core/ElementRoutines.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/sources/RateSourceSupport.h"
#include "devices/loads/sources/SourceRecordFrame.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "text/LogText.h"

// The class schema stays at 1; the later field is told apart by the record version in Serialize.
KX_IMPLEMENT_SERIAL(CGLFromFilePartSource, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Placed by a click, like the other sources.
const AddDeviceOperation kAddFromFilePartSource(32963, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLFromFilePartSource(p.x, p.y, p.z, p.name, p.number, 0, p.document);
});

} // namespace

CGLFromFilePartSource::CGLFromFilePartSource() { CGLFromFilePartSource::Init(); }

CGLFromFilePartSource::CGLFromFilePartSource(float x, float y, float z, CString name, int number, int /*unused*/,
                                             CKorvexDoc* document) {
    // Comes before the defaults below, which replace the frequency and box size that Init sets.
    CGLFromFilePartSource::Init();
    PlaceNewElement(this, x, y, z, name, number, document);
    m_fFrequency = 60.0f;
    m_fBoxHeight = m_fBoxLength = m_fBoxWidth = 0.1f;
    m_fBoxRed = 0.7f, m_fBoxGreen = 0.1f, m_fBoxBlue = 0.2f;
    m_fLength = 0.5f, m_fWidth = 0.5f, m_fHeight = 0.7f;
    m_fColor1R = 0.7f, m_fColor1G = 0.1f, m_fColor1B = 0.2f;
    m_strBarcode = "fromfile";
}

CGLFromFilePartSource::~CGLFromFilePartSource() {
    CloseDataFile();
    ReleaseLoadFromCarrier(this);
}

int CGLFromFilePartSource::Init() {
    WakeUp();
    CGLElement::Init();
    m_bRandom = 0;
    m_nSourceVersion = kCurrentVersion;
    m_strDataFileName = ".\\partsource.dat";
    // Matters when Init runs on a source that has been reading: with the old file still open, the
    // name set above would not be used.
    CloseDataFile();
    m_fFrequency = 1.0f;
    m_fElapsed = 0;
    m_fInterval = 1.0f;
    m_fBoxHeight = m_fBoxLength = m_fBoxWidth = 1.0f;
    m_nAddFailureTimeMode = 0;
    return 0;
}

void CGLFromFilePartSource::CloseDataFile() {
    m_DataFile.Close();
    // Cleared together with the close, because TakeNextLine opens the file only while this is 0.
    // The next box then starts again at the first line.
    m_bDataFileOpen = 0;
    m_strHeldLine = "";
    m_bLineHeld = 0;
}

// ---- Generation step -----------------------------------------------------------------------------

bool CGLFromFilePartSource::TakeNextLine(CString& line) {
    // The flag, not the text, tells whether a line is held. It is cleared on use, so a second
    // refusal has to hold the line again, as UpdateStep does.
    if (m_bLineHeld) {
        line = m_strHeldLine;
        m_bLineHeld = 0;
        return true;
    }
    if (!m_bDataFileOpen) {
        // A failed open leaves m_bDataFileOpen at 0, so the next due step with room tries again.
        if (!m_DataFile.Open(m_strDataFileName, m_pDocument)) {
            if (m_pDocument && m_pDocument->WantsEvent(EVENT_FILE_OPEN))
                m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this,
                                             LogTextIsNotSpecified(m_strDataFileName));
            return false;
        }
        m_bDataFileOpen = 1;
    }
    // At the end of the file nothing is logged and the file stays open; it does not start over.
    if (!m_DataFile.ReadLine(line)) return false;
    // Counted in bytes of the system code page, not in characters: 254 bytes pass and 255 do not,
    // so 128 double-byte characters are already too long.
    if (fw::SystemByteLength(line.str()) > size_t(kMaxLineBytes)) {
        // Longer than a barcode line can be: reported and passed over.
        if (m_pDocument && m_pDocument->WantsEvent(EVENT_FILE_FORMAT))
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_FORMAT, this,
                                         LogTextDataFormatError(m_strDataFileName, line));
        // The line has been read and is not held, so the next attempt gets the one after it. The
        // clock is not reset, which puts that attempt at the next step.
        return false;
    }
    return true;
}

BOOL CGLFromFilePartSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsPowerOff()) return 0;
    m_fElapsed += dt;
    if (!(m_fElapsed > m_fInterval)) {
        SleepUntilDue(dt, source);
        return 1;
    }
    if (!m_pNextDevice || !m_pDocument) return 1;

    CGLBox* box = MakeRateSourceBox(this, "ORICON_",
                                    {m_fBoxLength, m_fBoxHeight, m_fBoxWidth, m_fBoxRed, m_fBoxGreen, m_fBoxBlue});
    if (!(m_pNextDevice->GetEntrySpace(this, box) > m_fBoxLength)) {
        DiscardRateSourceBox(this, box);
        // Mode 1 takes this step's time back, so the clock stands still while the way is blocked:
        // with an interval of 1.0 and steps of 0.25 it returns from 1.25 to 1.0 and passes the
        // interval again next step. In other modes it goes on to 1.5 and 1.75.
        if (m_nAddFailureTimeMode == 1) m_fElapsed -= dt;
        return 0;
    }
    CString line;
    if (!TakeNextLine(line)) {
        DiscardRateSourceBox(this, box);
        return 0;
    }
    box->SetStatusValue(0);
    box->SetBarcode(line);
    if (!HandOverRateSourceBox(this, box)) {
        // The line goes to the next box.
        m_strHeldLine = line;
        m_bLineHeld = 1;
        return 0;
    }
    // Reached only after a handover; the failures above leave the clock past the interval or, in
    // mode 1, one step short of its present value.
    m_fElapsed = 0.0f;
    SleepUntilDue(dt, source);
    return 1;
}

void CGLFromFilePartSource::SleepUntilDue(float dt, CGLElement* source) {
    // The file gives only the barcodes, read when a box is due: the interval alone times the boxes.
    if (source) return;
    if (const long long idle = RateSourceSleepPasses(m_sleepSum, m_fElapsed, m_fInterval, dt)) FallAsleep(idle);
}

// Unlike the carton source there is no count to check, so slept passes are added without a
// condition.
void CGLFromFilePartSource::CatchUpIdleSteps(float dt, long long passes) {
    m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes);
}

// ---- Drawing, creation and copies ----------------------------------------------------------------

void CGLFromFilePartSource::Draw(DrawingView* view, int forced, int solid) {
    if (PushRateSourceDrawing(this, view, forced, solid)) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawSlabStack(this, m_fLength, m_fHeight, m_fWidth, solid);
    }
    // Balances the matrix that PushRateSourceDrawing leaves pushed whether or not the body is
    // drawn.
    glPopMatrix();
}

CGLElement* CGLFromFilePartSource::CreateInstance() { return NewNumberedRateSource<CGLFromFilePartSource>(); }

void CGLFromFilePartSource::Copy(CGLElement* target) {
    if (CGLFromFilePartSource* other = CopyRateSource(*this, target)) other->m_fFrequency = m_fFrequency;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLFromFilePartSource::SerializeFields(CArchive& ar) {
    // The order is the file layout, shared by both record forms in Serialize. New fields belong
    // behind a version test there, not in this method, or existing files would be read out of
    // step.
    RecordFloat(ar, m_fFrequency);
    RecordFloat(ar, m_fInterval), RecordFloat(ar, m_fElapsed);
    RecordFloat(ar, m_fBoxHeight), RecordFloat(ar, m_fBoxLength), RecordFloat(ar, m_fBoxWidth);
    RecordFloat(ar, m_fBoxRed), RecordFloat(ar, m_fBoxGreen), RecordFloat(ar, m_fBoxBlue);
    RecordFloat(ar, m_fColor1R), RecordFloat(ar, m_fColor1G), RecordFloat(ar, m_fColor1B);
    RecordInt(ar, m_bRandom);
    RecordString(ar, m_strDataFileName);
}

void CGLFromFilePartSource::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) CloseDataFile();  // a loaded source reads its file again from the first line
    SerializeSourceRecord(ar, *this, kCurrentVersion, [&] { SerializeFields(ar); }, [&](int version) {
        m_nSourceVersion = kCurrentVersion;
        SerializeFields(ar);
        // A version 1 record ends before this field and leaves the mode as it is, 0 after
        // construction.
        if (version > 1) RecordInt(ar, m_nAddFailureTimeMode);
    });
}
