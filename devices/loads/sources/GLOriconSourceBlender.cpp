/*
 * Gathers the cartons of arriving containers with the same barcode into one new container and
 * passes that on after an interval. AcceptLoad adds each arrival's carton count to a held carton
 * (m_pLoad) and discards the arrival; the first one also creates the outgoing container
 * (m_pLoad2). An arrival with a non-zero pick state closes the collection: the carton goes into
 * the container, and m_bReady starts the wait that UpdateStep counts. While m_bReady is set
 * further arrivals are refused, until the next device has taken the container.
 */
#include "devices/loads/sources/GLOriconSourceBlender.h"

#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/RandomValues.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLOriconSourceBlender, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kBlenderPopup = 112;
// In this form MakeContainer gives the container a width equal to its length.
constexpr int kColumnForm = 3;

} // namespace

CGLOriconSourceBlender::CGLOriconSourceBlender() { CGLOriconSourceBlender::Init(); }

CGLOriconSourceBlender::~CGLOriconSourceBlender() {
    // Without a document, or while it is closing, neither the held elements nor the parent's
    // reference is touched.
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    // The carton and the container being built leave with the blender.
    for (CGLElement* held : {m_pLoad, m_pLoad2})
        if (held) m_pDocument->RemoveElement(held, 0);
    m_pLoad = m_pLoad2 = nullptr;
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLOriconSourceBlender::Init() {
    WakeUp();
    m_nBlenderVersion = kCurrentVersion;
    m_fElapsed = 0.0f;
    m_fInterval = 1.0f;
    m_bReady = 0;
    m_fLoadAlpha = 1.0f;
    m_bRandomGeneration = 0;
    m_fRandomGenerationMaxTime = 2.0f;
    m_fRandomGenerationMinTime = 0.5f;
    m_nCurrentGenerationCount = 0;
    m_bRandom = 0;
    m_bBarcodeFileEnabled = 0;
    m_strBarcodeFileName = kDefaultBarcodeFile;
    // With these flags a barcode file line needs the barcode, three sizes and a generation time,
    // five fields in all.
    m_bFileHasGenerationTime = 1;
    m_bFileHasDestination = m_bFileHasForm = m_bFileHasColor = m_bFileHasDivision = 0;
    m_fLength = 0.3f, m_fWidth = 0.3f, m_fHeight = 0.2f;
    SetColor1(0.8f, 0.4f, 0.2f);
    m_strBarcode = "barcode001";
    if (!GetUiHost().IsCtrlHeld()) CGLOriconSourceBlender::SyncDefaultParameters(0);
    return 0;
}

// The held carton and container survive a reset, so a collection under way continues with its
// count.
BOOL CGLOriconSourceBlender::Reset() {
    WakeUp();
    m_nCurrentGenerationCount = 0;
    // A ready flag without its container (a model saved while one waited) would stop the blender.
    if (!m_pLoad2) m_bReady = 0;
    return 1;
}

CString CGLOriconSourceBlender::ResetBarcodeFile() {
    m_bBarcodeFileEnabled = 0;
    m_strBarcodeFileName = kDefaultBarcodeFile;
    return m_strBarcodeFileName;
}

// ---- Taking containers ---------------------------------------------------------------------------

bool CGLOriconSourceBlender::CanAcceptOricon(CGLElement* load) {
    // A finished container blocks every arrival until it has left, and loads that are not folding
    // containers are refused at all times.
    if (m_bReady || !DynamicDownCast<CGLOricon>(load)) return false;
    // The first arrival may have any barcode and fixes it for the collection. After "A", another
    // "A" is taken, but "B" has to wait until the "A" container has gone.
    return !m_pLoad2 || load->GetBarcode() == m_pLoad2->GetBarcode();
}

float CGLOriconSourceBlender::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    // The extra 1.0 lets a sender's comparison of length and space succeed: a load 0.6 long is
    // offered 1.6. A load that would be refused gets 0.
    return CanAcceptOricon(load) ? load->GetLength() + 1.0f : 0.0f;
}

BOOL CGLOriconSourceBlender::AcceptLoad(CGLElement* load) {
    WakeUp();
    // The test is repeated here because a sender may offer a load without asking for the space
    // first.
    if (!CanAcceptOricon(load)) return 0;
    const int pickState = load->GetPickState();
    // The barcode must be stored before AddPieces, which may create the container and label it
    // from m_strBarcode.
    m_strBarcode = load->GetBarcode();
    // On failure the arrival is not scheduled for deletion and stays with the sender.
    if (!AddPieces(CGLBoxOfCarton::CountCartonsInList(load->GetChildList2()))) return 0;
    // Only the carton count of the arrival is kept. Its deletion is scheduled, not done at once,
    // because a sender may still use the load after this call, as CGLOriconSource::UpdateStep does
    // when it sets the floor and transparency.
    if (m_pDocument) m_pDocument->ScheduleDeletion(load);
    // A pick state of 0 leaves the collection open for more arrivals with this barcode.
    if (pickState != 0) CompleteContainer();
    return 1;
}

bool CGLOriconSourceBlender::AddPieces(int n) {
    WakeUp();
    if (m_bReady || !m_pDocument) return false;
    if (!m_pLoad) {
        // The container is made before the carton, so a held carton implies a held container; if
        // the container cannot be made, no carton is left behind.
        if (!MakeContainer()) return false;
        m_pLoad = m_pDocument->CreateBoxOfCarton();
    }
    auto* carton = static_cast<CGLBoxOfCarton*>(m_pLoad);
    // The count accumulates in one carton: 5 held and 3 arriving give 8.
    carton->SetQuantity(carton->GetItemCount() + n);
    return true;
}

bool CGLOriconSourceBlender::MakeContainer() {
    // A second container would overwrite the pointer to the first, which would then stay in the
    // document with nobody to pass it on.
    if (m_pLoad2 || !m_pDocument) return false;
    CString name;
    const int number = m_pDocument->MakeUniqueName("ORICON_", name);
    auto* container = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    // The container enters the document while it is still being filled, which is why the
    // destructor has to remove it.
    m_pDocument->AddElement(container, FALSE);
    container->SetDestination(m_strDestination);
    container->SetParent(this);
    container->SetStatusValue(0);
    container->SetForm(m_nForm);
    if (m_bRandom) {
        RandomizeCartonLook(container);
    } else {
        container->SetLength(m_fLength);
        container->SetHeight(m_fHeight);
        // A column container is square in plan: with a length of 0.4 and a width of 0.3 it becomes
        // 0.4 by 0.4.
        container->SetWidth(m_nForm == kColumnForm ? m_fLength : m_fWidth);
        container->SetColor1Red(m_fColor1R);
        container->SetColor1Blue(m_fColor1B);
        container->SetColor1Green(m_fColor1G);
    }
    // The file's record is applied last, so its sizes and colours replace the fixed or random ones
    // set above.
    ApplyBarcodeRecord(container, m_strBarcode);
    m_pLoad2 = container;
    return true;
}

bool CGLOriconSourceBlender::CompleteContainer() {
    WakeUp();
    // Completing twice is harmless: the second call leaves the elapsed time and the container as
    // they are.
    if (m_bReady) return true;
    if (!m_pLoad || !m_pLoad2) return false;
    // If the container refuses the carton, both stay held and the blender is not marked ready.
    if (!m_pLoad2->AcceptLoad(m_pLoad)) {
        UiMessageBox("UnExpectedAddBoxError!!", MB_OK);
        return false;
    }
    // The carton now belongs to the container. Clearing the pointer keeps the destructor from
    // removing it separately and makes the next AddPieces start a new collection.
    m_pLoad = nullptr;
    // The wait is measured from completion, not from the first arrival.
    m_fElapsed = 0.0f;
    m_bReady = 1;
    return true;
}

// ---- The barcode file ----------------------------------------------------------------------------

bool CGLOriconSourceBlender::FindBarcodeRecord(const CString& barcode, CStringArray& fields) {
    CGenerationLineFile file;
    if (!file.Open(m_strBarcodeFileName, m_pDocument)) {
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextNotSpecified());
        return false;
    }
    CString line;
    while (file.ReadLine(line)) {
        CString trimmed = line;
        trimmed.Trim();
        // Blank lines and lines that start with "//" after trimming are not records.
        if (trimmed.IsEmpty() || trimmed.Left(2) == "//") continue;
        fields.RemoveAll();
        int pos = 0;
        while (pos >= 0 && pos <= line.GetLength()) {
            const int comma = line.Find(',', pos);
            CString field = comma < 0 ? line.Mid(pos) : line.Mid(pos, comma - pos);
            field.Trim();
            // Empty fields are dropped, so later ones move up: "A, 0.5,,0.4," yields the three
            // fields A, 0.5 and 0.4.
            if (!field.IsEmpty()) fields.Add(field);
            if (comma < 0) break;
            pos = comma + 1;
        }
        // The first line whose first field equals the barcode wins, and the rest of the file is
        // not read. On success the barcode stays in fields[0].
        if (fields.GetSize() > 0 && fields[0] == barcode) return true;
    }
    // The fields of the last line read must not reach the caller as if they had matched.
    fields.RemoveAll();
    return false;
}

// The barcode is set in every case; a switched-off file, an unknown barcode or too few fields
// leaves the container otherwise as MakeContainer built it.
void CGLOriconSourceBlender::ApplyBarcodeRecord(CGLOricon* container, const CString& barcode) {
    container->SetBarcode(barcode);
    if (!m_bBarcodeFileEnabled) return;
    CStringArray fields;
    if (!FindBarcodeRecord(barcode, fields)) return;
    auto formatError = [this] {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_FORMAT, this,
                                         LogTextTimeFormatError(m_strBarcodeFileName, m_strBarcode));
    };
    // The barcode itself is not counted. Sizes and time alone need 4 fields, and all the options
    // together need 10; surplus fields are ignored.
    const int needed = 3 + (m_bFileHasColor ? 3 : 0) + (m_bFileHasForm ? 1 : 0) + (m_bFileHasGenerationTime ? 1 : 0) +
                       (m_bFileHasDestination ? 1 : 0) + (m_bFileHasDivision ? 1 : 0);
    if (int(fields.GetSize()) - 1 < needed) {
        formatError();
        return;
    }
    // One index runs through the fields, so the order of the reads below is the column order of
    // the file: sizes, colour, form, time, destination, division. Moving a block changes the file
    // format.
    int i = 1;
    // Text that is not a number reads as 0, since atof and atoi report no error.
    auto real = [&] { return float(std::atof(fields[i++].c_str())); };
    auto whole = [&] { return std::atoi(fields[i++].c_str()); };
    // Separate declarators are evaluated from left to right. Calls written as arguments of one
    // function would have no fixed order and could swap the columns.
    const float length = real(), width = real(), height = real();
    container->SetLength(length);
    container->SetWidth(width);
    container->SetHeight(height);
    if (m_bFileHasColor) {
        const float r = real(), g = real(), b = real();
        container->SetColor1(r, g, b);
    }
    if (m_bFileHasForm) {
        container->SetForm(whole());
        if (m_nForm == kColumnForm) container->SetWidth(container->GetLength());
    }
    if (m_bFileHasGenerationTime) {
        float seconds = 0.0f;
        // A bad time ends the record here: sizes, colour and form are already applied, while
        // destination and division are not.
        if (!CLoadGenerationFiles::TimeOfDayToSeconds(fields[i++], seconds, m_pDocument)) {
            formatError();
            return;
        }
        // The time sets the blender's own interval, so it also holds for later containers until
        // another record or the random generation changes it.
        m_fInterval = seconds;
    }
    if (m_bFileHasDestination) container->SetDestination(fields[i++]);
    if (m_bFileHasDivision) container->SetDivision(whole());
}

// ---- Hand-over -----------------------------------------------------------------------------------

BOOL CGLOriconSourceBlender::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_bPower) return 0;
    // While the container is being filled no time is counted; the step just lets the blender
    // sleep.
    if (!m_bReady) {
        SleepUntilDue(dt, source);
        return 1;
    }
    m_fElapsed += dt;
    // The time must exceed the interval: at 1.0 and steps of 0.25 the fourth step reaches 1.0 and
    // still waits, and the fifth goes on.
    if (!(m_fElapsed > m_fInterval)) {
        SleepUntilDue(dt, source);
        return 1;
    }
    // This return and the two below change nothing, so the container stays ready and is offered
    // again in the next step.
    if (!m_pLoad2 || !m_pNextDevice) return 1;
    CGLElement* container = m_pLoad2;
    // The container's own length counts, and a space exactly as long is enough.
    if (container->GetLength() > m_pNextDevice->GetEntrySpace(this, container)) return 1;
    if (!m_pNextDevice->AcceptLoad(container)) return 1;
    SetLoadTransparency(container, m_fLoadAlpha);
    // The state is released only after acceptance. Clearing both members ends the blender's hold
    // on the container and opens it to a new barcode.
    m_bReady = 0;
    m_pLoad2 = nullptr;
    ++m_nCurrentGenerationCount;
    // The new interval applies to the next container, unless a barcode record sets another one
    // first.
    if (m_bRandomGeneration) m_fInterval = float(RandomInRange(m_fRandomGenerationMaxTime, m_fRandomGenerationMinTime));
    SleepUntilDue(dt, source);
    return 1;
}

void CGLOriconSourceBlender::SleepUntilDue(float dt, CGLElement* source) {
    // Sleep applies only to steps called without a source.
    if (source) return;
    // Filling: nothing happens until a container comes.
    if (!m_bReady) {
        // No duration is given, since the end of filling cannot be foreseen; AcceptLoad wakes the
        // blender when a container arrives.
        FallAsleep();
        return;
    }
    // Due in the next sub-step already (or now): nothing to skip.
    if (const long long idle = m_sleepSum.SleepUntilPast(m_fElapsed, m_fInterval, dt)) FallAsleep(idle);
}

void CGLOriconSourceBlender::CatchUpIdleSteps(float dt, long long passes) {
    // Only a container waiting to leave counts its time.
    if (!m_bReady) return;
    // The skipped steps are added to the elapsed time, so sleeping does not delay the hand-over.
    m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes);
}

// ---- Positions and drawing -----------------------------------------------------------------------

// The point follows the placement on the CPU (the drawing raises the body by 0.3 H).
void CGLOriconSourceBlender::GetPosition(float* x, float* y, float* z) {
    // At a height of 0.2 the point lies 0.06 above the local origin. The factor must match the
    // lift in Draw.
    CVect3f p(0.0, 0.3 * m_fHeight, 0.0);
    PointToWorld(p);
    m_aWorldPoint[0] = float(p.x), m_aWorldPoint[1] = float(p.y), m_aWorldPoint[2] = float(p.z);
    *x = m_aWorldPoint[0], *y = m_aWorldPoint[1], *z = m_aWorldPoint[2];
}

void CGLOriconSourceBlender::UpdateConnectionPoint(DrawingView* /*view*/) {
    float x = 0, y = 0, z = 0;
    // The call is made for its side effect of refreshing m_aWorldPoint; the returned coordinates
    // are not needed.
    GetPosition(&x, &y, &z);
}

void CGLOriconSourceBlender::Draw(DrawingView* view, int forced, int solid) {
    PushElementPlacement(this);
    glLoadName(GLuint(m_nNumber));
    int drawContents = 1, drawBody = 1;
    DrawViaContainer(this, view, forced, solid, &drawContents, &drawBody);
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    // The lift is applied whether or not the body is drawn, and the modified mark is taken in both
    // cases.
    glTranslatef(0.0f, 0.3f * H, 0.0f);
    if (TakeModifiedMark(this)) UpdateConnectionPoint(view);
    if (drawBody) {
        // The inner push confines the upward shifts of the slabs, so the matrix is back at the
        // lifted origin after the loop.
        glPushMatrix();
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        for (int i = 0; i < 4; ++i) {
            // The shifts add up: at a height of 0.2 the four slabs stand at 0, 0.24, 0.48 and 0.72
            // above the lifted origin.
            if (i > 0) glTranslatef(0.0f, 1.2f * H, 0.0f);
            DrawBox(2 * L, 0.6f * H, 2 * W, solid);
        }
        glPopMatrix();
    }
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLOriconSourceBlender::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nBlenderVersion = kCurrentVersion;
        // The reading part below must take the fields in exactly this order and with these types.
        // The division flag and the alpha stand last because older records end before them.
        ar << int32_t(m_nBlenderVersion) << m_fInterval << m_fElapsed << int32_t(m_bReady) << int32_t(m_bRandom)
           << int32_t(m_bRandomGeneration) << m_fRandomGenerationMaxTime << m_fRandomGenerationMinTime
           << int32_t(m_nCurrentGenerationCount) << m_strBarcodeFileName << int32_t(m_bFileHasColor)
           << int32_t(m_bFileHasForm) << int32_t(m_bFileHasGenerationTime) << int32_t(m_bFileHasDestination)
           << int32_t(m_bBarcodeFileEnabled) << int32_t(m_bFileHasDivision) << m_fLoadAlpha;
        return;
    }
    auto readInt = [&ar] {
        int32_t v = 0;
        ar >> v;
        return int(v);
    };
    const int version = readInt();  // the member keeps the current version
    ar >> m_fInterval >> m_fElapsed;
    m_bReady = readInt();
    m_bRandom = readInt();
    m_bRandomGeneration = readInt();
    ar >> m_fRandomGenerationMaxTime >> m_fRandomGenerationMinTime;
    m_nCurrentGenerationCount = readInt();
    ar >> m_strBarcodeFileName;
    m_bFileHasColor = readInt();
    m_bFileHasForm = readInt();
    m_bFileHasGenerationTime = readInt();
    m_bFileHasDestination = readInt();
    m_bBarcodeFileEnabled = readInt();
    // A version 1 record ends before this flag and a version 2 record before the alpha; the
    // members then keep the values they had.
    if (version > 1) m_bFileHasDivision = readInt();
    if (version > 2) ar >> m_fLoadAlpha;
    // The container a ready flag waited with is not part of the record.
    if (!m_pLoad2) m_bReady = 0;
    // A record that yields no document leaves the present one in place.
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLOriconSourceBlender::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLOriconSourceBlender::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLOriconSourceBlender::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

// One list of keys serves both directions, so what is written is also what is read back. The third
// value of the target is true for writing; size and the first colour are the settings kept.
void CGLOriconSourceBlender::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncFloat(t, "Length", this, &CGLOriconSourceBlender::GetLength, &CGLOriconSourceBlender::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLOriconSourceBlender::GetHeight, &CGLOriconSourceBlender::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLOriconSourceBlender::GetWidth, &CGLOriconSourceBlender::SetWidth);
    ProfileSyncColor1(t, this);
}

void CGLOriconSourceBlender::WriteIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLOriconSourceBlender::ReadIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

// ---- Parameters and menu -------------------------------------------------------------------------

void CGLOriconSourceBlender::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The second and third colours are taken out after the base class has added its entries; Draw
    // uses the first colour alone.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    using B = CGLOriconSourceBlender;
    AddTimeParameter(list, "Interval", &B::GetInterval, &B::SetInterval);
    AddBoolParameter(list, "Random", &B::GetRandom, &B::SetRandom);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddBoolParameter(list, "RandomGeneration", &B::GetRandomGeneration, &B::SetRandomGeneration);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    AddIntParameter(list, "CurrentGenerationCount", &B::GetCurrentGenerationCount, &B::SetCurrentGenerationCount);
    AddTimeParameter(list, "RandomGenerationMinTime", &B::GetRandomGenerationMinTime, &B::SetRandomGenerationMinTime);
    AddTimeParameter(list, "RandomGenerationMaxTime", &B::GetRandomGenerationMaxTime, &B::SetRandomGenerationMaxTime);
    AddBoolParameter(list, "BarcodeFileEnabled", &B::GetBarcodeFileEnabled, &B::SetBarcodeFileEnabled);
    AddStringParameter(list, "BarcodeFileName", &B::GetBarcodeFileName, &B::SetBarcodeFileName);
}

void CGLOriconSourceBlender::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // The names are removed after the common parameters have been added, since before that there
    // would be nothing to remove.
    for (const char* name : {"Speed", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

ElementContextMenu CGLOriconSourceBlender::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kBlenderPopup);
    return menu;
}

void CGLOriconSourceBlender::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
