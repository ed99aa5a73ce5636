/*
 * Releases queued loads to the next device at a fixed rate. UpdateStep drives it: it adds up time,
 * waits out the intervals a pallet's boxes take, reads the batch from the head load, asks
 * CanReleaseHead whether the shipping controller has come to that batch, and then offers the load.
 * The batch text set on the way also picks the drawing colour, and the name stored by MarkEntryEnd
 * decides when the end of an entry is logged. Serialize keeps the settings and the running state,
 * with the hold count and entry mark stored beyond the main record.
 */
#include "devices/loads/sources/GLStockProductSource.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/GLShippingController2.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/sources/SourceSlabs.h"
#include "fw/Archive.h"
#include "fw/RecordExtras.h"
#include "fw/ui/UiHost.h"
#include "text/LeadingNumber.h"

// The schema number here is separate from the record version, which Serialize writes as a value of
// its own after the base record.
KX_IMPLEMENT_SERIAL(CGLStockProductSource, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kContextMenuPopup = 7;
// Row 0 belongs to batch 1 and row 6 to batch 7: batch 1 is blue, batch 7 red.
constexpr float kDefaultBatchColours[CGLStockProductSource::kBatchColours][3] = {
    {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f},
    {1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

// Empty text and exactly "0" both stand for no batch; UpdateStep sets "0" when the queue runs
// empty.
bool NoBatch(const CString& batch) { return batch.IsEmpty() || batch == "0"; }

}  // namespace

// The qualified name calls this class's own Init, the same one a virtual call would reach while
// the constructor runs.
CGLStockProductSource::CGLStockProductSource() { CGLStockProductSource::Init(); }

CGLStockProductSource::~CGLStockProductSource() {
    fw::ForgetRecordExtras(this);
    // The queued loads and the pending pallet are the document's: they stay, without a carrier.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    // Without this the loads would keep a parent pointer to a source that no longer exists.
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->SetParent(nullptr);
    if (m_pPendingPallet) m_pPendingPallet->SetParent(nullptr);
}

// Puts the settings and running state back to their defaults. The interval of 12 s matches the
// count of 300 an hour (3600 / 300), so the two defaults have to be changed together. Pointers are
// set to null without telling the elements they pointed to.
void CGLStockProductSource::InitSource() {
    m_nRecordVersion = kRecordVersion;
    m_nSourceOption = 1;
    m_nShippingDivision = 1;
    m_nFloorId = m_nAreaId = m_nLevelId = m_nEntryId = 1;
    m_nBoxesPerPallet = 12;
    m_nReserved = 0;
    m_nCountPerHour = 300;
    m_nHoldCount = 0;
    m_fElapsed = 0.0f;
    m_fInterval = 12.0f;
    for (int b = 0; b < kBatchColours; ++b)
        for (int c = 0; c < 3; ++c) m_fBatchColor[b][c] = kDefaultBatchColours[b][c];
    m_fPalletLength = 0.5f, m_fPalletHeight = 0.4f, m_fPalletWidth = 0.4f;
    m_fPalletRed = 0.4f, m_fPalletGreen = 0.8f, m_fPalletBlue = 0.3f;
    m_fPalletForm = 3.0f;
    m_strBoxBarcode = "barcode001";
    m_strBatch = CString("0");
    m_strLoadDestination = "";
    m_strLastStore = "";
    m_strEntryEndLoad = "";
    m_pBatchController = nullptr;
    m_pPendingPallet = nullptr;
    m_pBox = nullptr;
    SetDimensions(0.5f, 0.5f, 0.7f);
    SetColor1(0.1f, 0.6f, 0.5f);
}

int CGLStockProductSource::Init() {
    // The base goes first, so that the dimensions and colour set by InitSource are the ones that
    // remain.
    CGLElement::Init();
    InitSource();
    return 0;
}

BOOL CGLStockProductSource::Reset() {
    m_fElapsed = 0.0f;
    return 1;
}

void CGLStockProductSource::SetCountPerHour(int count) {
    m_nCountPerHour = count < 1 ? 1 : count;
    // Whole-number division, so the interval is in full seconds: 300 an hour gives 12 s, 1000 an
    // hour gives 3 s.
    m_fInterval = float(3600 / m_nCountPerHour);
}

void CGLStockProductSource::RemoveReference(CGLElement* element) {
    if (element && element == m_pPendingPallet) m_pPendingPallet = nullptr;
    if (element && element == m_pBatchController) m_pBatchController = nullptr;
    if (element && element == m_pBox) m_pBox = nullptr;
    CGLElement::RemoveReference(element);
}

// Counterpart of RemoveReference for many deletions at once: the tracker is asked about each
// stored pointer, and one whose element is gone must not be used afterwards.
void CGLStockProductSource::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    if (tracker.WasDestroyed(m_pPendingPallet)) m_pPendingPallet = nullptr;
    tracker.DropDeletedFrom(m_pBatchController);
    tracker.DropDeletedFrom(m_pBox);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLStockProductSource::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nRecordVersion = kRecordVersion;
        // The read half below takes the values back by position, so a field added or moved here
        // has to be changed there as well.
        ar << int32_t(m_nRecordVersion) << int32_t(m_nSourceOption) << int32_t(m_nShippingDivision)
           << int32_t(m_nBoxesPerPallet) << int32_t(m_nReserved) << int32_t(m_nFloorId) << int32_t(m_nAreaId)
           << int32_t(m_nLevelId) << int32_t(m_nEntryId) << int32_t(m_nCountPerHour) << m_fInterval << m_fElapsed;
        for (int b = 0; b < kBatchColours; ++b)
            for (int c = 0; c < 3; ++c) ar << m_fBatchColor[b][c];
        ar << m_fPalletLength << m_fPalletHeight << m_fPalletWidth << m_fPalletRed << m_fPalletGreen << m_fPalletBlue
           << m_fPalletForm << m_strBoxBarcode << m_strBatch << m_strLoadDestination << m_strLastStore;
        ar.WriteObject(m_pBatchController);
        ar.WriteObject(m_pBox);
        ar.WriteObject(m_pPendingPallet);
        WriteNamedElementMap(ar, m_mapNamed2);
        // The two values are written just when one of them is set; a source without a hold or an
        // entry mark adds nothing beyond the record.
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
            if (m_nHoldCount != 0 || !m_strEntryEndLoad.IsEmpty()) ExchangeHold(extra);
        });
        return;
    }
    int32_t version = 0, values[9] = {};
    ar >> version;
    // The nine values follow the version in the order they were written, from the source option to
    // the count per hour.
    for (int32_t& v : values) ar >> v;
    m_nSourceOption = values[0];
    m_nShippingDivision = values[1];
    m_nBoxesPerPallet = values[2];
    m_nReserved = values[3];
    m_nFloorId = values[4];
    m_nAreaId = values[5];
    m_nLevelId = values[6];
    m_nEntryId = values[7];
    m_nCountPerHour = values[8];
    ar >> m_fInterval >> m_fElapsed;
    // A count below 1 would divide by zero: it reads as 1.
    if (m_nCountPerHour < 1) SetCountPerHour(1);
    for (int b = 0; b < kBatchColours; ++b)
        for (int c = 0; c < 3; ++c) ar >> m_fBatchColor[b][c];
    ar >> m_fPalletLength >> m_fPalletHeight >> m_fPalletWidth >> m_fPalletRed >> m_fPalletGreen >> m_fPalletBlue >>
        m_fPalletForm >> m_strBoxBarcode >> m_strBatch >> m_strLoadDestination >> m_strLastStore;
    m_pBatchController = ar.ReadObjectOf<CPradolBatchController>();
    m_pBox = ar.ReadObjectOf<CPradolBox>();
    m_pPendingPallet = ar.ReadObjectOf<CPradolPallet>();
    ReadNamedElementMap(ar, this);
    // Cleared first, since a record saved without the two values may bring nothing to overwrite
    // what the object held.
    m_nHoldCount = 0;
    m_strEntryEndLoad = "";
    // Earlier saves of this program wrote the two after the record, as version 2.
    if (version >= 2) ExchangeHold(ar);
    else fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeHold(extra); });
    // A source read from a version 2 record is written back in the current layout at the next
    // save.
    m_nRecordVersion = kRecordVersion;
}

// The boxes held back and the load that ended an entry: kept beyond the record.
void CGLStockProductSource::ExchangeHold(CArchive& ar) {
    // One layout serves both places the two values can stand in, directly after a version 2 record
    // or among the extras, so the count has to stay ahead of the name.
    if (ar.IsStoring()) {
        ar << int32_t(m_nHoldCount) << m_strEntryEndLoad;
        return;
    }
    int32_t hold = 0;
    ar >> hold >> m_strEntryEndLoad;
    m_nHoldCount = hold;
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLStockProductSource::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    using S = CGLStockProductSource;
    // The table is static and holds member pointers, not values, so one copy serves every source.
    // The accessors are virtual, and a call through these pointers still reaches an override.
    static const struct {
        const char* name;
        float (S::*get)();
        void (S::*set)(float);
    } kRows[] = {
        {"Batch1Red", &S::GetBatch1Red, &S::SetBatch1Red},
        {"Batch1Green", &S::GetBatch1Green, &S::SetBatch1Green},
        {"Batch1Blue", &S::GetBatch1Blue, &S::SetBatch1Blue},
        {"Batch2Red", &S::GetBatch2Red, &S::SetBatch2Red},
        {"Batch2Green", &S::GetBatch2Green, &S::SetBatch2Green},
        {"Batch2Blue", &S::GetBatch2Blue, &S::SetBatch2Blue},
        {"Batch3Red", &S::GetBatch3Red, &S::SetBatch3Red},
        {"Batch3Green", &S::GetBatch3Green, &S::SetBatch3Green},
        {"Batch3Blue", &S::GetBatch3Blue, &S::SetBatch3Blue},
        {"Batch4Red", &S::GetBatch4Red, &S::SetBatch4Red},
        {"Batch4Green", &S::GetBatch4Green, &S::SetBatch4Green},
        {"Batch4Blue", &S::GetBatch4Blue, &S::SetBatch4Blue},
        {"Batch5Red", &S::GetBatch5Red, &S::SetBatch5Red},
        {"Batch5Green", &S::GetBatch5Green, &S::SetBatch5Green},
        {"Batch5Blue", &S::GetBatch5Blue, &S::SetBatch5Blue},
        {"Batch6Red", &S::GetBatch6Red, &S::SetBatch6Red},
        {"Batch6Green", &S::GetBatch6Green, &S::SetBatch6Green},
        {"Batch6Blue", &S::GetBatch6Blue, &S::SetBatch6Blue},
        {"Batch7Red", &S::GetBatch7Red, &S::SetBatch7Red},
        {"Batch7Green", &S::GetBatch7Green, &S::SetBatch7Green},
        {"Batch7Blue", &S::GetBatch7Blue, &S::SetBatch7Blue},
    };
    for (const auto& row : kRows) AddFloatParameter(list, row.name, row.get, row.set);
}

// ---- Drawing and the operations not offered ------------------------------------------------------

void CGLStockProductSource::GetDrawColor(float rgb[3]) {
    const float* colour = nullptr;
    if (!NoBatch(m_strBatch)) {
        const int n = ReadLeadingNumber(m_strBatch);
        if (n >= 0) {
            // Batches beyond the seventh start over: 1 gives k = 1 and row 0, 7 gives k = 0 and
            // the last row, 8 gives k = 1 and row 0 again. A negative number falls back to colour
            // 1.
            const int k = n < kBatchColours ? n : n % kBatchColours;
            colour = m_fBatchColor[k == 0 ? kBatchColours - 1 : k - 1];
        }
    }
    rgb[0] = colour ? colour[0] : m_fColor1R;
    rgb[1] = colour ? colour[1] : m_fColor1G;
    rgb[2] = colour ? colour[2] : m_fColor1B;
}

void CGLStockProductSource::Draw(DrawingView* view, int showAll, int solid) {
    float rgb[3];
    GetDrawColor(rgb);
    glPushMatrix();
    glTranslatef(0.0f, 0.1f * m_fHeight, 0.0f);
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RecordViewPosition(this, view);
        // OpenGL uses this name in selection mode to tell which element was hit; in normal
        // rendering the call is ignored.
        glLoadName(GLuint(GetElementNumber()));
        DrawSourceSlabs(*this, rgb[0], rgb[1], rgb[2], solid);
    }
    // Two pops, one for the push above and one for the matrix PushPlacementAndDrawPrologue leaves
    // on the stack. They stand outside the if, so they run whether or not the slabs were drawn.
    glPopMatrix();
    glPopMatrix();
}

void CGLStockProductSource::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

// Callers get null after the message, so the result cannot be used as an element.
CGLElement* CGLStockProductSource::CreateInstance() {
    UiMessageBox("CGLStockProductSource::Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLStockProductSource::Copy(CGLElement* /*target*/) {
    UiMessageBox("CGLStockProductSource::Copy() not implemented!", MB_OK);
}

// ---- Release step --------------------------------------------------------------------------------

BOOL CGLStockProductSource::CanReleaseHead() {
    if (NoBatch(m_strBatch)) return TRUE;
    // The loop returns in its first pass, so the first controller decides: batch 3 is held while
    // it is at 2 and goes at 3 or later. With no controller linked, nothing is held back.
    for (auto* controller : LinkedElementsOf<CGLShippingController2>(m_mapNamed2))
        return controller->GetCurrentBatchNumber() >= ReadLeadingNumber(m_strBatch) ? TRUE : FALSE;
    return TRUE;
}

void CGLStockProductSource::MarkEntryEnd() {
    CObList* queue = GetChildList();
    // The mark is a name, and one is kept at a time: a later call replaces it, and an empty queue
    // leaves it unchanged. A pallet still pending is not in the queue, so it has to be flushed
    // first if it is to end the entry.
    if (queue && !queue->IsEmpty()) m_strEntryEndLoad = static_cast<CGLElement*>(queue->GetTail())->GetName();
}

void CGLStockProductSource::LogEntryFinished() {
    // Asked first, so the text is not built when the document does not want this event.
    if (!m_pDocument || !m_pDocument->WantsEvent(EVENT_DEVICE_DATA)) return;
    const CString text = GetName() + FormatString(" Floor %d", m_nFloorId) + FormatString(" Area %d", m_nAreaId) +
                         FormatString(" Level %d", m_nLevelId) + FormatString(" Entry %d", m_nEntryId) +
                         " : Batch " + m_strBatch + " entry finished.";
    m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, text);
}

// Offers at most one load a step. Answers 1 when a load was offered, taken or refused, and 0 when
// the step ended before that.
BOOL CGLStockProductSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    CObList* queue = GetChildList();
    if (queue->IsEmpty()) {
        m_strBatch = CString("0");
        // The time stands still until a load is queued (which wakes the source).
        FallAsleep();
        return 0;
    }
    m_fElapsed += dt;
    if (m_fElapsed < m_fInterval) return 0;
    // A released pallet of 12 boxes leaves 12 here: eleven intervals pass with nothing offered,
    // and the next load has its turn at the twelfth. A single box leaves 1, so the next load
    // follows one interval later.
    if (--m_nHoldCount > 0) {
        m_fElapsed -= m_fInterval;
        return 0;
    }
    m_nHoldCount = 0;
    auto* head = static_cast<CGLElement*>(queue->GetHead());
    if (!head || !m_pNextDevice) return 0;
    // Batch and hold count are taken from the head before it is offered, because CanReleaseHead
    // compares the batch text set here.
    if (auto* box = DynamicDownCast<CPradolBox>(head)) {
        m_strBatch = box->GetBatchText();
        m_nHoldCount = 1;
    } else if (auto* pallet = DynamicDownCast<CPradolPallet>(head)) {
        m_strBatch = pallet->GetBatchText();
        m_nHoldCount = pallet->GetBoxCount();
    }
    if (head->GetLength() > m_pNextDevice->GetEntrySpace(this, head)) {
        // Takes the step's time back, so the clock stands still while the next device has no room
        // and blocked time does not build up into a burst of releases.
        m_fElapsed -= dt;
        return 0;
    }
    // Subtracting the interval, rather than setting 0, carries the overshoot over: 12.3 s leaves
    // 0.3 s, and the hourly rate holds. The interval is spent even if the batch is then held back.
    m_fElapsed -= m_fInterval;
    if (!CanReleaseHead()) return 0;
    if (!m_pNextDevice->AcceptLoad(head)) {
        // A refused load stays at the head, with its entry mark, and is offered at the next interval.
        m_nHoldCount = 0;
        return 1;
    }
    // Leaves the queue after the next device has accepted it, so a refused load keeps its place at
    // the head.
    queue->RemoveValue(head);
    // The end of the entry is recognised by name, so load names have to differ within the queue,
    // or an earlier load of the same name would end the entry.
    if (!m_strEntryEndLoad.IsEmpty() && head->GetName() == m_strEntryEndLoad) {
        LogEntryFinished();
        m_strEntryEndLoad = "";
    }
    return 1;
}
