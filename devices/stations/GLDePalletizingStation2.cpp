/*
 * Unloads one stopped load at a time and hands its items, one per expired process time, to the
 * device behind the output arrow. Loads enter through AcceptLoad, and UpdateStep moves them and
 * runs the timer for the load in the middle. On expiry ProcessLoad builds the item list once,
 * offers the front item to the next device and books each accepted item off the load. The
 * kListMade bit, the item list and the depallet counter carry this state between steps, so code
 * that drops the load must clear the bit and the list together. Reset and RemoveReference do so.
 */
#include "devices/stations/GLDePalletizingStation2.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/MidStopStation.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/ProductMasterDB.h"

KX_IMPLEMENT_SERIAL(CGLDePalletizingStation2, CGLDePalletizingStation, VERSIONABLE_SCHEMA | 1)

namespace {

// Bit 8 of a load's load information: its items come from the product data.
constexpr int kProductDataFlag = 0x100;

const midstop::ArrowStyle kOutArrow = {CGLDePalletizingStation2::kArrowPrefix, 1.0f, 90.0f,
                                       CGLDePalletizingStation2::kArrowPopup, false, true, false};

// Changes the given bit and keeps the others: flags 0x81 with bit 0x80 switched off become 0x01.
void SetMark(CGLElement* e, int bit, bool on) { e->SetFlags(on ? (e->GetFlags() | bit) : (e->GetFlags() & ~bit)); }

// The errors of a count taken from a stock: all of an unlimited stock, and more than it holds
// (formatted with the count and the quantity shown).
struct StockCountTexts {
    const char* unlimited;
    const char* tooMany;
};
const StockCountTexts kPalletStockTexts = {"对于无限库存，不能全部卸货。", "卸货数(%d)的货物不存在托盘(%d)上。"};
const StockCountTexts kCartonStockTexts = {"对于无限数，不能全部卸货。", "没有指定的卸货数(%d)货物(%d)。"};

// The count to take from a stock (-1: unlimited): 0 takes all (-1: unlimited, refused); a negative
// count, or one above a limited stock, is refused. A refusal reports its error and answers false;
// shown() gives the quantity the too-many error names.
template <class Shown>
bool TakeStockCount(CGLElement* station, int& n, int stock, int all, Shown shown, const StockCountTexts& texts) {
    // n is the caller's own variable, so a count of 0 comes back as the real number. With a stock
    // of 3, a count of 5 is refused and 3 passes; with a stock of -1 the comparison is skipped and
    // 5 passes.
    if (n < 0) {
        ReportDeviceError(station, "指定的卸货数(%d)异常。", n);
        return false;
    }
    if (n == 0) {
        n = all;
        if (n == -1) {
            ReportDeviceError(station, "%s", texts.unlimited);
            return false;
        }
    } else if (stock > 0 && stock < n) {
        ReportDeviceError(station, texts.tooMany, n, shown());
        return false;
    }
    return true;
}

}  // namespace

CGLDePalletizingStation2::CGLDePalletizingStation2() { SetOwnDefaults(); }

// The constructor and Init share these values. The process time is held twice, in the field and as
// the timer's limit, and the two have to be changed together.
void CGLDePalletizingStation2::SetOwnDefaults() {
    m_nStationFlags = 0;
    m_fProcessTime = 2.0f;
    m_ProcessTimer.SetLimit(m_fProcessTime);
    m_ProcessTimer.Start();
    m_strJobRequestGroup.Empty();
    m_nDataVersion2 = kDataVersion2;
}

// The own defaults come after the base Init, so they win over whatever it sets; the answer is
// still the base's.
int CGLDePalletizingStation2::Init() {
    const int result = CGLDePalletizingStation::Init();
    SetOwnDefaults();
    return result;
}

// Without a document, or while it is closing, the marked items and the arrow are left alone and
// only the list is emptied.
CGLDePalletizingStation2::~CGLDePalletizingStation2() {
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) {
        RemoveMarkedItems();
        midstop::DropArrow(this, m_pLoad);
    }
    m_lstChildren2.RemoveAll();
}

CGLEditLocationArrow* CGLDePalletizingStation2::GetArrow() { return DynamicDownCast<CGLEditLocationArrow>(m_pLoad); }

bool CGLDePalletizingStation2::CreateArrowIfMissing() {
    return midstop::CreateArrowIfMissing(this, m_pLoad, kOutArrow, false);
}

void CGLDePalletizingStation2::AfterCreate() { CreateArrowIfMissing(); }

// Answers null in every case, so the caller gets no element to take away. Asking for the arrow
// only aims it anew.
CGLElement* CGLDePalletizingStation2::ReleaseHeld(CGLElement* element) {
    if (element && element == m_pLoad) midstop::AimArrow(this, element, false);
    return nullptr;
}

void CGLDePalletizingStation2::RefreshArrow() {
    // A move by nothing marks the arrow to record its points when it is next drawn.
    if (m_pLoad) m_pLoad->MoveBy(0.0f, 0.0f, 0.0f);
}

// The base Draw passes this on as a callback. When it runs there, the arrow is already marked by
// the time this class's Draw comes to draw it.
void CGLDePalletizingStation2::RecordScreenPoints(DrawingView* view) {
    CGLDePalletizingStation::RecordScreenPoints(view);
    RefreshArrow();
}

// Changes both copies of the process time but does not restart the timer.
void CGLDePalletizingStation2::SetProcessTime(float seconds) {
    m_fProcessTime = seconds;
    m_ProcessTimer.SetLimit(seconds);
}

// ---- The arrow's side ----------------------------------------------------------------------------

bool CGLDePalletizingStation2::HasArrowNextDevice() { return m_pLoad && m_pLoad->GetNextDevice(); }

// Null means either no arrow or an arrow that leads nowhere; ProcessLoad treats both as a reason
// to wait.
CGLElement* CGLDePalletizingStation2::GetArrowNextDevice() { return m_pLoad ? m_pLoad->GetNextDevice() : nullptr; }

CGLElement* CGLDePalletizingStation2::GetFirstItem() {
    return m_lstChildren2.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren2.GetHead());
}

// Each item is announced to each linked manager with a new request object, so 3 items and 2
// managers give 6 requests. ProcessLoad calls this once per list, under the kListMade bit; calling
// it on every expiry would repeat the requests.
void CGLDePalletizingStation2::RequestItemJobs() {
    CGLElement* arrow = m_pLoad;
    if (!arrow) return;
    const CString connection = "JobRequestConnect1";
    for (POSITION pos = arrow->FindControlLink1(connection); pos;) {
        CGLElement* manager = arrow->GetNextControlLinkElement(connection, pos);
        // Links of this name may also lead to other elements. The position has already moved on,
        // so skipping one does not stall the loop.
        if (!DynamicDownCast<CGLJobManager>(manager)) continue;
        for (CObject* o : m_lstChildren2) {
            auto* item = static_cast<CGLElement*>(o);
            auto* request = new CJobInfo(arrow, item, arrow->GetName(), CString(), 1, item->GetName(), 0,
                                         arrow->GetJobText());
            request->m_strBatchID = item->GetSequenceId();
            manager->ReceiveJobRequest(request, 0);
        }
    }
}

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLDePalletizingStation2::AcceptLoad(CGLElement* load) {
    return midstop::AcceptLoad(this, load, GetInputRotation() != 0, GetInputRotationAngle(), true);
}

float CGLDePalletizingStation2::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return midstop::EntrySpace(this, load, GetInputSection() || GetOutputSection());
}

BOOL CGLDePalletizingStation2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Calls the root element's step directly, so the step of the direct base class does not run
    // for this station.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_lstChildren.IsEmpty()) {
        FallAsleep();
        return 1;
    }
    // The timer advances only when the step routine calls back for a load, not while the station
    // merely moves loads.
    midstop::Step(this, dt, [this](CGLElement* load, float step) {
        m_ProcessTimer.Advance(step);
        if (!m_ProcessTimer.IsExpired()) return;
        ProcessLoad(load);
        // Restarted whether or not an item was handed over, so a refused item is tried again after
        // another full process time. At 2.0 seconds, five items that are accepted at once take
        // about ten seconds.
        m_ProcessTimer.Start();
    });
    return 1;
}

void CGLDePalletizingStation2::ProcessLoad(CGLElement* load) {
    // The bit keeps the list from being rebuilt on later expiries, which would empty it and
    // request the jobs again. When MakeItemList answers false the bit stays clear, and the next
    // expiry starts afresh.
    if (!(m_nStationFlags & kListMade)) {
        if (!MakeItemList(load)) return;
        m_nStationFlags |= kListMade;
        // RemoveReference uses this mark to recognise the load that the current list belongs to.
        SetMark(load, kUnloadingMark, true);
        RequestItemJobs();
    }
    CGLElement* next = GetArrowNextDevice();
    CGLElement* item = GetFirstItem();
    if (next && item) {
        // Done on every attempt, even if the next device then has no room for the item.
        CopyPalletAttributes(GetInheritFlags(), item, load);
        if (item->GetLength() <= next->GetEntrySpace(m_pLoad, item)) {
            // The mark is set before AcceptLoad so that the next device already sees it on
            // arrival. An item that is not accepted stays at the front of the list.
            MarkLastItem(load, item, GetDePalletCounter());
            if (next->AcceptLoad(item)) BookHandOver(load, item);
        }
    }
    // Stands outside the hand-over block, so a list that was empty from the start also finishes
    // its load, in the same call. Clearing the bit lets the next load get a list of its own.
    if (m_lstChildren2.IsEmpty()) {
        load->SetPurpose(1);
        m_nStationFlags &= ~kListMade;
        SetMark(load, kUnloadingMark, false);
        SendJobRequestToManagers("JobRequestConnect1", this, load, 0, CString(), 0);
    }
}

// Mode 1 marks the last item always, mode 2 only if the load itself has a pick state, and other
// modes mark nothing. With three items the counter runs 3, 2, 1, and only the third is marked.
void CGLDePalletizingStation2::MarkLastItem(CGLElement* load, CGLElement* item, int counter) {
    if (counter != 1) return;
    if (GetLastMarkMode() == 1 || (GetLastMarkMode() == 2 && load->GetPickState())) item->SetPickState(1);
}

// Picks the source by the load's class and flags: product data, a counted stock, or the load's own
// children. Each branch that answers true has set the counter that MarkLastItem relies on; a
// refusal leaves it as it was. The branch order matters, because the last one takes whatever load
// the earlier ones did not match.
bool CGLDePalletizingStation2::MakeItemList(CGLElement* load) {
    m_lstChildren2.RemoveAll();
    int n = GetDePalletCount();
    // Only these two pallet classes bring their own count; for other loads the station's count
    // stands even with this option on.
    if (GetCountFromPallet()) {
        if (auto* p = DynamicDownCast<CGLPallet>(load)) n = p->GetUnloadCount();
        else if (auto* b = DynamicDownCast<CGLPalletOfBara>(load)) n = b->GetUnloadCount();
    }
    CKorvexDoc* doc = GetDocument();
    CProductMasterDB* master = doc ? doc->GetProductMasterDB() : nullptr;
    const CString sequence = load->GetSequenceId();
    // A load without a sequence leaves the item's own one in place. The mark is what
    // RemoveMarkedItems later looks for.
    auto adopt = [&](CGLElement* item) {
        if (!sequence.IsEmpty()) item->SetSequenceId(sequence);
        SetMark(item, kItemMark, true);
    };
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(load)) {
        if (bara->GetLoadInfo() & kProductDataFlag) {
            // The count n plays no part here. Without product data the list stays empty and the
            // counter becomes 0, so ProcessLoad finishes the load at once.
            if (master) master->MakePalletItems(bara, bara->GetBarcode(), sequence, &m_lstChildren2);
            for (CObject* o : m_lstChildren2) {
                auto* item = static_cast<CGLElement*>(o);
                adopt(item);
                if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) bara->TransferToCarton(carton, 0);
            }
            SetDePalletCounter(m_lstChildren2.GetCount());
            return true;
        }
        const int stock = bara->CountChildren(0);
        const auto shown = [bara] { return bara->GetLoadCount(); };
        // The stock is also the "all" value: with 12 on the pallet a count of 0 becomes 12, and an
        // unlimited stock of -1 is refused.
        if (!TakeStockCount(this, n, stock, stock, shown, kPalletStockTexts)) return false;
        SetDePalletCounter(n);
        for (int i = 0; i < n; ++i) {
            CGLElement* item = bara->TakeLastLoad();
            if (!item) break;
            m_lstChildren2.AddTail(item);
            adopt(item);
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) bara->TransferToCarton(carton, 0);
        }
        return true;
    }
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        const int stock = carton->CountChildren(0);
        const auto shown = [stock] { return stock; };
        // A count of 0 takes the carton's item count here, while the upper limit comes from its
        // child count.
        if (!TakeStockCount(this, n, stock, carton->GetItemCount(), shown, kCartonStockTexts)) return false;
        SetDePalletCounter(n);
        for (int i = 0; i < n; ++i) {
            CGLBoxOfCarton* piece = master ? master->CreateCarton(carton->GetLoadText(), doc) : nullptr;
            if (!piece) break;
            piece->SetTicketNumber(carton->GetCartonText());
            // One piece stands for one unit, so BookHandOver takes 1 off the carton for each piece
            // handed over.
            piece->SetQuantity(1);
            piece->GetPackUnitInfo(0);
            m_lstChildren2.AddTail(piece);
            // The document cannot be null here: a piece exists only if the product data did, and
            // that came from the document.
            doc->AddElement(piece, FALSE);
            SetMark(piece, kItemMark, true);
        }
        return true;
    }
    if ((load->GetLoadInfo() & kProductDataFlag) && DynamicDownCast<CGLPallet>(load)) {
        if (master) master->MakePalletItems(load, load->GetBarcode(), sequence, &m_lstChildren2);
        for (CObject* o : m_lstChildren2) {
            auto* item = static_cast<CGLElement*>(o);
            adopt(item);
            if (doc) doc->AddElement(item, TRUE);
        }
        SetDePalletCounter(m_lstChildren2.GetCount());
        return true;
    }
    if (n < 0) {
        ReportDeviceError(this, "指定的卸货数(%d)异常。", n);
        return false;
    }
    const int count = load->GetLoadCount();
    // With six loads a count of 0 becomes 6, a count of 4 lists the first four, and 8 is refused
    // below.
    if (n == 0) n = count;
    if (n > count) {
        ReportDeviceError(this, "指定的卸货数货物(%d)不在托盘(%d)上。", n, count);
        return false;
    }
    SetDePalletCounter(n);
    CObList* children = load->GetChildList();
    int i = 0;
    // These items are only listed. They remain children of the load, without the item mark, until
    // BookHandOver takes each one off.
    for (POSITION pos = children->GetHeadPosition(); pos && i < n; ++i)
        m_lstChildren2.AddTail(children->GetNext(pos));
    return true;
}

// Runs only after the next device has accepted the item. The branches follow those of
// MakeItemList, so each item is booked off the place its list was drawn from; a new source there
// needs its counterpart here.
void CGLDePalletizingStation2::BookHandOver(CGLElement* load, CGLElement* item) {
    m_lstChildren2.RemoveValue(item);
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(load)) {
        if (bara->CountChildren(0) != -1)
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) bara->TransferToCarton(carton, -carton->GetItemCount());
    } else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        // An unlimited carton is not reduced. A limited one holding 10 shows 9 after a piece of 1.
        if (carton->CountChildren(0) != -1) carton->AddQuantity(-item->GetItemCount());
    } else if (DynamicDownCast<CGLPallet>(load) && (load->GetLoadInfo() & kProductDataFlag)) {
        if (auto* piece = DynamicDownCast<CGLBoxOfCarton>(item))
            load->CountChildProducts(piece->GetLoadText(), piece->GetCartonText(), -piece->GetItemCount());
    } else {
        load->GetChildList()->RemoveValue(item);
    }
    // The value before the decrement is passed on, since it is 1 for the last item. The reduced
    // value would mark the item before it.
    const int counter = GetDePalletCounter();
    SetDePalletCounter(counter - 1);
    MarkLastItem(load, item, counter);
}

// ---- Reset and references ------------------------------------------------------------------------

void CGLDePalletizingStation2::RemoveMarkedItems() { midstop::RemoveMarkedItems(this, m_lstChildren2, kItemMark); }

BOOL CGLDePalletizingStation2::Reset() {
    CGLDePalletizingStation::Reset();
    SetSelected(0);
    m_ProcessTimer.Start();
    // Forgets the list in progress; the lines below then remove its marked items and replace a
    // lost arrow.
    m_nStationFlags = 0;
    RemoveMarkedItems();
    CreateArrowIfMissing();
    return 1;
}

void CGLDePalletizingStation2::RemoveHeldObject(CGLElement* element) { m_lstChildren2.RemoveValue(element); }

// Drops each pointer the station may hold to the element before the base does its part, so none
// outlives it.
void CGLDePalletizingStation2::RemoveReference(CGLElement* element) {
    if (element == m_pLoad) m_pLoad = nullptr;
    m_lstChildren.RemoveValue(element);
    m_lstChildren2.RemoveValue(element);
    // Losing the load in work makes its list void; otherwise the next load would be emptied by the
    // old list. The parent test keeps a marked load on another device from ending this station's
    // list.
    if (element && (element->GetFlags() & kUnloadingMark) && element->GetParent() == this) {
        m_nStationFlags &= ~kListMade;
        RemoveMarkedItems();
    }
    CGLElement::RemoveReference(element);
}

// ---- Menu, sheet, parameters and defaults ----------------------------------------------------------

void CGLDePalletizingStation2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup2);
}

void CGLDePalletizingStation2::AddOwnSheetRows(CParameterSheetBuilder& b) {
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, 2);
    b.SetParameter5(11582, "IDS_PROCESS_TIME_LENGTH", &m_fProcessTime, 3);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
}

int CGLDePalletizingStation2::ApplyProperties() {
    CGLDePalletizingStation::ApplyProperties();
    // The sheet row writes the field through its address, so the timer learns the new time only
    // here.
    m_ProcessTimer.SetLimit(m_fProcessTime);
    RefreshArrow();
    return 1;
}

void CGLDePalletizingStation2::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLDePalletizingStation2;
    AddCommonParameters(list);
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Color3");
    // This parameter reads and writes the belt kind, which has no separate field in this class.
    InsertIntParameter(list, "Form2", &C::GetForm2, &C::SetForm2, "Visible");
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
}

void CGLDePalletizingStation2::SyncDefaultParameters(int write) {
    WakeUp();
    // Writing leaves out the base's sync, since WriteDefaultParameters already puts the base keys
    // into this class's section. Reading takes the base defaults first and then this section,
    // whose values therefore win.
    if (write) {
        SyncDefaultSection(
            1, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection2, path); },
            [](const CString&) {});
        return;
    }
    CGLDePalletizingStation::SyncDefaultParameters(0);
    SyncDefaultSection(
        0, [](const CString&) {}, [this](const CString& path) { ReadDefaultParameters(kDefaultsSection2, path); });
}

// The speed joins the base's keys in one section. ReadDefaultParameters has to use the same key
// and the same order of calls.
void CGLDePalletizingStation2::WriteDefaultParameters(const char* section, const char* file) {
    ProfileSyncPerMinute(ProfileTarget(section, file, true), "Speed", static_cast<CGLElement*>(this),
                         &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    CGLDePalletizingStation::WriteDefaultParameters(section, file);
}

void CGLDePalletizingStation2::ReadDefaultParameters(const char* section, const char* file) {
    ProfileSyncPerMinute(ProfileTarget(section, file, false), "Speed", static_cast<CGLElement*>(this),
                         &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    CGLDePalletizingStation::ReadDefaultParameters(section, file);
}

// ---- Record ----------------------------------------------------------------------------------------

void CGLDePalletizingStation2::Serialize(CArchive& ar) {
    CGLDePalletizingStation::Serialize(ar);
    if (ar.IsStoring()) {
        m_nDataVersion2 = kDataVersion2;
        // The version goes first so that reading can tell which fields follow.
        ar << int32_t(m_nDataVersion2) << m_fProcessTime << int32_t(m_nStationFlags);
        m_ProcessTimer.Serialize(ar);
        ar << m_strJobRequestGroup;
        return;
    }
    const int v = ReadRecordInt(ar);
    m_fProcessTime = ReadRecordFloat(ar);
    m_nStationFlags = ReadRecordInt(ar);
    m_ProcessTimer.Serialize(ar);
    // A version 0 record ends before the group, and the group keeps the value it had.
    if (v >= 1) ar >> m_strJobRequestGroup;
    m_nDataVersion2 = kDataVersion2;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void CGLDePalletizingStation2::Draw(DrawingView* view, int drawFlag, int solid) {
    CGLDePalletizingStation::Draw(view, drawFlag, solid);
    if (!m_pLoad) return;
    // The arrow is drawn in the station's own frame, so it moves and turns with the station.
    // OpenGL applies the last call first: the Z turn, then Y, then X, then the shift. The matrix
    // is restored afterwards for the next element.
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    m_pLoad->Draw(view, drawFlag, solid);
    glPopMatrix();
}
