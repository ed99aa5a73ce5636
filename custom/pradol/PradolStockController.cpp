/*
 * Builds and serves a table from location code to stock. InitializeFromFiles gathers the linked
 * stocks, fills m_LocationIndex from their location files and has them load their stock files;
 * FindEntry then answers from that table, so it finds nothing before initialisation. The stock
 * list, the index and the origin hold plain pointers to elements owned elsewhere, which is why
 * ForgetDevice must clear an element from all of them when it leaves the model.
 */
#include "custom/pradol/PradolStockController.h"

#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolTextFile.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolStockController, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolStockController::CPradolStockController() { CPradolStockController::Init(); }

// The held load and the parent are the controller base's to release.
CPradolStockController::~CPradolStockController() = default;

// Also run by the constructor. The base goes first so that the values set here are the ones that
// remain.
int CPradolStockController::Init() {
    CPradolController::Init();
    m_nStockVersion = 1;
    // Colours and size are the controller base's.
    return 0;
}

// The stock list and the location index are not handed to the archive; InitializeFromFiles builds
// them from the links and the data files.
void CPradolStockController::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, m_nStockVersion); }

CPradolStockController* CPradolStockController::ReadReference(CArchive& ar) {
    return ar.ReadObjectOf<CPradolStockController>();
}

int CPradolStockController::EditProperties() {
    // The general page's speed field shows the element's float member.
    return EditElementSheet("Stock Controller", "StockController", {},
                            [this](CParameterSheetBuilder& b) { b.SetSpeed1(0, "speed", &m_fFloatMember, 0); });
}

// ---- Loading ----------------------------------------------------------------------------------------

CString CPradolStockController::StockFileName(const CString& templ, const CString& stockName) {
    const std::string& text = templ.str();
    const size_t separator = text.find_last_of("\\/");
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    // The search starts after the last separator, so a dot in a folder name is not taken for the
    // extension: "v1.2\loc" gives "v1.2\loc_S1". The first dot of the file name counts, so
    // "loc.txt.bak" gives "loc_S1.txt.bak".
    const size_t dot = text.find('.', nameStart);
    if (dot == std::string::npos) return templ + "_" + stockName;
    return CString(text.substr(0, dot).c_str()) + "_" + stockName + CString(text.substr(dot).c_str());
}

void CPradolStockController::LogError(int kind, const CString& text) {
    // Without a document the event is dropped, but the callers still report the failure through
    // their return values.
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, kind, this, text);
}

int CPradolStockController::ReadLocationFile(const CString& path, CPradolStock* stock) {
    std::vector<CString> lines;
    bool readError = false;
    // The file is read completely before the index is touched, so a file that fails partway adds
    // no entries.
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError) || readError) {
        LogError(EVENT_FILE_OPEN, LogTextFileNotOpen(path));
        return 0;
    }
    for (const CString& line : lines) {
        if (line.Left(2) == "//") continue;
        const int tab = line.Find('\t');
        // The code up to the first tab; an empty line or one that starts with a tab gives the
        // empty code, which is an entry like any other.
        const CString code = tab < 0 ? line : line.Left(tab);
        // A code listed twice keeps the stock written last, even when the two lines come from
        // files of different stocks.
        m_LocationIndex[code.str()] = stock;
    }
    return 1;
}

BOOL CPradolStockController::InitializeFromFiles(CPradolController* initiator) {
    m_pOrigin = initiator;
    m_Stocks.clear();
    ForEachLinkedElement(m_mapNamed2, [this](CGLElement* element) {
        // Linked elements that are not stocks give null here and are passed over, as are stocks of
        // other forms.
        auto* stock = dynamic_cast<CPradolStock*>(element);
        if (stock && (stock->GetStockForm() == CPradolStock::kFormStock ||
                      stock->GetStockForm() == CPradolStock::kFormHiraoki))
            m_Stocks.push_back(stock);
    });
    if (m_Stocks.empty()) {
        LogError(EVENT_SYSTEM_MSG, LogTextConnectError());
        return FALSE;
    }
    const CString locationTemplate = GetStockLoc(), stockTemplate = GetStockZaiko();
    for (CPradolStock* stock : m_Stocks) {
        // Hiraoki stocks stay in the list but have no files to read, so a controller linked to
        // them alone succeeds without opening anything.
        if (stock->GetStockForm() != CPradolStock::kFormStock) continue;
        const char* failure = nullptr;
        // The stock file is tried only after the location file was read. A failed location file is
        // logged twice, once with its path by ReadLocationFile and once below.
        if (!ReadLocationFile(StockFileName(locationTemplate, stock->GetName()), stock))
            failure = "ロケーション情報が読み込めません";
        else if (!stock->LoadStockFile(StockFileName(stockTemplate, stock->GetName())))
            failure = "在庫情報が読み込めません";
        if (failure) {
            LogError(EVENT_SYSTEM_MSG, LogTextError(failure));
            return FALSE;
        }
    }
    return TRUE;
}

CPradolStock* CPradolStockController::FindEntry(const CString& code) {
    // Uses find rather than the index operator, which would insert a null entry for each unknown
    // code.
    const auto found = m_LocationIndex.find(code.str());
    return found == m_LocationIndex.end() ? nullptr : found->second;
}

// ---- Removal ----------------------------------------------------------------------------------------

bool CPradolStockController::ForgetDevice(CGLElement* element) {
    // Returns true if the element was held in at least one place. No step ends the search early,
    // because a stock can be in the links, the list and the index at once.
    if (!element) return false;
    bool held = RemoveFromNameMap(element, m_mapNamed2) > 0;
    if (element == m_pOrigin) {
        m_pOrigin = nullptr;
        held = true;
    }
    const auto stock = std::find(m_Stocks.begin(), m_Stocks.end(), element);
    if (stock != m_Stocks.end()) {
        m_Stocks.erase(stock);
        held = true;
    }
    // The index is keyed by code and one stock can have many codes, so the whole table is walked.
    for (auto entry = m_LocationIndex.begin(); entry != m_LocationIndex.end();) {
        if (entry->second != element) {
            ++entry;
            continue;
        }
        // Erasing invalidates the iterator, so the walk goes on from the one that erase returns.
        entry = m_LocationIndex.erase(entry);
        held = true;
    }
    return held;
}

void CPradolStockController::RemoveReference(CGLElement* element) {
    // Its own tables are cleared before the base handles the removal; the result is not needed
    // here.
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
