// The double-fork crane's work list: the intake of jobs, the choice of the next ready job by the
// priority mode, the checks of a chosen job with their error stops, and the cycles a job becomes
// (relocations to exchange shelves, end-bay cycles, escape cycles, the job's own cycle).
#include <memory>
#include <utility>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

bool IsRetrievalType(int type) { return type == 3 || type == 6; }

// MarkRelocations sets these marks, one per fork, on a retrieval whose front cell holds a pallet.
// TakeNextJob treats a job with either mark as an escape job.
bool IsEscape(const CMessage& job) { return job.GetBool("m_bEscape") || job.GetBool("m_bEscape2"); }

// The message box of a single fork that finds no exchange shelf.
constexpr const char* kNoExchangeShelfText = "入替え棚が無い為、入出庫が出来ません。";

}  // namespace

void CGLBrelMultiCrane::LogDroppedJob(const CMessage& job, const CString& reason) {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    CString text;
    text.Format(" Job Dropped (%s). Mode %d ", reason.c_str(), job.GetInt("m_nNyuSyukoMode"));
    doc->LogElementEvent(1, 12, this, text + job.GetString("m_strPalletName"));
}

void CGLBrelMultiCrane::StopWithMessage(const CString& text) {
    UiMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (CKorvexDoc* doc = GetDocument()) doc->StopWithError(0);
}

void CGLBrelMultiCrane::StopWithMessage(UINT stringId) { StopWithMessage(LoadUiString(stringId)); }

// ---- Intake -------------------------------------------------------------------------------------

void CGLBrelMultiCrane::AddJob(std::unique_ptr<CMessage> job) {
    if (!job) return;
    WakeUp();
    const int mode = job->GetInt("m_nNyuSyukoMode");
    // Modes 7 and 8 need both forks. Without the second fork the job is logged and destroyed on
    // return, so it never enters the list.
    if (!m_bDoubleFork && (mode == 7 || mode == 8)) {
        LogDroppedJob(*job, "No Double Fork");
        return;
    }
    // The bound is soft. The test is "greater than", so the list reaches kWorkListBound + 1
    // entries before the head is looked at, and a head of another mode than 3 or 7 stays while the
    // new job is still added.
    if (m_JobList.GetCount() > kWorkListBound) {
        auto* head = static_cast<CMessage*>(m_JobList.GetHead());
        const int headMode = head->GetInt("m_nNyuSyukoMode");
        if (headMode == 3 || headMode == 7) {
            std::unique_ptr<CMessage> dropped(static_cast<CMessage*>(m_JobList.RemoveHead()));
            LogDroppedJob(*dropped, "Work List Full");
        }
    }
    // From here the list owns the job through a raw pointer. Code that takes an entry out has to
    // wrap it again, as the removal of the head above does.
    m_JobList.AddTail(job.release());
}

// ---- Choice -------------------------------------------------------------------------------------

std::unique_ptr<CMessage> CGLBrelMultiCrane::SelectNextJob() {
    // Priority 0 keeps the list order, 1 tries storing jobs (4, 8) before retrievals (3, 7), and 2
    // does the reverse. The second search scans the whole list again and runs only when the first
    // finds nothing ready. Another priority value starts no job.
    switch (m_nPriorityMode) {
    case 0: return TakeFirstReadyJob();
    case 1:
        if (auto job = TakeReadyJob(4, 8)) return job;
        return TakeReadyJob(3, 7);
    case 2:
        if (auto job = TakeReadyJob(3, 7)) return job;
        return TakeReadyJob(4, 8);
    default: return nullptr;
    }
}

std::unique_ptr<CMessage> CGLBrelMultiCrane::TakeFirstReadyJob() { return TakeReadyJob(0, 0); }

std::unique_ptr<CMessage> CGLBrelMultiCrane::TakeReadyJob(int mode, int twoForkMode) {
    const bool any = mode == 0 && twoForkMode == 0;
    // A search for retrievals ends here when there is no load. The search for any mode passes this
    // line, so IsJobReady repeats the load test for types 3 and 6.
    if (mode == 3 && GetLoadCount() < 1) return nullptr;
    for (POSITION pos = m_JobList.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the present position is kept for the
        // RemoveAt below.
        const POSITION at = pos;
        auto* message = static_cast<CMessage*>(m_JobList.GetNext(pos));
        // This test comes before the mode filter, so even a job of a mode not asked for can end
        // the whole search, including for the jobs behind it.
        if (StartPowerOffTimer(*message)) return nullptr;
        const int jobMode = message->GetInt("m_nNyuSyukoMode");
        if (!any && jobMode != mode && jobMode != twoForkMode) continue;
        // During the check both the list and held point to the same message. Each way out has to
        // settle this: release leaves the job with the list, RemoveAt leaves it with held.
        // Otherwise the list would keep a pointer to a deleted job.
        std::unique_ptr<CMessage> held(message);
        const bool ready = IsJobReady(held);
        if (!held) continue;  // abandoned by the retrieval choice: off the list already, logged
        if (!ready) {
            held.release();  // stays on the list
            continue;
        }
        m_JobList.RemoveAt(at);
        // Conversion waits until the job has left the list. A job that is passed over is not
        // converted, so repeated searches cannot convert it twice.
        ConvertJobToCraneCoordinates(*held);
        return held;
    }
    return nullptr;
}

CGLElement* CGLBrelMultiCrane::PeekNextIOSection() {
    // The selection is really carried out and then undone: the arm exits are saved here and put
    // back afterwards, and the rotation counter is stepped back. Only the section found is kept.
    const ArmExits kept = KeepArmExits();
    int number = 0, state = 0;
    CGLElement* section = nullptr;
    const bool any = SelectNextIOSection(number, state, &section);
    RestoreArmExits(kept);
    // The rotation steps back: the start chooses this section again.
    if (m_nExitCounter == 1) m_nExitCounter = CountExits();
    else --m_nExitCounter;
    return any ? section : nullptr;
}

// The pointer is passed by reference because the retrieval choice may give the job up and empty
// it. Callers have to test the pointer before they use the result.
bool CGLBrelMultiCrane::IsJobReady(std::unique_ptr<CMessage>& job) {
    if (!job) return false;
    const CString from = job->GetString("m_strDestinationElementName");
    if (!from.IsEmpty()) {
        CKorvexDoc* doc = GetDocument();
        // A job from an I/O section is ready only while the section is one of the crane's own.
        if (auto* section = DynamicDownCast<CGLIOSection2>(doc ? doc->FindElementByName(from) : nullptr))
            if (!m_IOSections.Find(section)) return false;
    }
    // Either half decides the branch, tested in the order 2, 3, 6. A pair of types 3 and 6
    // therefore takes the branch for 3 and skips the section test made for 6.
    const int t1 = job->GetInt("m_nMessageType"), t2 = job->GetInt("m_nMessageType2");
    if (t1 == 2 || t2 == 2) return ChooseStoringCells(*job);
    if (t1 == 3 || t2 == 3) return GetLoadCount() >= 1 && ChooseRetrievalCells(job);
    if (t1 == 6 || t2 == 6) {
        if (GetLoadCount() < 1 || !ChooseRetrievalCells(job)) return false;
        CGLElement* section = nullptr;
        // A half of type 0 is skipped. A half without a section name gets the peeked one written
        // into the job, so later checks and the start find it by name.
        for (const char* suffix : {"", "2"}) {
            if (job->GetInt(CString("m_nMessageType") + suffix) == 0) continue;
            const CString key = CString("m_strIOSecitionName") + suffix;
            section = job->GetString(key).IsEmpty() ? PeekNextIOSection() : FindIOSection(job->GetString(key), 0);
            if (!section) return false;
            if (job->GetString(key).IsEmpty()) job->SetString(key, section->GetName());
        }
        return section && section->GetLoadCount() < 1;
    }
    return t1 == 9 || t1 == 10 || t2 == 9 || t2 == 10;
}

// ---- Taking a job -------------------------------------------------------------------------------

int CGLBrelMultiCrane::TakeNextJob() {
    // The job has left the work list by now, so it is destroyed on each way out. A result of 1
    // means the normal queueing below was done; 0 also covers the end-bay and escape paths, which
    // may have queued cycles themselves.
    std::unique_ptr<CMessage> job = SelectNextJob();
    if (!job) return 0;
    auto drop = [&](const char* reason) {
        LogDroppedJob(*job, reason);
        ReleaseJobReservations(*job);
        job.reset();
        ClearPairLocations();
        return 0;
    };
    // When SetPairOrder returns true, neither other check runs and MarkRelocations sets no flag.
    // HasDistinctTargets comes before MarkRelocations because the latter can already reserve
    // exchange shelves.
    if (!SetPairOrder(*job) && (!HasDistinctTargets(*job) || MarkRelocations(*job) != 1))
        return drop("Check Failed");
    const Cell t1 = GetTarget1(), t2 = GetTarget2();
    for (int v : {t1.bank, t1.bay, t1.level, t2.bank, t2.bay, t2.level})
        if (v < 1) {
            // One load fills all six values, so the loop ends after it. Example: a mode 4 job for
            // 3-5-2 leaves the second target at 0-0-0, and the reload sets both targets from the
            // job's own fields.
            if (!LoadPairLocations(*job)) return 0;
            break;
        }
    if (m_bRestrictCraneMove == 1) {
        MarkEndBays(*job);
        if (!IsStoringPairValid(*job)) {
            StopWithMessage(471);
            return 0;
        }
        if (m_bEndBay1 || m_bEndBay2) {
            if (IsEscape(*job)) {
                StopWithMessage(472);
                return 0;
            }
            // A result of 0 means the cycles are queued and the job is finished. With 1 nothing
            // was queued, and the job goes on to the normal queueing below.
            if (QueueEndBayCycles(*job) == 0) {
                m_bEndBay1 = m_bEndBay2 = 0;
                job.reset();
                ClearPairLocations();
                return 0;
            }
        }
    }
    // A shelf check of 2 means the front cell is occupied and no exchange shelf was found. This
    // must come before the switch: with two forks the failed search leaves the shelf at 0-0-0,
    // which a relocation cycle would take as its destination.
    if (IsEscape(*job) && m_nShelfCheck == 2) {
        ReportNoExchangeShelf(*job);
        job.reset();
        ClearPairLocations();
        return 0;
    }
    switch (job->GetInt("m_nNyuSyukoMode")) {
    case 7:
    case 8:
        if (m_bRelocateJob1 == 1 && m_bRelocateJob2 == 1) {
            QueueDoubleWithRelocations(*job);
            // The flags are cleared once used because MarkRelocations only ever sets them. A flag
            // left at 1 would give the next job a relocation it does not need.
            m_bRelocateJob1 = m_bRelocateJob2 = 0;
        } else if (m_bRelocateJob1 == 1 && m_bRelocateJob2 == 0) {
            QueueDoubleWithRelocation1(*job);
            m_bRelocateJob1 = 0;
        } else if (m_bRelocateJob1 == 0 && m_bRelocateJob2 == 1) {
            QueueDoubleWithRelocation2(*job);
            m_bRelocateJob2 = 0;
        } else if (m_bRelocateJob1 == 0 && m_bRelocateJob2 == 0) {
            QueueDoubleJob(*job);
        } else {
            return drop("Relocation Flags");
        }
        break;
    case 3:
    case 4:
        // For the single modes MarkRelocations sets only the first flag, so the second is not
        // looked at.
        if (m_bRelocateJob1 == 1) {
            QueueSingleWithRelocation(*job);
            m_bRelocateJob1 = 0;
        } else if (m_bRelocateJob1 == 0) {
            QueueSingleJob(*job);
        } else {
            return drop("Relocation Flags");
        }
        break;
    default:
        return drop("Unknown Mode");
    }
    // Targets left over from this job would pass the "below 1" test for the next one and keep its
    // own cells from being loaded.
    ClearPairLocations();
    return 1;
}

// ---- Relocation queueing ------------------------------------------------------------------------

void CGLBrelMultiCrane::QueueCyclesAtHead(std::vector<std::unique_ptr<CMessage>> cycles) {
    // Adding at the head reverses the order, so the cycles are walked backwards: for relocation
    // then job, the job is added first and the relocation lands before it. Both run ahead of
    // cycles already waiting.
    for (auto it = cycles.rbegin(); it != cycles.rend(); ++it) m_SubJobList.AddHead(it->release());
}

std::unique_ptr<CMessage> CGLBrelMultiCrane::MakeRelocationCycle(const CMessage& job, bool second) {
    const Cell target = second ? GetTarget2() : GetTarget1();
    // The pallet to move stands in the front bank at the target's own bay and level. Example:
    // target 3-5-2 has front bank 1, so the pallet at 1-5-2 goes to the exchange shelf.
    const int front[3] = {second ? m_nFrontBank2 : m_nFrontBank, target.bay, target.level};
    const Cell shelf = second ? GetExchangeShelf2() : GetExchangeShelf1();
    const int relocation[3] = {shelf.bank, shelf.bay, shelf.level};
    return MakeRelocationMessage(job, false, front, relocation);
}

void CGLBrelMultiCrane::QueueSingleWithRelocation(const CMessage& job) {
    std::vector<std::unique_ptr<CMessage>> cycles;
    // The relocation has to run first, as the pallet in front blocks the way to the job's cell.
    cycles.push_back(MakeRelocationCycle(job, false));
    cycles.push_back(MakeSingleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, job));
    QueueCyclesAtHead(std::move(cycles));
}

void CGLBrelMultiCrane::QueueDoubleWithRelocations(const CMessage& job) {
    std::vector<std::unique_ptr<CMessage>> cycles;
    cycles.push_back(MakeDoubleRelocationMessage(job, false));
    cycles.push_back(MakeDoubleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, m_nJobBank2, m_nJobBay2, m_nJobLevel2, &job));
    QueueCyclesAtHead(std::move(cycles));
}

void CGLBrelMultiCrane::QueueDoubleWithRelocation1(const CMessage& job) {
    std::vector<std::unique_ptr<CMessage>> cycles;
    cycles.push_back(MakeRelocationCycle(job, false));
    cycles.push_back(MakeDoubleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, m_nJobBank2, m_nJobBay2, m_nJobLevel2, &job));
    QueueCyclesAtHead(std::move(cycles));
}

void CGLBrelMultiCrane::QueueDoubleWithRelocation2(const CMessage& job) {
    std::vector<std::unique_ptr<CMessage>> cycles;
    // Only the second fork's front pallet is moved; the job's own cycle still serves both forks.
    cycles.push_back(MakeRelocationCycle(job, true));
    cycles.push_back(MakeDoubleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, m_nJobBank2, m_nJobBay2, m_nJobLevel2, &job));
    QueueCyclesAtHead(std::move(cycles));
}

// ---- End bays -----------------------------------------------------------------------------------

void CGLBrelMultiCrane::MarkEndBays(const CMessage& job) {
    if (!m_bDoubleFork) return;
    const int t1 = job.GetInt("m_nMessageType"), t2 = job.GetInt("m_nMessageType2");
    int bay1, level1, bay2, level2;
    if (t1 == 2 || t2 == 2) {
        bay1 = job.GetInt("m_nBay"), level1 = job.GetInt("m_nLevel");
        bay2 = job.GetInt("m_nBay2"), level2 = job.GetInt("m_nLevel2");
    } else if (IsRetrievalType(t1) && IsRetrievalType(t2)) {
        bay1 = job.GetInt("m_nCraneBayDestination"), level1 = job.GetInt("m_nCraneLevelDestination");
        bay2 = job.GetInt("m_nCraneBayDestination2"), level2 = job.GetInt("m_nCraneLevelDestination2");
    } else {
        return;
    }
    const int last = GetBayCount();
    if (bay1 == last) m_bEndBay1 = 1;
    if (bay2 == last) m_bEndBay2 = 1;
    // Fork 1 one bay above fork 2 at the same level: both reach their cells from one stop.
    if (m_bEndBay2 && bay1 == bay2 + 1 && level1 == level2) m_bEndBay1 = m_bEndBay2 = 0;
    // Exchange shelves are looked at after the marks were cancelled above, so a shelf in the last
    // bay still marks its fork.
    if (m_bRelocateJob1 || m_bRelocateJob2) {
        if (m_nRelocationBay == last) m_bEndBay1 = 1;
        if (m_nRelocationBay2 == last) m_bEndBay2 = 1;
    }
}

int CGLBrelMultiCrane::QueueEndBayCycles(const CMessage& job) {
    const bool r1 = m_bRelocateJob1 != 0, r2 = m_bRelocateJob2 != 0;
    const bool e1 = m_bEndBay1 != 0, e2 = m_bEndBay2 != 0;
    const Cell t1 = GetTarget1(), t2 = GetTarget2();
    auto singleAt = [&](const Cell& c) { return MakeSingleJobMessage(c.bank, c.bay, c.level, job); };
    std::vector<std::unique_ptr<CMessage>> cycles;
    if (r1) {
        // Each relocation goes directly before the cycle it clears the way for. With both forks
        // blocked and the second at the end bay this gives four cycles: relocation 1, job 1,
        // relocation 2, job 2.
        if (r2 && e2) {
            cycles.push_back(MakeRelocationCycle(job, false));
            cycles.push_back(singleAt(t1));
            cycles.push_back(MakeRelocationCycle(job, true));
            cycles.push_back(singleAt(t2));
            m_bRelocateJob1 = m_bRelocateJob2 = 0;
        } else if (!r2 && !e2) {
            cycles.push_back(MakeRelocationCycle(job, false));
            cycles.push_back(singleAt(t1));
            cycles.push_back(singleAt(t2));
            m_bRelocateJob1 = 0;
        } else {
            // Nothing is queued and the relocation flags stay set, so the caller's switch still
            // finds them and picks the matching double cycle.
            return 1;
        }
    } else if (r2) {
        if (!e2) return 1;
        cycles.push_back(singleAt(t1));
        cycles.push_back(MakeRelocationCycle(job, true));
        cycles.push_back(singleAt(t2));
        m_bRelocateJob2 = 0;
    } else {
        if (!e1 && !e2) return 1;
        const int t = job.GetInt("m_nMessageType"), u = job.GetInt("m_nMessageType2");
        // True for the pairs 3/3, 3/6, 6/3 and 6/6, which are the retrievals MarkEndBays can mark.
        // A storing pair 2/2 is split into two single cycles instead.
        const bool retrieval = t == 3 || (t == 6 && u == 3) || u == 6;
        if (!retrieval) {
            cycles.push_back(singleAt(t1));
            cycles.push_back(singleAt(t2));
        } else if (e1) {
            // The cell of the marked fork is passed second. With a mark on fork 1, or on both,
            // target 2 goes first; with a mark on fork 2 alone the order stays.
            cycles.push_back(BuildExchangedPairJob(t2.bank, t2.bay, t2.level, t1.bank, t1.bay, t1.level, job));
        } else {
            cycles.push_back(BuildExchangedPairJob(t1.bank, t1.bay, t1.level, t2.bank, t2.bay, t2.level, job));
        }
    }
    QueueCyclesAtHead(std::move(cycles));
    return 0;
}

// ---- No exchange shelf --------------------------------------------------------------------------

void CGLBrelMultiCrane::ReportNoExchangeShelf(const CMessage& job) {
    const Cell t1 = GetTarget1(), t2 = GetTarget2();
    if (!m_bDoubleFork) {
        CString location;
        location.Format("Location-%d-%d-%d", t1.bank, t1.bay, t1.level);
        StopWithMessage(CString(kNoExchangeShelfText) + "\n" + location);
        return;
    }
    // The second fork holds the blocking pallet in place of an exchange shelf.
    std::vector<std::unique_ptr<CMessage>> cycles;
    // A blocked fork gets an escape cycle and an unblocked one an ordinary cycle, with fork 1's
    // cycle first. Example: with only fork 2 blocked, fork 1's single cycle runs before escape
    // cycle 2.
    if (m_bRelocateJob1 && m_bRelocateJob2) {
        cycles.push_back(BuildEscapeCycle1(t1.bank, t1.bay, t1.level, job));
        cycles.push_back(BuildEscapeCycle2(t2.bank, t2.bay, t2.level, job));
    } else if (m_bRelocateJob1) {
        cycles.push_back(BuildEscapeCycle1(t1.bank, t1.bay, t1.level, job));
        cycles.push_back(BuildSingleCycleFromHalf2(t2.bank, t2.bay, t2.level, job));
    } else if (m_bRelocateJob2) {
        cycles.push_back(BuildSingleCycleWithWorkNames(t1.bank, t1.bay, t1.level, job));
        cycles.push_back(BuildEscapeCycle2(t2.bank, t2.bay, t2.level, job));
    }
    QueueCyclesAtHead(std::move(cycles));
    // TakeNextJob returns right after this call and skips its own resets, so the flags have to be
    // cleared here.
    m_bRelocateJob1 = m_bRelocateJob2 = 0;
}
