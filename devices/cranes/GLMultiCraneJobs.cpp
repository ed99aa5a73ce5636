// The two-arm crane's job intake: the job list in arrival order, which job is taken next, the
// storing and retrieval checks, the order of a pair of jobs, the split of a job into sub-jobs, the
// cycle mode that pairs a storing job with a retrieval job, and the conversion of destinations.
#include <memory>

#include "core/LocalMatrixCalculator.h"
#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLMultiCrane.h"

namespace {

// Jobs enter m_JobList at the tail and are scanned from the head, so the oldest acceptable job of
// the wanted mode is taken. A taken job goes to DispatchJob, which orders a pair, marks
// relocations and queues the sub-jobs on the list it is given. In cycle mode CollectCycleJobs
// gathers a storing and a retrieval job, DispatchCycleJob stages their sub-jobs, and
// SortCycleSubJobs puts them into running order. The lists hold raw pointers that own their
// messages, so each step from list to unique_ptr must take the node out or release the pointer
// again, never both or neither.
bool IsRetrievalType(int type) { return type == 3 || type == 6; }

}  // namespace

// Takes ownership of the message; null is ignored. The length is tested before the append and with
// >, so the list filled through here grows to kJobListBound + 1 entries. From then on each new job
// pushes out the oldest one, which is logged and deleted.
void CGLMultiCrane::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    if (m_JobList.GetCount() > kJobListBound) {
        std::unique_ptr<CMessage> dropped(static_cast<CMessage*>(m_JobList.RemoveHead()));
        CString text;
        text.Format(" Work List Full. Dropped Message Type %d ", dropped->GetInt("m_nMessageType"));
        LogCraneEvent(this, 1, 2, text + dropped->GetString("m_strPalletName"));
    }
    m_JobList.AddTail(message.release());
}

// ---- Taking the next job ---------------------------------------------------------------------------

std::unique_ptr<CMessage> CGLMultiCrane::TakeNextWork() {
    // The flag only decides which kind is asked first. The other kind is still tried in the same
    // call, so a job of the less favoured kind is not held up when the first scan finds nothing.
    if (m_bPriorityOut) {
        if (auto job = TakeNextRetrievalJob()) return job;
        return TakeNextStoringJob();
    }
    if (auto job = TakeNextStoringJob()) return job;
    return TakeNextRetrievalJob();
}

// Mode 4 is the single storing job, mode 8 the one for both arms. Of the four scans this is the
// only one that StartPowerOffTimer can end.
std::unique_ptr<CMessage> CGLMultiCrane::TakeNextStoringJob() { return TakeFromJobList(4, 8, true, false); }

std::unique_ptr<CMessage> CGLMultiCrane::TakeNextRetrievalJob() {
    // With all racks empty no retrieval can be met, so the jobs stay on the list unexamined until
    // a pallet is stored.
    if (GetLoadCount() < 1) return nullptr;
    return TakeFromJobList(3, 7, false, false);
}

std::unique_ptr<CMessage> CGLMultiCrane::TakeCycleStoringJob() { return TakeFromJobList(4, 8, false, true); }

std::unique_ptr<CMessage> CGLMultiCrane::TakeCycleRetrievalJob() {
    if (GetLoadCount() < 1) return nullptr;
    return TakeFromJobList(3, 7, false, true);
}

// Returns the first acceptable job of either mode, now owned by the caller and off the list. Null
// means that nothing was taken, which may also be because the scan was ended early.
std::unique_ptr<CMessage> CGLMultiCrane::TakeFromJobList(int mode, int twoArmMode, bool powerOffStops, bool cycle) {
    for (POSITION pos = m_JobList.GetHeadPosition(); pos;) {
        // GetNext moves pos on at once, so the node of the current message is kept here for
        // RemoveAt. As pos already points past it, the removal does not disturb the loop.
        const POSITION at = pos;
        auto* message = static_cast<CMessage*>(m_JobList.GetNext(pos));
        // Asked before the mode is compared, so a message of any mode can end the scan. The
        // message itself stays on the list.
        if (powerOffStops && StartPowerOffTimer(*message)) return nullptr;
        const int jobMode = message->GetInt("m_nNyuSyukoMode");
        if (jobMode != mode && jobMode != twoArmMode) continue;
        // A two-pallet retrieval needs two stored pallets. In a cycle scan such a job is deleted
        // when only one is there, and the scan ends with it, so later jobs wait for the next call.
        if (cycle && jobMode == 7 && GetLoadCount() <= 1) {
            m_JobList.RemoveAt(at);
            std::unique_ptr<CMessage> dropped(message);
            CString text;
            text.Format(" Two Pallet Retrieval Dropped. Pallets In Rack %d ", GetLoadCount());
            LogCraneEvent(this, 3, 12, text + dropped->GetString("m_strPalletName"));
            return nullptr;
        }
        // The message is owned twice for a moment, by held and by its list node. If the check
        // empties held, the node would dangle and is removed; if the job is refused, held lets go
        // so that the list stays the owner; if it is accepted, the node goes and held is returned.
        std::unique_ptr<CMessage> held(message);
        const bool accepted = ApplyFirstJobMessage(held);
        if (!held) {  // dropped by the check (logged there)
            m_JobList.RemoveAt(at);
            continue;
        }
        if (!accepted) {
            held.release();  // stays on the list
            continue;
        }
        if (cycle) {
            // When the relocations cannot be marked, the job goes back to the list's care and the
            // scan ends instead of trying a younger job.
            if (!MarkRelocations(*held)) {
                held.release();
                return nullptr;
            }
            // A front pallet that will be moved aside is reserved until its relocation runs.
            if (m_bRelocateJob1) SetCellFlag4(m_nFrontBank, m_nJobBay, m_nJobLevel, true);
            // A single job has no second target, so the second flag counts only in the two-arm
            // mode.
            if (m_bRelocateJob2 && jobMode == twoArmMode) SetCellFlag4(m_nFrontBank2, m_nJobBay2, m_nJobLevel2, true);
            // The flags served only for the reservations above. DispatchJob reads the same flags
            // to choose how a job is split, so none may be left over from here.
            m_bRelocateJob1 = m_bRelocateJob2 = 0;
        }
        m_JobList.RemoveAt(at);
        ConvertJobToCraneCoordinates(*held);
        return held;
    }
    return nullptr;
}

// ---- Checks ----------------------------------------------------------------------------------------------

int CGLMultiCrane::CheckStoringJob(CMessage& job) {
    // The cell confirmed, or with reassignment any free cell chosen; the cell as it was on failure.
    auto place = [this](int (&cell)[3]) {
        // The search writes through its pointers, so it works on copies and cell changes only on
        // success.
        int b = cell[0], y = cell[1], l = cell[2];
        if (!GetCraneDestination(&b, &y, &l)) {
            if (!m_bReassignLocation) return false;
            b = y = l = 0;
            if (!GetCraneDestination(&b, &y, &l)) return false;
        }
        cell[0] = b, cell[1] = y, cell[2] = l;
        return true;
    };
    auto write = [&job](const int (&cell)[3], const char* suffix) {
        job.SetInt(CString("m_nBank") + suffix, cell[0]);
        job.SetInt(CString("m_nBay") + suffix, cell[1]);
        job.SetInt(CString("m_nLevel") + suffix, cell[2]);
    };
    int first[3] = {job.GetInt("m_nBank"), job.GetInt("m_nBay"), job.GetInt("m_nLevel")};
    if (!place(first)) return 0;
    // A single job is finished with one cell. What follows is for mode 8, where both cells must be
    // found or neither is kept.
    if (job.GetInt("m_nNyuSyukoMode") != 8) {
        write(first, "");
        return 1;
    }
    // The first cell as the message brought it. If no second cell is found it is written back, so
    // a refused job returns to the list with its own numbers and not with a reassigned half.
    const int entry[3] = {job.GetInt("m_nBank"), job.GetInt("m_nBay"), job.GetInt("m_nLevel")};
    write(first, "");
    // Held for the time being, so that the second cell cannot be the same.
    SetCellFlag2(first[0], first[1], first[2], true);
    int second[3] = {job.GetInt("m_nBank2"), job.GetInt("m_nBay2"), job.GetInt("m_nLevel2")};
    const bool placed = place(second);
    // The hold is lifted before placed is tested, so success and failure share this one release.
    if (first[0] != 0 && first[1] != 0 && first[2] != 0) SetCellFlag2(first[0], first[1], first[2], false);
    if (placed) {
        write(second, "2");
        return 1;
    }
    write(entry, "");
    return 0;
}

// Gives the length of the exit rotation: the two output sections, the filled entries of the output
// table and the IO sections with direction 1. With both output sections, four table entries and
// one such IO section the count is 7. The table has 20 numbers that alternate between columns: 1
// asks for column 0, 2 for column 1, 3 for column 0 again.
int CGLMultiCrane::CountExits() {
    int count = (m_pOutputSection1 ? 1 : 0) + (m_pOutputSection2 ? 1 : 0);
    for (int k = 1; k <= 20; ++k) count += OutputTableExit(k, (k - 1) % 2) ? 1 : 0;
    for (CObject* o : m_IOSections) {
        // The list may hold other elements; for those the cast gives null and the entry adds
        // nothing.
        auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o));
        count += section && section->GetDirection() == 1 ? 1 : 0;
    }
    return count;
}

// The values are matched to the fields of ArmExits by position. Several are plain numbers, so two
// of them exchanged would still compile and swap the arms' exits on restore.
CGLMultiCrane::ArmExits CGLMultiCrane::KeepArmExits() const {
    return {m_nJobState, m_nJobState2, m_nExitNo, m_nExitNo2, m_pIOSection, m_pIOSection2};
}

void CGLMultiCrane::RestoreArmExits(const ArmExits& kept) {
    m_nJobState = kept.state, m_nJobState2 = kept.state2, m_nExitNo = kept.exitNo, m_nExitNo2 = kept.exitNo2;
    m_pIOSection = kept.exit, m_pIOSection2 = kept.exit2;
}

// A dry run that returns 1 when the pallets are found and the next exit is empty. Arm states,
// exits and the exit rotation are put back; the cells found stay in the job and in the target
// members.
int CGLMultiCrane::CheckRetrievalJob(std::unique_ptr<CMessage>& job) {
    if (!job) return 0;
    const bool twoArms = job->GetInt("m_nNyuSyukoMode") == 7;
    if (GetLoadCount() < (twoArms ? 2 : 1)) return 0;
    // The pallet search may pick an exit for the arm; the arms stay as they are until a start.
    const ArmExits kept = KeepArmExits();
    auto restoreArms = [&] { RestoreArmExits(kept); };
    ReadCellDestination(*job);
    const int found = TakeLoadFromRackFor(&m_nTargetBank, &m_nTargetBay, &m_nTargetLevel, job, 0, false);
    restoreArms();
    if (!found) return 0;
    job->SetInt("m_nCraneBankDestination", m_nTargetBank);
    job->SetInt("m_nCraneBayDestination", m_nTargetBay);
    job->SetInt("m_nCraneLevelDestination", m_nTargetLevel);
    if (twoArms) {
        // Remembers whether the cell was already reserved, so that lifting the temporary mark
        // below does not take away a reservation made earlier.
        const bool held = (GetCellStatus(m_nTargetBank, m_nTargetBay, m_nTargetLevel) & kCellRetrieving) != 0;
        // Marked so that the search for the second pallet sees the first one as taken.
        SetCellFlag4(m_nTargetBank, m_nTargetBay, m_nTargetLevel, true);
        ReadSecondCellDestination(*job);
        const int found2 = TakeLoadFromRackFor(&m_nTargetBank2, &m_nTargetBay2, &m_nTargetLevel2, job, 0, true);
        restoreArms();
        if (!held) SetCellFlag4(m_nTargetBank, m_nTargetBay, m_nTargetLevel, false);
        if (!found2) return 0;
        job->SetInt("m_nCraneBankDestination2", m_nTargetBank2);
        job->SetInt("m_nCraneBayDestination2", m_nTargetBay2);
        job->SetInt("m_nCraneLevelDestination2", m_nTargetLevel2);
    }
    int number = 0, exitState = 0;
    CGLElement* chosen = nullptr;
    if (!SelectNextIOSection(number, exitState, &chosen) || !chosen) return 0;
    // The rotation steps back: the start chooses this exit again.
    if (m_nExitCounter == 1) m_nExitCounter = CountExits();
    else --m_nExitCounter;
    // An exit already named in the job is kept; the name is filled in only when it is empty.
    if (job->GetString("m_strIOSecitionName").IsEmpty()) job->SetString("m_strIOSecitionName", chosen->GetName());
    return chosen->GetLoadCount() < 1 ? 1 : 0;
}

// Returns 1 only for a two-arm job whose cells share bay and level but differ in bank, and then
// sets bChangeActionList. Storing to banks 1 and 3 sets it TRUE, so bank 3 is served first;
// retrieving from banks 1 and 3 sets it FALSE, so bank 1 stays first. On 0 the flag is untouched
// and DispatchJob goes on to the relocation check.
int CGLMultiCrane::SetPairOrder(CMessage& job) {
    const int type = job.GetInt("m_nMessageType"), type2 = job.GetInt("m_nMessageType2");
    const int mode = job.GetInt("m_nNyuSyukoMode");
    const bool storing = type == 2 || type2 == 2;
    if (!storing && !IsRetrievalType(type) && !IsRetrievalType(type2)) return 0;
    // A storing job carries its cell under the plain keys that CheckStoringJob wrote, a retrieval
    // job under the crane destination keys from CheckRetrievalJob. The second cell has the same
    // key with a 2 appended.
    const char* bankKey = storing ? "m_nBank" : "m_nCraneBankDestination";
    const char* bayKey = storing ? "m_nBay" : "m_nCraneBayDestination";
    const char* levelKey = storing ? "m_nLevel" : "m_nCraneLevelDestination";
    const int bank = job.GetInt(bankKey), bank2 = job.GetInt(CString(bankKey) + "2");
    if (mode != (storing ? 8 : 7) || job.GetInt(bayKey) != job.GetInt(CString(bayKey) + "2") ||
        job.GetInt(levelKey) != job.GetInt(CString(levelKey) + "2") || bank == bank2)
        return 0;
    // Of two cells one behind the other, the higher bank is stored first and the lower retrieved first.
    job.SetBool("bChangeActionList", (storing ? bank < bank2 : bank > bank2) ? TRUE : FALSE);
    return 1;
}

// Only a two-arm retrieval can fail here, when both halves name the same cell, since one pallet
// cannot be fetched by both arms.
int CGLMultiCrane::HasDistinctTargets(const CMessage& job) {
    const int type = job.GetInt("m_nMessageType"), type2 = job.GetInt("m_nMessageType2");
    if (type == 2 || type2 == 2 || (!IsRetrievalType(type) && !IsRetrievalType(type2))) return 1;
    if (job.GetInt("m_nNyuSyukoMode") != 7) return 1;
    const bool same = job.GetInt("m_nCraneBankDestination") == job.GetInt("m_nCraneBankDestination2") &&
                      job.GetInt("m_nCraneBayDestination") == job.GetInt("m_nCraneBayDestination2") &&
                      job.GetInt("m_nCraneLevelDestination") == job.GetInt("m_nCraneLevelDestination2");
    return same ? 0 : 1;
}

// ---- Dispatch ----------------------------------------------------------------------------------------------

int CGLMultiCrane::DispatchNextJob() {
    std::unique_ptr<CMessage> job = TakeNextWork();
    if (!job) return 0;
    return DispatchJob(std::move(job), m_SubJobList);
}

// Returns 1 once sub-jobs are queued. The job is destroyed when this returns, so the queued
// sub-jobs must carry their own data.
int CGLMultiCrane::DispatchJob(std::unique_ptr<CMessage> job, CObList& list) {
    // The tests run from left to right and stop early: an ordered pair skips MarkRelocations,
    // because its order already clears the way. Other jobs need distinct targets and marked
    // relocations.
    if (!SetPairOrder(*job) && (!HasDistinctTargets(*job) || !MarkRelocations(*job))) {
        // The job is given up: the cells its acceptance reserved are free again.
        ReleaseJobReservations(*job);
        return 0;
    }
    switch (job->GetInt("m_nNyuSyukoMode")) {
    case 7:
    case 8:
        // Both flags must be tested before either one alone, or a double relocation would be
        // queued as a single one. Each branch clears the flags it used, so the next job starts
        // without them.
        if (m_bRelocateJob1 && m_bRelocateJob2) {
            QueueDoubleJobWithBothRelocationsOn(list, *job);
            m_bRelocateJob1 = m_bRelocateJob2 = 0;
        } else if (m_bRelocateJob1) {
            QueueDoubleJobWithFirstRelocationOn(list, *job);
            m_bRelocateJob1 = 0;
        } else if (m_bRelocateJob2) {
            QueueDoubleJobWithSecondRelocationOn(list, *job);
            m_bRelocateJob2 = 0;
        } else {
            QueueDoubleJobOn(list, *job);
        }
        return 1;
    case 3:
    case 4:
        if (m_bRelocateJob1) {
            QueueSingleJobWithRelocationOn(list, *job);
            m_bRelocateJob1 = 0;
        } else {
            QueueSingleJobOn(list, *job);
        }
        return 1;
    default:
        return 0;
    }
}

// ---- Cycle mode ----------------------------------------------------------------------------------------------

int CGLMultiCrane::CollectCycleJobs(float dt) {
    // The waiting time runs from the first job collected; the second one finds the timer running
    // and does not extend it.
    auto startWaiting = [this] {
        if (m_CycleTimer.m_bRunning) return;
        m_CycleTimer.SetLimit(m_fCycleWaitTime);
        m_CycleTimer.Start();
    };
    // At most one job is taken in a call. Storing goes to the head and retrieval to the tail, so
    // the storing job leads whichever came first.
    if (!m_bCycleStoringTaken) {
        if (auto job = TakeCycleStoringJob()) {
            m_CycleJobList.AddHead(job.release());
            m_bCycleStoringTaken = 1;
            startWaiting();
            return 0;
        }
    }
    if (!m_bCycleRetrievalTaken) {
        if (auto job = TakeCycleRetrievalJob()) {
            m_CycleJobList.AddTail(job.release());
            m_bCycleRetrievalTaken = 1;
            startWaiting();
            return 0;
        }
    }
    if (m_CycleTimer.m_bRunning) m_CycleTimer.Advance(dt);
    // With two jobs the round is ready on the next call without waiting out the timer; with one
    // job it becomes ready when the time is up.
    if (m_CycleTimer.IsExpired() || m_CycleJobList.GetCount() >= 2) {
        m_bCycleReady = 1;
        return 1;
    }
    return 0;
}

int CGLMultiCrane::DispatchCycleJob() {
    std::unique_ptr<CMessage> job = PopCycleJob();
    if (!job) return 0;
    // The sub-jobs go to the staging list and not to m_SubJobList, so that SortCycleSubJobs can
    // reorder them before they run.
    return DispatchJob(std::move(job), m_CycleStagingList);
}

// Every move puts its sub-jobs at the head, so the last group moved ends up in front: modes 1 and
// 5, then 4 and 8, 3 and 7, and 2 and 6. A staging list of 3, 2, 1, 4 becomes 1, 4, 3, 2.
void CGLMultiCrane::SortCycleSubJobs() {
    auto move = [this](int modeA, int modeB, bool fromTail) {
        for (POSITION pos = fromTail ? m_CycleStagingList.GetTailPosition() : m_CycleStagingList.GetHeadPosition();
             pos;) {
            const POSITION at = pos;
            auto* sub = static_cast<CMessage*>(fromTail ? m_CycleStagingList.GetPrev(pos)
                                                        : m_CycleStagingList.GetNext(pos));
            const int mode = sub->GetInt("m_nNyuSyukoMode");
            if (mode != modeA && mode != modeB) continue;
            m_CycleStagingList.RemoveAt(at);
            m_CycleSubJobList.AddHead(sub);
        }
    };
    // Read from the tail, because adding at the head reverses a group; read backwards, these keep
    // their staged order.
    move(2, 6, true);
    move(3, 7, false);
    move(4, 8, false);
    move(1, 5, false);
}

// Needed before the next round: while the taken flags are set, CollectCycleJobs fetches no further
// job of that kind.
void CGLMultiCrane::EndCycleCollection() {
    m_bCycleStoringTaken = m_bCycleRetrievalTaken = m_bCycleReady = 0;
    m_CycleTimer.Stop();
}

// ---- Lists and coordinates -------------------------------------------------------------------------------------

std::unique_ptr<CMessage> CGLMultiCrane::PopConverted(CObList& list) {
    if (list.IsEmpty()) return nullptr;
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(list.RemoveHead()));
    ConvertJobToCraneCoordinates(*job);
    return job;
}

std::unique_ptr<CMessage> CGLMultiCrane::PopSubJob() { return PopConverted(m_SubJobList); }
std::unique_ptr<CMessage> CGLMultiCrane::PopCycleJob() { return PopConverted(m_CycleJobList); }
std::unique_ptr<CMessage> CGLMultiCrane::PopCycleSubJob() { return PopConverted(m_CycleSubJobList); }

CMessage& CGLMultiCrane::ConvertJobToCraneCoordinates(CMessage& job) {
    // Converted once; a world value of 0.0 is a value like any other.
    if (job.GetString("SectionType") != "IOSection2" || job.GetBool("bCraneCoordinates")) return job;
    CLocalMatrixCalculator frame;
    CaptureElementWorldFrame(frame, this);
    auto convert = [&](const char* suffix) {
        CString keys[3], olds[3];
        for (int i = 0; i < 3; ++i) {
            keys[i] = CString("m_f") + (i == 0 ? "X" : i == 1 ? "Y" : "Z") + "Destination" + suffix;
            olds[i] = CString("m_f") + (i == 0 ? "X" : i == 1 ? "Y" : "Z") + "DestinationOld" + suffix;
        }
        float local[3];
        // All three local values are worked out before any key is overwritten, since each can
        // depend on all three world values.
        frame.WorldToLocalF(job.GetFloat(keys[0]), job.GetFloat(keys[1]), job.GetFloat(keys[2]), local[0], local[1],
                            local[2]);
        // The old key must be filled before the world value is replaced. For the suffix 2 the pair
        // is m_fXDestination2 and m_fXDestinationOld2.
        for (int i = 0; i < 3; ++i) {
            // The world value is kept unless a sender saved one already.
            if (job.GetFloat(olds[i]) == 0.0) job.SetFloat(olds[i], float(job.GetFloat(keys[i])));
            job.SetFloat(keys[i], local[i]);
        }
    };
    convert("");
    if (job.GetInt("m_nNyuSyukoMode") == 8) convert("2");
    job.SetBool("bCraneCoordinates", TRUE);
    return job;
}
