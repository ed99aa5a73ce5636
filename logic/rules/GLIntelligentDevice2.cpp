/*
 * Keeps a device's amounts, links and switch positions and offers them as named parameters. The
 * two ordered device maps define the links; the Links lists repeat their order for quick access
 * and are remade when a map's revision changes. Priority lists are sorted from those links, and a
 * switch position is an index that SelectedPreviousDevice and SelectedNextDevice turn into a
 * device. Changes to links, priorities or switch commands wake the device and its neighbours.
 * ForgetDevice takes a removed element out of the lists, which hold plain pointers.
 */
#include "logic/rules/GLIntelligentDevice2.h"

#include <utility>

#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "logic/rules/ThreeDDetailInfo.h"
#include "logic/rules/ThreeDFileListPage.h"
#include "propsheet/GeneralDialog.h"

KX_IMPLEMENT_SERIAL(CGLIntelligentDevice2, CGLBatchDevice, VERSIONABLE_SCHEMA | 1)

CGLIntelligentDevice2::CGLIntelligentDevice2() { CGLIntelligentDevice2::Init(); }

CGLIntelligentDevice2::~CGLIntelligentDevice2() {
    // An open sheet goes first, with what its page made.
    if (m_pPropertySheet) m_pPropertySheet->OnCancelButton();
    DeletePendingLoad();
    Release3dsModels();
    ReleaseDxfModels();
}

int CGLIntelligentDevice2::Init() {
    m_dStepTime = 0.0;
    m_dOut = 0.0;
    // A running value and its Prop counterpart start alike. The Prop value is the configured one,
    // which Reset copies back over the running one.
    m_dCapacity = m_dPropCapacity = 1.0;
    m_dHold = m_dHoldH = m_dHoldL = m_dNetHold = m_dSum = 0.0;
    m_dConvertIn = m_dConvertOut = m_dPropConvertIn = m_dPropConvertOut = 1.0;
    m_nPriorityIn = m_nPriorityOut = 0;
    m_nUngenSum = 0;
    m_bInFlag = m_bOutFlag = m_bSumFlag = 1;
    m_bUngenFlag = m_bSink = 0;
    m_nDeviceType = m_nSwitchType = 0;
    m_nPreviousSwitch = m_nNextSwitch = 0;
    m_strPropBarCode = kUnknownBarcode;
    m_strBarcode = kUnknownBarcode;
    m_nUngenMax = 1;
    m_dUngenWork = 0.0;
    m_nInMax = 1;
    m_dInWork = 0.0;
    m_dStock = 0.0;
    m_bHoldIncludesInput = m_bHoldIncludesUngen = 0;
    m_bUseBarcodeFile = 0;
    m_strBarcodeFile = "barcodefile.dat";
    for (int& flag : m_FormatFlags) flag = 1;
    m_fWorkLength = m_fWorkWidth = m_fWorkHeight = 0.3f;
    m_fLoadAlpha = 1.0f;
    m_nLoadForm = 0;
    m_nSelected3DS = m_nSelectedDXF = -1;
    m_strPropReadFile = "PropRead.csv";
    m_strPropWriteFile = "PropWrite.csv";
    m_bShowHoldColor = 1;
    m_nIpVersion = kRecordVersion;
    m_fColor1R = 0.2f, m_fColor1G = 0.8f, m_fColor1B = 0.4f;
    m_fColor2R = 0.6f, m_fColor2G = 0.6f, m_fColor2B = 0.9f;
    ClearAmounts();
    return 0;
}

// Zeroes the entries but keeps each array's length; an empty array stays empty.
void CGLIntelligentDevice2::ClearAmounts() {
    for (CDoubleArray* a : {&m_OutShares, &m_InAmounts, &m_UngenRemainders})
        for (double& v : a->vec()) v = 0.0;
    for (CDoubleArray& queue : m_InQueues)
        for (double& v : queue.vec()) v = 0.0;
}

BOOL CGLIntelligentDevice2::Reset() {
    // Wakes the neighbours as well, since clearing the amounts here can change what they are able
    // to do.
    WakeWithNeighbours();
    DeletePendingLoad();
    ClearAmounts();
    m_dInWork = m_dUngenWork = 0.0;
    // Running values return to the configured ones: with Prop_Capacity at 2, a Capacity changed to
    // 0.5 during the run is 2 again.
    m_dCapacity = m_dPropCapacity;
    m_dConvertIn = m_dPropConvertIn;
    m_dConvertOut = m_dPropConvertOut;
    SetBarcode(m_strPropBarCode);
    m_dOut = m_dHold = m_dStock = m_dNetHold = m_dSum = 0.0;
    m_nUngenSum = 0;
    // Both switches go back to the first entry; the priorities and the flags keep their settings.
    m_nPreviousSwitch = m_nNextSwitch = 0;
    // The rule part keeps its variables and counters over a reset of the amounts.
    CGLElement::Reset();
    return 1;
}

// Makes a new device with Init's start values and a name of its own; none of this device's
// settings are carried over.
CGLElement* CGLIntelligentDevice2::CreateInstance() {
    auto* device = new CGLIntelligentDevice2;
    NameNewInstance(device, "CGLIntelligentDevice2", kNamePrefix);
    return device;
}

// ---- Model lists ---------------------------------------------------------------------------------

void CGLIntelligentDevice2::Delete3DSEntries(CObList* entries) {
    // Deletes the entries and empties the list, which itself stays with the caller and can be
    // filled again.
    for (CObject* e : *entries) delete e;
    entries->RemoveAll();
}

void CGLIntelligentDevice2::DeleteDXFEntries(CObList* entries) {
    for (CObject* e : *entries) {
        // The cast is unchecked, so the list must hold CThreeDDetailInfo entries and nothing else.
        auto* entry = static_cast<CThreeDDetailInfo*>(e);
        // Loads that show the drawing return to their own first.
        if (m_pDocument && !m_pDocument->IsClosing() && entry->m_pModel)
            m_pDocument->UnregisterDxfDrawing(entry->m_pModel->GetDxfData(), entry->m_pModel->GetDxfDrawing());
        // Comes after the unregistering, which still reads the model through the entry.
        delete entry;
    }
    entries->RemoveAll();
}

// ---- Connections ---------------------------------------------------------------------------------

int CGLIntelligentDevice2::PositionIn(const COrderedStringMap& map, const CGLElement* device) {
    // A null device has no position, even if the map should hold a null value.
    if (!device) return -1;
    int i = 0;
    // Positions count from 0 in map order and the search compares pointers, not names.
    for (POSITION p = map.GetHeadValuePosition(); p; ++i)
        if (map.GetNextValue(p) == device) return i;
    return -1;
}

const CGLIntelligentDevice2::Links& CGLIntelligentDevice2::RemakeLinks(const COrderedStringMap& map, Links& links) {
    // The map's order changes only with its revision: LinksOf comes here only for a changed map.
    links.revision = map.GetRevision();
    links.all.clear();
    links.ip.clear();
    int position = 0;
    for (POSITION p = map.GetHeadValuePosition(); p; ++position) {
        auto* device = static_cast<CGLElement*>(map.GetNextValue(p));
        auto* ip = DynamicDownCast<CGLIntelligentDevice2>(static_cast<CObject*>(device));
        // The first list takes every device, the second only those of this class along with their
        // position in the whole map. For a map of another device X followed by A and B of this
        // class, the second list holds A with 1 and B with 2.
        links.all.push_back({device, ip});
        if (ip) links.ip.push_back({ip, position});
    }
    return links;
}

void CGLIntelligentDevice2::ForgetLinks() {
    // A later device at the same address must be looked at again.
    for (Links* links : {&m_NextLinks, &m_PreviousLinks}) {
        // Marks the lists as not made, so they are not taken for current even if the map's
        // revision has not moved.
        links->revision = Links::kNotMade;
        links->all.clear();
        links->ip.clear();
    }
}

void CGLIntelligentDevice2::SetNextDevice(CGLElement* device) {
    // Woken once with the old links and once more with the new ones, so neighbours on both sides
    // of the change are reached.
    WakeWithNeighbours();
    // An entry already standing under this name is taken out before the base class links the
    // device. Null and the device itself go to the base class without this step.
    if (device && device != this) m_NextDeviceMap.RemoveKey(device->GetName());
    CGLBatchDevice::SetNextDevice(device);
    WakeWithNeighbours();
}

// Mirror of SetNextDevice for the previous side, with the same two wake calls around the change.
void CGLIntelligentDevice2::SetPreviousDevice(CGLElement* device) {
    WakeWithNeighbours();
    if (device && device != this) m_PreviousDeviceMap.RemoveKey(device->GetName());
    CGLBatchDevice::SetPreviousDevice(device);
    WakeWithNeighbours();
}

bool CGLIntelligentDevice2::MayHoldAnyOf(const CRemovalRound& round) const {
    // What ForgetDevice would find. Links made from the map's present order stand for it; a
    // stale list is forgotten as well.
    if (MayHoldBesideDeviceMaps(round)) return true;
    for (auto [map, links] : {std::pair{&m_NextDeviceMap, &m_NextLinks}, std::pair{&m_PreviousDeviceMap, &m_PreviousLinks}}) {
        // Every removal round asks every device: a device with one or two links on a side reads
        // them in place.
        for (const Linked& linked : links->all)
            if (round.Contains(linked.device)) return true;
        // The map is walked only when the list no longer matches it, to find devices linked since
        // the list was made.
        if (!links->Matches(*map) && MapHoldsAnyOf(*map, round)) return true;
    }
    // The priority lists hold pointers of their own and are rebuilt separately from the links, so
    // they can contain a device that the maps do not.
    for (const auto* list : {&m_NextPriorityList, &m_PreviousPriorityList})
        for (const CGLElement* e : *list)
            if (round.Contains(e)) return true;
    return false;
}

bool CGLIntelligentDevice2::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    // Done ahead of the early return below, because a priority list may still hold an element that
    // is linked nowhere else. The change count moves only when something was really erased.
    for (auto* list : {&m_NextPriorityList, &m_PreviousPriorityList})
        if (!list->empty() && std::erase(*list, element) != 0) ++s_nPriorityListChanges;
    // Every deleted load passes here: an element this device neither links nor names in a rule
    // needs no walk through the maps. Links made from the map's present order stand for it.
    auto holds = [element](const COrderedStringMap& map, const Links& links) {
        // A current list answers alone. A stale one is searched in addition to the map, since a
        // pointer left in it has to go too.
        if (links.Matches(map)) return links.Find(element) >= 0;
        return PositionIn(map, element) >= 0 || links.Find(element) >= 0;
    };
    const bool linked = holds(m_NextDeviceMap, m_NextLinks) || holds(m_PreviousDeviceMap, m_PreviousLinks);
    // Any rule at all rules out the shortcut, as its terms may name the element. The last next
    // device and the asker are kept as pointers outside the maps and are therefore compared here.
    if (!linked && m_Rules.IsEmpty() && element != m_pLastNextDevice && element != m_pAsker) return false;
    // The lists still contain the element's pointer, so they are dropped before the base class
    // takes it out of the maps.
    if (linked) ForgetLinks();
    const bool forgot = CGLBatchDevice::ForgetDevice(element);
    // The links without the element: the devices left may have work now.
    WakeWithNeighbours();
    return forgot;
}

// ---- Priorities and switch positions -------------------------------------------------------------

void CGLIntelligentDevice2::SetPriorityIn(int v) {
    m_nPriorityIn = v;
    WakeWithNeighbours();
    // The previous devices sort their next side by this device's input priority, so it is their
    // lists that need rebuilding, not its own.
    for (const Connected& c : PreviousLinks().ip) c.device->RebuildNextPriorityList();
}

void CGLIntelligentDevice2::SetPriorityOut(int v) {
    m_nPriorityOut = v;
    WakeWithNeighbours();
    // The next devices sort their previous side by this device's output priority.
    for (const Connected& c : NextLinks().ip) c.device->RebuildPreviousPriorityList();
}

void CGLIntelligentDevice2::RebuildPriorityList(std::vector<CGLIntelligentDevice2*>& list, const Links& links,
                                                bool next) {
    // Counts each rebuild, even one that gives the same order as before.
    ++s_nPriorityListChanges;
    list.clear();
    // A next device is ranked by its input priority, a previous device by its output priority: in
    // both cases the side that faces this device.
    auto key = [next](CGLIntelligentDevice2* d) { return next ? d->GetPriorityIn() : d->GetPriorityOut(); };
    // Insertion from the back, lowest key first. Devices A, B, C, D in map order with keys 2, 1,
    // 2, 1 come out as B, D, A, C.
    for (const Connected& c : links.ip) {
        // After the last entry whose key is at most the device's own: ties keep the map order.
        auto at = list.end();
        while (at != list.begin() && key(*(at - 1)) > key(c.device)) --at;
        list.insert(at, c.device);
    }
}

void CGLIntelligentDevice2::RebuildPreviousPriorityList() {
    // Only device type 1 with switch type 0 gets a sorted list; in other settings the call leaves
    // the list as it was.
    if (m_nDeviceType == 1 && m_nSwitchType == 0) RebuildPriorityList(m_PreviousPriorityList, PreviousLinks(), false);
}

void CGLIntelligentDevice2::RebuildNextPriorityList() {
    // Same condition as for the previous side, so a device of another type ignores its neighbours'
    // priority changes here.
    if (m_nDeviceType == 1 && m_nSwitchType == 0) RebuildPriorityList(m_NextPriorityList, NextLinks(), true);
}

void CGLIntelligentDevice2::SwitchByCommand(int previousSide, CString command) {
    WakeWithNeighbours();
    int& position = previousSide ? m_nPreviousSwitch : m_nNextSwitch;
    const int count = int((previousSide ? PreviousLinks() : NextLinks()).ip.size());
    // Kept at 0 when no device of this class is linked, so TAIL and NEXT never give -1.
    const int last = count - 1 < 0 ? 0 : count - 1;
    // The position stops at the ends and does not wrap around. With three devices the last
    // position is 2: NEXT at 2 stays at 2 and PREV at 0 stays at 0. An unknown command changes
    // nothing.
    if (command == "HEAD") position = 0;
    else if (command == "TAIL") position = last;
    else if (command == "NEXT") position = position + 1 > last ? last : position + 1;
    else if (command == "PREV") position = position - 1 < 0 ? 0 : position - 1;
}

BOOL CGLIntelligentDevice2::IsSwitchAtHead(int previousSide) {
    // Position 0 counts as the head even when no device is linked on that side.
    return (previousSide ? m_nPreviousSwitch : m_nNextSwitch) == 0 ? TRUE : FALSE;
}

BOOL CGLIntelligentDevice2::IsSwitchAtTail(int previousSide) {
    const int count = int((previousSide ? PreviousLinks() : NextLinks()).ip.size());
    // A single device at position 0 is head and tail at once; with no device, 0 + 1 does not equal
    // 0 and the answer is FALSE.
    return (previousSide ? m_nPreviousSwitch : m_nNextSwitch) + 1 == count ? TRUE : FALSE;
}

// Gives null when the position lies outside the list, which can happen after links were removed,
// so callers must expect no device.
CGLIntelligentDevice2* CGLIntelligentDevice2::SelectedPreviousDevice() {
    if (m_nPreviousSwitch < 0) return nullptr;
    // Switch type 0 counts in priority order, the other types in map order. The same position can
    // therefore mean different devices: where the map starts with A but B has the lowest key,
    // position 0 is B here and A below.
    if (m_nSwitchType == 0)
        return size_t(m_nPreviousSwitch) < m_PreviousPriorityList.size() ? m_PreviousPriorityList[size_t(m_nPreviousSwitch)]
                                                                        : nullptr;
    const ShortList<Connected>& devices = PreviousLinks().ip;
    return size_t(m_nPreviousSwitch) < devices.size() ? devices[size_t(m_nPreviousSwitch)].device : nullptr;
}

// Same choice for the next side, using the input priorities of the next devices; null again means
// that no device is selected.
CGLIntelligentDevice2* CGLIntelligentDevice2::SelectedNextDevice() {
    if (m_nNextSwitch < 0) return nullptr;
    if (m_nSwitchType == 0)
        return size_t(m_nNextSwitch) < m_NextPriorityList.size() ? m_NextPriorityList[size_t(m_nNextSwitch)] : nullptr;
    const ShortList<Connected>& devices = NextLinks().ip;
    return size_t(m_nNextSwitch) < devices.size() ? devices[size_t(m_nNextSwitch)].device : nullptr;
}

// ---- Parameters ----------------------------------------------------------------------------------

int CGLIntelligentDevice2::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLIntelligentDevice2::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// Fills the list with this class's parameters first and adds the inherited ones after them, so on
// equal names the entry of this class wins.
void CGLIntelligentDevice2::BuildParameterList(CPtrList* list) {
    using D = CGLIntelligentDevice2;
    AddDoubleParameter(list, "Out", &D::GetOut, &D::SetOut);
    AddStringParameter(list, "Prop_BarCode", &D::GetPropBarCode, &D::SetPropBarCode);
    AddDoubleParameter(list, "Prop_Capacity", &D::GetPropCapacity, &D::SetPropCapacity);
    AddDoubleParameter(list, "Capacity", &D::GetFlowCapacity, &D::SetFlowCapacity);
    AddDoubleParameter(list, "Hold", &D::GetHold, &D::SetHold);
    AddDoubleParameter(list, "Hold_H", &D::GetHoldH, &D::SetHoldH);
    AddDoubleParameter(list, "Hold_L", &D::GetHoldL, &D::SetHoldL);
    AddDoubleParameter(list, "Net_hold", &D::GetNetHold, &D::SetNetHold);
    AddDoubleParameter(list, "Sum", &D::GetSum, &D::SetSum);
    AddDoubleParameter(list, "Prop_Convert_in", &D::GetPropConvertIn, &D::SetPropConvertIn);
    AddDoubleParameter(list, "Prop_Convert_out", &D::GetPropConvertOut, &D::SetPropConvertOut);
    AddDoubleParameter(list, "Convert_in", &D::GetConvertIn, &D::SetConvertIn);
    AddDoubleParameter(list, "Convert_out", &D::GetConvertOut, &D::SetConvertOut);
    AddIntParameter(list, "Priority_in", &D::GetPriorityIn, &D::SetPriorityIn);
    AddIntParameter(list, "Priority_out", &D::GetPriorityOut, &D::SetPriorityOut);
    AddIntParameter(list, "Ungen_sum", &D::GetUngenSum, &D::SetUngenSum);
    AddBoolParameter(list, "In_flag", &D::GetInFlag, &D::SetInFlag);
    AddBoolParameter(list, "Out_flag", &D::GetOutFlag, &D::SetOutFlag);
    AddBoolParameter(list, "Sum_flag", &D::GetSumFlag, &D::SetSumFlag);
    AddBoolParameter(list, "Ungen_flag", &D::GetUngenFlag, &D::SetUngenFlag);
    // "Sink_flag" and "Sink" below are two names for the same member; setting either one shows in
    // both.
    AddBoolParameter(list, "Sink_flag", &D::GetSink, &D::SetSink);
    AddIntParameter(list, "DeviceType", &D::GetDeviceType, &D::SetDeviceType);
    AddIntParameter(list, "SwitchType", &D::GetSwitchType, &D::SetSwitchType);
    AddBoolParameter(list, "Sink", &D::GetSink, &D::SetSink);
    // The running barcode, kept by CGLElement; Reset overwrites it with "Prop_BarCode".
    AddStringParameter2(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddIntParameter(list, "PreviousSwitch", &D::GetPreviousSwitch, &D::SetPreviousSwitch);
    AddIntParameter(list, "NextSwitch", &D::GetNextSwitch, &D::SetNextSwitch);
    AddIntParameter(list, "Ungen_max", &D::GetUngenMax, &D::SetUngenMax);
    AddDoubleParameter(list, "Ungen_work", &D::GetUngenWork, &D::SetUngenWork);
    AddIntParameter(list, "In_max", &D::GetInMax, &D::SetInMax);
    AddDoubleParameter(list, "In_work", &D::GetInWork, &D::SetInWork);
    // Then the rule device's own list; its element "BarCode" is the one above.
    CPtrList batch;
    // Collected in a list of its own, so that each inherited entry can be compared by name before
    // it is taken over.
    CGLBatchDevice::BuildParameterList(&batch);
    for (void* p : batch) {
        auto* property = static_cast<CGLElementParamProperty*>(p);
        // A duplicate is deleted here because no list will own it; the other entries pass to the
        // caller's list.
        if (FindParameter(list, property->GetName())) delete property;
        else list->AddTail(property);
    }
    // Drops the pointers only: each property has by now either moved to the caller's list or been
    // deleted.
    batch.RemoveAll();
}

// The view and the click position do not matter; the same popup is shown for every click.
void CGLIntelligentDevice2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kIpDevicePopup);
}
