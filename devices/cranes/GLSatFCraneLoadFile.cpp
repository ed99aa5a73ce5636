// The satellite-fork crane's initial stock: the load file (one box per line, its cell named by a
// five-character location code) and the location table "LocTableData.dat" read beside it, whose
// first row's pallet is then brought to the lane of its barcode.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/cranes/LocTable.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/CrtRandom.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"

namespace {

// Bank, bay and level of a five-character location code (each a leading decimal number, 0 when
// it has none).
void ParseLocationCode(const CString& code, int& bank, int& bay, int& level) {
    const std::string text(code);
    bank = std::atoi(text.substr(0, 1).c_str());
    bay = std::atoi(text.substr(1, 2).c_str());
    level = std::atoi(text.substr(3, 2).c_str());
}

struct LoadLine {
    CString code, name;
    float length = 0.4f, height = 0.3f, width = 0.4f;
};

// One line of the load file; false when the line ends the whole read.
bool ParseLoadLine(const CString& line, LoadLine& out) {
    const std::string text(line);
    if (!text.empty() && text[0] == ' ') return false;
    const size_t first = text.find(',');
    if (first == 0) return false;
    const size_t last = text.rfind(',');
    if (first == last) {
        out.code = text.substr(0, first == std::string::npos ? 0 : first).c_str();
        if (out.code.GetLength() != 5) return false;
        out.name = first == std::string::npos ? CString() : CString(text.substr(first + 1).c_str());
        return true;
    }
    out.code = text.substr(0, first).c_str();
    if (out.code.GetLength() != 5) return false;
    std::string rest = text.substr(first + 1);
    std::string fields[3];
    for (std::string& field : fields) {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) continue;  // missing: empty, reads as 0
        if (comma == 0) return false;
        field = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
    }
    out.name = fields[0].c_str();
    out.length = float(std::atof(fields[1].c_str()));
    out.height = float(std::atof(fields[2].c_str()));
    out.width = float(std::atof(rest.c_str()));
    return true;
}

}  // namespace

void CGLSatFCrane::ReadLoadFile(const CString& fileName) {
    CKorvexDoc* doc = GetDocument();
    // The colours vary by the time of the read; the run's own sequence is not disturbed.
    fw::CrtRandom random(uint32_t(fw::GetClock().Now().m_dt * 86400.0));
    const CString path = ModelFilePath(doc, fileName);
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(fw::ResolvePath(path), lines, readError)) return;
    for (const CString& line : lines) {
        LoadLine entry;
        if (!ParseLoadLine(line, entry)) return;
        int bank, bay, level;
        ParseLocationCode(entry.code, bank, bay, level);
        CString name;
        const int number = doc ? doc->MakeUniqueName("BOX_", name) : 0;
        if (!doc) name.Format("BOX_%05d", number);
        const float red = float(random.Next() % 10) * 0.1f;
        const float green = float(random.Next() % 10) * 0.1f;
        const float blue = float(random.Next() % 10) * 0.1f;
        auto box = std::make_unique<CGLBox>(0.0f, 0.0f, 0.0f, name, entry.name, number, entry.length, entry.height,
                                            entry.width, red, green, blue, this);
        box->SetDocument(doc);
        box->SetDestination(GetDestination());
        box->SetBankBayLevel(bank, bay, level);
        // The box joins the document as the crane's other pallets do, so that it is saved with the
        // model and deleted with it.
        CGLBox* added = box.release();
        if (doc) doc->AddElement(added, TRUE);
        const int stored = bank == 1 ? AddPalletToRack1(added) : AddPalletToRack2(added);
        if (stored) continue;
        // Stored nowhere: discarded.
        added->SetParent(nullptr);
        if (doc) doc->RemoveElement(added, 1);
        else delete added;
    }
    ReadLocationTable(path);
}

void CGLSatFCrane::ReadLocationTable(const CString& loadFileName) {
    // Beside the load file: its folder up to the last separator ("\" or "/").
    const std::string text(loadFileName);
    const size_t separator = text.find_last_of("\\/");
    const CString folder = separator == std::string::npos ? CString() : CString(text.substr(0, separator + 1).c_str());
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(fw::ResolvePath(folder + "LocTableData.dat"), lines, readError)) return;
    for (const CString& line : lines) {
        const std::string row(line);
        if (!row.empty() && row[0] == ' ') return;
        // The code stands before the first comma; a line without one has no code and ends the
        // reading like a code of another length.
        const size_t comma = row.find(',');
        if (comma == 0 || comma == std::string::npos) return;
        const CString code = row.substr(0, comma).c_str();
        if (code.GetLength() != 5) return;
        m_LocTable.AddTail(new CLocTable(code, CString(row.substr(comma + 1).c_str())));
    }
    // An empty table has no first row: nothing is queued.
    if (!m_LocTable.IsEmpty()) QueueLocationTransfer(m_LocTable.GetHeadPosition());
}

POSITION CGLSatFCrane::QueueLocationTransfer(POSITION position) {
    if (!position) return m_LocTable.GetHeadPosition();
    POSITION next = position;
    auto* row = static_cast<CLocTable*>(m_LocTable.GetNext(next));
    int bank, bay, level;
    ParseLocationCode(row->m_strLocationCode, bank, bay, level);
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", bank);
    message->SetInt("m_nCraneBayDestination", bay);
    message->SetInt("m_nCraneLevelDestination", level);
    message->SetInt("m_nMessageType", 7);
    AddJob(std::move(message));
    return next ? next : m_LocTable.GetHeadPosition();
}
