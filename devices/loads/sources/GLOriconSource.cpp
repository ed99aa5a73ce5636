/*
 * Makes folding containers or picking carts one at a time and passes them to the next device on an
 * interval. UpdateStep drives it: once the time has run it builds a pending load with CreateLoad,
 * keeps it until the next device takes it, and then enters it in the document, gives it its batch
 * or order data and announces it. LoadBatchFile fills the batch list in groups of three texts,
 * which UpdateStep peeks at before the offer and TakeBatchEntries removes after acceptance. The
 * pending load and the picking pattern belong to the source, so Reset and the destructor delete
 * both.
 */
#include "devices/loads/sources/GLOriconSource.h"

#include <GL/gl.h>

#include "core/ConnectElements.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/JobRequests.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/PickingRequestLine.h"

KX_IMPLEMENT_SERIAL(CGLOriconSource, CGLPalletOfBaraSource, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr UINT kMissingBatchFileMessage = 481;

} // namespace

CGLOriconSource::CGLOriconSource() { CGLOriconSource::Init(); }

// The pending container enters the document only on acceptance, so until then the source must
// delete it itself.
CGLOriconSource::~CGLOriconSource() {
    DeletePendingOricon();
    delete m_pPickingPattern;
    m_pPickingPattern = nullptr;
}

// The built-in values come first and the stored defaults last, so a stored value replaces a
// built-in one. The pending container and the picking pattern are not touched here; Reset is what
// drops them.
int CGLOriconSource::Init() {
    WakeUp();
    m_fOriconAlpha = 1.0f;
    m_listUsedBatchEntries.RemoveAll();
    for (int i = 0; i < kPickingColumnCount; ++i) m_anPickingColumns[i] = i;
    m_strCurrentBatchFile = "";
    m_listBatchFiles.RemoveAll();
    m_bOriconShowMarkInBlue = 0;
    m_bOriconShowPendingInRed = 0;
    m_bHoldTimeWhileRefused = 0;
    m_nOriconSourceVersion = kOriconSourceVersion;
    m_listBatchEntries.RemoveAll();
    m_bBatchOperation = 0;
    m_bDoubleSide = 0;
    m_nColumnDivision = 24;
    SetDimensions(0.6f, 0.5f, 0.4f);
    m_fColor1R = 0.2f, m_fColor1G = 0.2f, m_fColor1B = 0.7f;
    m_fColor2R = 0.25f, m_fColor2G = 0.5f, m_fColor2B = 0.5f;
    UpdateHalfExtents();
    m_strArea = "";
    m_fElapsed = 0.0f;
    m_fPartInterval = 1.0f;
    // Ctrl held while the source is made keeps the built-in defaults.
    if (!GetUiHost().IsCtrlHeld()) CGLOriconSource::SyncDefaultParameters(0);
    return 0;
}

void CGLOriconSource::UpdateHalfExtents() {
    // With the built-in height of 0.4 the middle value is 0.2.
    SetDrawValue1(0.0f);
    SetDrawValue2(m_fHeight / 2.0f);
    SetDrawValue3(0.0f);
}

void CGLOriconSource::DeletePendingOricon() {
    CGLElement* pending = m_pPendingOricon;
    // The member is cleared before the deletion, so nothing reached while the container is being
    // deleted can find it through the source.
    m_pPendingOricon = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
}

void CGLOriconSource::SetPickingPattern(CPickingPatternInfo* pattern) {
    WakeUp();
    // Setting the pattern already held must do nothing: the delete below would otherwise leave the
    // member pointing at a destroyed object.
    if (pattern == m_pPickingPattern) return;
    delete m_pPickingPattern;
    m_pPickingPattern = pattern;
}

BOOL CGLOriconSource::Reset() {
    WakeUp();
    CGLPalletOfBaraSource::Reset();
    DeletePendingOricon();
    m_listBatchEntries.RemoveAll();
    m_listBatchFiles.RemoveAll();
    m_listUsedBatchEntries.RemoveAll();
    SetPickingPattern(nullptr);
    return 1;
}

// ---- Making loads --------------------------------------------------------------------------------

CGLElement* CGLOriconSource::CreateLoad() {
    CGLOricon* load = nullptr;
    if (m_nForm == FORM_PICKING_CART) {
        CString name = kPickingCartPrefix;
        // Without a document the name stays the bare prefix and the number is 0.
        const int number = m_pDocument ? m_pDocument->MakeUniqueName(kPickingCartPrefix, name) : 0;
        // A picking cart is carried by nothing until the source becomes its parent.
        load = new CGLPickingCart(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr);
    } else {
        CString name = kOriconPrefix;
        const int number = m_pDocument ? m_pDocument->MakeUniqueName(kOriconPrefix, name) : 0;
        load = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, m_pNextDevice);
        if (m_nForm == FORM_COLUMN) load->SetDivision(m_nColumnDivision);
    }
    load->SetDocument(m_pDocument);
    load->SetDimensions(m_fLength, m_fWidth, m_fHeight);
    load->SetColor1(m_fColor1R, m_fColor1G, m_fColor1B);
    load->SetColor2(m_fColor2R, m_fColor2G, m_fColor2B);
    load->SetStatusValue(0);
    load->SetDestination(m_strDestination);
    load->SetForm(m_nForm);
    load->SetParent(this);
    load->SetBarcode(m_strBarcode);
    load->SetDrawChildOricon(m_bDrawChildOricon);
    load->SetLimit(m_nMaxCountByPiece);
    load->SetVolume(m_fMaxVolume);
    // Each call takes a unique name and a pallet ID, so a load that cannot leave yet should be
    // kept and offered again, not made anew.
    AssignPalletId(this, load);
    return load;
}

void CGLOriconSource::ApplyDisplayMarks(CGLElement* load) {
    auto* oricon = DynamicDownCast<CGLOricon>(load);
    if (!oricon) return;
    oricon->SetShowPendingInRed(m_bOriconShowPendingInRed);
    oricon->SetShowMarkInBlue(m_bOriconShowMarkInBlue);
}

CGLElement* CGLOriconSource::CreateCartLoad() {
    // This load is independent of the pending container and the interval: neither m_pPendingOricon
    // nor m_fElapsed changes.
    CGLElement* load = CreateLoad();
    ApplyDisplayMarks(load);
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    load->SetFloor(GetFloor());
    return load;
}

// ---- Generation step -----------------------------------------------------------------------------

BOOL CGLOriconSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const bool orderLinked = HasLinkedElementOfClass(this, RUNTIME_CLASS(CGLOrderScheduler), "ControlConnect1");
    // Batch operation takes precedence over the order link: with it on, an empty batch list stops
    // the source even if order lines wait, and an empty order list does not stop it.
    if (m_bBatchOperation) {
        if (m_listBatchEntries.IsEmpty()) return 0;
    } else if (orderLinked && m_listOrderLines.IsEmpty()) {
        return 0;
    }
    if (!m_pNextDevice) return 0;
    // Time counts only while there is work and a next device, because the returns above come
    // first. With an interval of 1.0 and steps of 0.25, the fourth step reaches 1.0 and goes on.
    m_fElapsed += dt;
    if (m_fElapsed < m_fPartInterval) {
        SleepUntilDue(dt, source, orderLinked || m_bBatchOperation);
        return 0;
    }
    // A container refused or short of room in an earlier step is offered again, so it keeps its
    // name and pallet ID.
    if (!m_pPendingOricon) {
        m_pPendingOricon = CreateLoad();
        ApplyDisplayMarks(m_pPendingOricon);
    }
    CGLElement* load = m_pPendingOricon;
    // Only more room than the source is long lets the container leave.
    const float space = m_pNextDevice->GetEntrySpace(this, load);
    // The measure is the source's own length. At a length of 0.6, a space of 0.5 ends the step
    // with 1, exactly 0.6 ends it with 0, and 0.7 goes on to the offer.
    if (space < m_fLength) return 1;
    if (space == m_fLength) return 0;
    // The batch id and barcode are set before the offer, so the next device can read them in
    // AcceptLoad. The barcode is only peeked at: a refused container must not use up its batch
    // entries.
    if (m_bBatchOperation) {
        load->SetSequenceId(m_strBatchID);
        if (m_listBatchEntries.GetCount() > 2) load->SetBarcode(m_listBatchEntries.GetHead());
    }
    if (!m_pNextDevice->AcceptLoad(load)) {
        // Taking the step back holds the clock just short of due: with an interval of 1.0 and
        // steps of 0.25, 1.0 returns to 0.75 and the next step tries again. Otherwise the time
        // keeps growing during refusals.
        if (m_bHoldTimeWhileRefused == 1) m_fElapsed -= dt;
        return 0;
    }
    if (m_pDocument) m_pDocument->AddElement(load, 0);
    load->SetFloor(GetFloor());
    SetLoadTransparency(load, m_fOriconAlpha);
    // The time restarts from zero and any overshoot is dropped: at an interval of 1.0 and steps of
    // 0.3 the container leaves at 1.2, and the extra 0.2 is not carried over.
    m_fElapsed = 0.0f;
    if (m_bBatchOperation) TakeBatchEntries(load);
    if (orderLinked && !m_listOrderLines.IsEmpty()) ApplyNextOrderLine(load, m_listOrderLines, this);
    // The request goes out after the batch texts and the order line have been applied, so the
    // managers are handed a load that already carries them.
    SendJobRequestToManagers("JobRequestConnect1", this, load, 0, CString(), FALSE);
    // The accepted container is no longer the source's to delete; keeping the pointer would let
    // Reset or the destructor destroy it.
    m_pPendingOricon = nullptr;
    SleepUntilDue(dt, source, orderLinked || m_bBatchOperation);
    return 1;
}

void CGLOriconSource::TakeBatchEntries(CGLElement* load) {
    if (m_listBatchEntries.GetCount() <= 2) return;
    // The order of removal is the order in the list: barcode, branch code, sort code. With six
    // texts the first container takes texts one to three and the next takes four to six.
    const CString barcode = m_listBatchEntries.RemoveHead();
    const CString branchCode = m_listBatchEntries.RemoveHead();
    const CString sortCode = m_listBatchEntries.RemoveHead();
    if (m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1) {
        m_listUsedBatchEntries.AddTail(barcode);
        m_listUsedBatchEntries.AddTail(branchCode);
        m_listUsedBatchEntries.AddTail(sortCode);
        // Refilling as soon as the list runs empty keeps UpdateStep from stopping on an empty
        // batch. After two containers, all six used texts are back in their first order.
        if (m_listBatchEntries.IsEmpty()) RepeatBatch();
    }
    load->SetBarcode(barcode);
    load->SetBoxFlagText(branchCode);
    load->SetShiwakeCode(sortCode);
}

// Each refill is one more pass of the batch: the used entries move back, so the list never grows.
void CGLOriconSource::RepeatBatch() {
    while (!m_listUsedBatchEntries.IsEmpty()) m_listBatchEntries.AddTail(m_listUsedBatchEntries.RemoveHead());
}

// ---- Batch files ---------------------------------------------------------------------------------

void CGLOriconSource::LoadBatchFile(CString path, int mode) {
    WakeUp();
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(path, folder, fileName);
    // A name that does not parse leaves the lists, the column map and the batch id as they were.
    if (!ParseBatchFileTitle(fileName, batchId, area, workType, processId)) return;
    LoadPickingColumnMap(workType.c_str(), m_pPickingPattern, m_anPickingColumns, m_pDocument);

    CPickingRequestLine reader;
    reader.SetDocument(m_pDocument);
    reader.SetText(path);
    BOOL read = FALSE;
    // The filter needs both mode 0 and an area of exactly two characters; in every other case all
    // request lines are read.
    if (mode == 0 && m_strArea.GetLength() == 2) {
        reader.SetFilter(m_strArea);
        read = reader.ReadFilteredLines(m_listBatchEntries);
    } else {
        read = reader.ReadRequestLines(m_listBatchEntries);
    }
    if (!read && mode == 1) UiMessageBox((LoadUiString(kMissingBatchFileMessage) + "\n").c_str(), MB_OK);

    // The last dot ends the title, so "a.b.csv" gives "a.b", and a name without a dot is used
    // whole.
    const int dot = fileName.ReverseFind('.');
    SetSequenceId(dot < 0 ? fileName : fileName.Left(dot));
}

int CGLOriconSource::OnMessageHook(CString batchPath) {
    WakeUp();
    if (batchPath != m_strCurrentBatchFile) return 1;
    m_strCurrentBatchFile = "";
    if (m_listBatchFiles.IsEmpty()) return 0;
    // One waiting file is taken per matching notice, in the order of the list.
    const CString next = m_listBatchFiles.RemoveHead();
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(next, folder, fileName);
    ParseBatchFileTitle(fileName, batchId, area, workType, processId);
    ParseCommandCode(batchId, folder, workType, processId);
    return 0;
}

// ---- Positions and drawing -----------------------------------------------------------------------

// The points lie above the base slab: the drawing captures them after lifting by 0.1 H.
void CGLOriconSource::ComputeOriconConnectionPoints() {
    // At a height of 0.4 the position is the local point (0, 0.04, 0). With a length of 0.6 the
    // exit is (0.6, 0.44, 0), which is the full height above the lifted origin.
    CVect3f p(0.0f, 0.1f * m_fHeight, 0.0f);
    PointToWorld(p);
    m_fOriconPosition[0] = float(p.x), m_fOriconPosition[1] = float(p.y), m_fOriconPosition[2] = float(p.z);
    CVect3f e(m_fLength, 1.1f * m_fHeight, 0.0f);
    PointToWorld(e);
    m_fOriconExit[0] = float(e.x), m_fOriconExit[1] = float(e.y), m_fOriconExit[2] = float(e.z);
}

void CGLOriconSource::UpdateConnectionPoints(DrawingView* view) {
    m_localMatrix2.Capture(GetViewCameraMatrices(view));
    ComputeOriconConnectionPoints();
}

void CGLOriconSource::GetPosition(float* x, float* y, float* z) {
    // The points are worked out anew on each call, so they follow a moved source without waiting
    // for a drawing.
    ComputeOriconConnectionPoints();
    *x = m_fOriconPosition[0], *y = m_fOriconPosition[1], *z = m_fOriconPosition[2];
}

void CGLOriconSource::GetExitPosition(float* x, float* y, float* z) {
    ComputeOriconConnectionPoints();
    *x = m_fOriconExit[0], *y = m_fOriconExit[1], *z = m_fOriconExit[2];
}

void CGLOriconSource::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLOriconSource::Draw(DrawingView* view, int forced, int solid) {
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, forced, solid, &drawLoads, &drawBody);
    if (drawBody) {
        // This lift must equal the 0.1 H in ComputeOriconConnectionPoints, and it comes before the
        // refresh below so that the captured matrix includes it.
        glTranslatef(0.0f, 0.1f * m_fHeight, 0.0f);
        glLoadName(GLuint(m_nNumber));
        if (TakeModifiedMark(this)) UpdateConnectionPoints(view);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawSlabStack(this, m_fLength, m_fHeight, m_fWidth, solid);
    }
    // The pop belongs to the matrix pushed by PushElementPlacement, so it must also run when the
    // body is not drawn.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLOriconSource::Serialize(CArchive& ar) {
    WakeUp();
    const bool storing = ar.IsStoring();
    // The schema of the class that wrote the object; read outside an object frame: the current one.
    unsigned schema = storing ? 2u : ar.GetObjectSchema();
    if (schema == ~0u) schema = 2u;
    CGLPalletOfBaraSource::Serialize(ar);
    if (schema < 2) return;
    // Storing writes the current version, and loading replaces this value with the one in the
    // record. When storing, every "version >" test below therefore holds and all those fields are
    // written.
    int version = kOriconSourceVersion;
    RecordInt(ar, version);
    m_nOriconSourceVersion = kOriconSourceVersion;
    if (!storing && version < 9) RecordFloat(ar, m_fElapsed), RecordFloat(ar, m_fPartInterval);
    RecordInt(ar, m_bHoldTimeWhileRefused);
    // A version 1 record holds neither list, so they are emptied here rather than left with their
    // former content.
    if (!storing) m_listBatchEntries.RemoveAll(), m_listBatchFiles.RemoveAll();
    if (version > 1) SerializeStringList(ar, m_listBatchEntries);
    if (version > 2) RecordInt(ar, m_bBatchOperation);
    // Only versions 4 and 5 carry the area at this place; skipping it there would shift every
    // field that follows.
    if (!storing && version > 3 && version < 6) RecordString(ar, m_strArea);
    if (version > 4) RecordInt(ar, m_bDoubleSide);
    if (version > 6) RecordInt(ar, m_bOriconShowMarkInBlue), RecordInt(ar, m_bOriconShowPendingInRed);
    if (version > 7) {
        RecordString(ar, m_strCurrentBatchFile);
        SerializeStringList(ar, m_listBatchFiles);
    }
    if (version > 9) {
        // The flag tells the reader whether pattern data follows; a 0 is followed directly by the
        // column division.
        int present = m_pPickingPattern ? 1 : 0;
        RecordInt(ar, present);
        if (present) {
            if (!m_pPickingPattern) m_pPickingPattern = new CPickingPatternInfo;
            m_pPickingPattern->Serialize(ar);
        }
    }
    // Records up to version 10 used form 3 for what is now form 5. The form itself is read by the
    // base class, so this has to run after the base's Serialize.
    if (!storing && version <= 10 && m_nForm == FORM_COLUMN) m_nForm = FORM_PICKING_CART;
    if (version > 11) RecordInt(ar, m_nColumnDivision);
    if (version > 12) RecordFloat(ar, m_fOriconAlpha);
}
