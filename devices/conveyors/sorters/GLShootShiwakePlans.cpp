// The chute sorting controller's plans: the chute, station and KVT files, the look-ups (last record
// first), the destination of a sorted load, counting into the plan and the plan dump.
#include <cstdlib>

#include "core/GLElementCommands.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "wms/TabDataFile.h"

namespace {

// Reads the tab-separated plan files into an owned tree of batches, chutes, stations and KVT
// records, and answers look-ups from it. The chute file has to be read before the station file,
// because a station line attaches to a chute that already exists. Searches run from the newest
// record backwards, so a repeated key is answered by the record read last. A sorted load enters
// through AssignDestination: in chute mode its pieces are counted against the plan first and the
// labels follow from the result, in KVT mode only a barcode is written.
constexpr int kLevelInfo = 0;
constexpr int kLevelError = 1;
constexpr int kKindFileOpen = 5;
constexpr int kKindDeviceData = 14;
const char* const kUnknown = "UNKNOWN";

// Text that does not start with a number, an empty field included, reads as 0, and digits followed
// by other text keep their number.
int ToInt(const CString& text) { return std::atoi(text.c_str()); }

// A name without a folder is the open model's (for a model not saved yet, the data folder's).
CString ResolvePlanPath(CKorvexDoc* document, const CString& name) {
    if (fw::IsAbsolutePath(name)) return name;
    return fw::JoinPath(ModelFolder(document), name);
}

// What the controller reads of a sorted load: batch, shooter (area), cage (store) and pieces.
struct SortedLoad {
    CGLElement* element = nullptr;
    CString batch, shooter, cage;
    int pieces = 0;
};

// The box is tried first, then the pallet. An element of neither class yields only its batch text,
// with empty codes and 0 pieces. The element member stays null only when both pointers are null.
SortedLoad Describe(CGLElement* box, CGLElement* pallet) {
    SortedLoad load;
    if (auto* b = DynamicDownCast<CPradolBox>(box)) {
        load = {b, b->GetBatchText(), b->GetAreaCode(), b->GetStoreCode(), b->GetCount()};
    } else if (auto* p = DynamicDownCast<CPradolPallet>(pallet)) {
        load = {p, p->GetBatchText(), p->GetAreaCode(), p->GetStoreCode(), p->GetCount()};
    } else if (CGLElement* e = box ? box : pallet) {
        load = {e, e->GetBatchText(), CString(), CString(), 0};
    }
    return load;
}

// Backward search of a list of owned records.
template <class T, class Match>
T* FindLast(const std::vector<std::unique_ptr<T>>& list, Match match) {
    // The list keeps ownership; the caller gets a plain pointer that is valid while the record
    // stays in the list.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (match(**it)) return it->get();
    return nullptr;
}

}  // namespace

void CGLShootShiwake::LogEvent(int level, int kind, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, kind, this, text);
}

// ---- Files --------------------------------------------------------------------------------------

bool CGLShootShiwake::ReadPlanLines(const CString& fileName, std::vector<CStringArray>& lines) {
    if (fileName.IsEmpty()) return false;
    std::vector<CString> text;
    bool readError = false;
    if (!ReadTextLines(fw::ResolvePath(ResolvePlanPath(m_pDocument, fileName)), text, readError)) {
        LogEvent(kLevelError, kKindFileOpen, " Error : " + fileName + " Not File Open. ");
        return false;
    }
    for (const CString& line : text) {
        // Only the first two characters mark a comment, so a line with a blank before the slashes
        // is read as data.
        if (line.IsEmpty() || line.Left(2) == "//") continue;
        CStringArray fields;
        int start = 0;
        // Empty fields keep their place, since columns are found by index: a line of 1, tab, tab,
        // 5 gives "1", "" and "5". The text after the last tab is added below the loop, so a line
        // has at least one field.
        for (int tab = line.Find('\t'); tab >= 0; tab = line.Find('\t', start)) {
            fields.Add(line.Mid(start, tab - start));
            start = tab + 1;
        }
        fields.Add(line.Mid(start));
        lines.push_back(fields);
    }
    return true;
}

namespace {
CString Field(const CStringArray& fields, int i) { return i < fields.GetSize() ? fields[i] : CString(); }
}  // namespace

int CGLShootShiwake::ReadChuteFile(const CString& fileName) {
    std::vector<CStringArray> lines;
    if (!ReadPlanLines(fileName, lines)) return 0;
    bool first = true;
    CString previous;
    for (const CStringArray& fields : lines) {
        const CString batch = Field(fields, 0);
        // A change of batch number against the previous line opens a new record, so the lines of a
        // batch belong together: batches 1, 1, 2, 1 make three records, and FindBatch then sees
        // only the last one for batch 1. The first flag covers a first line with an empty batch
        // number, which would equal the empty previous and leave the line without a record of its
        // own.
        if (first || batch != previous) {
            auto record = std::make_unique<ShootBatchPlan>();
            record->m_strBatchNo = batch;
            m_listBatches.push_back(std::move(record));
        }
        first = false;
        previous = batch;
        auto chute = std::make_unique<ShootChutePlan>();
        chute->m_nShooterNo = ToInt(Field(fields, 1));
        chute->m_strAreaCode = Field(fields, 2);
        m_listBatches.back()->m_listChutes.push_back(std::move(chute));
    }
    return 1;
}

// The file names the stations, but their quantities come from the shared tab data, summed for
// batch, area and store. A line whose chute is not in the plan ends the read with 0; the stations
// read before it stay.
int CGLShootShiwake::ReadStationFile(const CString& fileName) {
    std::vector<CStringArray> lines;
    if (!ReadPlanLines(fileName, lines)) return 0;
    CTabDataFile& table = TheTabDataFile();
    for (const CStringArray& fields : lines) {
        const CString batch = Field(fields, 0), store = Field(fields, 2);
        const int shooter = ToInt(Field(fields, 1));
        ShootChutePlan* chute = FindChute(batch, shooter);
        ShootBatchPlan* record = FindBatch(batch);
        if (!chute || !record) return 0;
        const int plan = table.SumQuantity(batch, chute->m_strAreaCode, store);
        chute->m_nPlan += plan;
        record->m_nPlanTotal += plan;
        // Only a station with something planned counts as open, so one with a plan of 0 does not
        // keep its chute from completing.
        if (plan > 0) ++chute->m_nOpenStations;
        // Each station line overwrites the chute's track code, so the last line read for the chute
        // decides it.
        chute->m_strTrackCode = table.FindAndMark(batch, chute->m_strAreaCode, store, shooter);
        auto station = std::make_unique<ShootStationPlan>();
        station->m_nStationNo = ToInt(Field(fields, 3));
        station->m_nPlan = plan;
        station->m_strStoreCode = store;
        chute->m_listStations.push_back(std::move(station));
    }
    return 1;
}

int CGLShootShiwake::ReadKvtFile(const CString& fileName) {
    std::vector<CStringArray> lines;
    if (!ReadPlanLines(fileName, lines)) return 0;
    for (const CStringArray& fields : lines) {
        const CString batch = Field(fields, 0);
        ShootBatchPlan* record = FindBatch(batch);
        // A batch the chute file did not bring gets its record here, so a KVT file is enough on
        // its own.
        if (!record) {
            m_listBatches.push_back(std::make_unique<ShootBatchPlan>());
            record = m_listBatches.back().get();
            record->m_strBatchNo = batch;
        }
        auto kvt = std::make_unique<ShootKvtPlan>();
        kvt->m_nShooterNo = ToInt(Field(fields, 1));
        kvt->m_strStoreCode = Field(fields, 2);
        kvt->m_strAreaCode = Field(fields, 3);
        // Both numbers become the quantity of the whole batch, replacing the total the station
        // file summed up. It is an assignment, not an addition: three KVT lines of a batch with 60
        // pieces leave the total at 60, not 180.
        kvt->m_nPlan = record->m_nPlanTotal = TheTabDataFile().SumAll(batch);
        record->m_listKvt.push_back(std::move(kvt));
    }
    return 1;
}

// Frees the whole tree, so pointers obtained from FindBatch, FindChute or FindStation must not be
// kept across this call.
void CGLShootShiwake::ClearBatchPlans() { m_listBatches.clear(); }

// ---- Look-ups -----------------------------------------------------------------------------------

ShootBatchPlan* CGLShootShiwake::FindBatch(const CString& batch) {
    return FindLast(m_listBatches, [&](const ShootBatchPlan& b) { return b.m_strBatchNo == batch; });
}

// A batch may have several records, so the search goes on to older ones when the newest lacks the
// chute.
ShootChutePlan* CGLShootShiwake::FindChute(const CString& batch, int shooterNo) {
    for (auto it = m_listBatches.rbegin(); it != m_listBatches.rend(); ++it) {
        if ((*it)->m_strBatchNo != batch) continue;
        if (ShootChutePlan* chute = FindLast((*it)->m_listChutes, [&](const ShootChutePlan& c) { return c.m_nShooterNo == shooterNo; }))
            return chute;
    }
    return nullptr;
}

// Accepts null, so the result of a failed FindChute can be passed on directly.
ShootStationPlan* CGLShootShiwake::FindStation(ShootChutePlan* chute, int stationNo) {
    if (!chute) return nullptr;
    return FindLast(chute->m_listStations, [&](const ShootStationPlan& s) { return s.m_nStationNo == stationNo; });
}

int CGLShootShiwake::FindShooterNo(const CString& batch, const CString& areaCode) {
    for (auto it = m_listBatches.rbegin(); it != m_listBatches.rend(); ++it) {
        if ((*it)->m_strBatchNo != batch) continue;
        if (ShootChutePlan* chute = FindLast((*it)->m_listChutes, [&](const ShootChutePlan& c) { return c.m_strAreaCode == areaCode; }))
            return chute->m_nShooterNo;
    }
    return -1;
}

CString CGLShootShiwake::FindKvtChute(const CString& batch, const CString& storeCode, const CString& areaCode, int prefix) {
    for (auto it = m_listBatches.rbegin(); it != m_listBatches.rend(); ++it) {
        if ((*it)->m_strBatchNo != batch) continue;
        const ShootKvtPlan* kvt = FindLast((*it)->m_listKvt, [&](const ShootKvtPlan& k) {
            return k.m_strStoreCode == storeCode && k.m_strAreaCode == areaCode;
        });
        if (!kvt) continue;
        const int n = kvt->m_nShooterNo;
        // Chute numbers run on across both sorters, and the second sorter's name restarts at 1.
        // With the default limits 102 and 204, number 102 gives "AS1S102", 103 gives "AS2S1", 204
        // gives "AS2S102" and 205 gives an empty text; without the prefix 103 stays "103".
        if (n <= m_nKvtShootNo1) return FormatString(prefix ? "AS1S%d" : "%d", n);
        if (n <= m_nKvtShootNo2) return prefix ? FormatString("AS2S%d", n - m_nKvtShootNo1) : FormatString("%d", n);
        return CString();
    }
    return CString();
}

CString CGLShootShiwake::FindChuteLocation(const CString& batch, const CString& areaCode, const CString& storeCode) {
    for (auto it = m_listBatches.rbegin(); it != m_listBatches.rend(); ++it) {
        if ((*it)->m_strBatchNo != batch) continue;
        for (auto c = (*it)->m_listChutes.rbegin(); c != (*it)->m_listChutes.rend(); ++c) {
            if ((*c)->m_strAreaCode != areaCode) continue;
            const ShootStationPlan* station = FindLast(
                (*c)->m_listStations, [&](const ShootStationPlan& s) { return s.m_strStoreCode == storeCode; });
            // Another chute of the same area may serve the store, so the search continues. Chute 3
            // with station 12 gives "Shoot_003;Shoot_003_012In;".
            if (!station) continue;
            const CString chute = FormatString("Shoot_%03d", (*c)->m_nShooterNo);
            return chute + ";" + chute + FormatString("_%03dIn", station->m_nStationNo) + ";";
        }
    }
    return "UNKNOWN;UNKNOWN;";
}

// ---- Destinations and counting ------------------------------------------------------------------

void CGLShootShiwake::LogIrregularDestination(const CString& batch, const CString& shooter, const CString& cage,
                                              int pieces) {
    LogEvent(kLevelInfo, kKindDeviceData,
             GetName() + " irregal destination error" + " Batch=" + batch + ", Shooter=" + shooter + ", Cage=" + cage +
                 FormatString(", Box=%02d", pieces));
}

// In chute mode each call counts the load's pieces, so it should run once per sorted load.
void CGLShootShiwake::AssignDestination(CGLElement* box, CGLElement* pallet) {
    if (!box && !pallet) return;
    const SortedLoad load = Describe(box, pallet);
    CGLElement* target = load.element;
    // The target cannot be null here: with at least one pointer given, Describe finds an element.
    auto markUnknown = [&]() {
        target->SetBarcode(kUnknown);
        target->SetDestination(kUnknown);
        LogIrregularDestination(load.batch, load.shooter, load.cage, load.pieces);
    };
    if (m_nStageStyle == kForKvt) {
        if (!box) return;
        // The load's cage is the store code and its shooter the area code. FindKvtChute takes the
        // store first, FindChuteLocation the area first; both are plain strings, so the compiler
        // does not notice a swap. The destination is left untouched in this mode.
        if (m_nKvtRemaining >= 0 || m_nKvtPending > 0) target->SetBarcode(FindKvtChute(load.batch, load.cage, load.shooter, 1));
        else markUnknown();
        return;
    }
    const int open = CountIntoPlan(box, pallet);
    if (open < 0) {
        markUnknown();
        return;
    }
    if (open == 0 && m_pMaster) m_pMaster->OnChuteFinished(this);
    // CountIntoPlan searches in the same newest-first order, so while the plans stay unchanged
    // this names the station that was just counted.
    const CString location = FindChuteLocation(load.batch, load.shooter, load.cage);
    const int first = location.Find(';');
    const int second = location.Find(';', first + 1);
    target->SetBarcode(location.Left(first));
    // For "Shoot_003;Shoot_003_012In;" the separators are at 9 and 25, which makes the destination
    // the 15 characters from position 10.
    target->SetDestination(location.Mid(first + 1, second - first - 1));
}

// Callers should test only the sign of a negative result, because -1 stands both for a load
// outside the plan and for one piece too many.
int CGLShootShiwake::CountIntoPlan(CGLElement* box, CGLElement* pallet) {
    const SortedLoad load = Describe(box, pallet);
    m_strLastLoadBatch = load.batch;
    ShootBatchPlan* batch = FindBatch(load.batch);
    ShootChutePlan* chute =
        batch ? FindLast(batch->m_listChutes, [&](const ShootChutePlan& c) { return c.m_strAreaCode == load.shooter; })
              : nullptr;
    ShootStationPlan* station =
        chute ? FindLast(chute->m_listStations, [&](const ShootStationPlan& s) { return s.m_strStoreCode == load.cage; })
              : nullptr;
    if (!station) return -1;
    const int n = load.pieces;
    // A load that does not fit is refused whole, before any counter changes: with a plan of 10 and
    // 8 done, 3 pieces return -1, while 2 pieces fill the station.
    if (station->m_nPlan < station->m_nDone + n) return station->m_nPlan - (station->m_nDone + n);
    chute->m_nDone += n;
    station->m_nDone += n;
    // Equality is enough to detect completion because the test above keeps the count from passing
    // the plan.
    if (station->m_nDone == station->m_nPlan) --chute->m_nOpenStations;
    LogEvent(kLevelInfo, kKindDeviceData,
             GetName() + " " + "," +
                 FormatString("Cage_%02d[%03d/%03d],Shoot_%02d[%04d/%04d]", station->m_nStationNo, station->m_nDone,
                              station->m_nPlan, chute->m_nShooterNo, chute->m_nDone, chute->m_nPlan));
    return chute->m_nOpenStations;
}

// ---- Dump ---------------------------------------------------------------------------------------

void CGLShootShiwake::DumpBatchPlans() {
    // Writes one log event per batch, newest first. Only planned quantities appear, not the pieces
    // counted so far.
    for (auto b = m_listBatches.rbegin(); b != m_listBatches.rend(); ++b) {
        const ShootBatchPlan& batch = **b;
        CString text = CString('-', 50) + "\n";
        text += GetName() + " Shooter_Batch_info:\n";
        text += "BatchNo=" + batch.m_strBatchNo + "\n";
        if (!batch.m_listChutes.empty()) {
            text += "\tShooter_info:\n";
            for (auto c = batch.m_listChutes.rbegin(); c != batch.m_listChutes.rend(); ++c) {
                const ShootChutePlan& chute = **c;
                text += FormatString("\tShooterNo=%d\n", chute.m_nShooterNo);
                text += "\tAreaCode=" + chute.m_strAreaCode + "\n";
                text += "\tTrackCode=" + chute.m_strTrackCode + "\n";
                text += FormatString("\tCountPlan=%03d\n", chute.m_nPlan);
                if (chute.m_listStations.empty()) continue;
                text += "\t\tShiwake_info:\n";
                for (auto s = chute.m_listStations.rbegin(); s != chute.m_listStations.rend(); ++s) {
                    text += FormatString("\t\tStationNo=%d\n", (*s)->m_nStationNo);
                    text += "\t\tStoreCode=" + (*s)->m_strStoreCode + "\n";
                    text += FormatString("\t\tCountPlan=%03d\n\n", (*s)->m_nPlan);
                }
            }
        }
        if (!batch.m_listKvt.empty()) {
            text += "\tKVT_info:\n";
            for (auto k = batch.m_listKvt.rbegin(); k != batch.m_listKvt.rend(); ++k) {
                text += FormatString("\tShooterNo=%d\n", (*k)->m_nShooterNo);
                text += "\tAreaCode=" + (*k)->m_strAreaCode + "\n";
                text += "\tStoreCode=" + (*k)->m_strStoreCode + "\n";
                text += FormatString("\tCountPlan=%03d\n\n", (*k)->m_nPlan);
            }
        }
        LogEvent(kLevelInfo, kKindDeviceData, text);
    }
}
