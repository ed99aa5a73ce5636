/*
 * Sorts the lines of an order into one work list per mode and hands them out to the picking
 * controllers, whole or in parts. ReadDataFile fills the lists and wakes the pickers, which then
 * pull work through HasWork, TakeWork and TakePartialWork; when a taking leaves every list empty,
 * the order scheduler is told. The class also creates and links its partner controllers. The lists
 * own their CShippingData records, whose consignments are stored in a separate block after the
 * normal record.
 */
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "core/log/EventLog.h"
#include "custom/qelvorin/GLCraneControllerForQelvorin.h"
#include "custom/qelvorin/GLPickingControlerForQelvorin.h"
#include "custom/qelvorin/LinkedControllers.h"
#include "custom/qelvorin/QelvorinControllerBox.h"
#include "custom/qelvorin/ShippingData.h"
#include "devices/loads/RecordLayout.h"
#include "fw/RecordExtras.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

KX_IMPLEMENT_SERIAL(CGLShippingControlerForQelvorin, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrDuplicateIdentifier = 500;

void DeleteRecords(CListT<CShippingData*>& list) {
    for (CShippingData* record : list) delete record;
    list.RemoveAll();
}

// Command 33706 on a shipping controller: a crane controller beside it.
const AddDeviceImmediateCommand kAddCraneController(33706, [](CKorvexDoc& doc) {
    auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(doc.GetCurrentElement());
    if (!shipping) return;
    CGLElement* crane = shipping->CreateCraneController();
    if (!crane) return;
    doc.SetModifiedFlag();
    if (crane->IsDrawable()) doc.RedrawAllViews();
    doc.RecordCreation(crane);
});

} // namespace

CGLShippingControlerForQelvorin::CGLShippingControlerForQelvorin() { CGLShippingControlerForQelvorin::Init(); }

CGLShippingControlerForQelvorin::~CGLShippingControlerForQelvorin() {
    fw::ForgetRecordExtras(this);
    ClearWorkLists();
    // Only a single deletion takes the pickers along; while the whole document closes they are
    // left alone here.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // Deleting a shipping controller deletes its picking-station controllers.
        CListT<CGLElement*> pickers;
        // The pickers are gathered first because removing one may change the link list that this
        // loop walks.
        for (POSITION pos = FindControlLink1("WorkerLink"); pos;)
            if (CGLElement* picker = GetNextControlLinkElement("WorkerLink", pos)) pickers.AddTail(picker);
        for (CGLElement* picker : pickers) {
            // The picker forgets this controller first: it is being destroyed.
            picker->RemoveReference(this);
            RemoveElementFromDocument(m_pDocument, picker);
        }
    }
}

int CGLShippingControlerForQelvorin::Init() {
    m_nVersion = kFormatVersion;
    m_fLength = 0.3f;
    m_fWidth = 0.3f;
    m_fHeight = 1.2f;
    m_fColor1R = 0.8f, m_fColor1G = 0.2f, m_fColor1B = 0.2f;
    m_nFreeUpperLimit = 0;
    CGLShippingControlerForQelvorin::Reset();
    // Saved defaults are read after the values above are set, so that they can replace them;
    // holding Ctrl keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

BOOL CGLShippingControlerForQelvorin::Reset() {
    // Work not yet handed out is lost here and has to be read again with ReadDataFile.
    ClearWorkLists();
    return 1;
}

BOOL CGLShippingControlerForQelvorin::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL result = CGLElement::UpdateStep(dt, logFlag, source);
    // Nothing of its own to do: the picking controllers call it.
    if (!source) FallAsleep();
    return result;
}

// ---- Partners ------------------------------------------------------------------------------------

int CGLShippingControlerForQelvorin::RegisterController(CGLElement* element) {
    // The class decides the list: pickers go to link list 2, crane controllers to link list 1,
    // where GetCraneController looks. Any other element is refused with 0.
    if (DynamicDownCast<CGLPickingControlerForQelvorin>(element)) {
        AddToLinkList2(element);
        return 1;
    }
    if (DynamicDownCast<CGLCraneControllerForQelvorin>(element)) {
        AddToLinkList1(element);
        return 1;
    }
    return 0;
}

// A new controller of the class beside this one, registered and linked both ways under the
// connection; null without a document.
template <class T>
CGLElement* CGLShippingControlerForQelvorin::AddControllerBeside(StaggerOffset stagger, const char* connection) {
    if (!m_pDocument) return nullptr;
    const float offset = TakeStaggerOffset(stagger);
    CString name;
    const int number = m_pDocument->MakeUniqueName(T::kNamePrefix, name);
    auto* controller = new T(GetX() + offset, GetY(), GetZ() + offset, name, number, m_pDocument);
    // Registration comes before the links and the document entry, so a refused controller can be
    // deleted without leaving a pointer to it behind.
    if (!RegisterController(controller)) {
        delete controller;
        return nullptr;
    }
    // Both directions are needed: this side lists its partners through link 1, and a picker finds
    // its shipping controller through link 2 under the same connection name.
    AddControlLink1(connection, controller);
    controller->AddControlLink2(connection, this);
    m_pDocument->AddElement(controller, FALSE);
    controller->SetFloor(GetFloor());
    return controller;
}

CGLElement* CGLShippingControlerForQelvorin::CreatePickingController() {
    return AddControllerBeside<CGLPickingControlerForQelvorin>(StaggerOffset::Worker, "WorkerLink");
}

CGLElement* CGLShippingControlerForQelvorin::CreateCraneController() {
    // The crane controller is linked under a name other than "WorkerLink", so the loops over the
    // pickers, including the one in the destructor, do not reach it.
    return AddControllerBeside<CGLCraneControllerForQelvorin>(StaggerOffset::CraneController, "ControlConnect1");
}

CGLElement* CGLShippingControlerForQelvorin::GetCraneController() {
    // With several crane controllers registered, only the one at the head of the list receives
    // requests.
    return GetLinkList1().IsEmpty() ? nullptr : static_cast<CGLElement*>(GetLinkList1().GetHead());
}

// Identifiers should differ between stations because they serve as pallet destinations. Two
// pickers that both keep "Left" and "Right" give two messages, each naming the second picker. The
// check only reports and changes nothing, and empty identifiers are skipped.
void CGLShippingControlerForQelvorin::CheckConveyorIdentifiers() {
    CStringList seen;
    for (POSITION pos = FindControlLink1("WorkerLink"); pos;) {
        auto* picker = DynamicDownCast<CGLPickingControlerForQelvorin>(GetNextControlLinkElement("WorkerLink", pos));
        if (!picker) continue;
        for (int side = 0; side < 2; ++side) {
            const CString id = picker->GetConveyorIdentifier(side);
            if (id.IsEmpty()) continue;
            if (seen.Find(id)) UiMessageBox(FormatString(LoadUiString(kStrDuplicateIdentifier).c_str(), picker->GetName().c_str()));
            else seen.AddTail(id);
        }
    }
}

// Pickers fall asleep when a step changes nothing, so without this call newly read work could lie
// untouched.
void CGLShippingControlerForQelvorin::WakePickingControllers() {
    for (POSITION pos = FindControlLink1("WorkerLink"); pos;)
        if (CGLElement* picker = GetNextControlLinkElement("WorkerLink", pos)) picker->WakeUp();
}

// ---- The work ------------------------------------------------------------------------------------

int CGLShippingControlerForQelvorin::ReadDataFile(CString key) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* info = orders ? orders->FindOrderInfo(key) : nullptr;
    if (!info) {
        // Nothing is read from an order the database does not hold.
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, 0, this, "No order under \"" + key + "\": no shipping work read.");
        return 1;
    }
    for (CObject* o : info->m_listAWH) {
        auto* section = static_cast<COrderSection*>(o);
        // Only sections with the code "01" whose master device is this controller's name are read,
        // so renaming the controller cuts it off from orders that use the old name.
        if (section->GetOrderKubun() != "01" || section->GetOrderMasterDevice() != m_strName) continue;
        for (const CString& listId : section->GetListIDs()) {
            CString consignment, mode;
            // Without attributes both texts stay empty, and the line is then sorted by its
            // quantity alone.
            if (COrderListAttr* attr = section->GetListAttr(listId)) {
                consignment = attr->GetGroup();
                mode = attr->GetOption();
                mode.MakeLower();
            }
            CObList* lines = section->GetOrderLines(listId);
            if (!lines) continue;
            for (CObject* l : *lines) {
                const int quantity = static_cast<COrderData*>(l)->GetQuantity();
                auto* record = new CShippingData(consignment, quantity, 0);
                // The option wins over the quantity. Without one of the three options, a limit of
                // 4 sends a line of 3 pallets to the free list and one of 6 to preparation, and a
                // limit of 0 sends both to preparation. Records are appended, so reading a second
                // order adds to the work still waiting.
                if (mode == "sortermode") m_SorterWorks.AddTail(record);
                else if (mode == "directmode") m_DirectWorks.AddTail(record);
                else if (mode == "directmode2") m_Direct2Works.AddTail(record);
                else if (m_nFreeUpperLimit > 0 && quantity <= m_nFreeUpperLimit) m_FreeWorks.AddTail(record);
                else m_PreparationWorks.AddTail(record);
            }
        }
    }
    CheckConveyorIdentifiers();
    WakePickingControllers();
    return 1;
}

// Returns null for an unknown mode number. The loops up to kModeCount use the result unchecked, so
// each mode below kModeCount needs a case here.
CListT<CShippingData*>* CGLShippingControlerForQelvorin::GetWorkList(int mode) {
    switch (mode) {
    case kPreparation: return &m_PreparationWorks;
    case kFree: return &m_FreeWorks;
    case kSorter: return &m_SorterWorks;
    case kDirect: return &m_DirectWorks;
    case kDirect2: return &m_Direct2Works;
    default: return nullptr;
    }
}

// Looks at the head only and stops at the first record that is not empty; empty records further
// back go when they reach the front.
void CGLShippingControlerForQelvorin::DropEmptyRecords(CListT<CShippingData*>& list) {
    while (!list.IsEmpty() && list.GetHead()->IsEmpty()) delete list.RemoveHead();
}

// Not a pure query: empty records at the head are deleted first, so that true means the next
// taking from this list finds a record.
bool CGLShippingControlerForQelvorin::HasWork(int mode) {
    CListT<CShippingData*>* list = GetWorkList(mode);
    if (!list) return false;
    DropEmptyRecords(*list);
    return !list->IsEmpty();
}

// Serves the preparation list only and gives out the whole record, whatever its size; the picker
// does the splitting. Without work it returns false and leaves both texts alone.
bool CGLShippingControlerForQelvorin::TakeWork(CString& consignment, CString& quantity) {
    DropEmptyRecords(m_PreparationWorks);
    if (m_PreparationWorks.IsEmpty()) return false;
    CShippingData* record = m_PreparationWorks.RemoveHead();
    consignment = record->m_strLot;
    quantity = FormatString("%d", record->m_nQuantity);
    delete record;
    NotifyWhenAllTaken();
    return true;
}

// Gives at most maxCount pallets from the head record. With 7 pallets and maxCount 5, the first
// call gives 5 and keeps 2 at the head; the next gives 2 and deletes the record. maxCount has to
// be at least 1, which the picking controller checks before it calls.
bool CGLShippingControlerForQelvorin::TakePartialWork(int maxCount, CString& consignment, int& count, int mode) {
    consignment.Empty();
    count = 0;
    CListT<CShippingData*>* list = GetWorkList(mode);
    if (!list) return false;
    DropEmptyRecords(*list);
    if (list->IsEmpty()) return false;
    CShippingData* record = list->GetHead();
    count = record->m_nQuantity < maxCount ? record->m_nQuantity : maxCount;
    record->m_nQuantity -= count;
    // Copied before the next line may delete the record.
    consignment = record->m_strLot;
    if (record->m_nQuantity < 1) delete list->RemoveHead();
    NotifyWhenAllTaken();
    return true;
}

// Runs after each taking and reports once no list holds a record. That is the moment the last work
// was handed out, not when its pallets were delivered.
void CGLShippingControlerForQelvorin::NotifyWhenAllTaken() {
    for (int mode = 0; mode < kModeCount; ++mode)
        if (!GetWorkList(mode)->IsEmpty()) return;
    NotifyOrderScheduler(this);
}

void CGLShippingControlerForQelvorin::ClearWorkLists() {
    for (int mode = 0; mode < kModeCount; ++mode) DeleteRecords(*GetWorkList(mode));
}

// ---- Record --------------------------------------------------------------------------------------

void CGLShippingControlerForQelvorin::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The current layout is written whatever version was loaded, and the fields below have to
        // keep this order because the reader takes them by position.
        ar << int32_t(kFormatVersion);
        SerializeObList(ar, m_PreparationWorks);
        ar << int32_t(m_nFreeUpperLimit);
        SerializeObList(ar, m_FreeWorks);
        SerializeObList(ar, m_SorterWorks);
        SerializeObList(ar, m_DirectWorks);
        SerializeObList(ar, m_Direct2Works);
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeWorks(extra); });
        return;
    }
    // Cleared first, since a record of a lower version fills only some of the lists and the others
    // must end up empty.
    ClearWorkLists();
    int32_t version = 0;
    ar >> version;
    SerializeOwnedObList(ar, m_PreparationWorks);
    // Version 1 has only the preparation list, 2 and 3 add the limit and the free list, 4 the
    // sorter and direct lists, and 5 the second direct list. A new field needs a higher version
    // and its own test.
    if (version > 1) {
        int32_t limit = 0;
        ar >> limit;
        m_nFreeUpperLimit = limit;
        SerializeOwnedObList(ar, m_FreeWorks);
    }
    if (version > 3) {
        SerializeOwnedObList(ar, m_SorterWorks);
        SerializeOwnedObList(ar, m_DirectWorks);
    }
    if (version >= 5) SerializeOwnedObList(ar, m_Direct2Works);
    m_nVersion = kFormatVersion;
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    // The extras come after the lists because ExchangeWorks fills records that must already exist.
    fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeWorks(extra); },
                             [this] { ReportWorksWithoutConsignments(); });
}

// The consignments of the work lists, which the records keep no field for: each list's records in
// order, consignment, pallets still to hand out and the taken count.
void CGLShippingControlerForQelvorin::ExchangeWorks(CArchive& ar) {
    if (ar.IsStoring()) {
        bool any = false;
        for (int mode = 0; mode < kModeCount; ++mode)
            for (CObject* o : *GetWorkList(mode)) any = any || !static_cast<CShippingData*>(o)->IsEmpty();
        // When all records are empty nothing is written, not even the counts.
        if (!any) return;
        for (int mode = 0; mode < kModeCount; ++mode) {
            ar << int32_t(GetWorkList(mode)->GetCount());
            for (CObject* o : *GetWorkList(mode)) {
                auto* data = static_cast<CShippingData*>(o);
                ar << data->m_strLot << int32_t(data->m_nQuantity) << int32_t(data->m_nTaken);
            }
        }
        return;
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        int32_t count = 0;
        ar >> count;
        // Records are matched by position alone. A stored count of 3 against a list of 2 could put
        // consignments on the wrong works, so any difference throws.
        if (count != GetWorkList(mode)->GetCount())
            CArchive::Throw(CArchiveException::badCount, "shipping work of another count than the lists");
        for (CObject* o : *GetWorkList(mode)) {
            auto* data = static_cast<CShippingData*>(o);
            int32_t quantity = 0, taken = 0;
            ar >> data->m_strLot >> quantity >> taken;
            data->m_nQuantity = quantity;
            data->m_nTaken = taken;
        }
    }
}

void CGLShippingControlerForQelvorin::ReportWorksWithoutConsignments() {
    int empty = 0;
    for (int mode = 0; mode < kModeCount; ++mode) empty += GetWorkList(mode)->GetCount();
    // The records keep no consignment in the file: the planner reads the order again.
    if (empty && m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, 0, this,
                                     FormatString("%d shipping work records were saved without their consignments; "
                                                  "read the order file again.",
                                                  empty));
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLShippingControlerForQelvorin::BuildGroupedParameterList(CPtrList* list) {
    // The common set is built first, because the removals below act on the list as it stands.
    AddCommonParameters(list);
    for (const char* name : {"Power", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
}

CString CGLShippingControlerForQelvorin::FormatFloatText(float value) { return FormatProfileFloat(value); }

void CGLShippingControlerForQelvorin::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kIniSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kIniSection, path); });
}

// One table serves reading and writing, as t carries the direction; a key added here is covered
// both ways.
void CGLShippingControlerForQelvorin::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLShippingControlerForQelvorin;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncColor1(t, this);
}

void CGLShippingControlerForQelvorin::WriteDefaultParameters(CString section, CString path) {
    SyncDefaultKeys({section, path, true});
}

void CGLShippingControlerForQelvorin::ReadDefaultParameters(CString section, CString path) {
    SyncDefaultKeys({section, path, false});
}

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLShippingControlerForQelvorin::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    const float color[3] = {m_fColor1R, m_fColor1G, m_fColor1B};
    DrawQelvorinControllerBox(this, view, showAll, solid, color);
}

void CGLShippingControlerForQelvorin::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLShippingControlerForQelvorin::EditProperties() {
    return OpenElementSheet(this, "Crane Shipping Mgr", "Crane Shipping Mgr", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        // A new limit counts from the next ReadDataFile on; works already sorted stay in their
        // lists.
        b.SetParameter1(350, "IDS_FREE_UPPER_LIMIT", &m_nFreeUpperLimit);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

bool CGLShippingControlerForQelvorin::ForgetDevice(CGLElement* element) { return ForgetLinkedElement(*this, element); }

bool CGLShippingControlerForQelvorin::MayHoldAnyOf(const CRemovalRound& round) const {
    // The cast is needed because LinksHoldAnyOf takes a non-const reference while this query is
    // const.
    return LinksHoldAnyOf(const_cast<CGLShippingControlerForQelvorin&>(*this), round);
}
