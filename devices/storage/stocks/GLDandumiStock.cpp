/*
 * Runs a stock of floor-stacking areas, each area a bank whose bays are floor locations.
 * UpdateStep drives it: it scans the areas, reserves locations through their blocked flag and
 * posts jobs to the managers linked on its ports, or arms and advances countdowns held by the
 * areas. Workers come in through RequestReplenishment, which can leave a wait entry in the job
 * list; TakeLastPallet and a finished countdown both remove that entry through
 * ReleaseWaitingWorker. The remaining code stores the settings, edits them in a sheet and offers
 * them as parameter lists and profile keys.
 */
#include "devices/storage/stocks/GLDandumiStock.h"

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/GotoAction.h"

// This schema number belongs to the class record in the archive. The layout of the stock's own
// fields follows m_nDandumiVersion, which Serialize writes ahead of them.
KX_IMPLEMENT_SERIAL(CGLDandumiStock, CGLStock, VERSIONABLE_SCHEMA | 1)

// Command 33288 places a floor-stacking stock at the clicked floor point.
static const AddDeviceOperation kAddDandumiStock(33288, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLDandumiStock(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {
// The stock's entry of the element context menus.
constexpr int kDandumiStockPopup = 84;
// Passed as the unit argument of the sheet's SetDimension calls. The rack count passes 0 there
// because it is a plain number.
constexpr int kLengthUnit = 1, kTimeUnit = 2;

// Bank 1, bay 12, level 1 gives "01-12-01". Two digits are a minimum width, so bay 123 is written
// in full.
CString LocationText(int bank, int bay, int level) {
    CString text;
    text.Format("%02d-%02d-%02d", bank, bay, level);
    return text;
}

// Recognises the message that RequestReplenishment builds. Command, state and field names must
// stay the same in both places, or a waiting worker's entry is not found again.
bool IsReplenishWait(CMessage* message, int bank, int bay, int level) {
    return message->GetCommand() == "REPORT_STOCK" && message->GetString("REPORT_STATE") == "REPLENISH_SUPPLY" &&
           message->GetInt("BANK") == bank && message->GetInt("BAY") == bay && message->GetInt("LEVEL") == level;
}
} // namespace

CGLDandumiStock::CGLDandumiStock() { InitStacking(); }

CGLDandumiStock::CGLDandumiStock(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLStock(x, y, z, name, number, document) {
    InitStacking();
}

int CGLDandumiStock::Init() {
    // The base goes first so that the values InitStacking sets, such as the single rack level, are
    // the ones that remain.
    CGLStock::Init();
    InitStacking();
    return 0;
}

// Shared by both constructors and Init. The built-in values are set first and the profile defaults
// are read after them, so a setting without a profile key keeps the value given here.
void CGLDandumiStock::InitStacking() {
    m_nDandumiVersion = kDandumiVersion;
    m_nDefaultZaikoMin = 0;
    m_bFrontOfLocation = 1;
    m_bAutoTsumikaeHojyuuRequest = 0;
    m_bEmptyPalletDeleteAfterReplenishment = 0;
    m_fEmptyPalletDeleteAfterReplenishmentTime = 0.0f;
    m_nRackLevelCount = 1;
    m_fIntervalElapsed = 0.0f;
    // Holding Ctrl while a stock is created keeps the built-in values. Called from a constructor,
    // the virtual call resolves to this class's version, not to that of a class derived from it.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

void CGLDandumiStock::ValidateParameters() {
    // ApplyProperties relies on this running before it compares minimums: an entry of -3 becomes 0
    // and, if the minimum was 0 before, counts as unchanged.
    CGLStock::ValidateParameters();
    if (m_nDefaultZaikoMin < 0) m_nDefaultZaikoMin = 0;
}

// ---- Racks ---------------------------------------------------------------------------------------

int CGLDandumiStock::AddMember(CGLElement* element) {
    auto* rack = DynamicDownCast<CGLDandumiVirtualRack>(element);
    // A refused element is left untouched and stays with the caller, which has to dispose of it.
    if (!rack) return 0;
    // The rack itself is left out of the count, so adding it a second time doesn't count it twice.
    // With two other areas present it becomes bank 3 and the bank count becomes 3.
    int racks = 0;
    for (CObject* o : m_lstLinks1)
        if (o != rack && DynamicDownCast<CGLRack>(o)) ++racks;
    // Takes out every earlier entry of this rack, so that the member list holds it once, at the
    // tail.
    while (m_lstLinks1.RemoveValue(rack)) {}
    m_lstLinks1.AddTail(rack);
    rack->SetBank(racks + 1);
    rack->SetParent(this);
    rack->SetDrawable(0);
    rack->SetFloor(GetFloor());
    m_nBankCount = racks + 1;
    return 1;
}

// Walks the live member list and passes over members of other types. The callback must not add or
// remove members while the walk is going on.
void CGLDandumiStock::ForEachStackingRack(const std::function<void(CGLDandumiVirtualRack*)>& f) {
    for (CObject* o : m_lstLinks1)
        if (auto* rack = DynamicDownCast<CGLDandumiVirtualRack>(o)) f(rack);
}

CGLDandumiVirtualRack* CGLDandumiStock::StackingRackAt(int bank, int bay) {
    // A rack of another type found at the location also counts as none.
    return DynamicDownCast<CGLDandumiVirtualRack>(FindRackByBankBay(bank, bay));
}

void CGLDandumiStock::ResetRackLevelMax() {
    ForEachStackingRack([](CGLDandumiVirtualRack* rack) { rack->ResetLevelMax(); });
}

// Overwrites the minimum of every bay, including values set for single bays, so it should run only
// when the stock's default has really changed.
void CGLDandumiStock::ResetRackZaikoMin() {
    ForEachStackingRack([](CGLDandumiVirtualRack* rack) { rack->ResetZaikoMin(); });
}

void CGLDandumiStock::ResetRackZaikoMin2() { ResetRackZaikoMin(); }

// ---- Requests and reservations -------------------------------------------------------------------

int CGLDandumiStock::PostLocationRequest(const CString& port, int bank, int bay, int level) {
    CGLElement* manager = FindJobManagerLink(port);
    if (!manager) return 0;
    manager->ReceiveJobRequest(
        new CJobInfo(this, nullptr, GetName().c_str(), LocationText(bank, bay, level), 1, CString(), 0, CString()), 0);
    return 1;
}

void CGLDandumiStock::RequestStockForEmptyLocations(CString port) {
    // Checked before the scan because the loop reserves a location before it posts. Without a
    // manager the flags would be set with no job behind them, and later steps would pass those
    // locations over.
    if (!FindJobManagerLink(port)) return;
    ForEachStackingRack([&](CGLDandumiVirtualRack* rack) {
        // Bays are numbered from the area's own start: start 5 with 3 bays covers 5, 6 and 7. The
        // cell status is tested before SetBlockedFlag because that call changes the cell, and a
        // location that doesn't qualify must not end up reserved.
        const int first = rack->GetStartBayNumber();
        for (int level = 1; level <= rack->GetLevelCount(); ++level)
            for (int bay = first; bay < first + rack->GetBayCount(); ++bay)
                if (rack->GetCellStatus(bay, level) == 1 && rack->SetBlockedFlag(bay, level))
                    PostLocationRequest(port, rack->GetBank(), bay, level);
    });
}

void CGLDandumiStock::RequestRestacking(CString port) {
    if (!FindJobManagerLink(port)) return;
    ForEachStackingRack([&](CGLDandumiVirtualRack* rack) {
        const int first = rack->GetStartBayNumber();
        for (int level = 1; level <= rack->GetLevelCount(); ++level)
            for (int bay = first; bay < first + rack->GetBayCount(); ++bay) {
                // Restacking needs a second load to move pieces to or from, so a bay with one load
                // or none is passed over even when its stock is low.
                if (!rack->NeedsReplenishment(bay) || rack->CountLoadsInBay(bay) <= 1) continue;
                // In this mode the area's own countdown does the work, so no job is posted and no
                // flag is set here.
                if (m_bEmptyPalletDeleteAfterReplenishment)
                    ArmLastPalletTimer(rack->GetBank(), bay, m_fEmptyPalletDeleteAfterReplenishmentTime);
                else if (rack->SetBlockedFlag(bay, level))
                    PostLocationRequest(port, rack->GetBank(), bay, level);
            }
    });
}

bool CGLDandumiStock::RequestReplenishment(int bank, int bay, int level, int report, CString worker) {
    // In automatic mode UpdateStep makes these requests itself, so a worker's request is turned
    // down.
    if (m_bAutoTsumikaeHojyuuRequest || !FindJobManagerLink("JobRequestConnect4")) return false;
    int pieces = 0;
    CGLRack* rack = RackAt(bank, bay);
    if (!rack || !rack->HasEnoughProduct(bay, level, 1, &pieces)) return false;
    if (CountPalletsInBay(bank, bay) < 2) return false;
    if (m_bEmptyPalletDeleteAfterReplenishment) {
        // Leaving here, before the report is queued, means that a false answer never leaves a wait
        // entry behind. The caller must not let the worker wait in that case.
        if (!ArmLastPalletTimer(bank, bay, m_fEmptyPalletDeleteAfterReplenishmentTime)) return false;
    } else {
        PostLocationRequest("JobRequestConnect4", bank, bay, level);
    }
    if (report) {
        // The entry holds the worker's name, not a pointer, so a worker deleted in the meantime is
        // simply not found when the wait ends.
        auto message = std::make_unique<CMessage>();
        message->SetCommand("REPORT_STOCK");
        message->SetString("REPORT_STATE", "REPLENISH_SUPPLY");
        message->SetString("MAN_NAME", worker);
        message->SetInt("BANK", bank);
        message->SetInt("BAY", bay);
        message->SetInt("LEVEL", level);
        AddJob(std::move(message));
    }
    return true;
}

bool CGLDandumiStock::ReleaseWaitingWorker(int bank, int bay, int level) {
    for (POSITION pos = m_lstJobs.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the current position is kept for
        // RemoveAt.
        POSITION here = pos;
        auto* message = static_cast<CMessage*>(m_lstJobs.GetNext(pos));
        if (!IsReplenishWait(message, bank, bay, level)) continue;
        // Read before the message is deleted, because the name is still needed to find the worker.
        const CString worker = message->GetString("MAN_NAME");
        m_lstJobs.RemoveAt(here);
        delete message;
        // A worker that is gone (or no instruction-list worker) is resumed by nobody.
        if (m_pDocument)
            if (auto* man = DynamicDownCast<CGLInstructionListMan>(m_pDocument->FindElementByName(worker)))
                man->FinishInstruction();
        // One call ends one wait. If two workers wait for the same location, the second stays
        // queued until another call.
        return true;
    }
    return false;
}

bool CGLDandumiStock::TakeLastPallet(int bank, int bay, CGLElement** pallet) {
    CGLElement* emptied = nullptr;
    // Cleared first, so that the caller sees null on every failing path.
    if (pallet) *pallet = nullptr;
    CGLDandumiVirtualRack* rack = StackingRackAt(bank, bay);
    if (!rack || !rack->TakeLastPallet(bay, &emptied)) return false;
    ReleaseWaitingWorker(bank, bay, 1);
    rack->ClearBlockedFlag(bay, 1);
    if (m_bEmptyPalletDeleteAfterReplenishment) {
        // The pallet is detached from the area before it is deleted, but only if the area is still
        // its parent. With a document the deletion is left to the document; without one the pallet
        // is deleted at once.
        if (emptied->GetParent() == rack) emptied->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(emptied);
        else delete emptied;
        // The caller must not receive a pointer to a pallet that is being deleted.
        emptied = nullptr;
    }
    if (pallet) *pallet = emptied;
    return true;
}

bool CGLDandumiStock::ArmLastPalletTimer(int bank, int bay, float time) {
    CGLDandumiVirtualRack* rack = StackingRackAt(bank, bay);
    return rack && rack->ArmLastPalletTimer(bay, time);
}

void CGLDandumiStock::AdvanceLastPalletTimers(float dt) {
    ForEachStackingRack([&](CGLDandumiVirtualRack* rack) {
        const int first = rack->GetStartBayNumber();
        // A true answer from the area means that this bay's countdown has done its work, and one
        // worker waiting at level 1 is resumed.
        for (int bay = first; bay < first + rack->GetBayCount(); ++bay)
            if (rack->AdvanceLastPalletTimer(dt, bay)) ReleaseWaitingWorker(rack->GetBank(), bay, 1);
    });
}

void CGLDandumiStock::ClearLocationReservation(int bank, int bay, int level) {
    if (CGLRack* rack = RackAt(bank, bay)) rack->ClearBlockedFlag(bay, level);
}

bool CGLDandumiStock::NeedsReplenishment(int bank, int bay) {
    CGLDandumiVirtualRack* rack = StackingRackAt(bank, bay);
    // A location without a stacking rack answers true, so callers can't take true as proof that
    // the location exists.
    return !rack || rack->NeedsReplenishment(bay);
}

int CGLDandumiStock::IsLocationReserved(CString location) {
    int bank = 0, bay = 0, level = 0;
    if (!ParseLocationText(location, &bank, &bay, &level)) return 0;
    CGLDandumiVirtualRack* rack = StackingRackAt(bank, bay);
    return rack && rack->IsBayReserved(bay, level) ? 1 : 0;
}

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLDandumiStock::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Calls the element's step directly, bypassing any step of CGLStock. When it answers 0, no
    // requests are made and no countdown advances.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    RequestStockForEmptyLocations("JobRequestConnect1");
    if (m_bAutoTsumikaeHojyuuRequest) RequestRestacking("JobRequestConnect4");
    if (m_bEmptyPalletDeleteAfterReplenishment) AdvanceLastPalletTimers(dt);
    ShipRequestedPallets("JobRequestConnect7");
    // The interval governs only the return value; the work above is done on every step that gets
    // this far. With an interval of 1.0 and steps of 0.4 the answers are 0, 0, 1, and the 0.2 left
    // over is dropped.
    m_fIntervalElapsed += dt;
    if (m_fIntervalElapsed < GetFloatMember()) return 0;
    m_fIntervalElapsed = 0.0f;
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLDandumiStock::Serialize(CArchive& ar) {
    CGLStock::Serialize(ar);
    if (ar.IsStoring()) {
        // A stock loaded from an older record carries the old number until this point; it is
        // always stored in the current layout. The order written here must match the reads below.
        m_nDandumiVersion = kDandumiVersion;
        ar << int32_t(m_nDandumiVersion);
        for (int value : {m_nDefaultZaikoMin, m_bFrontOfLocation, m_bAutoTsumikaeHojyuuRequest,
                          m_bEmptyPalletDeleteAfterReplenishment})
            ar << int32_t(value);
        ar << m_fEmptyPalletDeleteAfterReplenishmentTime;
        return;
    }
    const int version = ReadRecordInt(ar);
    m_nDandumiVersion = version;
    // Runs after the base record has been read, and reaches just the areas that are in the member
    // list by then.
    if (version <= 4) {
        // The level maximum was the stock's: every area takes it.
        m_nDefaultLevelMax = ReadRecordInt(ar);
        ForEachStackingRack([this](CGLDandumiVirtualRack* rack) {
            rack->SetDefaultLevelMax(m_nDefaultLevelMax);
            rack->ResetLevelMax();
        });
    }
    m_nDefaultZaikoMin = ReadRecordInt(ar);
    if (version <= 3)
        for (int table = 0; table < 2; ++table) {
            // Older records hold two tables here that are no longer kept. Each entry is two
            // integers, hence 8 bytes in the check and 2 * n reads: 3 entries skip 6 integers. The
            // values are dropped, but they have to be read to reach the next field.
            const int n = ReadRecordInt(ar);
            if (n < 0) CArchive::Throw(CArchiveException::badCount, "negative table count");
            ar.CheckCount(uint64_t(n), 8);
            for (int i = 0; i < 2 * n; ++i) ReadRecordInt(ar);
        }
    m_bFrontOfLocation = ReadRecordInt(ar);
    // Versions 1 to 3 each end at a different field, so what a record lacks keeps the value it had
    // before loading.
    if (version >= 2) m_bAutoTsumikaeHojyuuRequest = ReadRecordInt(ar);
    if (version >= 3) {
        m_bEmptyPalletDeleteAfterReplenishment = ReadRecordInt(ar);
        RecordFloat(ar, m_fEmptyPalletDeleteAfterReplenishmentTime);
    }
}

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLDandumiStock::EditProperties() {
    return OpenElementSheet(this, "dandumi stock parameters", "Dandumi stock", [this](CParameterSheetBuilder& b) {
        // The sheet works on the members' own addresses, so the earlier minimum has to be copied
        // for ApplyProperties to compare with.
        m_nSheetZaikoMin = m_nDefaultZaikoMin;
        b.ShowSwitch();
        b.SetDimension1(0, "仓库的宽度", &m_fStockWidth, kLengthUnit, 0);
        b.SetDimension2(0, "仓库的长度", &m_fStockLength, kLengthUnit, 0);
        b.SetDimension3(0, "货架数", &m_fRackCount, 0, 0);
        b.SetDimension4(0, "货格长度", &m_fRackCellLength, kLengthUnit, 0);
        b.SetDimension5(0, "货格高度", &m_fRackCellHeight, kLengthUnit, 0);
        b.SetDimension6(0, "货格宽度", &m_fRackCellWidth, kLengthUnit, 0);
        b.SetDimension7(0, "货架间隔", &m_fRackSeparation, kLengthUnit, 0);
        b.SetDimension8(0, "柱子的直径", &m_fRackBarDiameter, kLengthUnit, 0);
        b.SetDimension9(0, "删除空托盘的时间", &m_fEmptyPalletDeleteAfterReplenishmentTime, kTimeUnit, 0);
        b.SetColor1(0, "货架颜色");
        b.SetFormCheck2(0, "front of location", &m_bFrontOfLocation);
        b.SetFormCheck1(0, "显示", &m_bVisible);
        b.SetParameter1(0, "区域号", &m_nAreaNumber);
        b.SetParameter2(0, "保管区分", &m_nStockKubun);
        b.SetParameter3(0, "补充点", &m_nDefaultZaikoMin);
        b.SetSelect1(&m_bAutoTsumikaeHojyuuRequest, 0, "换载补充要求", 0, "不自动要求", 0, "自动要求");
        b.SetSelect2(&m_bEmptyPalletDeleteAfterReplenishment, 0, "空托盘删除模式", 0, "不删除", 0, "删除");
        b.SetSelect3With3(&m_nPassThrough, 0, "穿过指定", 0, "可", 0, "通常", 0, "不可");
        b.SetParameter7Int(0, "同时访问制限", &m_nCapacity);
        b.SetParameter9(0, "作业要求小组", &m_strJobRequestGroup);
        b.SetParameter10(0, "作业区域", &m_strWorkingArea);
    });
}

int CGLDandumiStock::ApplyProperties() {
    ValidateParameters();
    m_bFrameStale = 1;
    // A changed minimum stock overwrites every bay's; other edits keep the per-bay values.
    if (m_nDefaultZaikoMin != m_nSheetZaikoMin) ResetRackZaikoMin();
    // Moves the reference on, so that applying again from the same open sheet doesn't reset the
    // bays a second time.
    m_nSheetZaikoMin = m_nDefaultZaikoMin;
    m_bModified = 1;
    return 1;
}

// ---- Parameter lists and settings ----------------------------------------------------------------

void CGLDandumiStock::BuildParameterList(CPtrList* list) {
    using S = CGLDandumiStock;
    CGLStock::BuildParameterList(list);
    AddBoolParameter(list, "FrontOfLocation", &S::GetFrontOfLocation, &S::SetFrontOfLocation);
    AddIntParameter(list, "DefaultLevelMax", &S::GetDefaultLevelMax, &S::SetDefaultLevelMax);
    AddIntParameter(list, "DefaultZaikoMin", &S::GetDefaultZaikoMin, &S::SetDefaultZaikoMin);
    AddBoolParameter(list, "AutoTsumikaeHojyuuRequest", &S::GetAutoTsumikaeHojyuuRequest,
                     &S::SetAutoTsumikaeHojyuuRequest);
    AddBoolParameter(list, "EmptyPalletDeleteAfterReplenishment", &S::GetEmptyPalletDeleteAfterReplenishment,
                     &S::SetEmptyPalletDeleteAfterReplenishment);
    AddTimeParameter(list, "EmptyPalletDeleteAfterReplenishmentTime", &S::GetEmptyPalletDeleteTime,
                     &S::SetEmptyPalletDeleteTime);
    // Has to follow the base call, which fills the list these entries are taken from.
    for (const char* name : {"Color2", "Color3", "Form"}) RemoveParameter(list, name);
}

void CGLDandumiStock::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLDandumiStock;
    AddCommonParameters(list);
    // The common "Dimention" group is removed before this stock's own group is inserted under the
    // same name. The spelling is part of the key and has to match in each place.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Color2", "Color3", "Form"}) RemoveParameter(list, name);
    CPtrList* plate = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(plate, "Width", &S::GetStockWidth, &S::SetStockWidth);
    AddLengthParameter(plate, "Length", &S::GetStockLength, &S::SetStockLength);
    CPtrList* rack = InsertGroupParameter(list, "Dimention-Rack", "Dimention")->GetMembers();
    AddFloatParameter(rack, "Count", &S::GetRackCount, &S::SetRackCount);
    AddLengthParameter(rack, "Length", &S::GetRackCellLength, &S::SetRackCellLength);
    AddLengthParameter(rack, "Height", &S::GetRackCellHeight, &S::SetRackCellHeight);
    AddLengthParameter(rack, "Width", &S::GetRackCellWidth, &S::SetRackCellWidth);
    AddLengthParameter(rack, "Separation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddLengthParameter(rack, "BarDiameter", &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    AddTimeParameter(list, "DeleteTime", &S::GetEmptyPalletDeleteTime, &S::SetEmptyPalletDeleteTime);
    AddBoolParameter(list, "FrontOfLocation", &S::GetFrontOfLocation, &S::SetFrontOfLocation);
}

// One key list serves both directions, with the target saying which, so reading and writing can't
// drift apart. The minimum stock and the two mode switches have no key among those listed here.
void CGLDandumiStock::SyncStackingKeys(const ProfileTarget& t) {
    using S = CGLDandumiStock;
    SyncSizeKeys(t);
    ProfileSyncTruncatedFloat(t, "PalletDeleteTime", this, &S::GetEmptyPalletDeleteTime, &S::SetEmptyPalletDeleteTime);
    ProfileSyncColor1(t, this);
    // The profile key has a small "o" in "of", unlike the parameter name. Changing it would cut
    // the setting off from values already stored.
    ProfileSyncBool(t, "FrontofLocation", this, &S::GetFrontOfLocation, &S::SetFrontOfLocation, TRUE);
}

void CGLDandumiStock::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { SyncStackingKeys({kSection, path, true}); },
        [this](const CString& path) { SyncStackingKeys({kSection, path, false}); });
}

void CGLDandumiStock::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kDandumiStockPopup);
}

// ---- Locations ------------------------------------------------------------------------------------

int CGLDandumiStock::TakeFromLocation(float /*x*/, float /*z*/, int bank, int bay, CPtrList* route, float /*limit*/) {
    float wx = 0.0f, wz = 0.0f;
    // Bank and bay alone decide the point; the position and limit passed in are ignored.
    if (!GetCellEntrancePoint(0, 0, bank, bay, &wx, &wz)) return 0;
    // The route may be null when the caller only wants to know whether the location can be
    // reached. The list holds bare pointers, so whoever empties it has to delete the points.
    if (route) route->AddTail(new CGotoAction::RoutePoint{wx, wz});
    return 1;
}

int CGLDandumiStock::StoreLoadAtLocation(CGLElement* load, int bank, int bay, int level) {
    CStringList items;
    // Collected before the base call, so that the items are those the load arrived with, whatever
    // storing does to it. If storing fails, the virtual stock stays as it was.
    if (IsVirtualStock() && load) CollectLoadItems(load, &items);
    if (!CGLStock::StoreLoadAtLocation(load, bank, bay, level)) return 0;
    for (const CString& item : items) UpdateVirtualStock(bank, bay, level, item);
    return 1;
}
