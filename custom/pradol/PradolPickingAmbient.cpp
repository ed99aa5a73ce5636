// The picking controller's ambient-temperature mode (form 1): the lane table, the worker schedule
// and the truck schedule read at start-up, the replenishment and berth streams, the pick records
// that bring finished carts and pallets to their staging lanes, and the worker table that rations
// busy workers.
#include <algorithm>
#include <cstdlib>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolLinkedWorkers.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolTextFile.h"
#include "custom/pradol/PradolTrackController2.h"
#include "fw/Array.h"
#include "fw/Path.h"
#include "text/LogText.h"
#include "text/TextTokens.h"

namespace {

// These are names of devices in the document, resolved at run time with FindNamed or sent to
// workers inside commands. A model that names its stocks or its conveyor differently will not be
// found.
const char* const kAmbientStock = "JYOUON_ST";
const char* const kCageConveyor = "JYOUON_CONV";
const char* const kBerthStock = "JYOUON_ST2";
constexpr int kIndexLinesSkipped = 11;
constexpr int kIndexFiles = 5;
constexpr int kLevelInfo = 3;

// The text cut to at most `limit` bytes without splitting a UTF-8 character.
CString CutText(const CString& text, int limit) {
    if (text.GetLength() <= limit) return text;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves left until the first byte
    // dropped starts one. With two 3-byte characters and a limit of 4, byte 4 is a continuation,
    // byte 3 a start, and 3 bytes are kept.
    int end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.Left(end);
}

// Anything that is not a CPradolStock, null included, counts as not reversed.
bool PlaceAsksReverse(CGLElement* place) {
    auto* stock = dynamic_cast<CPradolStock*>(place);
    return stock && stock->GetLoadingPosition() == 1;
}

}  // namespace

// An empty name or a missing document gives null, so callers can pass optional names, such as a
// lane without a truck, and test only the result.
CGLElement* CPradolPickingController::FindNamed(const CString& name) {
    return m_pDocument && !name.IsEmpty() ? m_pDocument->FindElementByName(name) : nullptr;
}

// ---- Start-up files -------------------------------------------------------------------------------

bool CPradolPickingController::OpenAmbientFile(const CString& path, std::vector<CString>& lines) {
    lines.clear();
    bool readError = false;
    // A read error part way counts as a failure even when lines were delivered, so a truncated
    // file is not worked off as if it were complete.
    if (ReadPradolTextLines(m_pDocument, path, lines, readError) && !readError) return true;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextFileNotOpen(path));
    return false;
}

// Reads the index, then the five files it names. The index has its own path, while the five are
// looked for in the folder of the GetKyakusakiSyuko path. False at the first file that fails,
// before the streams are reset.
bool CPradolPickingController::ReadAmbientFiles() {
    std::vector<CString> index;
    if (!OpenAmbientFile(GetHiraLoc(), index)) return false;
    const CString folder = fw::GetPathFolder(GetKyakusakiSyuko());
    CString files[kIndexFiles];
    for (int k = 0; k < kIndexFiles; ++k) {
        const size_t line = size_t(kIndexLinesSkipped + k);
        // An index that is too short yields an empty name, which leaves the bare folder as the
        // path.
        CString name = line < index.size() ? index[line] : CString();
        const int tab = name.Find('\t');
        if (tab >= 0) name = name.Left(tab);
        name.Trim();
        files[k] = folder + name;
    }
    // The order matters: the schedule sets the day start that line times are parsed against, and
    // the truck schedule needs both that and the lane table to find its trucks. The || stops at
    // the first failure.
    if (!ReadLaneFile(files[0]) || !ReadScheduleFile(files[1]) || !ReadTruckScheduleFile(files[2])) return false;
    // The two order files are only loaded as text here; ReadStreamLine parses them line by line as
    // the streams advance.
    if (!OpenAmbientFile(files[3], m_Replenish.m_Lines) || !OpenAmbientFile(files[4], m_Berth.m_Lines)) return false;
    m_Replenish.m_nNextLine = m_Berth.m_nNextLine = 0;
    m_Replenish.m_nState = m_Berth.m_nState = 0;
    m_Replenish.m_bLinePending = m_Berth.m_bLinePending = false;
    // No replenishment group has begun: a first line at time 0 or later differs from -1 and opens
    // one, and berth lines hold back until then.
    m_nReplenishTime = -1;
    m_nBerthGroupTime = -1;
    m_strBerthStore.Empty();
    m_strBerthVoucher.Empty();
    m_Replenish.m_Fill = CageFill();
    m_Berth.m_Fill = CageFill();
    m_PickRecords.clear();
    m_nPickRecordCount = 0;
    return true;
}

// Builds the lane table in three stages: lines are gathered into lanes, the table is doubled so
// that each berth has two lanes, and then the devices named are checked. An unknown place or a
// truck controller that fails to reset makes the start-up fail.
bool CPradolPickingController::ReadLaneFile(const CString& path) {
    std::vector<CString> lines;
    if (!OpenAmbientFile(path, lines)) return false;
    // Entry 0 is a placeholder, so lane and berth numbers index the table directly from 1.
    m_Lanes.assign(1, StagingLane());
    m_nLanesAtOnce = 0;
    m_strDefaultPlace.Empty();
    for (CString& store : m_astrDefaultPlaceStores) store.Empty();
    bool headerRead = false, tooMany = false;
    for (const CString& line : lines) {
        CStringArray columns;
        if (!SplitTokensToArray(line, "\t", columns)) continue;
        // The first line with at least two columns is the header: the number of berths in use at
        // once and the default staging place.
        if (!headerRead) {
            if (columns.GetSize() < 2) continue;
            m_nLanesAtOnce = std::atoi(columns[0].c_str());
            m_strDefaultPlace = columns[1];
            headerRead = true;
            continue;
        }
        if (columns.GetSize() < 3) continue;
        const CString laneName = CutText(columns[0], kMaxLaneName);
        // Only neighbouring lines are joined into one lane; a name that returns after another lane
        // opens a second entry. Names are compared after cutting, so two that differ only beyond
        // kMaxLaneName bytes count as the same.
        if (m_Lanes.size() == 1 || m_Lanes.back().m_strName != laneName) {
            // The size includes the placeholder, so this is true once kMaxLanes real lanes exist.
            // The surplus is skipped and reported once after the loop.
            if (int(m_Lanes.size()) > kMaxLanes) {
                tooMany = true;
                continue;
            }
            m_Lanes.emplace_back();
            m_Lanes.back().m_strName = laneName;
        }
        StagingLane& lane = m_Lanes.back();
        const CString placeName = CutText(columns.GetSize() > 3 ? columns[3] : CString(), kMaxLaneName);
        // The line naming the lane's truck controller.
        if (dynamic_cast<CPradolTrackController2*>(FindNamed(placeName))) {
            lane.m_strTruck = placeName;
            continue;
        }
        // Exactly "C" marks a place for cage carts; any other text makes it a pallet place.
        std::vector<LanePlace>& places = columns[1] == "C" ? lane.m_CagePlaces : lane.m_PalletPlaces;
        if (int(places.size()) >= kMaxLanePlaces) {
            LogError(lane.m_strName + ": " + FormatString("%d", kMaxLanePlaces) + " places at most");
            continue;
        }
        LanePlace place;
        place.m_strName = placeName;
        // Text that is not a number gives capacity 0, and AssignStagingPlace then passes the place
        // over.
        place.m_nCapacity = std::atoi(columns[2].c_str());
        places.push_back(place);
    }
    if (tooMany) LogError(FormatString("%d lanes at most", kMaxLanes));
    // Checked before the resizing below, where a negative count would turn into a huge size_t.
    if (m_nLanesAtOnce < 0 || 2 * m_nLanesAtOnce > kMaxLanes) {
        LogError(LogTextInitializeError(), true);
        return false;
    }
    // The second lane of every berth is a copy of its first.
    m_Lanes.resize(size_t(2 * m_nLanesAtOnce + 1) > m_Lanes.size() ? size_t(2 * m_nLanesAtOnce + 1) : m_Lanes.size());
    // With 3 berths, lanes 1 to 3 are copied to 4 to 6, and the table ends with 7 entries
    // including the placeholder. Lanes the file lists beyond the third are overwritten or cut off,
    // so they are not checked below either.
    for (int berth = 1; berth <= m_nLanesAtOnce; ++berth) m_Lanes[size_t(berth + m_nLanesAtOnce)] = m_Lanes[size_t(berth)];
    m_Lanes.resize(size_t(2 * m_nLanesAtOnce + 1));
    for (size_t lane = 1; lane < m_Lanes.size(); ++lane) {
        for (const std::vector<LanePlace>* places : {&m_Lanes[lane].m_CagePlaces, &m_Lanes[lane].m_PalletPlaces})
            for (const LanePlace& place : *places)
                if (!FindNamed(place.m_strName)) {
                    LogError("デバイス名不正 " + place.m_strName);
                    return false;
                }
        // Both lanes of a berth carry the same truck name, so its controller is reset twice here.
        // A lane without a truck is passed over.
        if (auto* truck = dynamic_cast<CPradolTrackController2*>(FindNamed(m_Lanes[lane].m_strTruck));
            truck && !truck->Reset()) {
            LogError("トラックコントローラ２が初期化できません");
            return false;
        }
    }
    return true;
}

// Reads the limits for busy workers and pallet work by time of day, then fills the worker table.
// The first valid line also fixes the start of the day for the clock and for later time parsing.
bool CPradolPickingController::ReadScheduleFile(const CString& path) {
    std::vector<CString> lines;
    if (!OpenAmbientFile(path, lines)) return false;
    m_Schedule.clear();
    for (const CString& line : lines) {
        CStringArray columns;
        if (!SplitTokensToArray(line, "\t", columns) || columns.GetSize() < 3) continue;
        if (int(m_Schedule.size()) >= kMaxScheduleEntries) break;
        // The day start is set to 0 around the parse to get the plain second of the day, then put
        // back for other users of ParseLineTime.
        const int saved = s_nDayStart;
        s_nDayStart = 0;
        const int secondOfDay = ParseLineTime(columns[0]);
        s_nDayStart = saved;
        if (m_Schedule.empty()) {
            m_nDayStart = float(secondOfDay);
            s_nDayStart = secondOfDay;
            if (m_pDocument) m_pDocument->SetClockTimeOfDay(secondOfDay, -1);
        }
        ScheduleEntry entry;
        entry.m_nTime = secondOfDay - int(m_nDayStart);
        // Times before the day start belong to the next day: with a start of 28800 (08:00), 01:00
        // is 3600 - 28800 = -25200, which becomes 61200, 17 hours into the run.
        if (entry.m_nTime < 0) entry.m_nTime += 86400;
        entry.m_nBusyLimit = std::atoi(columns[1].c_str());
        entry.m_nPalletLimit = std::atoi(columns[2].c_str());
        m_Schedule.push_back(entry);
    }
    m_nScheduleIndex = 0;
    // The first entry is in force at once, so the index moves on to the second, which StepAmbient
    // waits for. An empty schedule leaves the limits untouched.
    if (!m_Schedule.empty()) {
        m_nBusyLimit = m_Schedule[0].m_nBusyLimit;
        m_nPalletLimit = m_Schedule[0].m_nPalletLimit;
        m_nScheduleIndex = 1;
    }
    // Powered workers of form 0 enter the table, up to kMaxTableWorkers. Their place in it
    // matters: FindTableWorker returns it, counted from 1, and StepPickRecords sends it as a
    // position.
    m_Workers.clear();
    ForEachLinkedPradolMan(m_mapNamed2, [this](CPradolMan* worker) {
        if (!worker->GetPower() || worker->GetForm() != 0) return true;
        if (int(m_Workers.size()) >= kMaxTableWorkers) return false;
        m_Workers.push_back(TableWorker{worker, 0});
        return true;
    });
    return true;
}

// Turns each line into a "TRACK" job for the truck controller of its lane. It depends on
// ReadLaneFile having filled the lanes; a lane number outside the table, or a lane without a truck
// controller, makes the read fail.
bool CPradolPickingController::ReadTruckScheduleFile(const CString& path) {
    std::vector<CString> lines;
    if (!OpenAmbientFile(path, lines)) return false;
    for (const CString& line : lines) {
        CStringArray columns;
        if (!SplitTokensToArray(line, "\t", columns) || columns.GetSize() < 5) continue;
        const int time = ParseLineTime(columns[1]);
        const int lane = std::atoi(columns[2].c_str());
        const CString code = columns[3];
        const int count = std::atoi(columns[4].c_str());
        // Lane 0 is the placeholder and is refused like a number past the end; the error then
        // shows the column's text instead of a truck name.
        const CString truckName = lane >= 1 && lane < int(m_Lanes.size()) ? m_Lanes[size_t(lane)].m_strTruck : CString();
        auto* truck = dynamic_cast<CPradolTrackController2*>(FindNamed(truckName));
        if (!truck) {
            LogError("デバイス名不正 " + (truckName.IsEmpty() ? columns[2] : truckName));
            return false;
        }
        std::unique_ptr<CMessage> message = CreateMessage("TRACK");
        message->SetString("CODE", code);
        message->SetInt("TIME", time);
        message->SetInt("COUNT", count);
        message->SetString("NAME", GetName());
        // The job takes ownership of the message, so the log line below is built from the local
        // values and not from it.
        truck->AddJob(std::move(message));
        LogDeviceEvent(truck, ",TRACK," + code + "," + FormatString("%d", time) + "," + GetName() + "," +
                                  FormatString("%d", count));
    }
    return true;
}

// ---- Workers --------------------------------------------------------------------------------------

CPradolMan* CPradolPickingController::FindTableWorker(int& number, int kind, int state) {
    // The kind is tested for its sign only. The state decides the choice: 0 is free, 1 is the work
    // of StepPickRecords, and 2 that of the stream carts and pallet carriers.
    if (kind < 0) return nullptr;
    int busy = 0, pallets = 0;
    for (TableWorker& entry : m_Workers) {
        if (!entry.m_pWorker) continue;
        // Nobody reports a finished job: a worker becomes free again when this pass finds its
        // queue empty. A caller must therefore queue commands for the worker it gets, or the next
        // call frees it.
        if (entry.m_pWorker->GetQueueLength() == 0) entry.m_nState = 0;
        if (entry.m_nState >= 1 && entry.m_nState <= 3) ++busy;
        if (entry.m_nState >= 2 && entry.m_nState <= 3) ++pallets;
    }
    // State 1 is held only by the busy limit, state 2 by the pallet limit as well. With limits 10
    // and 4, and 6 busy of whom 4 are on pallets, a request for state 1 gets a free worker while
    // one for state 2 is limited.
    const bool limited = busy >= m_nBusyLimit || (state > 1 && pallets >= m_nPalletLimit);
    // Limited state 1 work has to wait; limited state 2 work may still be added to the queue of a
    // worker already in that state.
    if (limited && state < 2) return nullptr;
    // Limited: a worker already doing this kind of work takes more; else a free one is given it.
    const int wanted = limited ? state : 0;
    int chosen = -1, fewest = 999999;
    for (size_t k = 0; k < m_Workers.size(); ++k) {
        const TableWorker& entry = m_Workers[k];
        // The shortest queue wins, and on a tie the earlier entry, because an equal length does
        // not replace the one chosen.
        if (!entry.m_pWorker || entry.m_nState != wanted || entry.m_pWorker->GetQueueLength() >= fewest) continue;
        chosen = int(k);
        fewest = entry.m_pWorker->GetQueueLength();
    }
    if (chosen < 0) return nullptr;
    TableWorker& entry = m_Workers[size_t(chosen)];
    entry.m_nState = state;
    // Counted from 1; on the null returns the caller's number is left unchanged.
    number = chosen + 1;
    if (m_pDocument)
        m_pDocument->LogElementEvent(kLevelInfo, EVENT_SYSTEM_MSG, this,
                                     LogTextSentence(" マン割当 " + entry.m_pWorker->GetName() + " " +
                                                     FormatString("%d %d %d", m_Workers.back().m_nState, chosen, state)));
    return entry.m_pWorker;
}

// ---- Staging lanes --------------------------------------------------------------------------------

CGLElement* CPradolPickingController::DefaultStagingPlace(const CString& store) {
    CGLElement* place = FindNamed(m_strDefaultPlace);
    if (!place) {
        LogError("デバイス名不正 " + m_strDefaultPlace);
        return nullptr;
    }
    // A store keeps its entry once it has one, and AssignStagingPlace then sends it here directly
    // even if a lane becomes free. ReadLaneFile empties the entries. When none is left for a new
    // store the result is null.
    const CString key = CutText(store, kMaxStoreCode);
    for (const CString& entry : m_astrDefaultPlaceStores)
        if (entry == key) return place;
    for (CString& entry : m_astrDefaultPlaceStores) {
        if (!entry.IsEmpty()) continue;
        entry = key;
        LogError(LogTextSentence(" 出荷仮置き割当 " + store + " " + place->GetName()), true);
        return place;
    }
    LogError("出荷仮置きが割当できません " + store);
    return nullptr;
}

// Picks a lane for the store, then the first place in it with room for a cart or pallet. Stores
// already at the default place, and berths out of range, go to DefaultStagingPlace. Null means no
// room or an unknown device.
CGLElement* CPradolPickingController::AssignStagingPlace(const CString& store, int pallet, int berth) {
    const CString key = CutText(store, kMaxStoreCode);
    bool inTable = false;
    for (const CString& entry : m_astrDefaultPlaceStores) inTable = inTable || (!entry.IsEmpty() && entry == key);
    if (inTable || berth < 1 || berth > m_nLanesAtOnce || size_t(2 * m_nLanesAtOnce) >= m_Lanes.size())
        return DefaultStagingPlace(store);
    // With 3 berths, berth 2 owns lanes 2 and 5, so two stores can be staged there at the same
    // time.
    const int first = berth, second = berth + m_nLanesAtOnce;
    StagingLane& a = m_Lanes[size_t(first)];
    StagingLane& b = m_Lanes[size_t(second)];
    int chosen = 0;
    // A lane already held by the store comes first, so its loads stay together; then a free lane,
    // the first before the second. When other stores hold both, the default place is used.
    if (a.m_bInUse) {
        if (a.m_strStore == store) chosen = first;
        else if (!b.m_bInUse || b.m_strStore == store) chosen = second;
        else return DefaultStagingPlace(store);
    } else {
        chosen = b.m_bInUse && b.m_strStore == store ? second : first;
    }
    StagingLane& lane = m_Lanes[size_t(chosen)];
    if (!lane.m_bInUse) {
        lane.m_strStore = store;
        // Must be set before ReleaseIdleLanes runs, which would otherwise treat this lane's empty
        // stocks as idle and hide them.
        lane.m_bInUse = 1;
        for (const std::vector<LanePlace>* places : {&lane.m_CagePlaces, &lane.m_PalletPlaces})
            for (const LanePlace& place : *places)
                if (!FindNamed(place.m_strName)) {
                    LogError("デバイス名不正 " + place.m_strName);
                    return nullptr;
                }
        LogError(LogTextSentence(" 出荷仮置き割当 " + store + " " + lane.m_strName), true);
        ReleaseIdleLanes();
    }
    std::vector<LanePlace>& places = pallet ? lane.m_PalletPlaces : lane.m_CagePlaces;
    for (LanePlace& place : places) {
        if (place.m_nCount >= place.m_nCapacity) continue;
        CGLElement* element = FindNamed(place.m_strName);
        if (!element) continue;
        // Room is taken when the place is assigned, not when the load arrives, so loads still on
        // their way count against the capacity.
        ++place.m_nCount;
        return element;
    }
    LogError(CString(pallet ? "パレットが置けません " : "カゴ車が置けません ") +
             (places.empty() ? lane.m_strName : places.back().m_strName));
    return nullptr;
}

// Works in two passes: the names of all places of lanes in use are gathered first, then the stocks
// of the other lanes are hidden unless their name is among them.
void CPradolPickingController::ReleaseIdleLanes() {
    // The two lanes of a berth share their places: a place of a lane in use stays.
    std::vector<CString> used;
    for (size_t lane = 1; lane < m_Lanes.size(); ++lane) {
        if (!m_Lanes[lane].m_bInUse) continue;
        for (const std::vector<LanePlace>* places : {&m_Lanes[lane].m_CagePlaces, &m_Lanes[lane].m_PalletPlaces})
            for (const LanePlace& place : *places) used.push_back(place.m_strName);
    }
    for (size_t lane = 1; lane < m_Lanes.size(); ++lane) {
        if (m_Lanes[lane].m_bInUse) continue;
        for (const std::vector<LanePlace>* places : {&m_Lanes[lane].m_CagePlaces, &m_Lanes[lane].m_PalletPlaces})
            for (const LanePlace& place : *places) {
                if (std::find(used.begin(), used.end(), place.m_strName) != used.end()) continue;
                auto* stock = dynamic_cast<CPradolStock*>(FindNamed(place.m_strName));
                // A stock that still holds loads stays visible, and one already hidden is not
                // reset again.
                if (!stock || !stock->IsVisible() || stock->GetLoadCount() > 0) continue;
                stock->Reset();
                stock->SetVisible(0);
            }
    }
}

// The new code ("//1", "//2" and so on) ties the record to its load: the caller sends it to the
// worker with SendTrackCode, and StepPickRecords later asks the berth stock for that code.
void CPradolPickingController::AddPickRecord(CString& code, int dueTime, int berth, const CString& store,
                                             const CString& voucher, int pallet) {
    code = "//" + FormatString("%d", ++m_nPickRecordCount);
    std::unique_ptr<CMessage> record = CreateMessage("JYOUON_PICK");
    record->SetString("Code", code);
    record->SetInt("Time", dueTime);
    record->SetInt("Berth", berth);
    record->SetString("TCode", store);
    record->SetString("Comment", voucher);
    record->SetInt("Pallet", pallet);
    m_PickRecords.push_back(std::move(record));
}

// ---- Shipment lines -------------------------------------------------------------------------------

CGLElement* CPradolPickingController::LocateAmbientLine(const CString& code, bool& wholeLineLoose) {
    // Asks the Hiraoki controller first and falls back to the ambient stock. Besides the location
    // it sets m_bPickReverse; when nothing is found that keeps its old value. wholeLineLoose can
    // become true only for a location the controller reports as a cart.
    wholeLineLoose = false;
    if (m_pHiraokiController) {
        int reverse = 0, isCart = 0;
        if (CGLElement* location = m_pHiraokiController->FindStockForCode(code, 0, reverse, isCart)) {
            m_bPickReverse = reverse ? TRUE : FALSE;
            wholeLineLoose = isCart != 0;
            return location;
        }
    }
    CGLElement* stock = FindNamed(kAmbientStock);
    if (!stock) {
        ReportMissingLocation(code + "が平置き/常温にロケーション設定なし");
        return nullptr;
    }
    m_bPickReverse = PlaceAsksReverse(stock) ? TRUE : FALSE;
    return stock;
}

// ---- The step -------------------------------------------------------------------------------------

void CPradolPickingController::StepAmbient(float dt) {
    // At most one schedule entry takes effect in a step. Its limits hold until the next entry's
    // time; after the last entry they stay.
    if (m_nScheduleIndex < m_Schedule.size()) {
        const ScheduleEntry& next = m_Schedule[m_nScheduleIndex];
        if (next.m_nTime > 0 && m_fClock >= float(next.m_nTime)) {
            m_nBusyLimit = next.m_nBusyLimit;
            m_nPalletLimit = next.m_nPalletLimit;
            ++m_nScheduleIndex;
        }
    }
    // Replenishment goes first because StepBerthOrders compares its line with the group time set
    // there; pick records go last, so one added in this step can already be served.
    StepReplenishment(dt);
    StepBerthOrders(dt);
    StepPickRecords();
}

// State 3 alone is not enough: records left by the berth stream still have to bring their loads to
// the staging lanes.
bool CPradolPickingController::IsAmbientWorkFinished() const {
    return m_Replenish.m_nState == 3 && m_Berth.m_nState == 3 && m_PickRecords.empty();
}

// Delivers the next usable line, passing over lines that are too short or name a product that is
// unknown or has no packing. At the end the text is released and false returned; the line may then
// hold values of a rejected one.
bool CPradolPickingController::ReadStreamLine(std::vector<CString>& lines, size_t& next, bool berthFile,
                                              StreamLine& line) {
    while (next < lines.size()) {
        CStringArray columns;
        if (!SplitTokensToArray(lines[next++], "\t", columns)) continue;
        if (berthFile) {
            if (columns.GetSize() < 7 || !thePradolProductMaster.FindProduct(columns[5])) continue;
            line.m_nTime = ParseLineTime(columns[0]);
            line.m_nDueTime = ParseLineTime(columns[1]);
            line.m_nBerth = std::atoi(columns[2].c_str());
            line.m_strStore = columns[3];
            line.m_strVoucher = columns[4];
            line.m_strCode = columns[5];
            line.m_nCount = std::atoi(columns[6].c_str());
        } else {
            if (columns.GetSize() < 3 || !thePradolProductMaster.FindProduct(columns[1])) continue;
            line = StreamLine();
            line.m_nTime = ParseLineTime(columns[0]);
            line.m_strCode = columns[1];
            line.m_nCount = std::atoi(columns[2].c_str());
        }
        if (!PackedProduct(line.m_strCode)) continue;
        return true;
    }
    lines.clear();
    next = 0;
    return false;
}

// Sends the unload only for a cart that was started. The worker stays in the fill, so the same one
// can start the next cart; callers that want another replace the whole fill.
void CPradolPickingController::CloseStreamCart(CageFill& fill, const char* place) {
    if (fill.m_pWorker && fill.m_bStarted) SendAskUnload(fill.m_pWorker, place, fill.m_strComment, FALSE);
    fill.m_bStarted = 0;
    fill.m_fVolume = 0.0f;
}

// Spreads the pieces over carts and keeps the last one open for the next line. A cart may exceed
// the limit by less than one piece. The start callback must set m_bStarted, and close must clear
// it and the volume, since the loop relies on both.
void CPradolPickingController::FillCages(CageFill& fill, int pieces, const CPradolProduct& product,
                                         CGLElement* location, BOOL reverse, const CString& code,
                                         const std::function<void(CageFill&)>& start,
                                         const std::function<void(CageFill&)>& close) {
    if (!fill.m_pWorker || !location || pieces <= 0 || product.m_nPerCase <= 0) return;
    // The product's dimensions are those of a case, so the case volume is divided by the pieces in
    // it.
    const double pieceVolume = double(product.m_fLength) * product.m_fWidth * product.m_fHeight / product.m_nPerCase;
    int rest = pieces;
    double volume = rest * pieceVolume;
    auto pick = [&](int count) {
        SendAskPickup(fill.m_pWorker, location->GetName(), code, count, fill.m_strComment, reverse);
    };
    while (fill.m_fVolume + volume > m_fCageLimit) {
        if (fill.m_fVolume >= m_fCageLimit) close(fill);
        if (!fill.m_bStarted) start(fill);
        const double room = m_fCageLimit - fill.m_fVolume;
        int k = pieceVolume > 0.0 ? int(room / pieceVolume) : rest;
        // Rounds up to the piece that crosses the limit. With limit 1.0, piece volume 0.3 and 5
        // pieces, 3 fit and a fourth is added (1.2); the next pass closes that cart, and the fifth
        // goes on a new one.
        if (k * pieceVolume < room && k < rest) ++k;
        // When the remainder fits this pick it is left to the pick after the loop, so that one has
        // at least one piece.
        if (k <= 0 || k * pieceVolume >= volume) break;
        pick(k);
        fill.m_fVolume += float(k * pieceVolume);
        volume -= k * pieceVolume;
        rest -= k;
        if (fill.m_fVolume + volume <= m_fCageLimit) break;
    }
    if (!fill.m_bStarted) start(fill);
    pick(rest);
    fill.m_fVolume += float(rest * pieceVolume);
}

// Brings a stream to the point where a line is in hand. State 3 is finished, 4 waits before
// another try for a worker, 2 has a line. The caller must clear m_bLinePending once the line is
// worked off; until then the same line is offered at each step.
bool CPradolPickingController::BeginStreamStep(AmbientStream& stream, float dt, bool berthFile, const char* stock) {
    if (stream.m_nState == 3) return false;
    if (stream.m_nState == 4) {
        stream.m_fWait -= dt;
        if (stream.m_fWait > 0.0f) return false;
        stream.m_nState = 2;
    }
    if (!stream.m_bLinePending) {
        if (!ReadStreamLine(stream.m_Lines, stream.m_nNextLine, berthFile, stream.m_Line)) {
            // The cart must be closed before the fill is replaced, because the unload command goes
            // to the worker the fill holds.
            CloseStreamCart(stream.m_Fill, stock);
            stream.m_Fill = CageFill();
            stream.m_nState = 3;
            return false;
        }
        stream.m_bLinePending = true;
        stream.m_bLocationReported = false;
        stream.m_nState = 2;
    }
    return true;
}

// Gives the open fill a worker for state 2 work. With none to be had, the stream pauses for
// kRetrySeconds and its line stays pending, so nothing is lost by the wait.
bool CPradolPickingController::StaffStreamCart(AmbientStream& stream) {
    int number = 0;
    stream.m_Fill.m_pWorker = FindTableWorker(number, 0, 2);
    stream.m_Fill.m_nHome = number;
    if (stream.m_Fill.m_pWorker) return true;
    LogError(LogTextNotMan(), true);
    stream.m_fWait = kRetrySeconds;
    stream.m_nState = 4;
    return false;
}

// Works off one line at most in a step: whole pallets each go to a carrier of their own, the
// remaining pieces to the stream's cart. Lines of the same time share that cart.
void CPradolPickingController::StepReplenishment(float dt) {
    if (!BeginStreamStep(m_Replenish, dt, false, kAmbientStock)) return;
    StreamLine& line = m_Replenish.m_Line;
    if (float(line.m_nTime) > m_fClock) return;
    if (line.m_nTime != m_nReplenishTime) {
        // A new group: the open cart of the last one goes, and its worker with it.
        CloseStreamCart(m_Replenish.m_Fill, kAmbientStock);
        m_Replenish.m_Fill = CageFill();
        // Set as soon as the group opens, so berth lines of the same time may start while this
        // group is still being carried.
        m_nReplenishTime = line.m_nTime;
    }
    if (!m_Replenish.m_Fill.m_pWorker && !StaffStreamCart(m_Replenish)) return;
    int reverse = 0, isCart = 0;
    CGLElement* location =
        m_pHiraokiController ? m_pHiraokiController->FindStockForCode(line.m_strCode, 0, reverse, isCart) : nullptr;
    if (!location) {
        // The line stays pending and is tried again at the next step, so the flag keeps the
        // message to one per line. BeginStreamStep clears it for the next line.
        if (!m_Replenish.m_bLocationReported)
            LogDeviceEvent(nullptr, "Error:" + line.m_strCode + "が平置きにロケーション設定なし");
        m_Replenish.m_bLocationReported = true;
        return;
    }
    CPradolProduct* product = thePradolProductMaster.FindProduct(line.m_strCode);
    m_Replenish.m_bLinePending = false;
    if (!product) return;
    // Must not be zero, as it divides below; the line passed the PackedProduct check when it was
    // read. With 40 cases of 12 pieces a pallet holds 480, so 1000 pieces make 2 pallets and 40
    // pieces for the cart.
    const int perPallet = product->m_nPerPallet * product->m_nPerCase;
    const CString comment = line.m_strCode;
    for (int k = 0; k < line.m_nCount / perPallet; ++k) {
        int number = 0;
        CPradolMan* carrier = FindTableWorker(number, 0, 2);
        if (!carrier) {
            LogError(LogTextNotMan(), true);
            break;
        }
        SendAskLoad(carrier, location->GetName(), line.m_strCode, perPallet, comment, reverse);
        SendAskUnload(carrier, kAmbientStock, comment, FALSE);
    }
    m_Replenish.m_Fill.m_strComment = comment;
    FillCages(
        m_Replenish.m_Fill, line.m_nCount % perPallet, *product, location, reverse, line.m_strCode,
        [this](CageFill& fill) {
            SendLoad(fill.m_pWorker, kCageConveyor, fill.m_strComment);
            fill.m_bStarted = 1;
        },
        [this](CageFill& fill) { CloseStreamCart(fill, kAmbientStock); });
}

// Works like the replenishment, but one cart serves one store and voucher, and each pallet or cart
// gets a pick record that later brings it from the berth stock to its staging lane.
void CPradolPickingController::StepBerthOrders(float dt) {
    if (!BeginStreamStep(m_Berth, dt, true, kBerthStock)) return;
    StreamLine& line = m_Berth.m_Line;
    // Berth picking never runs ahead of the replenishment (a finished replenishment holds nothing).
    if (float(line.m_nTime) > m_fClock) return;
    if (m_Replenish.m_nState != 3 && m_nReplenishTime < line.m_nTime) return;
    const CString comment = line.m_strStore + "/" + line.m_strVoucher;
    // The worker is tested too because staffing may have failed before. Store and voucher are
    // stored ahead of staffing, so the retry skips the inner block and does not close the cart
    // again.
    if (line.m_strStore != m_strBerthStore || line.m_strVoucher != m_strBerthVoucher || !m_Berth.m_Fill.m_pWorker) {
        if (line.m_strStore != m_strBerthStore || line.m_strVoucher != m_strBerthVoucher) {
            CloseStreamCart(m_Berth.m_Fill, kBerthStock);
            m_Berth.m_Fill = CageFill();
            m_strBerthStore = line.m_strStore;
            m_strBerthVoucher = line.m_strVoucher;
        }
        if (!StaffStreamCart(m_Berth)) return;
    }
    CPradolProduct* product = thePradolProductMaster.FindProduct(line.m_strCode);
    if (!product) {
        m_Berth.m_bLinePending = false;
        return;
    }
    const int perPallet = product->m_nPerPallet * product->m_nPerCase;
    // Returning through this leaves the line pending: it is tried again at the next step, with the
    // message logged once.
    auto report = [&](const CString& text) {
        if (!m_Berth.m_bLocationReported) LogDeviceEvent(nullptr, "Error:" + line.m_strCode + text);
        m_Berth.m_bLocationReported = true;
    };
    CGLElement* location = FindNamed(kAmbientStock);
    if (!location) return report("が常温にロケーション設定なし");
    int reverse = PlaceAsksReverse(location) ? 1 : 0;
    // An order of at least one full pallet is taken from the movable rack, including its remaining
    // pieces; a smaller one comes from the ambient stock.
    if (line.m_nCount >= perPallet) {
        location = m_pHiraokiController ? m_pHiraokiController->FindMovableRackForCode(line.m_strCode, reverse) : nullptr;
        if (!location) return report("が平置きにロケーション設定なし");
    }
    m_Berth.m_bLinePending = false;
    for (int k = 0; k < line.m_nCount / perPallet; ++k) {
        int number = 0;
        CPradolMan* carrier = FindTableWorker(number, 0, 2);
        if (!carrier) {
            LogError(LogTextNoForkMan(), true);
            break;
        }
        SendAskLoad(carrier, location->GetName(), line.m_strCode, perPallet, comment, reverse);
        CString code;
        AddPickRecord(code, line.m_nDueTime, line.m_nBerth, line.m_strStore, line.m_strVoucher, 1);
        // Sent between load and unload, so the carrier has the code before it sets the pallet down
        // at the berth stock, where StepPickRecords asks for it.
        SendTrackCode(carrier, code, comment, line.m_strCode);
        SendAskUnload(carrier, kBerthStock, comment, FALSE);
    }
    m_Berth.m_Fill.m_strComment = comment;
    const StreamLine current = line;
    FillCages(
        m_Berth.m_Fill, line.m_nCount % perPallet, *product, location, reverse, line.m_strCode,
        [this, current](CageFill& fill) {
            SendLoad(fill.m_pWorker, kCageConveyor, fill.m_strComment);
            CString code;
            // Each cart started gets its own record, so a line spread over three new carts makes
            // three. A cart carried on from an earlier line keeps the record, and with it the due
            // time and berth, of the line that started it.
            AddPickRecord(code, current.m_nDueTime, current.m_nBerth, current.m_strStore, current.m_strVoucher, 0);
            SendTrackCode(fill.m_pWorker, code, fill.m_strComment, current.m_strCode);
            fill.m_bStarted = 1;
        },
        [this](CageFill& fill) { CloseStreamCart(fill, kBerthStock); });
}

// Serves one record at most in a step. Records are not sorted by time, so those not yet due are
// stepped over instead of ending the search.
void CPradolPickingController::StepPickRecords() {
    for (auto it = m_PickRecords.begin(); it != m_PickRecords.end();) {
        CMessage* record = it->get();
        if (!record || record->GetCommand() != "JYOUON_PICK") {
            it = m_PickRecords.erase(it);
            continue;
        }
        // Work starts up to 5 seconds early: a record due at 600 is taken up from clock time 595.
        if (float(record->GetInt("Time")) > m_fClock + 5.0f) {
            ++it;
            continue;
        }
        // The first record due is served when a worker is free, else nothing this step.
        int number = 0;
        CPradolMan* worker = FindTableWorker(number, record->GetInt("Pallet"), 1);
        if (!worker) return;
        const CString store = record->GetString("TCode");
        // The worker has to be found first, since assigning a place uses up room in it; the other
        // way round, each step without a free worker would take another place.
        CGLElement* place = AssignStagingPlace(store, record->GetInt("Pallet"), record->GetInt("Berth"));
        // The record stays and is tried again. The worker has been given nothing here, so with an
        // empty queue the next FindTableWorker call frees it.
        if (!place) return;
        const CString comment = store + "/" + record->GetString("Comment");
        SendAskLoad(worker, kBerthStock, record->GetString("Code"), 0, comment, FALSE);
        SendAskUnload(worker, place->GetName(), comment, PlaceAsksReverse(place) ? TRUE : FALSE);
        // Sends the worker to the position of its table number once the load is set down.
        SendPositionCommand(worker, "GOTO_POS", float(number), 0.0f, 0.0f, comment);
        // Erasing destroys the record and invalidates the iterator, so it comes after the last
        // read and the loop is left at once.
        m_PickRecords.erase(it);
        return;
    }
}

// ---- Removal --------------------------------------------------------------------------------------

bool CPradolPickingController::ForgetAmbientDevice(CGLElement* element) {
    // Clears the plain pointers to an element that is leaving and reports whether there were any.
    // Workers behind an erased entry move up, so their numbers from FindTableWorker drop by one.
    bool held = false;
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
        if (it->m_pWorker == element) {
            it = m_Workers.erase(it);
            held = true;
        } else {
            ++it;
        }
    }
    // The whole fill is reset because its cart cannot go on without the worker; with no worker in
    // the fill, the stream's next line asks for a new one.
    for (CageFill* fill : {&m_Replenish.m_Fill, &m_Berth.m_Fill})
        if (fill->m_pWorker == element) {
            *fill = CageFill();
            held = true;
        }
    return held;
}
