// The automated-warehouse host's files: the crane and station files of the station table, the
// initial-stock and transfer files of the slot table, the host's instruction and label files and
// the trigger files a batch operator hands over. Fixed-width fields are taken by byte position.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "wms/LabelData.h"
#include "wms/LabelDataTemp.h"
#include "wms/ShkaDataTemp.h"
#include "wms/FixedFields.h"
#include "wms/ShkaSijiData.h"

namespace {

// The lines of a text file as they stand (bytes of the system code page, the line end cut); false
// when the file cannot be opened. The file is closed on every path.
bool ReadRawLines(const CString& path, std::vector<CString>& lines) {
    std::ifstream file(fw::ResolvePath(path).str(), std::ios::binary);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.emplace_back(line.c_str());
    }
    return true;
}

// A line of the instruction or label file, at most the given bytes of the system code page, as
// a text of the system (the columns of the fields count those bytes).
CString SystemLine(const CString& raw, int bytes) {
    return MidSystemBytes(CString(fw::FromSystemKeepingBytes(raw.str())), 0, bytes);
}

// Station and crane files end at the end of the file or at a line beginning with a blank.
bool EndsTable(const CString& line) { return !line.IsEmpty() && line[0] == ' '; }

// A host file name asked by a dialog when none is given: the chosen file's name without its folder.
CString AskHostFileName(const char* defaultName) {
    FileDialogRequest request;
    request.open = true;
    request.fileName = defaultName;
    request.defaultExt = "txt";
    request.filter = "Text (*.txt)|*.txt|All (*.*)|*.*||";
    if (!GetUiHost().PickFile(request)) return CString();
    return fw::GetPathFileName(request.path);
}

}  // namespace

// ---- Station table files ------------------------------------------------------------------------

void CGLAutoWareHouseSIM::ReadCraneInfoFile(const CString& name) {
    std::vector<CString> lines;
    if (!ReadRawLines(ModelFilePath(m_pDocument, name), lines)) return;
    if (Logging()) Log("CraneInfoFileName=" + name + " OPEN");
    DeleteStationTable();
    for (const CString& line : lines) {
        if (EndsTable(line)) break;
        if (Logging()) Log("CraneInfoFileName READ:" + line);
        AddGroupInfoCraneList(line);
    }
}

void CGLAutoWareHouseSIM::ReadShkoStationFile(const CString& name) {
    std::vector<CString> lines;
    if (!ReadRawLines(ModelFilePath(m_pDocument, name), lines)) return;
    if (Logging()) Log("ShkoStFileName=" + name + " OPEN");
    for (const CString& line : lines) {
        if (EndsTable(line)) break;
        if (Logging()) Log("ShkoStFileName:");
        AddGroupInfoStationList(line);
    }
}

// ---- Initial stock and transfers ----------------------------------------------------------------

bool CGLAutoWareHouseSIM::ReadNykoDataFile(const CString& name, CGLCrane* crane) {
    std::vector<CString> lines;
    if (!ReadRawLines(ModelFilePath(m_pDocument, name), lines)) return false;
    for (size_t n = 0; n < lines.size(); ++n) {
        CString pallet;
        int bank = 0, bay = 0, level = 0, quantity = 0;
        ParseStockLine(lines[n], pallet, bank, bay, level, quantity);
        ++level;
        SetSlotStatus(bank, bay, level, 8, kSlotFilled);
        SetSlotContents(bank, bay, level, pallet, quantity, 1);
        if (!m_pDocument || !crane) continue;
        CString cartonName;
        const int number = m_pDocument->MakeUniqueName("BOX_", cartonName);
        auto* carton = new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, cartonName, m_strBarcode, number, 0.4f, 0.4f, 0.3f,
                                          m_fColor1R, m_fColor1G, m_fColor1B, nullptr);
        carton->SetDocument(m_pDocument);
        carton->SetBarcode(pallet);
        carton->SetParent(crane);
        carton->SetBankBayLevel(bank, bay, level);
        carton->SetDestination(FormatString("PartSource%d", int(n % 3) + 1));
        carton->SetStatusValue(0);
        m_pDocument->AddElement(carton, FALSE);
        if (bank == 1) crane->AddPalletToRack1(carton);
        else crane->AddPalletToRack2(carton);
    }
    return true;
}

bool CGLAutoWareHouseSIM::ReadShkoDataFile(const CString& name, CGLCrane* crane) {
    std::vector<CString> lines;
    if (!ReadRawLines(ModelFilePath(m_pDocument, name), lines)) return false;
    CString first;
    for (const CString& line : lines) {
        if (first.IsEmpty()) {
            first = line;  // an empty line read while no first line is kept is skipped
            continue;
        }
        CString palletA, palletB;
        int bankA = 0, bayA = 0, levelA = 0, quantityA = 0, bankB = 0, bayB = 0, levelB = 0, quantityB = 0;
        ParseStockLine(first, palletA, bankA, bayA, levelA, quantityA);
        ParseStockLine(line, palletB, bankB, bayB, levelB, quantityB);
        bankA = bayA = levelA = bankB = bayB = levelB = 0;
        TakeFromSlotByPallet(palletB, bankB, bayB, levelB, quantityB);
        TakeFromSlotByPallet(palletA, bankA, bayA, levelA, quantityA);
        if (!bankA || !bayA || !bankB || !bayB) continue;  // the first line waits for a later partner
        SetSlotStatus(bankB, bayB, levelB, 8, kSlotFilled);
        SetSlotStatus(bankA, bayA, levelA, 8, kSlotFilled);
        if (crane) {
            auto message = std::make_unique<CMessage>();
            message->SetCommand("AddToWorkList");
            message->SetSender(GetName());
            message->SetInt("m_nMessageType", 0);
            message->SetInt("m_nCraneBankDestination", bankB);
            message->SetInt("m_nCraneBayDestination", bayB);
            message->SetInt("m_nCraneLevelDestination", levelB);
            message->SetInt("m_nCraneBankDestination1", bankA);
            message->SetInt("m_nCraneBayDestination1", bayA);
            message->SetInt("m_nCraneLevelDestination1", levelA);
            message->SetInt("m_nCraneExitNO", 1);
            message->SetInt("m_nPriority", 0);
            crane->ReceiveMessage(std::move(message));
        }
        first.Empty();
    }
    return true;
}

// ---- Host files ---------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::ReadSijiFileAndHiki(const CString& fileName) {
    CString name = fileName;
    m_strSijiFile = name;
    if (name.IsEmpty()) name = m_strSijiFile = AskHostFileName("Shkosiji.txt");
    std::vector<CString> lines;
    if (name.IsEmpty() || !ReadRawLines(ModelFilePath(m_pDocument, name), lines)) {
        if (Logging()) Log("ReadSijiFileAndHiki:" + name + "Can not open");
        return;
    }
    for (const CString& line : lines) {
        auto* record = new CShkaSijiData;
        record->SetFromLine(SystemLine(line, 255));
        m_pInstructionList->m_list.AddTail(record);
    }
    m_bSijiWaiting = 0;
    SetHikiTable();
}

void CGLAutoWareHouseSIM::ReadLabelFile(const CString& fileName) {
    CString name = fileName;
    m_strLabelFile = name;
    if (name.IsEmpty()) name = m_strLabelFile = AskHostFileName("Shkolabl.txt");
    std::vector<CString> lines;
    if (name.IsEmpty() || !ReadRawLines(ModelFilePath(m_pDocument, name), lines)) return;
    for (const CString& line : lines) {
        if (EndsTable(line)) return;  // the waiting flag stays: the file was not read to its end
        auto* record = new CLabelData;
        record->SetFromLine(SystemLine(line, 511));
        m_pLabelList->m_list.AddTail(record);
    }
    m_bLabelWaiting = 0;
}

// ---- Trigger files ------------------------------------------------------------------------------

int CGLAutoWareHouseSIM::ReadTriggerFile(CGLBatchOperatorInfo* entry, CGLElement* batchOperator) {
    if (m_nLineStatus) return 0;
    if (!entry) return 0;
    m_pRuleDevice = batchOperator;
    const CString path = entry->GetFilePath();
    if (path.IsEmpty()) return 0;
    const int slash = path.ReverseFind('\\');
    const CString folder = slash < 0 ? CString() : path.Left(slash);
    std::vector<CString> lines;
    if (!ReadRawLines(ModelFilePath(m_pDocument, path), lines) || lines.empty()) return 0;
    const CString line = lines.front();
    if (entry->GetAreaNo() == "SK") {
        if (line.GetLength() != 2) return 0;
        if (line[0] == '1') {
            m_bSijiWaiting = 1;
            m_strSijiFile = folder + "\\Shkosiji.txt";
        }
        if (line[1] == '1') {
            m_bLabelWaiting = 1;
            m_strLabelFile = folder + "\\Shkolabl.txt";
        }
        return 1;
    }
    if (line.GetLength() != 14 || line[0] == ' ') return 0;
    const int count = std::atoi(line.Mid(9, 2).c_str());
    if (count < 1 || count > 99) return 0;
    return SetShkoStationFlag(std::atoi(line.Mid(13, 1).c_str()), line.Mid(11, 2), 1) ? 1 : 0;
}
