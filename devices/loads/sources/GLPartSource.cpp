/*
 * Makes boxes at timed intervals and hands them to the next device. UpdateStep drives this: it
 * checks limits, time window and data files, adds the step to m_fElapsed and, once a box is due,
 * keeps it in m_pPendingLoad until the device accepts it. A source without files, limits or a time
 * window sleeps between boxes, and CatchUpIdleSteps adds the skipped time afterwards. A 3DS figure
 * is kept as bytes in m_pModelCache, from which MakeBox reads one copy per box. The record grows
 * by version, and each version only appends fields.
 */
#include "devices/loads/sources/GLPartSource.h"

#include <GL/gl.h>

#include <cstdlib>

#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/GL3DSGraphic.h"
#include "core/RandomValues.h"
#include "core/TextHelpers.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sources/SourceRecordFrame.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"

// The schema number is not what tells record layouts apart; that is the version handed to
// SerializeCurrent.
KX_IMPLEMENT_SERIAL(CGLPartSource, CGLElement, 1)

CGLPartSource::CGLPartSource() { CGLPartSource::Init(); }

// A waiting box is not in the document yet, so the source is its owner and has to delete it here.
CGLPartSource::~CGLPartSource() {
    DeletePendingLoad();
    ReleaseLoadFromCarrier(this);
}

// Sets every built-in value first and reads the settings file last, so stored defaults win over
// the ones below. The constructor names this class in its call, since an override in a derived
// class could not run at that point anyway.
int CGLPartSource::Init() {
    WakeUp();
    m_str3DSFilePath = "";
    m_fLoadAlpha = 1.0f;
    m_nDivisionCount = 20;
    m_nSourceVersion = kCurrentVersion;
    m_nReserved = 60;
    m_fElapsed = 0;
    m_fPartInterval = 1.0f;
    m_fBoxHeight = 0.2f, m_fBoxLength = 0.3f, m_fBoxWidth = 0.3f;
    m_fBoxRed = 0.6f, m_fBoxGreen = 0.6f, m_fBoxBlue = 0.1f;
    m_nBoxForm = 0;
    m_nAddFailureTimeMode = 0;
    m_fMaxLength = 0.6f, m_fMinLength = 0.4f;
    m_fMaxWidth = 0.6f, m_fMinWidth = 0.4f;
    m_fMaxHeight = 0.8f, m_fMinHeight = 0.6f;
    m_str3DSFile = "box.3ds";
    m_f3DSScaleX = m_f3DSScaleY = m_f3DSScaleZ = 1.0f;
    m_str3DSScaleX = m_str3DSScaleY = m_str3DSScaleZ = "";
    m_f3DSOriginX = m_f3DSOriginY = m_f3DSOriginZ = 0.0f;
    m_f3DSRotX = m_f3DSRotY = m_f3DSRotZ = 0.0f;
    m_b3DSDraw = 0;
    m_bModelReloaded = 0;
    m_bRandomInterval = 0;
    m_fRandomMaxInterval = 2.0f, m_fRandomMinInterval = 0.5f;
    m_bStartTime = 0, m_fStartTime = 0;
    m_bEndTime = 0, m_fEndTime = 0;
    m_fReserved = 0;
    m_bLimitCount = 0, m_nLimitCount = 0;
    m_nGeneratedCount = 0;
    m_bRandomSize = 0;
    m_bUseDistributionFile = m_bUseGenerationFile = m_bUseBarcodeFile = 0;
    m_files.m_lineForm = CLoadGenerationFiles::BOX_LINES;
    m_files.ResetFileNames();
    // Columns up to and including COL_DESTINATION start switched on and those after it off.
    for (int c = 0; c < CLoadGenerationFiles::COL_COUNT; ++c)
        m_files.m_bGenColumn[c] = c <= CLoadGenerationFiles::COL_DESTINATION ? 1 : 0;
    m_files.m_bBarcodeRGB = 0;
    m_files.m_bGenRecordReady = 0;
    m_files.m_bBandReady = 0;
    m_files.m_fBandStart = m_files.m_fBandEnd = m_files.m_fBandInterval = 0;
    for (int& r : m_anReserved) r = 0;
    m_files.m_strRecBarcode = "b00001";
    m_files.m_fRecTime = 0;
    m_files.m_strRecDestination = "UNKNOWN";
    m_files.m_distribution.Close();
    m_files.m_generation.Close();
    // The source is drawn at its own size, in the box colour.
    m_fLength = 0.5f, m_fWidth = 0.5f, m_fHeight = 0.7f;
    m_fColor1R = m_fBoxRed, m_fColor1G = m_fBoxGreen, m_fColor1B = m_fBoxBlue;
    // The figure is deleted before its pointer is dropped; the other way round it could no longer
    // be reached and would leak. Deleting a null pointer does nothing.
    delete Get3dsModel();
    Clear3dsModel();
    // Ctrl held while the source is made keeps the built-in defaults.
    if (!GetUiHost().IsCtrlHeld()) CGLPartSource::SyncDefaultParameters(0);
    return 0;
}

void CGLPartSource::AfterCreate() {
    // The box size an imported drawing of the source is measured against.
    SetDrawValue1(m_fBoxLength);
    // Slot 2 takes the width and slot 3 the height, whereas DrawModel wants length, height, width.
    // Draw allows for this, so the slots must not be reordered on one side only.
    SetDrawValue2(m_fBoxWidth);
    SetDrawValue3(m_fBoxHeight);
}

// The member is emptied before the deletion, so the source never holds a pointer to a box that is
// being destroyed.
void CGLPartSource::DeletePendingLoad() {
    CGLElement* pending = m_pPendingLoad;
    m_pPendingLoad = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
}

// Puts back the state of a run and leaves the settings alone: the waiting box goes, the files are
// closed, and the count and clock return to zero.
BOOL CGLPartSource::Reset() {
    WakeUp();
    DeletePendingLoad();
    m_files.CloseFiles();
    m_nGeneratedCount = 0;
    m_fElapsed = 0;
    return 1;
}

void CGLPartSource::DrawRandomInterval() {
    // The drawn value replaces m_fPartInterval itself, so with random intervals on, the interval
    // that was set is not kept. The maximum is passed first.
    m_fPartInterval = float(RandomInRange(m_fRandomMaxInterval, m_fRandomMinInterval));
}

// ---- Making boxes --------------------------------------------------------------------------------

CGLBox* CGLPartSource::MakeBox() {
    CString name = "BOX_";
    // MakeUniqueName both fills in the name and returns the number. Without a document the box is
    // called plain "BOX_" and has number 0.
    const int number = m_pDocument ? m_pDocument->MakeUniqueName("BOX_", name) : 0;
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, name, m_strBarcode, number, m_fBoxLength, m_fBoxHeight, m_fBoxWidth,
                           m_fBoxRed, m_fBoxGreen, m_fBoxBlue, m_pNextDevice);
    box->SetDocument(m_pDocument);
    box->SetParent(this);
    box->SetDestination(m_strDestination);
    box->SetBankBayLevel(0, 0, 0);
    box->SetStatusValue(0);
    box->SetForm(m_nBoxForm);
    box->SetDivisionCount(m_nDivisionCount);
    box->SetRotation(m_fRotationX, m_fRotationY, m_fRotationZ);
    SetLoadTransparency(box, m_fLoadAlpha);
    // A figure alone is not enough: boxes copy from the cache, so without one they stay plain
    // boxes.
    if (m_b3DSDraw && Get3dsModel() && m_pModelCache) {
        // Each box reads its own copy of the figure from the cache, not from the file.
        CArchive in(m_pModelCache->data(), m_pModelCache->size());
        in.m_pDocument = m_pDocument;
        // If no figure can be read from the bytes, the box is still returned, only without one.
        if (auto* copy = in.ReadObjectOf<CGL3DSGraphic>()) {
            copy->SetParent(box);
            copy->SetDocument(m_pDocument);
            box->Set3dsModel(copy);
        }
    }
    AssignPalletId(this, box);
    return box;
}

// Gives an accepted box the data of the current generation line, then looks up its size and colour
// by barcode. When the barcode column is off, the lookup uses "UNKNOWN" as its key and the box
// keeps the barcode it was made with.
void CGLPartSource::GiveGenerationLine(CGLBox* box) {
    CString barcode = "UNKNOWN";
    if (GetGenerationFormatBarcode()) {
        box->SetBarcode(m_files.m_strRecBarcode);
        barcode = m_files.m_strRecBarcode;
    }
    if (GetGenerationFormatDestination()) box->SetDestination(m_files.m_strRecDestination);
    if (!m_bUseBarcodeFile) return;
    float length = 0, height = 0, width = 0, red = 0, green = 0, blue = 0;
    // A barcode that is not found leaves size and colour as they were; a destination set above
    // remains.
    if (!m_files.LookupBarcodeRecord(this, barcode, length, height, width, red, green, blue)) return;
    box->SetLength(length);
    box->SetWidth(width);
    box->SetHeight(height);
    if (m_files.m_bBarcodeRGB) {
        box->SetColor1Red(red);
        box->SetColor1Green(green);
        box->SetColor1Blue(blue);
    }
}

// ---- Generation step -----------------------------------------------------------------------------

BOOL CGLPartSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const bool D = m_bUseDistributionFile != 0;
    const bool G = m_bUseGenerationFile != 0;
    // A generation file with a time column takes full charge of the timing: the count limit, the
    // time window, the distribution bands and the interval are all passed over.
    const bool timedFile = G && GetGenerationFormatTime();
    if (m_bLimitCount && m_nGeneratedCount >= m_nLimitCount && !D && !timedFile) return 0;
    if ((m_bStartTime || m_fEndTime != 0.0f) && !D && !timedFile) {
        const float t = float(CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument));
        // The window includes its start and excludes its end. With a start of 10 and an end of 20,
        // a step at 10 passes and a step at 20 does not.
        if (m_bStartTime && t < m_fStartTime) return 0;
        if (m_bEndTime && t >= m_fEndTime) return 0;
    }
    if (G) {
        // A line is read only when none is held, so a line whose box was refused is used again. If
        // no line can be had, the step ends here. Without a time column the line gives only the
        // box data, and the interval or band decides when.
        if (!m_files.m_bGenRecordReady) m_files.ReadNextGenerationRecord(this);
        if (!m_files.m_bGenRecordReady) return 0;
        if (timedFile && float(CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument)) < m_files.m_fRecTime) return 0;
    }
    if (D && !timedFile) {
        if (!m_files.m_bBandReady) m_files.ReadNextDistributionBand(this, m_fElapsed);
        if (!m_files.m_bBandReady) return 0;
        const float t = float(CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument));
        if (t < m_files.m_fBandStart) return 0;
        // A band covers its start but not its end. With a band from 0 to 60, the step at 60 reads
        // the next band and stops, so the new interval first counts in the following step.
        if (t >= m_files.m_fBandEnd) {
            m_files.ReadNextDistributionBand(this, m_fElapsed);
            return 0;
        }
    }

    // Only steps that passed the checks above are counted. After a reset, a start time of 10 and
    // an interval of 1 therefore give the first box just after 11, not at 10.
    m_fElapsed += dt;
    bool due = false;
    if (timedFile) due = true;
    else if (D) due = m_fElapsed > m_files.m_fBandInterval;
    else due = m_fElapsed > m_fPartInterval;
    if (!due) {
        SleepUntilDue(dt, source);
        return 1;
    }
    // With nothing connected the clock has already moved on, but no box is made.
    if (!m_pNextDevice) return 1;

    // A box left from a refused attempt is used again, so a blocked line does not use up a new
    // name and number in each step.
    if (!m_pPendingLoad) m_pPendingLoad = MakeBox();
    // The room is tested with the set box length, whatever size the box is given below.
    if (!(m_pNextDevice->GetEntrySpace(this, m_pPendingLoad) > m_fBoxLength)) {
        // Mode 1 takes the step back out, so blocked time does not count. In other modes it adds
        // up: with an interval of 1, a clock that has reached 4 during a blockage releases boxes
        // in consecutive steps until the surplus is used.
        if (m_nAddFailureTimeMode == 1) m_fElapsed -= dt;
        return 0;
    }
    CGLBox* box = m_pPendingLoad;
    // Size and colour are drawn before the box is offered, so the device sees the final random
    // size; a box that is refused gets new values at the next attempt.
    if (m_bRandomSize) {
        box->SetLength(float(RandomBetween(m_fMaxLength, m_fMinLength)));
        box->SetWidth(float(RandomBetween(m_fMaxWidth, m_fMinWidth)));
        box->SetHeight(float(RandomBetween(m_fMaxHeight, m_fMinHeight)));
        box->SetColor1Red(float(RandomBetween(0.8, 0.2)));
        box->SetColor1Blue(float(RandomBetween(0.8, 0.2)));
        box->SetColor1Green(float(RandomBetween(0.8, 0.2)));
    }
    if (m_pNextDevice->AcceptLoad(box)) {
        // From here the box no longer belongs to the source. The pointer has to be cleared, or the
        // next reset would delete a box that is already travelling.
        m_pPendingLoad = nullptr;
        if (G) GiveGenerationLine(box);
        if (m_pDocument) m_pDocument->AddElement(box, 0);
        // The generation line belongs to the box that took it; a refused box keeps it.
        m_files.m_bGenRecordReady = 0;
    }
    ++m_nGeneratedCount;
    if (!timedFile) {
        // The interval is subtracted instead of setting the clock to zero, so the overshoot
        // carries over. With an interval of 1, a clock at 1.03 goes on from 0.03 and the average
        // rate holds.
        if (!D && m_fElapsed > m_fPartInterval) m_fElapsed -= m_fPartInterval;
        if (D && m_fElapsed > m_files.m_fBandInterval) m_fElapsed -= m_files.m_fBandInterval;
    }
    // The new interval is drawn after the old one was subtracted and before the sleep is worked
    // out; moved either way, one of the two would use the wrong interval.
    if (m_bRandomInterval) DrawRandomInterval();
    SleepUntilDue(dt, source);
    return 1;
}

// Sleeping is allowed only when the clock and interval alone decide the next box. Files, a count
// limit or a time window need a look at every step, and so does a call that names a source.
void CGLPartSource::SleepUntilDue(float dt, CGLElement* source) {
    if (source || m_bUseDistributionFile || m_bUseGenerationFile || m_bLimitCount || m_bStartTime || m_fEndTime != 0.0f)
        return;
    // Due in the next sub-step already (or now): nothing to skip.
    if (const long long idle = m_sleepSum.SleepUntilPast(m_fElapsed, m_fPartInterval, dt)) FallAsleep(idle);
}

void CGLPartSource::CatchUpIdleSteps(float dt, long long passes) {
    // The same m_sleepSum that worked out the length of the sleep adds up the skipped steps, so
    // both arrive at the same clock value.
    m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes);
}

// ---- The 3DS figure ------------------------------------------------------------------------------

void CGLPartSource::Set3DSPlacement(const float origin[3], const float rotation[3], const float scale[3]) {
    // Only stores the values; the figure itself moves when PlaceFigure runs.
    m_f3DSOriginX = origin[0], m_f3DSOriginY = origin[1], m_f3DSOriginZ = origin[2];
    m_f3DSRotX = rotation[0], m_f3DSRotY = rotation[1], m_f3DSRotZ = rotation[2];
    m_f3DSScaleX = scale[0], m_f3DSScaleY = scale[1], m_f3DSScaleZ = scale[2];
}

void CGLPartSource::Get3DSPlacement(float origin[3], float rotation[3], float scale[3]) const {
    origin[0] = m_f3DSOriginX, origin[1] = m_f3DSOriginY, origin[2] = m_f3DSOriginZ;
    rotation[0] = m_f3DSRotX, rotation[1] = m_f3DSRotY, rotation[2] = m_f3DSRotZ;
    scale[0] = m_f3DSScaleX, scale[1] = m_f3DSScaleY, scale[2] = m_f3DSScaleZ;
}

void CGLPartSource::PlaceFigure() {
    CGL3DSGraphic* figure = Get3dsModel();
    if (!figure) return;
    figure->SetPosition(m_f3DSOriginX, m_f3DSOriginY, m_f3DSOriginZ);
    // The factor shrinks the figure a thousandfold: at scale 1, one that is 300 units long comes
    // out 0.3 long, the default box length.
    figure->SetScale(m_f3DSScaleX * 0.001f, m_f3DSScaleY * 0.001f, m_f3DSScaleZ * 0.001f);
    figure->SetRotation(m_f3DSRotX, m_f3DSRotY, m_f3DSRotZ);
}

void CGLPartSource::LoadFigure(const CString& path) {
    delete Get3dsModel();
    Clear3dsModel();
    auto* figure = new CGL3DSGraphic(m_f3DSOriginX, m_f3DSOriginY, m_f3DSOriginZ, GetName(), m_nNumber, m_pDocument);
    figure->SetParent(this);
    figure->LoadFile(path);
    // PlaceFigure fetches the figure through Get3dsModel, so it has to be set first.
    Set3dsModel(figure);
    PlaceFigure();
    // Parent and document are lent for loading only. Afterwards the figure is a pattern for the
    // boxes, whose copies get their own parent and document in MakeBox.
    figure->SetDocument(nullptr);
    figure->SetParent(nullptr);
    m_bModelReloaded = 1;
    m_str3DSFilePath = path;
}

// Writes the figure into memory as an archive, which MakeBox reads back once per box. Loading
// another figure does not refresh these bytes, so boxes keep the earlier one until this runs
// again.
void CGLPartSource::WriteModelCache() {
    m_pModelCache.reset();
    CGL3DSGraphic* figure = Get3dsModel();
    CArchive out;
    out.m_pDocument = m_pDocument;
    out.WriteObject(figure);
    m_pModelCache = std::make_unique<std::vector<uint8_t>>(out.TakeBuffer());
    m_bModelReloaded = 0;
}

// Despite its name this frees nothing in general: operation 1 with a path replaces the figure, and
// any other call has no effect.
void CGLPartSource::ReleaseMemory(int op, CString* path) {
    if (op == 1 && path) LoadFigure(*path);
}

// ---- Positions and drawing -----------------------------------------------------------------------

void CGLPartSource::UpdateConnectionPoints(DrawingView* /*view*/) {
    // The points follow the placement on the CPU, so a run without drawing sees the same points.
    CVect3f origin(0.0f, 0.0f, 0.0f);
    PointToWorld(origin);
    m_position[0] = float(origin.x), m_position[1] = float(origin.y), m_position[2] = float(origin.z);
    // In the source's own coordinates the exit lies at its full length and height; with the
    // default size that is (0.5, 0.7, 0). PointToWorld then changes the point in place.
    CVect3f exit(m_fLength, m_fHeight, 0.0f);
    PointToWorld(exit);
    m_exitPosition[0] = float(exit.x), m_exitPosition[1] = float(exit.y), m_exitPosition[2] = float(exit.z);
}

// The points are worked out anew on each call, so the answer is right even if the source was moved
// and not yet drawn.
void CGLPartSource::GetPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints(nullptr);
    *x = m_position[0], *y = m_position[1], *z = m_position[2];
}

void CGLPartSource::GetExitPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints(nullptr);
    *x = m_exitPosition[0], *y = m_exitPosition[1], *z = m_exitPosition[2];
}

// The centre asked for here is the exit point, not the middle of the body.
void CGLPartSource::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLPartSource::Draw(DrawingView* view, int forced, int solid) {
    // The number is loaded as the OpenGL selection name, by which a picked hit leads back to this
    // element.
    glLoadName(GLuint(m_nNumber));
    const bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    // The points are brought up to date even when the body itself is not drawn.
    if (TakeModifiedMark(this)) UpdateConnectionPoints(view);
    if (drawBody) {
        glTranslatef(0.0f, 0.1f * m_fHeight, 0.0f);
        if (m_pDxfData && m_pDxfData->HasDrawing()) {
            // An imported drawing follows the box size relative to the size recorded at creation
            // (a size never recorded leaves the drawing as it is).
            auto ratio = [](float now, float recorded) { return recorded != 0.0f ? now / recorded : 1.0f; };
            // A box length of 0.6 against a recorded 0.3 stretches the drawing to twice its
            // length. Slot 3 holds the height and slot 2 the width.
            DrawModel(view, ratio(m_fBoxLength, GetDrawValue1()), ratio(m_fBoxHeight, GetDrawValue3()),
                      ratio(m_fBoxWidth, GetDrawValue2()));
        } else {
            SetGLColor(m_fBoxRed, m_fBoxGreen, m_fBoxBlue);
            // The selection colour comes after the body colour so that it can replace it.
            ApplySelectionColor();
            DrawSlabStack(this, m_fLength, m_fHeight, m_fWidth, solid);
        }
    }
    // Balances the matrix pushed by the prologue, so it must run whether or not the body was
    // drawn.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------


void CGLPartSource::SerializeLegacy(CArchive& ar) {
    // The order of these fields is the file format, with height before length and blue before red.
    // Reading and writing share the calls, so a reordering would misread every stored record.
    RecordInt(ar, m_nReserved);
    RecordFloat(ar, m_fPartInterval), RecordFloat(ar, m_fElapsed);
    RecordFloat(ar, m_fBoxHeight), RecordFloat(ar, m_fBoxLength), RecordFloat(ar, m_fBoxWidth);
    RecordFloat(ar, m_fBoxBlue), RecordFloat(ar, m_fBoxGreen), RecordFloat(ar, m_fBoxRed);
    RecordInt(ar, m_bRandomSize), RecordInt(ar, m_nBoxForm);
}

void CGLPartSource::Serialize(CArchive& ar) {
    const bool storing = ar.IsStoring();
    const bool current = SerializeSourceRecord(ar, *this, kCurrentVersion, [&] { SerializeLegacy(ar); },
                                               [&](int version) { SerializeCurrent(ar, version); });
    // The record holds the figure but not the cache, so the cache is rebuilt after loading;
    // otherwise the boxes would be made without a figure.
    if (current && !storing && m_b3DSDraw && Get3dsModel()) WriteModelCache();
}

// Each block belongs to the versions above its number. A version 5 record still has
// m_bUseBarcodeFile but ends before m_nAddFailureTimeMode, which keeps its present value. New
// fields need a block of their own at the end and a higher kCurrentVersion.
void CGLPartSource::SerializeCurrent(CArchive& ar, int version) {
    const bool storing = ar.IsStoring();
    m_nSourceVersion = kCurrentVersion;
    SerializeLegacy(ar);
    int* col = m_files.m_bGenColumn;
    if (version > 1) {
        RecordInt(ar, m_bRandomInterval), RecordFloat(ar, m_fRandomMaxInterval), RecordFloat(ar, m_fRandomMinInterval);
        RecordInt(ar, m_bEndTime), RecordFloat(ar, m_fEndTime), RecordInt(ar, m_nLimitCount), RecordInt(ar, m_bLimitCount);
        RecordInt(ar, m_nGeneratedCount), RecordInt(ar, m_bStartTime), RecordFloat(ar, m_fStartTime), RecordFloat(ar, m_fReserved);
    }
    if (version > 2) {
        m_files.RecordFileNames(ar, m_bUseDistributionFile, m_bUseGenerationFile, version > 10);
        // The barcode column is written twice; the second value is the one kept.
        RecordInt(ar, col[CLoadGenerationFiles::COL_BARCODE]);
        RecordInt(ar, m_files.m_bBarcodeRGB);
        RecordInt(ar, col[CLoadGenerationFiles::COL_BARCODE]);
        RecordInt(ar, col[CLoadGenerationFiles::COL_TIME]);
        RecordInt(ar, col[CLoadGenerationFiles::COL_DESTINATION]);
    }
    if (version > 3) {
        RecordInt(ar, m_files.m_bGenRecordReady), RecordInt(ar, m_files.m_bBandReady);
        RecordFloat(ar, m_files.m_fBandStart), RecordFloat(ar, m_files.m_fBandEnd), RecordFloat(ar, m_files.m_fBandInterval);
        // The reserved numbers are carried along because they hold their place in the record;
        // leaving one out would shift all that follows.
        RecordInt(ar, m_anReserved[0]), RecordInt(ar, m_anReserved[1]), RecordInt(ar, m_anReserved[2]);
        RecordString(ar, m_files.m_strRecBarcode), RecordFloat(ar, m_files.m_fRecTime);
        RecordString(ar, m_files.m_strRecDestination);
        RecordInt(ar, m_anReserved[3]);
        RecordInt(ar, m_files.m_generation.m_nLinesRead), RecordInt(ar, m_files.m_distribution.m_nLinesRead);
    }
    if (version > 4) RecordInt(ar, m_bUseBarcodeFile);
    if (version > 5) RecordInt(ar, m_nAddFailureTimeMode);
    if (version > 6) {
        RecordFloat(ar, m_fMaxLength), RecordFloat(ar, m_fMinLength), RecordFloat(ar, m_fMaxWidth);
        RecordFloat(ar, m_fMinWidth), RecordFloat(ar, m_fMaxHeight), RecordFloat(ar, m_fMinHeight);
    }
    if (version > 7) {
        RecordString(ar, m_str3DSFile);
        RecordFloat(ar, m_f3DSScaleX), RecordFloat(ar, m_f3DSScaleY), RecordFloat(ar, m_f3DSScaleZ);
        RecordFloat(ar, m_f3DSRotX), RecordFloat(ar, m_f3DSRotY), RecordFloat(ar, m_f3DSRotZ);
        RecordFloat(ar, m_f3DSOriginX), RecordFloat(ar, m_f3DSOriginY), RecordFloat(ar, m_f3DSOriginZ);
        RecordInt(ar, m_b3DSDraw);
    }
    if (version > 8) RecordInt(ar, m_nDivisionCount);
    if (version > 9) RecordFloat(ar, m_fLoadAlpha);
    // Saving stops here, so a running source keeps its files open.
    if (storing) return;
    // The files are opened again at the next step; the line counts skip what was taken.
    m_files.m_generation.file.Close();
    // Only the file and its open mark are reset, because the line counts just read must survive
    // for the reopening.
    m_files.m_generation.m_bOpen = 0;
    m_files.m_distribution.file.Close();
    m_files.m_distribution.m_bOpen = 0;
}
