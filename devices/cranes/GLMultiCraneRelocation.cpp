// The two-arm crane's action lists, the relocation of a front pallet that stands before a back
// cell, the sub-job messages and the acceptance of a job with the reservation of its cells.
#include <memory>

#include "core/Message.h"
#include "core/MessageValue.h"
#include "devices/cranes/GLMultiCrane.h"

namespace {

// The relocation cells of double rack mode, in the order they are tried.
constexpr int kRelocationCells[4][3] = {{3, 1, 1}, {3, 2, 1}, {1, 1, 1}, {1, 2, 1}};

// Builds the key of one arm: an empty suffix gives the first arm's "m_nBank", "2" gives the second
// arm's "m_nBank2".
CString Key(const char* name, const char* suffix) { return CString(name) + suffix; }

// A flag key as 0 or 1 when it is a BOOL, else as the integer its text reads.
int ReadFlag(const CMessage& message, const CString& name) {
    const CMessageValue* value = message.GetValueObject(name);
    // An absent key reads as 0, so a job without the flag gets the default action order.
    if (!value) return 0;
    if (value->GetText() == "TRUE") return 1;
    if (value->GetText() == "FALSE") return 0;
    return value->GetInt();
}

void CopyInt(CMessage& out, const CMessage& source, const CString& name) { out.SetInt(name, source.GetInt(name)); }
void CopyFloat(CMessage& out, const CMessage& source, const CString& name) {
    out.SetFloat(name, float(source.GetFloat(name)));
}
void CopyString(CMessage& out, const CMessage& source, const CString& name) {
    out.SetString(name, source.GetString(name));
}

// The value object is copied whole, which keeps its kind: ReadFlag tells a BOOL from a number by
// its text. Without a source value the key is still written, as FALSE.
void CopyChangeActionList(CMessage& out, const CMessage& source) {
    auto value = std::make_unique<CMessageValue>();
    if (const CMessageValue* given = source.GetValueObject("bChangeActionList")) value->CopyFrom(*given);
    else value->SetBool(FALSE);
    out.SetValueObject("bChangeActionList", std::move(value));
}

// A destination already in crane coordinates is copied with its mark, so that it is not
// converted a second time.
void CopyConversionMark(CMessage& out, const CMessage& source) {
    // The mark is written only when it is set. AddStoringKeys does not call this: it writes world
    // values through WorldDestination, and these must stay unmarked.
    if (source.GetBool("bCraneCoordinates")) out.SetBool("bCraneCoordinates", TRUE);
}

// The world value of a destination axis: the saved "Old" value once the job was converted (or
// whenever one was saved), else the value as it stands.
float WorldDestination(const CMessage& source, const char* axis, const char* suffix) {
    // With the mark set, the old value is taken even when it is 0, since 0 can be a real
    // coordinate there. Without the mark, 0 means nothing was saved: Old 0 and current 3.0 give
    // 3.0, while Old 12.5 and current 3.0 give 12.5.
    const CString current = CString("m_f") + axis + "Destination" + suffix;
    const double old = source.GetFloat(CString("m_f") + axis + "DestinationOld" + suffix);
    return float(source.GetBool("bCraneCoordinates") || old != 0.0 ? old : source.GetFloat(current));
}

bool IsRetrievalType(int type) { return type == 3 || type == 6; }

// The cell comes from the arguments rather than from the source, so a caller can pass the cell the
// crane has noted. For a two-arm job this runs twice on the same message; SectionType has no
// suffix and is simply written again with the same value.
void AddStoringKeys(CMessage& out, const CMessage& source, int bank, int bay, int level, const char* suffix) {
    for (const char* axis : {"X", "Y", "Z"})
        out.SetFloat(CString("m_f") + axis + "Destination" + suffix, WorldDestination(source, axis, suffix));
    CopyFloat(out, source, Key("PalletSize", suffix));
    CopyString(out, source, "SectionType");
    for (const char* name : {"m_strDestinationElementName", "m_strPalletName", "m_strWorkDestination"})
        CopyString(out, source, Key(name, suffix));
    CopyInt(out, source, Key("m_nMessageType", suffix));
    out.SetInt(Key("m_nBank", suffix), bank);
    out.SetInt(Key("m_nBay", suffix), bay);
    out.SetInt(Key("m_nLevel", suffix), level);
}

// Retrieval messages carry the cell only as bank, bay and level, with no X, Y or Z destination.
// m_nCraneExitNO is shared by both arms and so has no suffix.
void AddRetrievalKeys(CMessage& out, const CMessage& source, int bank, int bay, int level, const char* suffix) {
    out.SetInt(Key("m_nCraneBankDestination", suffix), bank);
    out.SetInt(Key("m_nCraneBayDestination", suffix), bay);
    out.SetInt(Key("m_nCraneLevelDestination", suffix), level);
    CopyInt(out, source, Key("m_nMessageType", suffix));
    for (const char* name : {"m_strIOSecitionName", "m_strBarcode", "m_strGroup"}) CopyString(out, source, Key(name, suffix));
    CopyInt(out, source, "m_nCraneExitNO");
    for (const char* name : {"m_strDestination", "m_strPalletName", "m_strPalletDestination", "m_strPalletReturnDestination"})
        CopyString(out, source, Key(name, suffix));
}

}  // namespace

// ---- Action lists ---------------------------------------------------------------------------------

void CGLMultiCrane::AppendActions(std::initializer_list<int> actions) {
    // Codes are added at the tail, so they stay in the order given, behind anything already in the
    // list. The list holds raw pointers and does not delete them itself; FinishActionList does.
    for (int code : actions) {
        auto action = std::make_unique<CMessage>();
        action->SetInt("m_nAction", code);
        m_ActionList.AddTail(action.release());
    }
}

void CGLMultiCrane::BuildSingleActionList() { AppendActions({1, 2, 1, 3, 0}); }

void CGLMultiCrane::BuildActionList(const CMessage& subJob) {
    const int mode = subJob.GetInt("m_nNyuSyukoMode");
    // Only the value 1 counts as set. In mode 7 the flag puts the 4, 5 pair ahead of 1, 2; in mode
    // 8 it leaves the first half alone and puts 4, 6 ahead of 1, 3. Modes 5 and 6 use the default
    // order even though their messages carry the flag.
    const int secondFirst = ReadFlag(subJob, "bChangeActionList");
    if (mode == 7 && secondFirst == 1) AppendActions({4, 5, 1, 2, 1, 3, 4, 6, 0});
    else if (mode == 8 && secondFirst == 1) AppendActions({1, 2, 4, 5, 4, 6, 1, 3, 0});
    else AppendActions({1, 2, 4, 5, 1, 3, 4, 6, 0});
}

// Modes 1 to 4 are the one-arm sub-jobs (relocate out, relocate back, retrieve, store) and 5 to 8
// the same four for two arms. A mode outside 1 to 8 returns 0 with no action added, no reservation
// released and m_bTwoArmActionList unchanged.
int CGLMultiCrane::BuildSubJobActionList(const CMessage& subJob) {
    const int mode = subJob.GetInt("m_nNyuSyukoMode");
    if (mode >= 5 && mode <= 8) {
        BuildActionList(subJob);
        m_bTwoArmActionList = 1;
    } else if (mode >= 1 && mode <= 4) {
        BuildSingleActionList();
        m_bTwoArmActionList = 0;
    } else {
        return 0;
    }
    // The reservation has to last until the sub-job is turned into actions, so it is released here
    // and not when the sub-job is queued.
    ReleaseJobReservations(subJob);
    return 1;
}

// Clears the flags that ApplyFirstJobMessage set: flag 2 for a storing cell, flag 4 for a
// retrieval cell. Relocation modes 1, 2, 5 and 6 reserve nothing through that method and leave at
// once.
void CGLMultiCrane::ReleaseJobReservations(const CMessage& job) {
    const int mode = job.GetInt("m_nNyuSyukoMode");
    const bool storing = mode == 4 || mode == 8;
    if (!storing && mode != 3 && mode != 7) return;
    const bool twoArms = mode == 7 || mode == 8;
    for (const char* suffix : {"", "2"}) {
        // The empty suffix is the first arm and always runs; "2" is handled only for modes 7 and
        // 8.
        if (*suffix && !twoArms) break;
        const int bank = job.GetInt(Key(storing ? "m_nBank" : "m_nCraneBankDestination", suffix));
        const int bay = job.GetInt(Key(storing ? "m_nBay" : "m_nCraneBayDestination", suffix));
        const int level = job.GetInt(Key(storing ? "m_nLevel" : "m_nCraneLevelDestination", suffix));
        if (storing) SetCellFlag2(bank, bay, level, false);
        else SetCellFlag4(bank, bay, level, false);
        // A back cell also clears flag 4 of the front cell before it, at the same bay and level:
        // bank 3 clears bank 1, bank 4 clears bank 2.
        if (bank >= 3) SetCellFlag4(bank - 2, bay, level, false);
    }
}

// Resets the crane's work state and both arms, then deletes whatever actions are left. The list
// owns the messages that AppendActions released into it, so dropping the pointers without deleting
// them would leak.
int CGLMultiCrane::FinishActionList() {
    m_bMoveStarted = 0;
    m_nWorkInOutMode = 0;
    ClearFirstArm();
    ClearSecondArm();
    m_bActionDone = 0;
    m_nCurrentAction = 0;
    while (!m_ActionList.IsEmpty()) delete static_cast<CMessage*>(m_ActionList.RemoveHead());
    return 1;
}

// ---- Relocation ------------------------------------------------------------------------------------

int CGLMultiCrane::MarkRelocations(CMessage& job) {
    // Both types are stored before the checks below, because ChooseFirstRelocationCell and
    // ChooseSecondRelocationCell read them from the members.
    m_nCurrentMessageType = job.GetInt("m_nMessageType");
    m_nJobType2 = job.GetInt("m_nMessageType2");
    // One storing arm is enough to treat the whole job as storing, which decides the keys that
    // both cells are read from. MakeDoubleJobMessage uses the same rule.
    const bool storing = m_nCurrentMessageType == 2 || m_nJobType2 == 2;
    if (!storing && !IsRetrievalType(m_nCurrentMessageType) && !IsRetrievalType(m_nJobType2)) return 0;
    const int mode = job.GetInt("m_nNyuSyukoMode");
    const bool twoArms = mode == (storing ? 8 : 7);
    int cell[2][3];
    // The second arm's cell is read even for a one-arm job, but is then neither checked nor used.
    for (int arm = 0; arm < 2; ++arm) {
        const char* suffix = arm ? "2" : "";
        cell[arm][0] = job.GetInt(Key(storing ? "m_nBank" : "m_nCraneBankDestination", suffix));
        cell[arm][1] = job.GetInt(Key(storing ? "m_nBay" : "m_nCraneBayDestination", suffix));
        cell[arm][2] = job.GetInt(Key(storing ? "m_nLevel" : "m_nCraneLevelDestination", suffix));
    }
    // Valid bank, bay and level numbers start at 1, so a 0 marks an index that was not given.
    for (int arm = 0; arm < (twoArms ? 2 : 1); ++arm)
        if (cell[arm][0] == 0 || cell[arm][1] == 0 || cell[arm][2] == 0) return 0;
    // Both job cells are noted whatever needs relocating: the two-arm builders read them.
    m_nJobBank = cell[0][0], m_nJobBay = cell[0][1], m_nJobLevel = cell[0][2];
    if (twoArms) m_nJobBank2 = cell[1][0], m_nJobBay2 = cell[1][1], m_nJobLevel2 = cell[1][2];
    // Storing goes into an empty cell, retrieval takes from a full one.
    auto applies = [&](const int (&c)[3]) { return (GetCellLoad(c[0], c[1], c[2]) != nullptr) != storing; };
    // For storing, an empty target gives (false != true), so the check applies; for retrieval a
    // loaded one gives (true != false). The first arm goes first and claims its relocation cell,
    // so the second arm cannot be given the same one.
    if (applies(cell[0]) && CheckFirstRelocation(cell[0][0], cell[0][1], cell[0][2])) m_bRelocateJob1 = 1;
    if (twoArms && applies(cell[1]) && CheckSecondRelocation(cell[1][0], cell[1][1], cell[1][2])) m_bRelocateJob2 = 1;
    return 1;
}

namespace {

// Bank 3 stands behind bank 1 and bank 4 behind bank 2; any other bank is returned unchanged.
int FrontBankOf(int bank) { return bank == 3 ? 1 : bank == 4 ? 2 : bank; }

}  // namespace

// Returns true only when a pallet stands before the cell and a relocation cell was claimed for it.
// Banks 1 and 2 are front banks with nothing before them, so they need no move and leave
// m_nFrontBank as it was.
bool CGLMultiCrane::CheckFirstRelocation(int bank, int bay, int level) {
    m_nJobBank = bank, m_nJobBay = bay, m_nJobLevel = level;
    if (bank == 1 || bank == 2) return false;
    m_nFrontBank = FrontBankOf(bank);
    return ChooseFirstRelocationCell(m_nFrontBank, bay, level);
}

// The second arm's counterpart, with its own set of members, so that both arms' cells are still
// known when MakeDoubleRelocationMessage reads them together.
bool CGLMultiCrane::CheckSecondRelocation(int bank, int bay, int level) {
    m_nJobBank2 = bank, m_nJobBay2 = bay, m_nJobLevel2 = level;
    if (bank == 1 || bank == 2) return false;
    m_nFrontBank2 = FrontBankOf(bank);
    return ChooseSecondRelocationCell(m_nFrontBank2, bay, level);
}

bool CGLMultiCrane::ChooseFirstRelocationCell(int bank, int bay, int level) {
    // An empty front cell leaves the way free, so no relocation cell is claimed.
    if (!GetCellLoad(bank, bay, level)) return false;
    if (m_nCurrentMessageType != 2 && !IsRetrievalType(m_nCurrentMessageType)) return false;
    return ChooseRelocationCell(&m_nRelocationBank, &m_nRelocationBay, &m_nRelocationLevel);
}

bool CGLMultiCrane::ChooseSecondRelocationCell(int bank, int bay, int level) {
    if (!GetCellLoad(bank, bay, level)) return false;
    // The second arm is judged by its own type. In a job where only the first type is storing or
    // retrieval, this arm gets no relocation.
    if (m_nJobType2 != 2 && !IsRetrievalType(m_nJobType2)) return false;
    return ChooseRelocationCell(&m_nRelocationBank2, &m_nRelocationBay2, &m_nRelocationLevel2);
}

// Takes the first free cell of the table and claims it. With everything empty and unclaimed, the
// first call gives {3, 1, 1} and the next {3, 2, 1}. When nothing is free the outputs are left
// untouched.
bool CGLMultiCrane::ChooseRelocationCell(int* bank, int* bay, int* level) {
    auto empty = [this](const int (&c)[3]) { return GetCellLoad(c[0], c[1], c[2]) == nullptr; };
    for (int i = 0; i < 4; ++i) {
        const int(&cell)[3] = kRelocationCells[i];
        // The claim is tested besides the load, because a cell promised to the other arm stays
        // empty until the pallet is laid down there.
        if (m_bRelocationCellTaken[i] || !empty(cell)) continue;
        // A back cell serves only while its front cell is empty too.
        if (cell[0] == 3 && !empty(kRelocationCells[i + 2])) continue;
        m_bRelocationCellTaken[i] = 1;
        *bank = cell[0], *bay = cell[1], *level = cell[2];
        return true;
    }
    return false;
}

// Drops the claim of a cell that holds no load and keeps that of a loaded one. A cell claimed but
// not yet filled is released too, so the call belongs after the relocated pallets have returned,
// not between claim and move.
void CGLMultiCrane::ReleaseRelocationCells() {
    for (int i = 0; i < 4; ++i)
        if (!GetCellLoad(kRelocationCells[i][0], kRelocationCells[i][1], kRelocationCells[i][2]))
            m_bRelocationCellTaken[i] = 0;
}

// ---- Sub-job messages --------------------------------------------------------------------------------

void CGLMultiCrane::AddRelocationKeys(CMessage& out, const CMessage& source, bool back, const int (&front)[3],
                                      const int (&relocation)[3], const char* suffix) {
    // The way out runs from the front cell to the relocation cell, the way back swaps the two. The
    // coordinates below follow the destination of the chosen direction.
    const int(&from)[3] = back ? relocation : front;
    const int(&to)[3] = back ? front : relocation;
    out.SetInt(Key("m_nCraneBankOriginal", suffix), from[0]);
    out.SetInt(Key("m_nCraneBayOriginal", suffix), from[1]);
    out.SetInt(Key("m_nCraneLevelOriginal", suffix), from[2]);
    out.SetInt(Key("m_nCraneBankDestination", suffix), to[0]);
    out.SetInt(Key("m_nCraneBayDestination", suffix), to[1]);
    out.SetInt(Key("m_nCraneLevelDestination", suffix), to[2]);
    // X is the bay number times the cell length: bay 2 with a length of 1.5 gives 3.0. Y is the
    // height of the level's base measured from the crane's own base.
    out.SetFloat(Key("m_fXDestination", suffix), float(to[1]) * GetRackCellLength());
    out.SetFloat(Key("m_fYDestination", suffix), GetLevelBase(to[2]) - GetCraneBaseHeight());
    CopyFloat(out, source, Key("m_fZDestination", suffix));
    CopyFloat(out, source, Key("PalletSize", suffix));
    CopyString(out, source, "SectionType");
    for (const char* name : {"m_strDestinationElementName", "m_strPalletName", "m_strWorkDestination"})
        CopyString(out, source, Key(name, suffix));
    // Type 9 is the move out and 10 the move back. ApplyFirstJobMessage accepts both without
    // checking or reserving a cell.
    out.SetInt(Key("m_nMessageType", suffix), back ? 10 : 9);
    CopyConversionMark(out, source);
}

std::unique_ptr<CMessage> CGLMultiCrane::MakeRelocationMessage(const CMessage& source, bool back,
                                                               const int (&front)[3], const int (&relocation)[3]) {
    auto message = std::make_unique<CMessage>();
    AddRelocationKeys(*message, source, back, front, relocation, "");
    // Modes 1 and 2 make BuildSubJobActionList choose the one-arm action list.
    message->SetInt("m_nNyuSyukoMode", back ? 2 : 1);
    return message;
}

// Reads both arms' cells from the members, so both CheckFirstRelocation and CheckSecondRelocation
// must have succeeded for this job before it is called.
std::unique_ptr<CMessage> CGLMultiCrane::MakeDoubleRelocationMessage(const CMessage& source, bool back) {
    const int front[3] = {m_nFrontBank, m_nJobBay, m_nJobLevel};
    const int relocation[3] = {m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel};
    const int front2[3] = {m_nFrontBank2, m_nJobBay2, m_nJobLevel2};
    const int relocation2[3] = {m_nRelocationBank2, m_nRelocationBay2, m_nRelocationLevel2};
    auto message = std::make_unique<CMessage>();
    AddRelocationKeys(*message, source, back, front, relocation, "");
    AddRelocationKeys(*message, source, back, front2, relocation2, "2");
    message->SetInt("m_nNyuSyukoMode", back ? 6 : 5);
    CopyChangeActionList(*message, source);
    return message;
}

// The mode is derived from the type, not copied: 2 gives mode 4, and 3 or 6 gives mode 3. For
// another type the result is an empty message, not null.
std::unique_ptr<CMessage> CGLMultiCrane::MakeSingleJobMessage(int bank, int bay, int level, const CMessage& source) {
    auto message = std::make_unique<CMessage>();
    const int type = source.GetInt("m_nMessageType");
    if (type == 2) {
        AddStoringKeys(*message, source, bank, bay, level, "");
        message->SetInt("m_nNyuSyukoMode", 4);
    } else if (IsRetrievalType(type)) {
        AddRetrievalKeys(*message, source, bank, bay, level, "");
        message->SetInt("m_nNyuSyukoMode", 3);
    }
    return message;
}

std::unique_ptr<CMessage> CGLMultiCrane::MakeDoubleJobMessage(int bank, int bay, int level, int bank2, int bay2,
                                                              int level2, const CMessage* source) {
    // Only a missing source gives null. Types that are neither storing nor retrieval give an empty
    // message, without even the action order flag.
    if (!source) return nullptr;
    auto message = std::make_unique<CMessage>();
    const int type = source->GetInt("m_nMessageType"), type2 = source->GetInt("m_nMessageType2");
    // Storing wins when either arm stores, and both arms are then written with the storing keys.
    if (type == 2 || type2 == 2) {
        AddStoringKeys(*message, *source, bank, bay, level, "");
        AddStoringKeys(*message, *source, bank2, bay2, level2, "2");
        message->SetInt("m_nNyuSyukoMode", 8);
    } else if (IsRetrievalType(type) || IsRetrievalType(type2)) {
        AddRetrievalKeys(*message, *source, bank, bay, level, "");
        AddRetrievalKeys(*message, *source, bank2, bay2, level2, "2");
        message->SetInt("m_nNyuSyukoMode", 7);
    } else {
        return message;
    }
    CopyChangeActionList(*message, *source);
    return message;
}

// The copy is rebuilt through the job builder, so it holds only the keys written there, and a new
// key must be added to AddStoringKeys or AddRetrievalKeys to survive. The type decides whether the
// cell is read from the storing or the retrieval keys.
std::unique_ptr<CMessage> CGLMultiCrane::CloneJobMessage(const CMessage& job) {
    if (job.GetInt("m_nMessageType") == 2)
        return MakeSingleJobMessage(job.GetInt("m_nBank"), job.GetInt("m_nBay"), job.GetInt("m_nLevel"), job);
    return MakeSingleJobMessage(job.GetInt("m_nCraneBankDestination"), job.GetInt("m_nCraneBayDestination"),
                                job.GetInt("m_nCraneLevelDestination"), job);
}

// The test on both types has to match the one in MakeDoubleJobMessage; otherwise the cells would
// be read from one set of keys and written to the other.
std::unique_ptr<CMessage> CGLMultiCrane::CloneDoubleJobMessage(const CMessage& job) {
    if (job.GetInt("m_nMessageType") == 2 || job.GetInt("m_nMessageType2") == 2)
        return MakeDoubleJobMessage(job.GetInt("m_nBank"), job.GetInt("m_nBay"), job.GetInt("m_nLevel"),
                                    job.GetInt("m_nBank2"), job.GetInt("m_nBay2"), job.GetInt("m_nLevel2"), &job);
    return MakeDoubleJobMessage(job.GetInt("m_nCraneBankDestination"), job.GetInt("m_nCraneBayDestination"),
                                job.GetInt("m_nCraneLevelDestination"), job.GetInt("m_nCraneBankDestination2"),
                                job.GetInt("m_nCraneBayDestination2"), job.GetInt("m_nCraneLevelDestination2"), &job);
}

// ---- Queueing sub-jobs -----------------------------------------------------------------------------------

void CGLMultiCrane::QueueSingleJobOn(CObList& list, const CMessage& job) { list.AddHead(CloneJobMessage(job).release()); }

void CGLMultiCrane::QueueDoubleJobOn(CObList& list, const CMessage& job) {
    // The list takes over the raw pointer, and the new job goes ahead of the entries already
    // waiting.
    list.AddHead(CloneDoubleJobMessage(job).release());
}

void CGLMultiCrane::QueueSingleJobWithRelocationOn(CObList& list, const CMessage& job) {
    const int front[3] = {m_nFrontBank, m_nJobBay, m_nJobLevel};
    const int relocation[3] = {m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel};
    // Insertion at the head reverses the order, so the last step is added first. From the head the
    // list then reads: move the front pallet out, do the job, move the pallet back. The job's cell
    // comes from the members, so MarkRelocations must have run for this same job.
    list.AddHead(MakeRelocationMessage(job, true, front, relocation).release());
    list.AddHead(MakeSingleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, job).release());
    list.AddHead(MakeRelocationMessage(job, false, front, relocation).release());
}

void CGLMultiCrane::QueueDoubleJobWithBothRelocationsOn(CObList& list, const CMessage& job) {
    // Same reversed insertion as for a single job, here with two-arm messages in all three steps:
    // mode 5, then 7 or 8, then 6.
    list.AddHead(MakeDoubleRelocationMessage(job, true).release());
    list.AddHead(
        MakeDoubleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, m_nJobBank2, m_nJobBay2, m_nJobLevel2, &job).release());
    list.AddHead(MakeDoubleRelocationMessage(job, false).release());
}

// Used when only the first arm's cell is blocked: its front and relocation cells are passed on,
// while the job itself still covers both arms.
void CGLMultiCrane::QueueDoubleJobWithFirstRelocationOn(CObList& list, const CMessage& job) {
    const int front[3] = {m_nFrontBank, m_nJobBay, m_nJobLevel};
    const int relocation[3] = {m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel};
    QueueDoubleJobWithOneRelocationOn(list, job, front, relocation);
}

void CGLMultiCrane::QueueDoubleJobWithSecondRelocationOn(CObList& list, const CMessage& job) {
    const int front[3] = {m_nFrontBank2, m_nJobBay2, m_nJobLevel2};
    const int relocation[3] = {m_nRelocationBank2, m_nRelocationBay2, m_nRelocationLevel2};
    QueueDoubleJobWithOneRelocationOn(list, job, front, relocation);
}

void CGLMultiCrane::QueueDoubleJobWithOneRelocationOn(CObList& list, const CMessage& job, const int (&front)[3],
                                                      const int (&relocation)[3]) {
    // The relocation is a one-arm message with unsuffixed keys, whichever arm's cell is blocked.
    // From the head the modes run 1, then 7 or 8, then 2, so the action list changes from one arm
    // to two and back.
    list.AddHead(MakeRelocationMessage(job, true, front, relocation).release());
    list.AddHead(
        MakeDoubleJobMessage(m_nJobBank, m_nJobBay, m_nJobLevel, m_nJobBank2, m_nJobBay2, m_nJobLevel2, &job).release());
    list.AddHead(MakeRelocationMessage(job, false, front, relocation).release());
}

// These wrappers put their sub-jobs straight into m_SubJobList.
void CGLMultiCrane::QueueSingleJob(const CMessage& job) { QueueSingleJobOn(m_SubJobList, job); }
void CGLMultiCrane::QueueDoubleJob(const CMessage& job) { QueueDoubleJobOn(m_SubJobList, job); }
void CGLMultiCrane::QueueSingleJobWithRelocation(const CMessage& job) { QueueSingleJobWithRelocationOn(m_SubJobList, job); }
void CGLMultiCrane::QueueDoubleJobWithBothRelocations(const CMessage& job) {
    QueueDoubleJobWithBothRelocationsOn(m_SubJobList, job);
}
void CGLMultiCrane::QueueDoubleJobWithFirstRelocation(const CMessage& job) {
    QueueDoubleJobWithFirstRelocationOn(m_SubJobList, job);
}
void CGLMultiCrane::QueueDoubleJobWithSecondRelocation(const CMessage& job) {
    QueueDoubleJobWithSecondRelocationOn(m_SubJobList, job);
}
// The cycle variants build the same sequences but put them into m_CycleStagingList, leaving
// m_SubJobList untouched.
void CGLMultiCrane::QueueCycleSingleJob(const CMessage& job) { QueueSingleJobOn(m_CycleStagingList, job); }
void CGLMultiCrane::QueueCycleDoubleJob(const CMessage& job) { QueueDoubleJobOn(m_CycleStagingList, job); }
void CGLMultiCrane::QueueCycleSingleJobWithRelocation(const CMessage& job) {
    QueueSingleJobWithRelocationOn(m_CycleStagingList, job);
}
void CGLMultiCrane::QueueCycleDoubleJobWithBothRelocations(const CMessage& job) {
    QueueDoubleJobWithBothRelocationsOn(m_CycleStagingList, job);
}
void CGLMultiCrane::QueueCycleDoubleJobWithFirstRelocation(const CMessage& job) {
    QueueDoubleJobWithFirstRelocationOn(m_CycleStagingList, job);
}
void CGLMultiCrane::QueueCycleDoubleJobWithSecondRelocation(const CMessage& job) {
    QueueDoubleJobWithSecondRelocationOn(m_CycleStagingList, job);
}

// ---- Acceptance ----------------------------------------------------------------------------------------

bool CGLMultiCrane::ApplyFirstJobMessage(std::unique_ptr<CMessage>& job) {
    if (!job) return false;
    const int type = job->GetInt("m_nMessageType");
    const bool twoArms = job->GetInt("m_nNyuSyukoMode") == (type == 2 ? 8 : 7);
    if (type == 2) {
        // The check comes before any flag is set, so a refused storing job has nothing to undo.
        if (CheckStoringJob(*job) != 1) return false;
        SetCellFlag2(job->GetInt("m_nBank"), job->GetInt("m_nBay"), job->GetInt("m_nLevel"), true);
        if (twoArms) SetCellFlag2(job->GetInt("m_nBank2"), job->GetInt("m_nBay2"), job->GetInt("m_nLevel2"), true);
        return true;
    }
    if (type == 9 || type == 10) return true;
    if (!IsRetrievalType(type)) return false;
    // With no load in the crane's charge the job is refused before CheckRetrievalJob is called.
    if (GetLoadCount() < 1 || CheckRetrievalJob(job) != 1) return false;
    // The cells reserved here; only bits this call set are cleared again on a refusal.
    int reserved[2][3] = {};
    int count = 0;
    for (const char* suffix : {"", "2"}) {
        if (*suffix && !twoArms) break;
        // The slot is filled before the test below, but count grows only after a reservation. If
        // the first arm's cell is skipped, the second arm's overwrites slot 0, so the first count
        // entries are exactly the cells reserved here.
        int(&cell)[3] = reserved[count];
        cell[0] = job->GetInt(Key("m_nCraneBankDestination", suffix));
        cell[1] = job->GetInt(Key("m_nCraneBayDestination", suffix));
        cell[2] = job->GetInt(Key("m_nCraneLevelDestination", suffix));
        // A cell already being retrieved keeps its bit and is not recorded; clearing it on a
        // refusal would take away a reservation made earlier.
        if (GetCellStatus(cell[0], cell[1], cell[2]) & kCellRetrieving) continue;
        SetCellFlag4(cell[0], cell[1], cell[2], true);
        ++count;
    }
    // Type 3 is accepted at this point. Type 6 also needs its named section to exist and to be
    // empty; otherwise the reservations are taken back and the job is refused.
    if (type == 3) return true;
    CGLElement* section = FindNamedIOSection(*job, job->GetString("m_strIOSecitionName"));
    if (section && section->GetLoadCount() < 1) return true;
    for (int i = 0; i < count; ++i) SetCellFlag4(reserved[i][0], reserved[i][1], reserved[i][2], false);
    return false;
}
