/*
 * Starts or queues batch files and loads cartons and folding containers into waiting containers as
 * they move on. ParseCommandCode filters an offered file; starting it fills m_BatchFile and,
 * through the column map, m_LoadIndex. UpdateStep takes containers from the head of m_lstChildren,
 * has FillContainer look up their barcodes in that index, and counts m_nContainersLeft down. When
 * the count falls below one the linked batch operators are told. OnMessageHook, called with the
 * finished file's path, frees m_strCurrentBatch and tries the next queued file.
 */
#include "devices/loads/sources/GLNizumiDevice.h"

#include <GL/gl.h>

#include <cfloat>
#include <cstdlib>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/picking/PickingPatternInfo.h"

// This schema number is separate from the device's own record version, which Serialize writes and
// tests itself.
KX_IMPLEMENT_SERIAL(CGLNizumiDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kNizumiPopup = 78;
// NotifyBatchOperators and FindBatchOperator both look up their links under this name.
constexpr const char* kBatchOperatorLink = "ControlConnect1";

} // namespace

// The class is named in the call because a constructor runs this class's Init, not an override in
// a derived class.
CGLNizumiDevice::CGLNizumiDevice() { CGLNizumiDevice::Init(); }

// While the document is closing, or when there is none, the held containers are left alone. The
// pattern is deleted in either case; after ClearHeldState the pointer is null and the delete does
// nothing.
CGLNizumiDevice::~CGLNizumiDevice() {
    if (m_pDocument && !m_pDocument->IsClosing()) ClearHeldState();
    delete m_pPickingPattern;
    m_pPickingPattern = nullptr;
}

// Sets the built-in values first, so that stored defaults read at the end can replace them. The
// area filter starts as "99", which admits only batch files of that area; the work type and
// process filters start empty and admit everything.
int CGLNizumiDevice::Init() {
    m_nDeviceVersion = kCurrentVersion;
    m_fLength = 0.8f, m_fWidth = 1.0f, m_fHeight = 0.6f;
    SetColor1(0.4f, 0.3f, 0.2f);
    SetColor2(0.3f, 0.4f, 0.15f);
    SetColor3(0.3f, 0.4f, 0.15f);
    UpdateOffsetY();
    m_BatchFile.Clear();
    m_strLastBatchPath = m_strBatchID = m_strBatchArea = "";
    m_strJobArea = "99";
    m_strWorkType = m_strBatchWorkType = m_strBatchProcess = m_strBatchProcessID = "";
    m_nContainersLeft = 0;
    m_fOriconHeight = m_fOriconLength = m_fOriconWidth = 0.2f;
    m_fBoxHeight = m_fBoxLength = m_fBoxWidth = 0.1f;
    m_LoadIndex.RemoveAll();
    m_strCurrentBatch = "";
    m_QueuedBatches.RemoveAll();
    // Before the first batch the map reads each item from its own column.
    for (int i = 0; i < kPickingColumnCount; ++i) m_nColumnMap[i] = i;
    SetPickingPattern(nullptr);
    // The argument 0 means read. Holding Ctrl while the device is created skips this and keeps the
    // values set above.
    if (!GetUiHost().IsCtrlHeld()) CGLNizumiDevice::SyncDefaultParameters(0);
    return 0;
}

// The device owns the pattern. Passing the one already held must return early, or it would be
// deleted and then kept as a dangling pointer.
void CGLNizumiDevice::SetPickingPattern(CPickingPatternInfo* pattern) {
    if (pattern == m_pPickingPattern) return;
    delete m_pPickingPattern;
    m_pPickingPattern = pattern;
}

void CGLNizumiDevice::ClearHeldState() {
    // Removing a container from the document makes it leave this list too: work on a copy.
    CObList held;
    held.AddTail(m_lstChildren);
    // The list and the refused pointer are emptied before the containers go, so neither refers to
    // a deleted element while the loop runs.
    m_lstChildren.RemoveAll();
    m_pRefusedContainer = nullptr;
    for (CObject* o : held) {
        auto* container = static_cast<CGLElement*>(o);
        if (m_pDocument) m_pDocument->RemoveElement(container, 0);
        else delete container;
    }
    m_bLoaded = 0;
    m_LoadIndex.RemoveAll();
    SetPickingPattern(nullptr);
}

// Drops the held containers, the running batch and the queue. The batch texts, the three filters
// and the column map keep their values.
BOOL CGLNizumiDevice::Reset() {
    ClearHeldState();
    m_BatchFile.Clear();
    m_strLastBatchPath = "";
    m_strCurrentBatch = "";
    m_QueuedBatches.RemoveAll();
    m_nContainersLeft = 0;
    return 1;
}

// The refused container is held as a bare pointer. Left in place after the element has gone, it
// could match a new container at the same address, which would then pass on unfilled.
void CGLNizumiDevice::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (m_pRefusedContainer == element) m_pRefusedContainer = nullptr;
}

// ---- Containers ----------------------------------------------------------------------------------

BOOL CGLNizumiDevice::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    // Arrivals go to the tail and UpdateStep takes from the head, which keeps the oldest first.
    m_lstChildren.AddTail(load);
    load->SetParent(this);
    return 1;
}

// The test is "more than", so with 10 containers held there is still room and an eleventh may
// enter; with 11 the answer is 0. AcceptLoad does not check the count itself.
float CGLNizumiDevice::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return m_lstChildren.GetCount() > kMaxHeldContainers ? 0.0f : FLT_MAX;
}

// Passes on containers until the list is empty, the next device lacks room or it refuses one, so
// several can leave in one step. Without a next device they stay here.
BOOL CGLNizumiDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Taken before the loop, so it tells whether a container was held when this step began.
    m_bLoaded = m_lstChildren.IsEmpty() ? 0 : 1;
    if (!m_pNextDevice) return 1;
    while (!m_lstChildren.IsEmpty()) {
        auto* container = static_cast<CGLElement*>(m_lstChildren.GetHead());
        // Room is asked for before anything is changed: a container that does not fit stays at the
        // head, unfilled.
        if (m_pNextDevice->GetEntrySpace(this, container) < container->GetLength()) break;
        m_lstChildren.RemoveHead();
        // A container the next device refused before was filled then; it is not filled twice.
        if (container != m_pRefusedContainer) FillContainer(container);
        m_pRefusedContainer = nullptr;
        // The batch ID is stamped whether or not FillContainer found loads; a container with no
        // entry in the index travels on as it came.
        container->SetSequenceId(m_strBatchID);
        if (!m_pNextDevice->AcceptLoad(container)) {
            // Refused: it stays the oldest here, with its loads, and waits for the next step.
            m_lstChildren.AddHead(container);
            container->SetParent(this);
            m_pRefusedContainer = container;
            break;
        }
        // The count starts at the number of different container barcodes in the batch. With 3
        // barcodes the third accepted container brings it to 0 and the operators are told. A
        // picking pattern whose repeat flag is 1 stops the countdown.
        if (!(m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1)) --m_nContainersLeft;
        if (m_nContainersLeft < 1) NotifyBatchOperators();
    }
    return 1;
}

// The operators are collected before the first one is called, so a change to the links during a
// call cannot upset the walk over them.
void CGLNizumiDevice::NotifyBatchOperators() {
    std::vector<CGLBatchOperator*> operators;
    for (POSITION pos = FindControlLink2(kBatchOperatorLink); pos;) {
        CGLElement* linked = GetNextControlLinkElement(kBatchOperatorLink, pos);
        if (auto* op = DynamicDownCast<CGLBatchOperator>(linked)) operators.push_back(op);
    }
    for (CGLBatchOperator* op : operators)
        op->FinishBatchByFourKeys(m_strBatchID, m_strBatchArea, m_strBatchWorkType, m_strBatchProcess, this);
}

CGLBatchOperator* CGLNizumiDevice::FindBatchOperator() {
    for (POSITION pos = FindControlLink2(kBatchOperatorLink); pos;) {
        CGLElement* linked = GetNextControlLinkElement(kBatchOperatorLink, pos);
        // Elements of other types linked under the same name are passed over.
        if (auto* op = DynamicDownCast<CGLBatchOperator>(linked)) return op;
    }
    return nullptr;
}

// ---- Batch files ---------------------------------------------------------------------------------

int CGLNizumiDevice::ParseCommandCode(CString /*code*/, CString path, CString /*text3*/, CString /*text4*/) {
    // Recorded before the filters, so this also holds the path of a file that was refused.
    m_strLastBatchPath = path;
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(path, folder, fileName);
    if (!ParseBatchFileTitle(fileName, batchId, area, workType, processId)) return 0;
    // An empty filter admits any value; otherwise the text must match exactly. With area "99" and
    // the other two empty, a file of area "98" stops here and one of area "99" goes on, whatever
    // its work type.
    if (area != m_strJobArea && !m_strJobArea.IsEmpty()) return 0;
    if (workType != m_strWorkType && !m_strWorkType.IsEmpty()) return 0;
    if (processId != m_strBatchProcessID && !m_strBatchProcessID.IsEmpty()) return 0;
    // One batch runs at a time. The filters come first, so the queue receives only files that
    // passed them when offered.
    if (!m_strCurrentBatch.IsEmpty()) {
        m_QueuedBatches.AddTail(path);
        return 0;
    }
    m_strCurrentBatch = path;
    // The map must be in place before the records are indexed, because Field uses it to find the
    // column of the container barcode.
    LoadPickingColumnMap(workType, m_pPickingPattern, m_nColumnMap, m_pDocument);
    m_strBatchID = batchId;
    m_strBatchArea = area;
    m_strBatchWorkType = workType;
    m_strBatchProcess = processId;
    m_BatchFile.Clear();
    m_LoadIndex.RemoveAll();
    // A name without a folder lies in the model's folder.
    m_BatchFile.ReadFile(ModelFilePath(m_pDocument, path), 0);
    for (const CString& key : m_BatchFile.GetKeys())
        for (const Record* record : m_BatchFile.GetRecords(key)) IndexRecord(Field(*record, COL_CONTAINER), key);
    // Counts barcodes, not records: five records spread over two container barcodes give 2.
    m_nContainersLeft = m_LoadIndex.GetCount();
    return 1;
}

// If keys K1 and K2 both name container C1, the entry for C1 becomes K1, K2. Further records of K1
// for C1 add nothing, so FillContainer handles the key once and loads its records together.
void CGLNizumiDevice::IndexRecord(const CString& containerBarcode, const CString& key) {
    std::vector<CString>& keys = m_LoadIndex[containerBarcode];
    for (const CString& k : keys)
        if (k == key) return;
    keys.push_back(key);
}

const std::vector<CString>* CGLNizumiDevice::FindLoadIndex(const CString& containerBarcode) {
    return m_LoadIndex.Find(containerBarcode);
}

// Returns 1 when the path is not the running batch, and 0 when it is, whether or not another batch
// starts.
int CGLNizumiDevice::OnMessageHook(CString path) {
    if (path != m_strCurrentBatch) return 1;
    // Must be emptied before the next file is offered, or ParseCommandCode would see a running
    // batch and queue that file again.
    m_strCurrentBatch = "";
    if (m_QueuedBatches.IsEmpty()) return 0;
    const CString next = m_QueuedBatches.RemoveHead();
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(next, folder, fileName);
    ParseBatchFileTitle(fileName, batchId, area, workType, processId);
    // The queued file passes the filters again, so one changed while it waited can refuse it. The
    // operator is told only of a batch that has started.
    if (ParseCommandCode(batchId, next, workType, processId) != 1) return 0;
    if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(next, this);
    return 0;
}

// ---- Filling -------------------------------------------------------------------------------------

CString CGLNizumiDevice::Field(const Record& record, int entry) const {
    const int column = m_nColumnMap[entry];
    // A column beyond the record reads as an empty text.
    if (column < 0 || column >= record.GetSize()) return CString();
    return record[column];
}

// Text that does not start with a number, an empty field included, counts as 0.
int CGLNizumiDevice::FieldNumber(const Record& record, int entry) const {
    return std::atoi(Field(record, entry).c_str());
}

// With the case count in column 10 a record needs at least 12 fields. Columns mapped further out
// may still be missing and then read as empty.
bool CGLNizumiDevice::RejectShortRecord(const Record& record) {
    if (record.GetSize() > m_nColumnMap[COL_CASES] + 1) return false;
    UiMessageBox("Invalid Recode Size", MB_OK);
    return true;
}

void CGLNizumiDevice::ApplyRecordTexts(CGLElement* load, const Record& record) {
    load->SetKubunText(1, Field(record, COL_DIVISION1));
    load->SetKubunText(2, Field(record, COL_DIVISION2));
    load->SetKubunText(3, Field(record, COL_DIVISION3));
    load->SetShiwakeCode(Field(record, COL_SORT_CODE));
}

// A key with one record is split by its case count; a key with several records goes into a single
// folding container, one carton per record. Failure at a later key returns false but leaves the
// loads of earlier keys in the container.
bool CGLNizumiDevice::FillContainer(CGLElement* container) {
    const std::vector<CString>* keys = m_LoadIndex.Find(container->GetBarcode());
    if (!keys) return false;
    for (const CString& key : *keys) {
        const std::vector<const Record*> records = m_BatchFile.GetRecords(key);
        if (records.empty()) return false;
        if (records.size() == 1) {
            const Record& r = *records.front();
            if (RejectShortRecord(r)) return false;
            const int pieces = FieldNumber(r, COL_PIECES);
            const int cases = FieldNumber(r, COL_CASES);
            // No cases means loose cartons of one piece: 3 pieces give three cartons, _B1 to _B3.
            // Handling this first also keeps the division below from dividing by zero.
            if (cases == 0) {
                for (int i = 0; i < pieces; ++i)
                    if (CGLBoxOfCarton* carton = CreateCarton(r, 1, i)) container->AcceptLoad(carton);
                continue;
            }
            // With 25 pieces in 4 cases the share is 6 and the rest 1: four folding containers,
            // each with a carton of 6, and one loose carton of 1. With 3 pieces in 5 cases the
            // share is 0, so no folding container is made and the 3 pieces go in loose.
            const int share = pieces / cases;
            if (share > 0) {
                for (int j = 0; j < cases; ++j) {
                    CGLOricon* oricon = CreateOricon(&r, j);
                    if (CGLBoxOfCarton* carton = CreateCarton(r, share, 0)) oricon->AddCarton(carton);
                    container->AcceptLoad(oricon);
                }
            }
            const int rest = pieces % cases;
            for (int k = 0; k < rest; ++k)
                if (CGLBoxOfCarton* carton = CreateCarton(r, 1, k)) container->AcceptLoad(carton);
            continue;
        }
        // Made without a record, so it has no barcode until the loop is done. Its texts are
        // overwritten on each pass and end up as those of the last record, which also supplies the
        // barcode.
        CGLOricon* oricon = CreateOricon(nullptr, 0);
        for (const Record* r : records) {
            // The folding container made so far stays in the model, outside the container.
            if (RejectShortRecord(*r)) return false;
            if (CGLBoxOfCarton* carton = CreateCarton(*r, FieldNumber(*r, COL_PIECES), 0)) oricon->AcceptLoad(carton);
            ApplyRecordTexts(oricon, *r);
        }
        const Record& last = *records.back();
        oricon->SetBarcode(Field(last, COL_ID) + FormatString("_C%d", 1));
        oricon->SetKenpinKubun(Field(last, COL_DIVISION2));
        container->AcceptLoad(oricon);
    }
    return true;
}

// Without a document no unique name can be made and the result is null, which is why callers test
// it. Size and third colour are taken from the device at this moment; later changes affect only
// new cartons.
CGLBoxOfCarton* CGLNizumiDevice::CreateCarton(const Record& record, int pieces, int index) {
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName("BOX_OF_CARTON_", name);
    auto* carton = new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, name, m_strBarcode, number, m_fBoxLength, m_fBoxHeight,
                                      m_fBoxWidth, m_fColor3R, m_fColor3G, m_fColor3B, this);
    carton->SetDocument(m_pDocument);
    carton->SetStatusValue(0);
    carton->SetInnersPerOuter(1);
    carton->SetInnerPieces(pieces);
    carton->SetLocationDivision("2");
    carton->SetLoadingPosition(Field(record, COL_LOCATION));
    carton->SetProductCode(Field(record, COL_PRODUCT));
    carton->AddQuantity(pieces);
    carton->SetPackUnitText("OUTER");
    carton->SetBarcode(Field(record, COL_ID) + FormatString("_B%d", index + 1));
    ApplyRecordTexts(carton, record);
    // Added to the document once its texts and quantities are set.
    m_pDocument->AddElement(carton, FALSE);
    return carton;
}

// Unlike CreateCarton it also works without a document, with an empty name and number 0, so
// FillContainer uses the result without a test.
CGLOricon* CGLNizumiDevice::CreateOricon(const Record* record, int index) {
    CString name;
    const int number = m_pDocument ? m_pDocument->MakeUniqueName("ORICON_", name) : 0;
    auto* oricon = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr);
    oricon->SetDocument(m_pDocument);
    oricon->SetStatusValue(0);
    oricon->SetHeight(m_fOriconHeight);
    oricon->SetWidth(m_fOriconWidth);
    oricon->SetLength(m_fOriconLength);
    oricon->SetColor1Red(m_fColor2R);
    oricon->SetColor1Green(m_fColor2G);
    oricon->SetColor1Blue(m_fColor2B);
    if (record) {
        oricon->SetBarcode(Field(*record, COL_ID) + FormatString("_S%d", index + 1));
        ApplyRecordTexts(oricon, *record);
    }
    if (m_pDocument) m_pDocument->AddElement(oricon, FALSE);
    return oricon;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLNizumiDevice::Draw(DrawingView* view, int forced, int solid) {
    // The element number is the OpenGL selection name under which the shapes drawn next are
    // picked.
    glLoadName(GLuint(m_nNumber));
    const bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    if (drawBody) {
        const float L = m_fLength, W = m_fWidth, H = m_fHeight;
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(L, 0.1 * H, W, solid);
        glPushMatrix();
        glTranslatef(0.0f, H, 0.0f);
        DrawFloorBox(L, 0.1 * H, W, solid);
        glPopMatrix();
        // Four corner posts. At a length of 0.8 they stand at 0.38 and -0.38 and are 0.04 thick;
        // half of that added to 0.38 gives 0.4, half the length.
        for (const float sx : {0.475f, -0.475f})
            for (const float sz : {0.475f, -0.475f}) {
                glPushMatrix();
                glTranslatef(sx * L, 0.0f, sz * W);
                DrawFloorBox(0.05 * L, H, 0.05 * W, solid);
                glPopMatrix();
            }
    }
    // Undoes the push made by the prologue, so it must run even when the body is not drawn.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLNizumiDevice::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    const bool storing = ar.IsStoring();
    int version = m_nDeviceVersion;
    RecordInt(ar, version);  // reading leaves the member at the current version
    if (version >= 1) {
        RecordString(ar, m_strLastBatchPath);
        RecordString(ar, m_strBatchID);
        RecordFloat(ar, m_fOriconHeight), RecordFloat(ar, m_fOriconLength), RecordFloat(ar, m_fOriconWidth);
        RecordFloat(ar, m_fBoxHeight), RecordFloat(ar, m_fBoxLength), RecordFloat(ar, m_fBoxWidth);
    }
    if (version >= 2) m_BatchFile.Serialize(ar);
    if (version >= 3) RecordString(ar, m_strJobArea);
    if (version >= 4) RecordString(ar, m_strWorkType);
    if (version >= 5) RecordString(ar, m_strBatchArea), RecordInt(ar, m_nContainersLeft);
    if (version >= 6) RecordString(ar, m_strBatchWorkType), RecordString(ar, m_strBatchProcess);
    if (version >= 7) {
        RecordString(ar, m_strCurrentBatch);
        // Emptied before reading so that paths queued earlier do not mix with those from the
        // record.
        if (!storing) m_QueuedBatches.RemoveAll();
        SerializeStringList(ar, m_QueuedBatches);
    }
    if (version >= 8) RecordString(ar, m_strBatchProcessID);
    if (version >= 9) {
        // The flag tells the reader whether a pattern follows. On reading, 0 drops the pattern
        // held and 1 fills it, creating one if needed.
        int present = m_pPickingPattern ? 1 : 0;
        RecordInt(ar, present);
        if (!storing && !present) SetPickingPattern(nullptr);
        if (present) {
            if (!m_pPickingPattern) m_pPickingPattern = new CPickingPatternInfo;
            m_pPickingPattern->Serialize(ar);
        }
        // No count is stored, so changing kPickingColumnCount changes the layout of the record.
        for (int& column : m_nColumnMap) RecordInt(ar, column);
    }
    if (!storing) {
        // The index is not part of the record; entries from before the read are dropped.
        m_LoadIndex.RemoveAll();
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    }
}

// ---- Menu ----------------------------------------------------------------------------------------

ElementContextMenu CGLNizumiDevice::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kNizumiPopup);
    return menu;
}

void CGLNizumiDevice::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
