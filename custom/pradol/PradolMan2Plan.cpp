// The second worker's chute picking plan: the "//" lines of its data file, the station counts and
// the commands it writes for itself when its queue runs dry.
#include <cstdlib>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolMan2.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/stations/GLCageStation2.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr UINT kStrDoesNotExist = 643;
const StringTableEntry kPlanStrings[] = {
    {kStrDoesNotExist, nullptr, "不存在。"},
};
// Registers the text at program start, so that StopOnMissing can load it by its number.
const StringTableRegistrar kPlanStringsRegistrar(kPlanStrings, sizeof(kPlanStrings) / sizeof(kPlanStrings[0]));

// The line cut at every "," (tokens are not trimmed).
CStringArray SplitPlanLine(const CString& line) {
    // There is at least one token even for an empty line, so the caller may read tokens[0]
    // unchecked. "//SHOOT,A,,B" gives four tokens, the third of them empty.
    CStringArray tokens;
    int start = 0;
    for (;;) {
        const int comma = line.Find(',', start);
        if (comma < 0) {
            tokens.Add(line.Mid(start));
            return tokens;
        }
        tokens.Add(line.Mid(start, comma - start));
        start = comma + 1;
    }
}

// Gives null for an element of another kind. The callers then use a capacity and a count of 0
// instead of stopping the plan.
CGLCageStation2* AsStation(CGLElement* element) { return DynamicDownCast<CGLCageStation2>(element); }

}  // namespace

// ---- Reading the plan ---------------------------------------------------------------------------

void CPradolMan2::ParsePlanLine(const CString& line) {
    // Until a mode is set, a "/" line can do nothing but set it, and directives ahead of the mode
    // line are dropped. Once set, the mode stays: a later mode line matches no directive below.
    if (m_nPlanMode == kNoPlan) {
        // The longer word is tested first because a "//PICKX" line also begins with "//PICK".
        if (line.Left(7) == "//PICKX")
            m_nPlanMode = kPickX;
        else if (line.Left(6) == "//PICK")
            m_nPlanMode = kPick;
        else if (line.Left(7) == "//PLACE")
            m_nPlanMode = kPlace;
        else if (line.Left(8) == "//SUPPLY")
            m_nPlanMode = kSupply;
        return;
    }
    const CStringArray tokens = SplitPlanLine(line);
    // The whole token is compared, so "//SHOOT" and "//SHOOTCOUNT" do not clash, but a blank
    // before the comma makes a directive unknown and the line is ignored.
    const CString directive = tokens[0];
    const CString first = tokens.GetSize() > 1 ? tokens[1] : CString();
    const bool picking = m_nPlanMode == kPick || m_nPlanMode == kPickX;
    const bool tables = picking || m_nPlanMode == kSupply;
    if (directive == "//SOURCE") {
        m_strSourceName = first;
        m_pSource = FindByName(first);
        m_bSourceSet = 1;
    } else if (directive == "//CONTROLLER" && picking) {
        m_strControllerName = first;
        m_pController = FindByName(first);
        m_bControllerSet = 1;
    } else if (directive == "//SHOOTCOUNT" && tables) {
        // Text that is no number gives 0. A count of 200 is logged and cut to 128, and -5 becomes
        // 0. ReadNameTable fills no more entries than this count, so this line has to precede the
        // tables.
        int count = std::atoi(first.c_str());
        if (count > kMaxChutes) {
            CString text;
            text.Format(" SHOOTCOUNT %d is above %d. ", count, kMaxChutes);
            LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, text);
            count = kMaxChutes;
        }
        m_nChuteCount = count < 0 ? 0 : count;
    } else if (directive == "//SHOOT" && tables) {
        ReadNameTable(tokens, m_astrChuteName, m_apChute, m_anChuteCount);
        m_bChutesSet = 1;
    } else if (directive == "//CAGE" && tables) {
        ReadNameTable(tokens, m_astrCageName, m_apCage, picking ? m_anCageCount : nullptr);
        m_bCagesSet = 1;
    } else if (directive == "//DESTINATION" && tables) {
        ReadNameTable(tokens, m_astrDestinationName, m_apDestination, nullptr);
        m_bDestinationsSet = 1;
    } else if (directive == "//DESTINATION" && m_nPlanMode == kPlace) {
        // A place plan has one destination, kept in slot 0, where GeneratePlanCommands reads it.
        m_astrDestinationName[0] = first;
        m_apDestination[0] = FindByName(first);
        m_bDestinationsSet = 1;
    } else if (directive == "//WAIT" && m_nPlanMode == kPlace) {
        m_nChangeoverTime = std::atoi(first.c_str());
    }
}

void CPradolMan2::ReadNameTable(const CStringArray& tokens, CString* names, CGLElement** elements, int* counts) {
    // Token 0 is the directive, so entry i comes from token i + 1. With a count of 3,
    // "//SHOOT,A1,B1" fills entries 0 and 1 and leaves entry 2 as it was. A name that is not found
    // stores null here and is reported later by the table checks.
    for (int i = 0; i < m_nChuteCount && i + 1 < tokens.GetSize(); ++i) {
        names[i] = tokens[i + 1];
        elements[i] = FindByName(names[i]);
        if (counts) counts[i] = 0;
    }
}

void CPradolMan2::StopOnMissing(const CString& name) {
    // Keeps GeneratePlanCommands from coming back with the same message in the next pass, and lets
    // the idle worker sleep.
    m_bPlanStopped = 1;
    UiMessageBox(name + LoadUiString(kStrDoesNotExist));
    if (m_pDocument) m_pDocument->StopWithError(TRUE);
}

// Ends at the first missing element, so one message is shown rather than one per gap. Capacities
// are taken here, after the data file is read, while the counts are read afresh for each round of
// picks.
int CPradolMan2::CheckPlanTables() {
    for (int i = 0; i < m_nChuteCount; ++i) {
        if (!m_apChute[i]) return StopOnMissing(m_astrChuteName[i]), 0;
        if (!m_apCage[i]) return StopOnMissing(m_astrCageName[i]), 0;
        CGLCageStation2* chute = AsStation(m_apChute[i]);
        CGLCageStation2* cage = AsStation(m_apCage[i]);
        m_anChuteCapacity[i] = chute ? chute->GetDePalletCount() : 0;
        m_anCageCapacity[i] = cage ? cage->GetDePalletCount() : 0;
    }
    return 1;
}

// Replaces the counts that PickIntoCage advanced while writing commands with what the stations
// hold now. This works because new commands are written only when the queue has run dry.
int CPradolMan2::RefreshStationCounts() {
    for (int i = 0; i < m_nChuteCount; ++i) {
        if (!m_apChute[i]) return StopOnMissing(m_astrChuteName[i]), 0;
        if (!m_apCage[i]) return StopOnMissing(m_astrCageName[i]), 0;
        CGLCageStation2* chute = AsStation(m_apChute[i]);
        CGLCageStation2* cage = AsStation(m_apCage[i]);
        m_anChuteCount[i] = chute ? chute->GetCount() : 0;
        m_anCageCount[i] = cage ? cage->GetCount() : 0;
    }
    return 1;
}

// ---- Writing commands ---------------------------------------------------------------------------

void CPradolMan2::AddPlanLine(const CString& keyword, const CString& name) {
    // Plan commands go through the same text parser as the data file's lines. A line that gives no
    // message adds nothing.
    if (std::unique_ptr<CMessage> message = CreateMessageFromCommandLine(this, keyword + "," + name))
        AddJob(std::move(message));
}

bool CPradolMan2::NeedSource() {
    if (m_pSource) return true;
    StopOnMissing(m_strSourceName);
    return false;
}

// Null has two meanings: the controller is missing and the plan has just been stopped, or it
// exists but is of another kind. Callers that must tell them apart look at m_bPlanStopped.
CGLShootShiwake* CPradolMan2::GetShootController() {
    if (!m_pController) {
        StopOnMissing(m_strControllerName);
        return nullptr;
    }
    return DynamicDownCast<CGLShootShiwake>(m_pController);
}

bool CPradolMan2::ChooseChute(int& entry, int& quantity, int& room) {
    double best = 0.0;
    entry = -1;
    // The fill ratio decides, not the number of boxes: 4 of 5 (0.8) wins over 6 of 10 (0.6). On a
    // tie the earlier entry stays, and an empty chute cannot beat the start value of 0. A chute
    // with 7 of 7 gives a batch of 4.
    for (int i = 0; i < m_nChuteCount; ++i) {
        // A station of no capacity has no fill ratio.
        if (m_anChuteCapacity[i] <= 0) continue;
        const double ratio = double(m_anChuteCount[i]) / double(m_anChuteCapacity[i]);
        if (ratio > best) best = ratio, entry = i;
    }
    if (entry < 0) return false;
    // A chute exactly at capacity is served half at a time, rounded up.
    quantity = best == 1.0 ? (m_anChuteCount[entry] + 1) / 2 : m_anChuteCount[entry];
    room = m_anCageCapacity[entry] - m_anCageCount[entry];
    return true;
}

// Boxes are counted when their commands are written, not when they are carried. A result of 0 from
// CountBox marks the end of the batch.
void CPradolMan2::CountBatchBox() {
    if (!m_bControllerSet) return;
    CGLShootShiwake* controller = GetShootController();
    if (!controller || controller->CountBox() != 0) return;
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Batch " + controller->GetBatchText() + " Finished. ");
}

void CPradolMan2::PickIntoCage(int entry, int quantity, int room) {
    // With 4 boxes and room for 6, four are picked and the cage stays. With 8 boxes and room for
    // 6, six are picked, the cage is exchanged and two boxes wait for a later round. With no room
    // left the exchange comes at once.
    const bool full = quantity >= room;
    const int picks = full ? room : quantity;
    for (int k = 0; k < picks; ++k) {
        AddPlanLine("PICKUP", m_astrChuteName[entry]);
        AddPlanLine("UNLOAD", m_astrCageName[entry]);
        ++m_anCageCount[entry];
        CountBatchBox();
    }
    // A full cage goes to its destination and an empty one from the source takes its place.
    if (!full || !NeedSource()) return;
    // The full cage has to leave first, because the empty one is set down in its place.
    AddPlanLine("LOAD", m_astrCageName[entry]);
    AddPlanLine("UNLOAD", m_astrDestinationName[entry]);
    AddPlanLine("LOAD", m_strSourceName);
    AddPlanLine("UNLOAD", m_astrCageName[entry]);
    m_anCageCount[entry] = 0;
}

bool CPradolMan2::FlushCagesAtBatchEnd() {
    if (!m_bControllerSet) return true;
    CGLShootShiwake* controller = GetShootController();
    // A missing controller has stopped the plan by now. One of another kind has no batch to
    // finish, so picking goes on.
    if (m_bPlanStopped) return false;
    if (!controller || controller->GetRemainingCount() >= 1) return true;
    // The batch is done: every cage goes to its destination and an empty one takes its place.
    for (int j = 0; j < m_nChuteCount; ++j) {
        if (m_anCageCount[j] <= 0) continue;
        AddPlanLine("LOAD", m_astrCageName[j]);
        AddPlanLine("UNLOAD", m_astrDestinationName[j]);
    }
    // The counts are cleared in this second loop and not in the first, since both loops use them
    // to find the same cages.
    for (int j = 0; j < m_nChuteCount; ++j) {
        if (m_anCageCount[j] <= 0) continue;
        if (!NeedSource()) return false;
        AddPlanLine("LOAD", m_strSourceName);
        AddPlanLine("UNLOAD", m_astrCageName[j]);
        m_anCageCount[j] = 0;
    }
    return true;
}

void CPradolMan2::GeneratePick() {
    if (!RefreshStationCounts() || !FlushCagesAtBatchEnd()) return;
    int entry = 0, quantity = 0, room = 0;
    if (!ChooseChute(entry, quantity, room)) return;
    PickIntoCage(entry, quantity, room);
}

void CPradolMan2::GeneratePickX() {
    if (!RefreshStationCounts() || !FlushCagesAtBatchEnd()) return;
    int entry = 0, quantity = 0, room = 0;
    if (!ChooseChute(entry, quantity, room)) return;
    // Without a controller the boxes go into the cages, as for kind 2. A kind other than 1 or 2
    // writes no commands.
    int kind = 2;
    if (m_bControllerSet) {
        CGLShootShiwake* controller = GetShootController();
        if (!controller) return;
        kind = controller->GetBatchKind();
    }
    if (kind == 1) {
        // The boxes go straight to the destination.
        for (int k = 0; k < quantity && !m_bPlanStopped; ++k) {
            AddPlanLine("PICKUP", m_astrChuteName[entry]);
            AddPlanLine("UNLOAD", m_astrDestinationName[entry]);
            ++m_anCageCount[entry];
            CountBatchBox();
        }
    } else if (kind == 2) {
        PickIntoCage(entry, quantity, room);
    }
}

void CPradolMan2::GenerateSupply() {
    if (!NeedSource()) return;
    if (CGLCageStation2* source = AsStation(m_pSource); source && source->GetCount() < source->GetDePalletCount())
        return;
    // Supply takes two rounds. The first brings a load from the source to a cage position; the
    // second, once that cage is empty, takes it to its destination.
    if (m_nSupplyPhase == 0) {
        if (!RefreshStationCounts()) return;
        int entry = -1;
        // The loop does not break, so the last match wins: counts 2, 0, 5, 0 choose entry 3. If no
        // chute is empty, the last one with fewer than three boxes is taken.
        for (int i = 0; i < m_nChuteCount; ++i)
            if (m_anChuteCount[i] == 0) entry = i;
        if (entry < 0)
            for (int i = 0; i < m_nChuteCount; ++i)
                if (m_anChuteCount[i] < 3) entry = i;
        if (entry < 0) return;
        AddPlanLine("LOAD", m_strSourceName);
        AddPlanLine("UNLOAD", m_astrCageName[entry]);
        m_nSupplyEntry = entry;
        m_nSupplyPhase = 1;
        return;
    }
    const int entry = m_nSupplyEntry;
    if (entry < 0 || entry >= kMaxChutes || !m_apCage[entry]) {
        StopOnMissing(entry >= 0 && entry < kMaxChutes ? m_astrChuteName[entry] : CString());
        return;
    }
    CGLCageStation2* cage = AsStation(m_apCage[entry]);
    // The worker must have put down its load and the cage must be used up before it is fetched.
    if (GetLoad() || !GetChildList()->IsEmpty() || (cage && cage->GetCount() != 0)) return;
    AddPlanLine("LOAD", m_astrCageName[entry]);
    AddPlanLine("UNLOAD", m_astrDestinationName[entry]);
    m_nSupplyPhase = 0;
}

void CPradolMan2::GeneratePlanCommands() {
    if (m_bPlanStopped || m_nWorkState != 0 || !m_CommandQueue.IsEmpty()) return;
    if (!m_bScriptLoaded) {
        // The file is read in the first pass that needs it. Commands found in it run before the
        // plan writes its own.
        ReadDataFile();
        if (m_bPlanStopped || !m_CommandQueue.IsEmpty()) return;
    }
    switch (m_nPlanMode) {
    case kPick:
        GeneratePick();
        break;
    case kPickX:
        GeneratePickX();
        break;
    case kPlace:
        AddPlanLine("PICKUP", m_strSourceName);
        // The wait cannot be known yet: OnLoadStacked works it out when the picked box arrives.
        AddPlanLine("WAIT", "0");
        AddPlanLine("UNLOAD", m_astrDestinationName[0]);
        break;
    case kSupply:
        GenerateSupply();
        break;
    default:
        break;
    }
}
