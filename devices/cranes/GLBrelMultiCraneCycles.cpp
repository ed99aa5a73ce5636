// The double-fork crane's cycle messages: one crane cycle for fork 1 or for both forks, built from
// a job for its own cells or for given ones, and the pair whose forks trade their halves.
#include <memory>

#include "core/Message.h"
#include "core/MessageValue.h"
#include "devices/cranes/GLBrelMultiCrane.h"

namespace {

// The suffix is "" for fork 1's half and "2" for fork 2's.
CString Key(const char* name, const char* suffix) { return CString(name) + suffix; }

// Copies a key's value as it stands (type and text), under another name where asked.
void CopyValue(CMessage& out, const CMessage& job, const CString& to, const CString& from) {
    // Looked up as an object rather than through a typed getter, so that a missing key can be told
    // from a value of 0 or an empty text.
    const CMessageValue* given = job.GetValueObject(from);
    if (!given) return;  // a key the job lacks reads as its default in the copy too
    auto value = std::make_unique<CMessageValue>();
    value->CopyFrom(*given);
    out.SetValueObject(to, std::move(value));
}
void CopyValue(CMessage& out, const CMessage& job, const CString& name) { CopyValue(out, job, name, name); }

// Types 3 and 6 are built alike as retrievals; type 2 is storing, and type 9 is the move within
// the rack that BuildEscapeCycle writes.
bool IsRetrievalType(int type) { return type == 3 || type == 6; }

// The keys of each half, apart from its cell and the destinations.
const char* const kStoringKeys[] = {"PalletSize", "m_strDestinationElementName", "m_strPalletName",
                                    "m_strWorkDestination", "m_nMessageType", "m_nDepalltizeCount"};
// The texts are the messages' own keys and must stay spelled as they are: with a changed spelling
// the lookup would miss, and the key would silently be absent from the copy.
const char* const kRetrievalKeys[] = {"m_nMessageType", "m_strIOSecitionName", "m_strBarcode", "m_strGroup",
                                      "m_strDestination", "m_strPalletName", "m_strPalletDestination",
                                      "m_strPalletReturnDestination", "m_nDepalltizeCount"};
// m_nDepalltizeCount also stands in both lists above. Copying it twice does no harm, because the
// value comes from the job each time.
const char* const kBatchKeys[] = {"m_nPurpose", "SeqID", "BatchID", "m_nDepalltizeCount", "m_strBunkiCode", "bBatchLast"};
const char* const kStoringCell[] = {"m_nBank", "m_nBay", "m_nLevel"};
const char* const kRetrievalCell[] = {"m_nCraneBankDestination", "m_nCraneBayDestination", "m_nCraneLevelDestination"};

// The array reference fixes the length at three, so a key list of another size does not compile.
void WriteCell(CMessage& out, const char* const (&keys)[3], const char* suffix, int bank, int bay, int level) {
    out.SetInt(Key(keys[0], suffix), bank);
    out.SetInt(Key(keys[1], suffix), bay);
    out.SetInt(Key(keys[2], suffix), level);
}

// A storing half: each destination its "Old" value where that is set. The half's keys are
// written with the suffix and read from the job's half of the suffix `from`.
void AddStoringHalf(CMessage& out, const CMessage& job, const char* suffix, int bank, int bay, int level,
                    const char* from) {
    // An "Old" value of 0 counts as not set. With m_fXDestinationOld = 12.5 and m_fXDestination =
    // 20 the cycle gets 12.5; with an "Old" of 0 it gets 20. When `from` is "2" and the suffix is
    // empty, fork 2's values land under fork 1's keys.
    for (const char* axis : {"X", "Y", "Z"}) {
        const CString name = CString("m_f") + axis + "Destination";
        const double old = job.GetFloat(CString("m_f") + axis + "DestinationOld" + from);
        out.SetFloat(name + suffix, float(old != 0.0 ? old : job.GetFloat(name + from)));
    }
    for (const char* name : kStoringKeys) CopyValue(out, job, Key(name, suffix), Key(name, from));
    // Has no suffix: both halves of a cycle share one SectionType, just as retrieval halves share
    // m_nCraneExitNO.
    CopyValue(out, job, "SectionType");
    WriteCell(out, kStoringCell, suffix, bank, bay, level);
}
void AddStoringHalf(CMessage& out, const CMessage& job, const char* suffix, int bank, int bay, int level) {
    AddStoringHalf(out, job, suffix, bank, bay, level, suffix);
}

void AddRetrievalHalf(CMessage& out, const CMessage& job, const char* suffix, int bank, int bay, int level,
                      const char* from) {
    for (const char* name : kRetrievalKeys) CopyValue(out, job, Key(name, suffix), Key(name, from));
    CopyValue(out, job, "m_nCraneExitNO");
    WriteCell(out, kRetrievalCell, suffix, bank, bay, level);
}
void AddRetrievalHalf(CMessage& out, const CMessage& job, const char* suffix, int bank, int bay, int level) {
    AddRetrievalHalf(out, job, suffix, bank, bay, level, suffix);
}

// Batch data of fork 1 (with the cycle's "ZDisplacement") or of fork 2, from the job's batch data
// of the suffix `from`.
void AddBatchData(CMessage& out, const CMessage& job, const char* suffix, const char* from) {
    // True for the empty suffix only. ZDisplacement exists once per cycle, so fork 2's half must
    // not bring it again.
    if (!*suffix) CopyValue(out, job, "ZDisplacement");
    for (const char* name : kBatchKeys) CopyValue(out, job, Key(name, suffix), Key(name, from));
}
void AddBatchData(CMessage& out, const CMessage& job, const char* suffix) { AddBatchData(out, job, suffix, suffix); }

void CopyWorkNames(CMessage& out, const CMessage& job) {
    CopyValue(out, job, "m_strWorkName");
    CopyValue(out, job, "m_strWorkName2");
}

}  // namespace

// Builds a new message from the listed keys instead of copying the job, so keys outside the lists
// are left behind. A type that is neither storing nor retrieval gives an empty message, not null.
std::unique_ptr<CMessage> CGLBrelMultiCrane::MakeSingleJobMessage(int bank, int bay, int level, const CMessage& job) {
    auto message = std::make_unique<CMessage>();
    const int type = job.GetInt("m_nMessageType");
    if (type == 2) {
        AddStoringHalf(*message, job, "", bank, bay, level);
        message->SetInt("m_nNyuSyukoMode", 4);
    } else if (IsRetrievalType(type)) {
        AddRetrievalHalf(*message, job, "", bank, bay, level);
        message->SetInt("m_nNyuSyukoMode", 3);
    } else {
        return message;
    }
    AddBatchData(*message, job, "");
    return message;
}

// The cell is read from the keys that match the type, because a storing job and a retrieval job
// keep their cells under different names.
std::unique_ptr<CMessage> CGLBrelMultiCrane::CloneJobMessage(const CMessage& job) {
    const char* const(&cell)[3] = job.GetInt("m_nMessageType") == 2 ? kStoringCell : kRetrievalCell;
    return MakeSingleJobMessage(job.GetInt(cell[0]), job.GetInt(cell[1]), job.GetInt(cell[2]), job);
}

// One storing half is enough to build both halves as storing, since that test comes first: types 2
// and 3 give mode 8, types 0 and 6 give mode 7. A null job gives null, an unknown pair of types an
// empty message.
std::unique_ptr<CMessage> CGLBrelMultiCrane::MakeDoubleJobMessage(int bank, int bay, int level, int bank2, int bay2,
                                                                  int level2, const CMessage* job) {
    if (!job) return nullptr;
    auto message = std::make_unique<CMessage>();
    const int type = job->GetInt("m_nMessageType"), type2 = job->GetInt("m_nMessageType2");
    if (type == 2 || type2 == 2) {
        AddStoringHalf(*message, *job, "", bank, bay, level);
        AddStoringHalf(*message, *job, "2", bank2, bay2, level2);
        message->SetInt("m_nNyuSyukoMode", 8);
    } else if (IsRetrievalType(type) || IsRetrievalType(type2)) {
        AddRetrievalHalf(*message, *job, "", bank, bay, level);
        AddRetrievalHalf(*message, *job, "2", bank2, bay2, level2);
        message->SetInt("m_nNyuSyukoMode", 7);
    } else {
        return message;
    }
    // The key is written even when the job lacks it, so a double cycle of either kind carries an
    // explicit value.
    if (job->GetValueObject("bChangeActionList")) CopyValue(*message, *job, "bChangeActionList");
    else message->SetBool("bChangeActionList", FALSE);
    AddBatchData(*message, *job, "");
    AddBatchData(*message, *job, "2");
    return message;
}

std::unique_ptr<CMessage> CGLBrelMultiCrane::CloneDoubleJobMessage(const CMessage& job) {
    // Must stay the same test as in MakeDoubleJobMessage; otherwise the cells would be read from
    // one set of keys and written under the other.
    const bool storing = job.GetInt("m_nMessageType") == 2 || job.GetInt("m_nMessageType2") == 2;
    const char* const(&cell)[3] = storing ? kStoringCell : kRetrievalCell;
    return MakeDoubleJobMessage(job.GetInt(cell[0]), job.GetInt(cell[1]), job.GetInt(cell[2]),
                                job.GetInt(Key(cell[0], "2")), job.GetInt(Key(cell[1], "2")),
                                job.GetInt(Key(cell[2], "2")), &job);
}

// Takes cell A for fork 1 and B for fork 2 and writes them crosswise, together with each half's
// data. With A = 3,5,2 and B = 4,7,1, fork 1 gets 4,7,1 and fork 2 gets 3,5,2.
std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildExchangedPairJob(int bankA, int bayA, int levelA, int bankB, int bayB,
                                                                   int levelB, const CMessage& job) {
    auto message = std::make_unique<CMessage>();
    CMessage& out = *message;
    const int type = job.GetInt("m_nMessageType"), type2 = job.GetInt("m_nMessageType2");
    // Both copies read from the job and write to the new message, so neither overwrites the
    // other's source and no temporary is needed.
    auto swap = [&](const char* name) {
        CopyValue(out, job, name, Key(name, "2"));
        CopyValue(out, job, Key(name, "2"), name);
    };
    if (type == 2 || type2 == 2) {
        WriteCell(out, kStoringCell, "", bankB, bayB, levelB);
        WriteCell(out, kStoringCell, "2", bankA, bayA, levelA);
        // The destinations as they stand: the "Old" values are not read here.
        for (const char* name : {"m_fXDestination", "m_fYDestination", "m_fZDestination"}) swap(name);
        for (const char* name : kStoringKeys) swap(name);
        CopyValue(out, job, "SectionType");
        out.SetInt("m_nNyuSyukoMode", 8);
    } else if (IsRetrievalType(type) || IsRetrievalType(type2)) {
        WriteCell(out, kRetrievalCell, "", bankB, bayB, levelB);
        WriteCell(out, kRetrievalCell, "2", bankA, bayA, levelA);
        for (const char* name : kRetrievalKeys) swap(name);
        CopyValue(out, job, "m_nCraneExitNO");
        out.SetInt("m_nNyuSyukoMode", 7);
    } else {
        return message;
    }
    swap("m_strWorkName");
    // Belongs to the cycle and not to a fork, so it is copied straight while the batch data trades
    // places.
    CopyValue(out, job, "ZDisplacement");
    for (const char* name : kBatchKeys) swap(name);
    return message;
}

// ---- Escape cycles ------------------------------------------------------------------------------

std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildSingleCycleWithWorkNames(int bank, int bay, int level,
                                                                           const CMessage& job) {
    auto message = MakeSingleJobMessage(bank, bay, level, job);
    // Mode 0 marks the empty message of an unknown type; it stays empty, so that a caller can
    // still recognise it.
    if (message->GetInt("m_nNyuSyukoMode") != 0) CopyWorkNames(*message, job);
    return message;
}

// Turns the job's second half into a cycle for one fork: read with suffix "2", written without
// one. The type is m_nMessageType2, so fork 1's type has no influence.
std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildSingleCycleFromHalf2(int bank, int bay, int level,
                                                                       const CMessage& job) {
    auto message = std::make_unique<CMessage>();
    const int type = job.GetInt("m_nMessageType2");
    if (type == 2) {
        AddStoringHalf(*message, job, "", bank, bay, level, "2");
        message->SetInt("m_nNyuSyukoMode", 4);
    } else if (IsRetrievalType(type)) {
        AddRetrievalHalf(*message, job, "", bank, bay, level, "2");
        message->SetInt("m_nNyuSyukoMode", 3);
    } else {
        return message;
    }
    CopyWorkNames(*message, job);
    AddBatchData(*message, job, "", "2");
    return message;
}

std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildEscapeCycle1(int bank, int bay, int level, const CMessage& job) {
    return BuildEscapeCycle(bank, bay, level, job, false);
}

std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildEscapeCycle2(int bank, int bay, int level, const CMessage& job) {
    return BuildEscapeCycle(bank, bay, level, job, true);
}

// Builds a cycle for a back cell whose front cell is occupied. `second` names the deciding half of
// the job, but the roles of the forks follow from its type: storing works on the back cell with
// fork 1, retrieval with fork 2.
std::unique_ptr<CMessage> CGLBrelMultiCrane::BuildEscapeCycle(int bank, int bay, int level, const CMessage& job,
                                                              bool second) {
    auto message = std::make_unique<CMessage>();
    CMessage& out = *message;
    const char* from = second ? "2" : "";
    const int type = job.GetInt(Key("m_nMessageType", from));
    // `bank` is the back cell's bank, so bank 3 gives front bank 1 and bank 4 gives 2. The cells
    // share bay and level, which is why the moves below change only the bank.
    const int front = bank - 2;
    // A move within the rack (type 9) by the cycle's half `to`, from one cell to another; its
    // pallet data from the deciding half of the job.
    auto addMove = [&](const char* to, int fromBank, int toBank) {
        out.SetInt(Key("m_nCraneBankOriginal", to), fromBank);
        out.SetInt(Key("m_nCraneBayOriginal", to), bay);
        out.SetInt(Key("m_nCraneLevelOriginal", to), level);
        WriteCell(out, kRetrievalCell, to, toBank, bay, level);
        // The position is computed from bay and level instead of being copied, because the job's
        // destination does not describe this move. Bay 4 with a cell length of 1.5 gives X = 6; Y
        // is the level's base less the crane's base height.
        out.SetFloat(Key("m_fXDestination", to), float(bay) * GetRackCellLength());
        out.SetFloat(Key("m_fYDestination", to), GetLevelBase(level) - GetCraneBaseHeight());
        for (const char* name : {"m_fZDestination", "PalletSize", "SectionType", "m_strDestinationElementName",
                                 "m_strPalletName", "m_strWorkDestination"})
            CopyValue(out, job, Key(name, to), Key(name, from));
        out.SetInt(Key("m_nMessageType", to), 9);
    };
    if (type == 2) {
        // The deciding half stores into the back cell while fork 2 holds the front pallet.
        AddStoringHalf(out, job, "", bank, bay, level, from);
        // Start and end are the same cell: for a store into 3,5,2 the pallet of 1,5,2 is taken out
        // and goes back to 1,5,2.
        addMove("2", front, front);
    } else if (IsRetrievalType(type)) {
        // Fork 1 puts the front pallet into the back cell that fork 2 empties.
        addMove("", front, bank);
        // After a retrieval from 3,5,2 the pallet that stood in 1,5,2 is in 3,5,2, and the front
        // cell is empty.
        AddRetrievalHalf(out, job, "2", bank, bay, level, from);
    } else {
        return message;
    }
    out.SetInt("m_nNyuSyukoMode", 5);
    CopyWorkNames(out, job);
    // Both halves get the deciding half's batch data, because the move serves the same job as the
    // store or retrieval.
    AddBatchData(out, job, "", from);
    AddBatchData(out, job, "2", from);
    return message;
}
