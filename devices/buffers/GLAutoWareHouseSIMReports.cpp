// The automated-warehouse host's stock allocation (instructions into retrieval entries with their
// labels, shortages into the shortage file), its reports of retrieved and stored pallets and the
// storage locations it gives received pallets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoConv.h"
#include "devices/buffers/ShkoStation.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "logic/batch/GLBatchOperator.h"
#include "wms/HikiDataListEntry.h"
#include "wms/HikiKepnInfo.h"
#include "wms/LabelData.h"
#include "wms/LabelDataTemp.h"
#include "wms/LabelInfo.h"
#include "wms/ProductLabel.h"
#include "wms/ShkaDataTemp.h"
#include "wms/ShkaSijiData.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/StockDatabase.h"
#include "wms/WareHouseInfo.h"

namespace {

// std::atoi skips leading blanks and stops at the first character that is no digit, so "00120"
// gives 120, while an empty or blank field gives 0 and not an error.
int Number(const CString& text) { return std::atoi(text.c_str()); }

// The text cut or padded with blanks on the right to the width.
CString PadRight(const CString& text, int width) {
    CString out = text.Left(width);
    while (out.GetLength() < width) out += " ";
    return out;
}

// A retrieval entry of the instruction and the stock row.
void FillEntry(CShkoDataListEntry& entry, const CShkaSijiData& instruction, const StockRow& row) {
    entry.m_strLocation = row.LOCATION;
    entry.m_strPalletID = row.PALLEID;
    // Four zeros in front of the row's five-digit amount give the nine digits that FormatNumber(n,
    // 9) yields for the other quantities: "00030" becomes "000000030". ReportRetrievedPallet puts
    // the text into its records unchanged.
    entry.m_strLoadedQty = CString("0000") + row.SEKISAISU;
    entry.m_strField1 = instruction.m_strField1;
    entry.m_strKind = instruction.m_strKind;
    entry.m_strField2 = instruction.m_strField2;
    entry.m_strProductCode = instruction.m_strProductCode;
    entry.m_strField4 = instruction.m_strField4;
    entry.m_strField5 = instruction.m_strField5;
    entry.m_strStdPackCount = instruction.m_strStdPackCount;
    entry.m_strField7 = instruction.m_strField7;
    entry.m_strPlannedQty = CString("0000") + row.ALLOCATED;
}

// The shortage record of an instruction with the total allocated.
CHikiDataListEntry* MakeShortage(const CShkaSijiData& i, const CString& total) {
    auto* record = new CHikiDataListEntry;
    // The order of this list is the order of the record's fields, so an element moved here moves a
    // column of the shortage file. The fifth field stays empty, and the total is expected as nine
    // digits, the form both kinds of caller pass.
    const CString fields[CHikiDataListEntry::kFieldCount] = {
        i.m_strField1, i.m_strField2,   i.m_strProductCode, i.m_strField4, CString(), i.m_strStdPackCount, i.m_strField7,
        i.m_strQuantity, i.m_strField9, i.m_strKind,        i.m_strField11, total,    "XX"};
    for (int k = 0; k < CHikiDataListEntry::kFieldCount; ++k) record->m_strFields[k] = fields[k];
    return record;
}

// Labels count units onto the entry: whole packs of the standard packing count, then the rest; a
// packing count of 0 or less labels the whole count once.
void LabelUnits(CShkoDataListEntry& entry, int count, const CShkaSijiData& instruction, const CLabelData& label) {
    // The comparison is "more than a pack", not "at least", so the closing label never follows as
    // an empty one: with a pack of 10, a count of 25 gives 10, 10 and 5, and a count of 20 gives
    // 10 and 10. A count of 0 still gives one label of zero units.
    const int pack = Number(instruction.m_strStdPackCount);
    auto addLabel = [&](int n) {
        auto* productLabel = new CProductLabel;
        productLabel->m_strText1 = instruction.m_strProductCode;
        // The units go into m_strText2. m_strText4, which ReportStationFinished reads as the
        // picked quantity, is not set here.
        productLabel->m_strText2 = CGLAutoWareHouseSIM::FormatNumber(n, 9);
        productLabel->m_strText3 = entry.m_strLocation;
        productLabel->m_strText5 = instruction.m_strStdPackCount;
        auto* info = new CLabelInfo;
        info->m_strText1 = instruction.m_strProductCode;
        info->m_strText2 = label.m_strField10;
        info->m_strText3 = label.m_strField7;
        info->m_strText4 = CGLAutoWareHouseSIM::FormatNumber(n, 9);
        productLabel->m_details.AddTail(info);
        entry.m_labels.AddTail(productLabel);
    };
    if (pack > 0)
        while (count > pack) {
            addLabel(pack);
            count -= pack;
        }
    addLabel(count);
}

}  // namespace

// ---- Allocation ---------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::SetHikiTable() {
    // Each instruction is turned into entries of the pending list, shortage records or both, then
    // removed from its list. Labels are used up on the way, so the result depends on the order of
    // the instructions and of the labels.
    CObList& instructions = m_pInstructionList->m_list;
    CObList& pending = m_pRetrievalLists->m_pending;
    CString code;
    bool shortage = false;
    auto logEntry = [this](const CShkoDataListEntry& e) {
        if (Logging())
            Log("SetHikiTable:" + e.m_strKind + ", Location=" + e.m_strLocation + ", PalletID=" + e.m_strPalletID +
                ", ShohinCode=" + e.m_strProductCode + ", SeikisaiSuryo=" + e.m_strLoadedQty +
                ", HyojunKonpoSu=" + e.m_strStdPackCount + ", ShiyouYoteiSu=" + e.m_strPlannedQty);
    };
    for (POSITION pos = instructions.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the instruction's own position is kept here for RemoveAt at the
        // end of the pass; pos already points past it and stays valid after the removal.
        const POSITION at = pos;
        auto* instruction = static_cast<CShkaSijiData*>(instructions.GetNext(pos));
        // Taken before the kind is checked, so code ends as the first field of the last
        // instruction looked at, even a skipped one. It names the shortage file and begins the
        // reply's data.
        code = instruction->m_strField1;
        const CString kind = instruction->m_strKind.Left(3);
        if (kind != "APP" && kind != "DEP") continue;  // discarded in the end step
        // Without a stock database the method leaves before the end step: no reply is sent, and
        // the instructions and labels stay in their lists.
        if (!m_pStockDatabase) return;
        std::vector<StockRow> rows;
        int count = 0, remaining = 0;
        m_pStockDatabase->AllocateStock(0, instruction->m_strProductCode, instruction->m_strQuantity, rows, count,
                                        remaining, kind == "APP" ? 0 : 1);
        // The loops below index rows up to count, so the reported count is held to the rows really
        // delivered.
        count = std::min(count, int(rows.size()));
        // Skips the first four characters and reads the next five: "000000120" gives "00120",
        // hence 120. This is compared with the sum of the five-digit row amounts.
        const int requested = Number(instruction->m_strQuantity.Mid(4, 5));
        int total = 0;
        bool checkTotal = true;
        // A DEP instruction without stock ends the whole pass: the break leaves the instruction
        // loop, and this instruction and those behind it are removed by DeleteAll in the end step.
        // An APP instruction without stock only records its shortage, and the loop goes on.
        if (count == 0 && kind == "DEP") {
            CLabelData* label = m_pLabelList->FindByProductCode(instruction->m_strProductCode);
            if (!label) return;
            m_pShortageList->m_list.AddTail(MakeShortage(*instruction, "000000000"));
            shortage = true;
            m_pLabelList->RemoveAndDelete(label);
            break;
        }
        if (count == 0) {
            m_pShortageList->m_list.AddTail(MakeShortage(*instruction, "000000000"));
            shortage = true;
            // The shortage is already recorded with a total of zero; the check below would add a
            // second record for the same instruction.
            checkTotal = false;
        } else if (kind == "APP") {
            // One entry for each stock row. Only the last one carries m_bLastRow, which later
            // makes ReportRetrievedPallet send the summary and reset its totals.
            for (int k = 0; k < count; ++k) {
                auto* entry = new CShkoDataListEntry;
                FillEntry(*entry, *instruction, rows[size_t(k)]);
                entry->m_bLastRow = k == count - 1;
                pending.AddTail(entry);
                total += Number(rows[size_t(k)].ALLOCATED);
                logEntry(*entry);
            }
        } else {
            // Rows and labels are matched against each other, and either can run out first. A row
            // of 30 with labels of 20 and 50: the first pass labels 20, drops that label and
            // leaves "00010" in the row; the second pass labels 10, lowers the second label to 40,
            // queues the entry and moves to the next row.
            auto entry = std::make_unique<CShkoDataListEntry>();
            int k = 0;
            int counted = -1;
            while (k < count) {
                CLabelData* label = m_pLabelList->FindByProductCode(instruction->m_strProductCode);
                if (!label) {
                    // No label is left for the product: the unqueued entry is freed by its
                    // unique_ptr, the remaining rows get no entry, and no shortage is recorded for
                    // the amount.
                    checkTotal = false;
                    break;
                }
                StockRow& row = rows[size_t(k)];
                FillEntry(*entry, *instruction, row);
                const int taken = Number(row.ALLOCATED);
                // A row split over several labels comes through here once per label with a smaller
                // amount each time. Remembering the row's index adds its full amount just once, 30
                // and not 30 + 10 in the example above; -1 matches no row.
                if (counted != k) {
                    total += taken;
                    counted = k;
                }
                const int quantity = Number(label->m_strQuantity2);
                if (quantity < taken) {
                    // The row's amount field holds five digits: a larger remainder stays at the
                    // largest amount it can hold instead of losing its last digits.
                    const long long left = std::clamp(static_cast<long long>(taken) - quantity, 0LL, 99999LL);
                    std::snprintf(row.ALLOCATED, sizeof row.ALLOCATED, "%05d", static_cast<int>(left));
                    LabelUnits(*entry, quantity, *instruction, *label);
                    m_pLabelList->RemoveAndDelete(label);
                    // k stays as it is, so the next pass takes the same row and the same entry
                    // with the next label; the labels already made stay on the entry.
                    continue;
                }
                LabelUnits(*entry, taken, *instruction, *label);
                // The text needs no leading zeros, since it is read back through Number. A label
                // used up exactly is removed, so none of quantity 0 is left by this step.
                if (taken < quantity) label->m_strQuantity2 = FormatString("%d", quantity - taken);
                else m_pLabelList->RemoveAndDelete(label);
                entry->m_bLastRow = k == count - 1;
                logEntry(*entry);
                // The pending list takes the entry over here. It must be logged before the
                // release, and the next row needs a fresh entry.
                pending.AddTail(entry.release());
                ++k;
                entry = std::make_unique<CShkoDataListEntry>();
            }
        }
        // A partly served instruction is queued and also reported short: 100 requested and 60
        // allocated gives a record with "000000060".
        if (checkTotal && total < requested) {
            m_pShortageList->m_list.AddTail(MakeShortage(*instruction, FormatNumber(total, 9)));
            shortage = true;
        }
        instructions.RemoveAt(at);
        delete instruction;
    }
    WakeUp();

    // The end step: the shortage file and the inquiry's answer.
    CString data = code;
    if (shortage) {
        const CString name = "APP100000KEPPIN" + code + ".dat";
        bool written = false;
        // The name comes from the instruction file: a code that could name another folder is
        // refused and no file is written.
        const bool plainCode = code.Find('/') < 0 && code.Find('\\') < 0 && code.Find(':') < 0 && code.Find("..") < 0;
        if (!plainCode) Log("SetHikiTable: the instruction code " + code + " can not name a shortage file");
        else if (fw::IsRelativeNameInside(name)) {
            // Opened with trunc, so a file of the same name from an earlier run is replaced, not
            // extended.
            std::ofstream file(ModelFilePath(m_pDocument, name).str(), std::ios::trunc);
            for (CObject* o : m_pShortageList->m_list) {
                // Written in the system code page, as the instruction file was read.
                const CString record = static_cast<CHikiDataListEntry*>(o)->GetRecordText();
                std::string bytes;
                // A record that can't be converted is written with its bytes unchanged rather than
                // left out.
                if (!fw::TryToCodePage(record.str(), fw::GetSystemCodePage(), bytes)) bytes = record.str();
                file << bytes;
            }
            written = static_cast<bool>(file);
        }
        // Reached for a refused code, a name outside the folder, and a file that could not be
        // opened or written. The reply below is sent in all these cases.
        if (!written) {
            Log("SetHikiTable: the shortage file " + name + " can not be written");
            // The reply still names the file: the error line tells whoever reads the log.
            LogError("SetHikiTable: the shortage file " + name + " can not be written");
        }
        m_pShortageList->DeleteAll();
        data += name + CString("            ");
    } else {
        // Without a shortage, 30 blanks stand where the file name would be.
        data += PadRight(CString(), 30);
    }
    SendReply("A", "  ", "INQUIRY ", data);
    // Also clears what the loop left behind: skipped kinds, instructions after a break and labels
    // no instruction used. The next pair of files starts with empty lists.
    m_pInstructionList->DeleteAll();
    m_pLabelList->DeleteAll();
}

// ---- Reports of retrieved pallets ---------------------------------------------------------------

bool CGLAutoWareHouseSIM::HasOpenEntry(const CString& station, int group) const {
    // A location code begins with the group's number, so comparing the first characters picks out
    // the group's entries. Only the sent and transient lists are searched; entries still pending
    // don't count as open.
    const CString prefix = FormatNumber(group, 0);
    for (const CObList* list : {&m_pRetrievalLists->m_sent, &m_pRetrievalLists->m_transient})
        for (CObject* o : *list) {
            auto* entry = static_cast<CShkoDataListEntry*>(o);
            if (entry && entry->m_strKind == station && entry->m_strLocation.Left(prefix.GetLength()) == prefix)
                return true;
        }
    return false;
}

// Sends the pallet's record and adds its quantities to m_nTotal1 and m_nTotal2, which live across
// calls. The entry marked as last row sends the sums and resets them: planned quantities of 30 and
// 20 give "000000050". The last row must therefore be reported after the others of its instruction
// for the summary to cover them.
void CGLAutoWareHouseSIM::ReportRetrievedPallet(const CShkoDataListEntry& e) {
    const CString record = e.m_strField1 + e.m_strKind + e.m_strPalletID + "  " + e.m_strField2 + PadRight(CString(), 15) +
                           PadRight(e.m_strProductCode, 15) + e.m_strField4 + e.m_strField5 + e.m_strStdPackCount +
                           e.m_strField7 + e.m_strLoadedQty + e.m_strPlannedQty;
    SendReply("E", "M2", "APPALLGO", record);
    m_nTotal1 += Number(e.m_strLoadedQty);
    m_nTotal2 += Number(e.m_strPlannedQty);
    if (!e.m_bLastRow) return;
    const CString summary = e.m_strField1 + e.m_strKind + e.m_strField2 + PadRight(e.m_strProductCode, 15) +
                            e.m_strField4 + e.m_strField5 + e.m_strStdPackCount + e.m_strField7 +
                            FormatNumber(m_nTotal1, 9) + FormatNumber(m_nTotal2, 9);
    SendReply("E", "M1", "APPALLGO", summary);
    m_nTotal1 = m_nTotal2 = 0;
}

// Returns 1 only when no sent entry carries the barcode. An unknown station, an empty list element
// and a pallet just reported all return 0, so the closing APPALLGO check is reached only by a
// pallet without an entry.
int CGLAutoWareHouseSIM::ReportShippingToSTConveyer(int group, const CString& conveyor, const CString& barcode) {
    if (Logging()) Log("ReportShippingToSTConveyer, " + conveyor + "," + barcode + " was arrived");
    const CString station = GetShkoStation(group, conveyor, false);
    if (station.IsEmpty()) return 0;
    CObList& sent = m_pRetrievalLists->m_sent;
    for (POSITION pos = sent.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* entry = static_cast<CShkoDataListEntry*>(sent.GetNext(pos));
        if (!entry) {
            if (Logging()) Log("ReportShippingToSTConveyer, pShDaLiEn was empty");
            return 0;
        }
        if (entry->m_strPalletID != barcode) continue;
        ReportRetrievedPallet(*entry);
        sent.RemoveAt(at);
        delete entry;
        return 0;
    }
    if (m_bAllGo && !HasOpenEntry(station, group)) {
        SendReply("A", "  ", "APPALLGO", CString());
        // Clearing the flag makes this closing reply go out once; ReportStationFinished tests and
        // clears the same flag.
        m_bAllGo = 0;
    }
    return 1;
}

// m_pRuleDevice is the element ReadTriggerFile last stored. If it is null or no CGLBatchOperator,
// nothing happens. The batch is identified by the station and the group number as text.
void CGLAutoWareHouseSIM::StartNextBatch(int group, const CString& station) {
    if (auto* batchOperator = DynamicDownCast<CGLBatchOperator>(m_pRuleDevice))
        batchOperator->FinishBatchByTwoKeys(station, FormatNumber(group, 0), this);
}

// The pointer is compared with the list's elements before anything is read through it, so an entry
// deleted in the meantime is never dereferenced. The barcode is checked as well, because a new
// entry may have received the old address.
bool CGLAutoWareHouseSIM::HoldsSentEntry(const CShkoDataListEntry* entry, const CString& barcode) const {
    if (!entry) return false;
    for (CObject* o : m_pRetrievalLists->m_sent)
        if (o == entry) return entry->m_strPalletID == barcode;
    return false;
}

// Reports the pallet, frees a place on its conveyor, then updates the stock. With done set, the
// location's state is changed, the station's flag is cleared and the next batch started; otherwise
// the allocation is consumed label by label. The entry is deleted at the end, so callers must not
// use the pointer afterwards.
void CGLAutoWareHouseSIM::ReportStationFinished(int group, const CString& stationName, const CString& barcode,
                                                CShkoDataListEntry* entry, int done) {
    // Only an entry this host still holds, of that pallet, is reported: one it forgot (a reset) is
    // passed by unread.
    if (!HoldsSentEntry(entry, barcode)) return;
    CObList& sent = m_pRetrievalLists->m_sent;
    const POSITION at = sent.Find(entry);
    ReportRetrievedPallet(*entry);
    for (CObject* g : m_StationTable)
        for (CObject* s : static_cast<CGroupInfoEntry*>(g)->m_Stations) {
            auto* station = static_cast<CShkoStation*>(s);
            if (station->m_strStationCode != entry->m_strKind) continue;
            if (CShkoConv* conveyor = station->FindConveyor(stationName)) ++conveyor->m_nFreeCount;
        }
    WakeUp();
    if (!m_pStockDatabase) return;
    const CString location = entry->m_strLocation;
    const CString station = entry->m_strKind;
    if (done) {
        m_pStockDatabase->ChangeLocationState(location, barcode, 0);
        SetShkoStationFlag(group, station, 0);
        StartNextBatch(group, station);
    } else {
        for (CObject* o : entry->m_labels) {
            auto* label = static_cast<CProductLabel*>(o);
            // Brings the quantity to exactly five digits: "12" becomes "00012", and an empty text
            // becomes "00000".
            CString picked = label->m_strText4.GetLength() > 5 ? label->m_strText4.Left(5) : label->m_strText4;
            while (picked.GetLength() < 5) picked = "0" + picked;
            // The product key of the pallet's rows: the code and the blank key fields the stock
            // database writes for a received pallet.
            const CString key = PadRight(label->m_strText1, 13) + PadRight(CString(), 19);
            if (!m_pStockDatabase->ConsumeAllocation(key, location, barcode, picked, picked))
                LogError("ConsumeAllocation: " + m_pStockDatabase->GetLastError());
        }
    }
    const CString code = entry->m_strField1;
    // The entry has to leave the list before HasOpenEntry is asked, or it would count itself as
    // open. Station and code were copied beforehand because they are needed after the delete.
    sent.RemoveAt(at);
    delete entry;
    if (m_bAllGo && !HasOpenEntry(station, group)) {
        SendReply("A", "  ", "APPALLGO", code);
        m_bAllGo = 0;
    }
}

// ---- Stored pallets -----------------------------------------------------------------------------

void CGLAutoWareHouseSIM::ReportStorageFinished(int group, const CString& crane, const CString& barcode, int bank,
                                                int bay, int level) {
    CObList& sent = m_pRetrievalLists->m_sent;
    CShkoDataListEntry* entry = nullptr;
    POSITION entryAt = nullptr;
    for (POSITION pos = sent.GetHeadPosition(); pos && !entry;) {
        const POSITION at = pos;
        auto* e = static_cast<CShkoDataListEntry*>(sent.GetNext(pos));
        if (e && e->m_strPalletID == barcode) entry = e, entryAt = at;
    }
    if (!m_pStockDatabase) return;
    // Stays -1 when there is no entry or no location to ask about, so the test for 2 fails and the
    // pallet is treated as a newly received one.
    int status = -1;
    if (entry && !entry->m_strLocation.IsEmpty()) m_pStockDatabase->GetLocationStatus(entry->m_strLocation, status);
    if (entry && status == 2) {
        // A picked pallet came back: its station's work ends when nothing of it is left.
        if (!m_pStockDatabase->MarkLocationStored(entry->m_strLocation)) return;
        const CString station = entry->m_strKind;
        sent.RemoveAt(entryAt);
        delete entry;
        if (!HasOpenEntry(station, group)) {
            SetShkoStationFlag(group, station, 0);
            StartNextBatch(group, station);
        }
        return;
    }
    const CString location = BuildLocationCode(group, crane, bank, bay, level);
    if (location.IsEmpty() || !m_pStockDatabase->MarkLocationStored(location)) return;
    const CString text = m_pWareHouseInfo->GetPalletEntryText(barcode);
    if (text.IsEmpty()) return;
    // The text starts with a four-digit number of records of 201 characters each: "0002" sends the
    // 402 characters that follow it.
    const int count = Number(text.Left(4));
    SendReply("A", "  ", "INCOME  ", text.Mid(4, count * 201));
}

// Reserves a location and tells the gate its parts, cut by position: "10321504" is aisle "03",
// bank 2, bay 15, level 4. An unknown pallet or a missing location is told as zeros, so the gate
// gets an answer in those cases too.
void CGLAutoWareHouseSIM::AssignStorageLocation(const CString& element, const CString& barcode, int group,
                                                CGLElement* /*load*/) {
    if (!m_pStockDatabase) return;
    auto* gate = DynamicDownCast<CGLEntryDecisionPoint>(m_pDocument ? m_pDocument->FindElementByName(element)
                                                                    : nullptr);
    // The named element may be missing or of another type; the reservation and the stock rows are
    // still made, only the telling is left out.
    auto tell = [gate](const CString& pallet, int bank, int bay, int level, const CString& aisle) {
        if (gate) gate->SetStorageLocation(pallet, bank, bay, level, aisle);
    };
    if (!m_pWareHouseInfo->HasPalletEntry(barcode)) {
        tell(barcode, 0, 0, 0, CString());
        return;
    }
    CString location;
    m_pStockDatabase->ReserveEmptyLocation(location, group);
    const CString aisle = location.Mid(1, 2);
    const int aisleNo = Number(aisle);
    // An empty or unreadable location gives aisle 0 through Number and is caught here, before any
    // products are stored under it.
    if (aisleNo < 1 || aisleNo > 99) {
        tell(barcode, 0, 0, 0, aisle);
        return;
    }
    const CString data = m_pWareHouseInfo->GetPalletEntryText(barcode);
    if (data.IsEmpty()) return;
    // The gate learns the location only after the products were stored, so it is not sent to a
    // place the stock database did not record.
    if (m_pStockDatabase->StorePalletProducts(location, data))
        tell(barcode, Number(location.Mid(3, 1)), Number(location.Mid(4, 2)), Number(location.Mid(6, 2)), aisle);
}
