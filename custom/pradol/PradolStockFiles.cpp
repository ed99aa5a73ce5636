// CPradolStock filled from the customer's data files: the stock file, the location master and, for
// mixed storage, the consolidated location and stock files from which the multi pallets are built;
// and the supplement check of mixed storage.
#include <cstdlib>
#include <memory>

#include "core/CollectionRoutines.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "text/TextTokens.h"

namespace {

constexpr int kLevelInfo = 3;
constexpr char kLoadError[] = " LoadZaiko Error. ";

// The fields of a data line, each cut at its tab and trimmed, up to the first empty one; false
// for a skipped line (its first field empty or a "//" comment). The common tokenizer is not used:
// it trims tabs too, so a line beginning with a tab would lose its empty first field.
bool SplitDataLine(const CString& line, CStringArray& fields) {
    // Emptying the array first keeps fields of an earlier line out of this one.
    fields.SetSize(0, 4);
    CString rest = line;
    for (;;) {
        const int tab = rest.Find('\t');
        CString field = tab < 0 ? rest : rest.Left(tab);
        field.Trim();
        // An empty field ends the line, whatever follows it: "A", "5", "", "7" gives only A and 5.
        // Optional columns can therefore only be left out from the end.
        if (field.IsEmpty()) break;
        fields.Add(field);
        if (tab < 0) break;
        rest = rest.Mid(tab + 1);
    }
    // The loop stops at the first empty field, so a size of 0 means that the first one was empty.
    return fields.GetSize() > 0 && !IsCommentOrEmpty(fields[0]);
}

// atoi stops at the first character that is no digit: "12x" gives 12, and text without a leading
// number gives 0 and no error.
int NumberOf(const CString& field) { return std::atoi(field.c_str()); }

// Field i as a number; 0 when the line has no such field.
int FieldNumber(const CStringArray& fields, int i, int missing = 0) {
    // Another default than 0 can be passed in missing; the consolidated location line uses 1 for
    // its level.
    return i < fields.GetSize() ? NumberOf(fields[i]) : missing;
}

// Appends every record the parser makes of the lines.
template <class Parse>
void AppendRecords(const std::vector<CString>& lines, CObList& records, Parse&& parse) {
    // A null from the parser means a line without a record and is passed over silently. The
    // records are made with new and belong to the list until DeleteListObjects frees them at the
    // next read.
    for (const CString& line : lines)
        if (CMessage* record = parse(line)) records.AddTail(record);
}

}  // namespace

// Reads a whole data file into lines, each cut to maxLength bytes when that is above 0. A file
// that cannot be opened is noted in the log at information level with its path, and the caller
// decides what the 0 means.
int CPradolStock::OpenDataFile(std::vector<CString>& lines, CString path, int maxLength) {
    bool readError = false;
    if (ReadPradolTextLines(m_pDocument, path, lines, readError, maxLength)) return 1;
    LogStockEvent(kLevelInfo, EVENT_SYSTEM_MSG, path + ".");
    return 0;
}

// ---- The stock file --------------------------------------------------------------------------------

int CPradolStock::LoadStockFile(CString path) {
    const CString failure = GetName() + kLoadError;
    // Takes all loads out of the stock. The location array is rebuilt last, from the list that has
    // just been emptied.
    auto emptyStock = [this] {
        if (m_pDocument) RemoveListedElements(m_pDocument, m_lstChildren, FALSE);
        else m_lstChildren.RemoveAll();
        RebuildLocationArray();
    };
    // The mixed forms empty the stock before the file is read and return 1 even when a step fails;
    // the log alone tells of the failure. The other forms empty it only once the file has been
    // opened, so a wrong path leaves their stock as it was.
    if (m_nStockForm == kFormHiraokiMix || m_nStockForm == kFormStockMix) {
        emptyStock();
        // When the file cannot be opened, the records of the previous read stay in the list, and
        // the pallets are built from those.
        if (!ReadConsolidatedStockFile(path)) LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, failure);
        if (!BuildConsolidatedPallets()) LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, failure);
        return 1;
    }
    std::vector<CString> lines;
    if (!OpenDataFile(lines, path)) return 0;
    emptyStock();
    // A line that fails is logged and the next one is still tried, so one bad line does not cost
    // the rest of the file.
    for (const CString& line : lines)
        if (!ParseStockLine(line)) LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, failure);
    // The fixed locations no stock line filled get an empty pallet of their product.
    if (m_nStockForm == kFormHiraoki && !FillFromLocationMaster())
        LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, failure);
    return 1;
}

// Turns a line of product code and count into pallets and offers each to the stock. Lines that ask
// for nothing (blank, comment, count 0) succeed with 1. A missing or negative count, pallets that
// cannot be made, or at least one refused pallet give 0.
int CPradolStock::ParseStockLine(const CString& line) {
    CStringArray fields;
    if (!SplitDataLine(line, fields)) return 1;
    if (fields.GetSize() < 2) return 0;
    const int count = NumberOf(fields[1]);
    if (count < 0) return 0;
    if (count == 0) return 1;
    CObList made;
    if (thePradolProductMaster.CreatePallets(m_pDocument, fields[0], count, made) == 0) return 0;
    int result = 1;
    for (CObject* o : made) {
        auto* pallet = static_cast<CGLElement*>(o);
        // A stock line names no cell, so the pallet goes to AcceptLoad with 0, 0, 0, whereas
        // FillFromLocationMaster sets the cell of its record before the same call.
        pallet->SetBankBayLevel(0, 0, 0);
        if (AcceptLoad(pallet)) continue;
        // A refused pallet is handed to the document for deletion, and the remaining pallets of
        // the line are still offered. The line is reported as failed once, however many were
        // refused.
        if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
        result = 0;
    }
    return result;
}

// Puts one pallet of the listed product into every master cell that is still free. A product whose
// pallet cannot be made ends the walk at once, while a refused pallet only turns the result to 0
// and the walk goes on.
int CPradolStock::FillFromLocationMaster() {
    int result = 1;
    for (CObject* o : m_lstLocationMaster) {
        auto* record = static_cast<CMessage*>(o);
        const int bank = record->GetInt("Bank"), bay = record->GetInt("Bay"), level = record->GetInt("Level");
        // This has to run after the stock lines have been placed: a cell they filled is passed
        // over here, and run earlier the empty pallets would take those cells.
        if (!IsCellFree(bank, bay, level)) continue;
        CPradolPallet* pallet = thePradolProductMaster.CreatePallet(m_pDocument, record->GetString("Code"));
        if (!pallet) return 0;
        pallet->SetBankBayLevel(bank, bay, level);
        if (AcceptLoad(pallet)) continue;
        if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
        result = 0;
    }
    return result;
}

// ---- Location files --------------------------------------------------------------------------------

int CPradolStock::LoadLocationFile(CString path) {
    // This mixed form reads locations only when a matching controller is linked. The file must be
    // loaded before the stock file, because LoadStockFile builds the pallets at once and builds
    // none while the location list is empty.
    if (m_nStockForm == kFormHiraokiMix) return HasDataController() && ReadConsolidatedLocationFile(path) ? 1 : 0;
    // The other mixed form needs no location file: BuildConsolidatedPallets takes the cell of an
    // existing multi pallet or looks for a free one.
    if (m_nStockForm == kFormStockMix) return 1;
    std::vector<CString> lines;
    if (!OpenDataFile(lines, path)) return 0;
    // The old master is deleted only after the new file has been opened, so a failed load keeps
    // it.
    DeleteListObjects(m_lstLocationMaster);
    AppendRecords(lines, m_lstLocationMaster, [this](const CString& line) { return ParseLocationMasterLine(line); });
    return 1;
}

CMessage* CPradolStock::ParseLocationMasterLine(const CString& line) {
    CStringArray fields;
    // Three columns are required; a shorter line gives no record and no error.
    if (!SplitDataLine(line, fields) || fields.GetSize() < 3) return nullptr;
    auto* record = new CMessage;
    record->SetCommand("LOCATION_MASTER");
    record->SetString("Code", fields[0]);
    // The file has the bay before the bank: "A", "3", "2" means bay 3, bank 2 and, without a
    // fourth column, level 1. The values are stored as text here, and FillFromLocationMaster reads
    // them with GetInt.
    record->SetString("Bay", fields[1]);
    record->SetString("Bank", fields[2]);
    record->SetString("Level", fields.GetSize() > 3 ? fields[3] : CString("1"));
    return record;
}

// The columns are ordered as in the location master, but the first is a pallet code and the
// numbers are converted here.
CMessage* CPradolStock::ParseConsolidatedLocationLine(const CString& line) {
    CStringArray fields;
    if (!SplitDataLine(line, fields) || fields.GetSize() < 3) return nullptr;
    auto* record = new CMessage;
    record->SetCommand("LOCATION_CONSOLIDATED");
    record->SetString("PalletCode", fields[0]);
    record->SetInt("Bay", NumberOf(fields[1]));
    record->SetInt("Bank", NumberOf(fields[2]));
    record->SetInt("Level", FieldNumber(fields, 3, 1));
    return record;
}

// Code of the pallet, code of the product and quantity are required; the last three columns
// default to 0. As splitting stops at an empty field, a flag counts only when both supplement
// columns before it are filled.
CMessage* CPradolStock::ParseConsolidatedStockLine(const CString& line) {
    CStringArray fields;
    if (!SplitDataLine(line, fields) || fields.GetSize() < 3) return nullptr;
    auto* record = new CMessage;
    record->SetCommand("STOCK_CONSOLIDATED");
    record->SetString("PalletCode", fields[0]);
    record->SetString("ProductCode", fields[1]);
    record->SetInt("Quantity", NumberOf(fields[2]));
    record->SetInt("SupplementPoint", FieldNumber(fields, 3));
    record->SetInt("SupplementNum", FieldNumber(fields, 4));
    record->SetInt("Flag", FieldNumber(fields, 5));
    return record;
}

int CPradolStock::ReadConsolidatedLocationFile(CString path) {
    return ReadConsolidatedFile(path, m_lstConsolidatedLocations,
                                [this](const CString& line) { return ParseConsolidatedLocationLine(line); });
}

int CPradolStock::ReadConsolidatedStockFile(CString path) {
    return ReadConsolidatedFile(path, m_lstConsolidatedStock,
                                [this](const CString& line) { return ParseConsolidatedStockLine(line); });
}

int CPradolStock::ReadConsolidatedFile(const CString& path, CObList& records,
                                       const std::function<CMessage*(const CString&)>& parse) {
    std::vector<CString> lines;
    // Returning before the list is touched keeps the earlier records when the file cannot be
    // opened. Longer lines are cut to kDataLineLength - 1 bytes.
    if (!OpenDataFile(lines, path, kDataLineLength - 1)) return 0;
    DeleteListObjects(records);
    AppendRecords(lines, records, parse);
    return 1;
}

// Tells whether a controller of the kind that belongs to the stock form is among the named links.
// Forms other than the two mixed ones get 0.
int CPradolStock::HasDataController() {
    CString name;
    void* value = nullptr;
    for (POSITION pos = GetNamedLinks2().GetStartPosition(); pos;) {
        GetNamedLinks2().GetNextAssoc(pos, name, value);
        auto* element = static_cast<CGLElement*>(value);
        if (!element) continue;
        if (m_nStockForm == kFormHiraokiMix && DynamicDownCast<CPradolHiraokiController>(element)) return 1;
        if (m_nStockForm == kFormStockMix && DynamicDownCast<CPradolStockController>(element)) return 1;
    }
    return 0;
}

// ---- Consolidated storage --------------------------------------------------------------------------

CPradolMultiPallet* CPradolStock::CreateMultiPallet(const CString& palletCode, int bank, int bay, int level) {
    // The name and the registration both come from the document, so without one no multi pallet
    // can be made.
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName(CPradolMultiPallet::kNamePrefix, name);
    auto* multi = new CPradolMultiPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    // From here on the document knows the pallet, which is why a caller that cannot use it calls
    // ScheduleDeletion and does not delete it directly.
    m_pDocument->AddNewElement(multi);
    multi->SetPalletCode(palletCode);
    multi->SetBankBayLevel(bank, bay, level);
    multi->SetForm(0);
    return multi;
}

CPradolDummyBox* CPradolStock::CreateProductBoxes(CPradolProduct* product, int count) {
    CPradolDummyBox* box = thePradolProductMaster.MakeBox(product, count);
    if (box) box->SetPerCage(product->m_nPerCage);
    return box;
}

// Walks the stock records in file order and puts their goods as boxes on multi pallets, finding
// the cell and pallet anew whenever the pallet code changes. Most failures end the walk with 0,
// and the pallets built until then stay in the stock.
int CPradolStock::BuildConsolidatedPallets() {
    if (m_lstConsolidatedStock.IsEmpty()) return 1;
    if (m_nStockForm == kFormHiraokiMix && m_lstConsolidatedLocations.IsEmpty()) return 1;
    CString previousCode;
    CPradolMultiPallet* multi = nullptr;
    for (CObject* o : m_lstConsolidatedStock) {
        if (m_nStockForm != kFormHiraokiMix && m_nStockForm != kFormStockMix) return 0;
        auto* record = static_cast<CMessage*>(o);
        const CString palletCode = record->GetString("PalletCode");
        // Neighbouring records with one code share the pallet found for the first: P1, P1, P2
        // needs two searches. If P1 comes again later, it is searched again and leads back to the
        // pallet already standing there.
        if (!multi || palletCode != previousCode) {
            multi = nullptr;
            int bank = 0, bay = 0, level = 0;
            if (m_nStockForm == kFormHiraokiMix) {
                if (!FindConsolidatedLocation(palletCode, bank, bay, level)) return 0;
            } else if ((multi = FindMultiPallet(palletCode))) {
                bank = multi->GetBank(), bay = multi->GetBay(), level = multi->GetLevel();
            } else if (!FindFreeLocation("", bank, bay, level)) {
                return 0;
            }
            if (!IsInside(bank, bay, level)) {
                LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " Location Error : Out of Range. ");
                return 0;
            }
            if (!multi) {
                // A multi pallet already in the cell is used as it is, without comparing its code,
                // so two codes with the same location share it. A load of another kind ends the
                // building.
                if (CGLElement* load = GetLoadAt(bank, bay, level)) {
                    multi = DynamicDownCast<CPradolMultiPallet>(load);
                    if (!multi) return 0;
                } else {
                    multi = CreateMultiPallet(palletCode, bank, bay, level);
                    if (!multi) return 0;
                    // The flag is taken only from the record that creates the pallet; flags in its
                    // later records have no effect.
                    if (record->GetInt("Flag") == 1) multi->SetForm(2);
                    if (!AcceptLoad(multi)) {
                        m_pDocument->ScheduleDeletion(multi);
                        return 0;
                    }
                }
            }
            previousCode = palletCode;
        }
        CPradolProduct* product = thePradolProductMaster.FindProduct(record->GetString("ProductCode"));
        if (!product) return 0;
        const int perBox = product->m_nPerCase;
        if (perBox <= 0) {
            // No quantity can be cut into boxes of no pieces: this record fails, the others load.
            LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, GetName() + kLoadError);
            continue;
        }
        const int quantity = record->GetInt("Quantity");
        // With 10 pieces per case a quantity of 25 gives 2 full boxes and a rest of 5, so the loop
        // makes boxes of 10, 10 and 5. A negative quantity is treated like 0.
        const int full = quantity > 0 ? quantity / perBox : 0;
        const int rest = quantity > 0 ? quantity % perBox : 0;
        if (full == 0 && rest == 0) {
            // A product without pieces is still entered on the pallet with quantity 0, so it is
            // listed there although it has no box.
            if (!multi->AddProductRecord(product->m_strCode, product->m_strName, 0, perBox, product->m_nPerPallet))
                return 0;
            continue;
        }
        for (int i = 1; i <= full + (rest > 0 ? 1 : 0); ++i) {
            CPradolDummyBox* box = CreateProductBoxes(product, i <= full ? perBox : rest);
            if (!box) return 0;
            if (!multi->AddBox(box)) {
                // A refused box has not passed to the pallet, so it is still owned here and must
                // be freed.
                delete box;
                return 0;
            }
        }
    }
    return 1;
}

// ---- Supplement --------------------------------------------------------------------------------------

CPradolMultiPallet* CPradolStock::GetSupplementPoint(CString productCode, int* point, int* number) {
    // Both results are cleared before the first return, so a caller reads 0 and 0 whenever no
    // pallet is found. Either pointer may be null.
    if (point) *point = 0;
    if (number) *number = 0;
    if (m_lstConsolidatedStock.IsEmpty()) return nullptr;
    CPradolMultiPallet* multi = FindMultiPallet(GetPalletCodeOfProduct(productCode));
    if (!multi) return nullptr;
    // The first record of the product in file order decides; later ones with other supplement
    // values are not looked at.
    for (CObject* o : m_lstConsolidatedStock) {
        auto* record = static_cast<CMessage*>(o);
        if (record->GetString("ProductCode") != productCode) continue;
        if (point) *point = record->GetInt("SupplementPoint");
        if (number) *number = record->GetInt("SupplementNum");
        break;
    }
    return multi;
}

// Asks for a supplement when taking count pieces would bring the product on its multi pallet down
// to the supplement point or below. With 40 present, 25 taken and a point of 20, 15 remain and the
// message goes out; exactly 20 remaining would also send it.
void CPradolStock::CheckSupplement(CString productCode, int count) {
    int point = 0, number = 0;
    CPradolMultiPallet* multi = GetSupplementPoint(productCode, &point, &number);
    if (!multi) return;
    const int present = multi->GetNumberOfObject(productCode);
    if (present < 0 || point < present - count) return;
    // The message is built inside the lambda, so each call yields a new one whose ownership can be
    // given away.
    SendToLinkedElements([&] {
        std::unique_ptr<CMessage> message = NewCommand("PALLET_DELETED");
        message->SetString("Code", productCode);
        // The count fills what remains up to the supplement number: with a number of 60, 40
        // present and 25 taken, 60 + 25 - 40 = 45, which is 60 less the remaining 15.
        message->SetInt("Count", number + count - present);
        return message;
    });
}
