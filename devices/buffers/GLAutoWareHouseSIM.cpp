/*
 * Sets up, saves, loads and configures the warehouse host element and gives the stock maintenance
 * page its access to the stock database. The sheet's selections and stock file rows work on
 * copies: FillSheetValues loads them when the sheet is built, and ApplyProperties takes them back,
 * reads the files and refreshes the station table. m_bUseDataBase holds the choice,
 * m_bDatabaseState the last switch carried out, and m_pStockDatabase is null whenever no database
 * is open. Loading passes version gates that follow the order of storing. The picking pattern
 * classes at the end form an owning tree.
 */
#include "devices/buffers/GLAutoWareHouseSIM.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoStation.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/HikiKepnInfo.h"
#include "wms/LabelDataTemp.h"
#include "wms/ShkaDataTemp.h"
#include "wms/ShkoDataInfo.h"
#include "wms/StockDatabase.h"
#include "wms/WareHouseInfo.h"
#include "wms/ZaikoTable.h"

// The schema number here is 1; differences in the stored layout are told apart by
// m_nObjectVersion, which Serialize writes into the record itself.
KX_IMPLEMENT_SERIAL(CGLAutoWareHouseSIM, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// EditProperties asks for several of these texts by number, so an id changed here has to change
// there too. The registrar below enters the table during static initialisation.
const StringTableEntry kSheetStrings[] = {
    {11448, "IDS_LENGTH", "长度"},        {11449, "IDS_HEIGHT", "高度"},  {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},       {11483, "IDS_COLOR", "颜色"},   {11487, "IDS_DESTINATION", "目的地"},
    {11488, "IDS_BARCODE", "条形码"},     {12210, "IDS_LOCATION", "位置"}, {605, "IDS_PRODUCT_INFOMATION", "商品信息"},
    {323, "IDS_COUNT", "个数"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

}  // namespace

// The qualified call names this class's own Init, since an override in a derived class could not
// be reached from this constructor anyway. Init also creates the owned lists, which Reset and the
// reference accessors dereference without a test.
CGLAutoWareHouseSIM::CGLAutoWareHouseSIM() { CGLAutoWareHouseSIM::Init(); }

// The station table holds raw pointers and has to be emptied by hand, while the unique_ptr members
// free themselves. The body stands in this file because the header only forward declares most of
// the types they own.
CGLAutoWareHouseSIM::~CGLAutoWareHouseSIM() {
    DeleteStationTable();
    m_pStockDatabase.reset();
}

// Returns the element to its defaults and frees what it owns: station table, waiting cartons and
// stock database go, and the five lists are replaced by new objects. A reference taken earlier
// from an accessor such as GetLabelList is therefore dead after this call.
int CGLAutoWareHouseSIM::Init() {
    for (int& count : m_nBoxCount) count = 0;
    for (int& count : m_nConvCount) count = 0;
    m_bTwinSent = 0;
    m_bDatabaseState = 0;
    m_nObjectVersion = kObjectVersion;
    m_fHeight = 0.7f, m_fLength = 0.5f, m_fWidth = 0.5f;
    m_fColor1R = 0.6f, m_fColor1G = 0.6f, m_fColor1B = 0.1f;
    m_pRuleDevice = nullptr;
    m_nLineStatus = 1;
    m_nFileMethod = 0;
    m_bSijiWaiting = m_bLabelWaiting = 0;
    m_bUseDataBase = 0;
    m_strSijiFile.Empty();
    m_strLabelFile.Empty();
    m_strStationFile = kStationFile;
    m_strCraneFile = kCraneFile;
    m_nStoredInt = 0;
    m_strLastTelegramData.Empty();
    DeleteStationTable();
    for (auto& carton : m_WaitingCartons) carton.reset();
    BuildSlotTable();
    m_bNykoData = m_bShkoData = 0;
    m_strNykoDataFile = kNykoDataFile;
    m_strShkoDataFile = kShkoDataFile;
    m_pWareHouseInfo = std::make_unique<CWareHouseInfo>();
    m_pLabelList = std::make_unique<CLabelDataTemp>();
    m_pInstructionList = std::make_unique<CShkaDataTemp>();
    m_pRetrievalLists = std::make_unique<CShkoDataInfo>();
    m_pShortageList = std::make_unique<CHikiKepnInfo>();
    m_pStockDatabase.reset();
    m_bAllGo = 0;
    m_nTotal1 = m_nTotal2 = 0;
    return 0;
}

// Prepares a new run and does less than Init: this body leaves the station table, the box counters
// and the stock database alone. The lists are emptied in place, so references to them stay valid,
// but the station and crane file names go back to their defaults.
BOOL CGLAutoWareHouseSIM::Reset() {
    CGLElement::Reset();
    m_strStationFile = kStationFile;
    m_strCraneFile = kCraneFile;
    m_strSijiFile.Empty();
    m_strLabelFile.Empty();
    m_bSijiWaiting = m_bLabelWaiting = 0;
    m_bNykoData = m_bShkoData = 0;
    BuildSlotTable();
    for (auto& carton : m_WaitingCartons) carton.reset();
    m_pRetrievalLists->DeleteAll();
    m_pInstructionList->DeleteAll();
    m_pLabelList->DeleteAll();
    m_pShortageList->DeleteAll();
    m_pWareHouseInfo->RemoveAll();
    m_bNoCraneLogged = 0;
    WakeUp();
    return 1;
}

// Each entry is unlinked before it is deleted, so the list never holds a dangling pointer. An
// empty table is fine, as on the first call from the constructor.
void CGLAutoWareHouseSIM::DeleteStationTable() {
    while (!m_StationTable.IsEmpty()) delete m_StationTable.RemoveHead();
}

// ---- Links --------------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CGLElement::RemoveReference(element);
}

bool CGLAutoWareHouseSIM::ForgetDevice(CGLElement* element) {
    // The null test matters: with no rule device set, a null element would equal m_pRuleDevice and
    // be reported as forgotten.
    if (!element || element != m_pRuleDevice) return false;
    m_pRuleDevice = nullptr;
    return true;
}

bool CGLAutoWareHouseSIM::MayHoldAnyOf(const CRemovalRound& round) const { return round.Contains(m_pRuleDevice); }

CGLElement* CGLAutoWareHouseSIM::GetLastLinkedElement(const CString& port) {
    // With several links on the port the last non-null element in list order wins; a port without
    // links gives null.
    CGLElement* last = nullptr;
    for (POSITION pos = FindControlLink1(port); pos;)
        if (CGLElement* element = GetNextControlLinkElement(port, pos)) last = element;
    return last;
}

// False without a document. Log itself does not ask this question, so a caller that wants to
// respect the switch has to test it first.
bool CGLAutoWareHouseSIM::Logging() const {
    return m_pDocument && m_pDocument->WantsEvent(EVENT_AUTOWAREHOUSESIM_LOG);
}

void CGLAutoWareHouseSIM::Log(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_AUTOWAREHOUSESIM_LOG, this, text);
}

void CGLAutoWareHouseSIM::LogError(const CString& text) {
    // A failure is written whatever the host-log switch says.
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
}

// A width of 0 or less means no padding. Otherwise the result has exactly that many characters: 7
// at width 3 gives "007", while 12345 at width 3 keeps the leftmost digits, "123".
CString CGLAutoWareHouseSIM::FormatNumber(int value, int width) {
    CString text = FormatString("%d", value);
    if (width <= 0) return text;
    if (text.GetLength() > width) return text.Left(width);
    while (text.GetLength() < width) text = "0" + text;
    return text;
}

void CGLAutoWareHouseSIM::SetDataFileNameParam(CString name) {
    // A refused name leaves the previous station file in force. An accepted one is only stored
    // here; ApplyProperties is what reads the file.
    if (!fw::IsRelativeNameInside(name)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_AUTOWAREHOUSESIM_LOG, this,
                                         "DataFileName refused (outside the model's folder): " + name);
        return;
    }
    m_strStationFile = name;
}

void CGLAutoWareHouseSIM::SwitchStockDatabase(int on) {
    if (on) {
        const CString modelPath = m_pDocument ? m_pDocument->GetPathName() : CString();
        // The database is opened into a local first, and the member takes it over only after
        // IsOpen has confirmed it. On failure the member is emptied, so an earlier database does
        // not stay in use.
        auto database = std::make_unique<CStockDatabase>(CStockDatabase::LocateFile(modelPath));
        if (database->IsOpen()) {
            m_pStockDatabase = std::move(database);
        } else {
            m_pStockDatabase.reset();
            if (m_pDocument)
                m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_AUTOWAREHOUSESIM_LOG, this,
                                             "Stock database: " + database->GetOpenError());
        }
    } else if (m_pStockDatabase) {
        m_pStockDatabase->Close();
        m_pStockDatabase.reset();
    }
    // Records the request and not the outcome: after a failed opening the state is 1 while
    // m_pStockDatabase is null. ApplyProperties compares this state with m_bUseDataBase, so an
    // unchanged choice starts no second attempt.
    m_bDatabaseState = on ? 1 : 0;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // An element loaded from an older record is stored in the current layout, so its version
        // has to be raised before it is written.
        m_nObjectVersion = kObjectVersion;
        // The version is the fifth value, behind four floats, and loading finds it by that
        // position alone. Nothing can be inserted in front of it without making existing records
        // unreadable.
        ar << m_fColor1B << m_fColor1G << m_fHeight << m_fLength << int32_t(m_nObjectVersion) << m_fColor1R << m_fWidth;
        ar.WriteObject(m_pWareHouseInfo.get());
        ar << int32_t(m_nFileMethod) << int32_t(m_bLabelWaiting) << int32_t(m_bSijiWaiting) << int32_t(m_nStoredInt);
        SerializeOwnedObList(ar, m_StationTable, RUNTIME_CLASS(CGroupInfoEntry));
        ar << int32_t(m_nLineStatus) << m_strStationFile;
        for (int count : m_nBoxCount) ar << int32_t(count);
        for (int count : m_nConvCount) ar << int32_t(count);
        ar << m_strNykoDataFile << m_strShkoDataFile << int32_t(m_bNykoData) << int32_t(m_bShkoData);
        ar << int32_t(kWaitingCartons);
        // A 1 or 0 goes before each carton, and likewise before each slot below, so an empty place
        // costs one number and the others keep their index on loading.
        for (auto& carton : m_WaitingCartons) {
            ar << int32_t(carton ? 1 : 0);
            if (carton) carton->Serialize(ar);
        }
        ar << int32_t(m_Slots.size());
        for (auto& slot : m_Slots) {
            ar << int32_t(slot ? 1 : 0);
            if (slot) slot->Serialize(ar);
        }
        ar << int32_t(m_bUseDataBase) << int32_t(m_bDatabaseState);
        return;
    }

    int32_t version = 0;
    ar >> m_fColor1B >> m_fColor1G >> m_fHeight >> m_fLength >> version >> m_fColor1R >> m_fWidth;
    m_nObjectVersion = version;
    // Numbers are stored as int32_t; reading them through the same type keeps the stream in step
    // whatever the size of int.
    auto readInt = [&ar]() {
        int32_t v = 0;
        ar >> v;
        return int(v);
    };
    // Each gate reads values that are present only above the given version, in the order of
    // storing. A version 6 record, for example, is read up to m_strStationFile and has no box
    // counts, so those members keep what they held. New values belong at the end of both branches,
    // with a higher kObjectVersion and a gate of their own.
    if (version > 2) {
        // The announced pallets do not outlive a run: the record read is dropped with the archive.
        ar.KeepObject(ar.ReadObject(RUNTIME_CLASS(CWareHouseInfo)));
    }
    if (version > 3) m_nFileMethod = readInt();
    if (version > 4) {
        m_bLabelWaiting = readInt();
        m_bSijiWaiting = readInt();
        m_nStoredInt = readInt();
        DeleteStationTable();
        SerializeOwnedObList(ar, m_StationTable, RUNTIME_CLASS(CGroupInfoEntry));
        for (CObject* g : m_StationTable)
            for (CObject* s : static_cast<CGroupInfoEntry*>(g)->m_Stations) {
                // Busy flag and cursor are run-time state: a loaded station starts idle, and its
                // cursor must not point to an entry from before the load.
                auto* station = static_cast<CShkoStation*>(s);
                station->m_bBusy = 0;
                station->m_pCursor = nullptr;
            }
    }
    if (version > 5) {
        m_nLineStatus = readInt();
        ar >> m_strStationFile;
    }
    if (version > 6) {
        for (int& count : m_nBoxCount) count = readInt();
        for (int& count : m_nConvCount) count = readInt();
        ar >> m_strNykoDataFile >> m_strShkoDataFile;
        m_bNykoData = readInt();
        m_bShkoData = readInt();
    }
    if (version > 7) {
        if (readInt() != kWaitingCartons) CArchive::Throw(CArchiveException::badCount, "waiting cartons");
        for (auto& carton : m_WaitingCartons) {
            carton.reset();
            if (!readInt()) continue;
            carton = std::make_unique<CGLBoxOfCarton>();
            carton->Serialize(ar);
        }
        const int count = readInt();
        // The count comes from the record, so it is checked before it sizes the vector. At most 2
        // * 16 * 10 = 320 slots are accepted; a smaller table is taken as it is.
        if (count < 0 || count > kBanks * kBays * kLevels) CArchive::Throw(CArchiveException::badCount, "slot table");
        m_Slots.clear();
        m_Slots.resize(size_t(count));
        for (auto& slot : m_Slots) {
            if (!readInt()) continue;
            slot = std::make_unique<CZaikoTable>();
            slot->Serialize(ar);
        }
        // From version 8 on the two names read above serve only to keep the stream in step; the
        // defaults replace them here.
        m_strNykoDataFile = kNykoDataFile;
        m_strShkoDataFile = kShkoDataFile;
    }
    if (version > 8) m_bUseDataBase = readInt();
    // Records below version 10 carry no state of their own and take the choice instead. The value
    // must still be read where it exists, although SwitchStockDatabase below sets the state again.
    m_bDatabaseState = version > 9 ? readInt() : m_bUseDataBase;
    // The document has to be set before the database is switched, because SwitchStockDatabase
    // takes the model path and the error log from it.
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) m_pDocument = doc;
    SwitchStockDatabase(m_bUseDataBase);
}

// ---- Parameters and values ----------------------------------------------------------------------

void CGLAutoWareHouseSIM::BuildParameterList(CPtrList* list) {
    using C = CGLAutoWareHouseSIM;
    CGLElement::BuildParameterList(list);
    // The removals come after the base class has filled the list and before the additions, so they
    // act on the inherited entries and leave the ones added below in place.
    RemoveColor3Parameters(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    RemoveSizeParameters(list);
    AddFloatParameter(list, "Red", &C::GetRed, &C::SetRed);
    AddFloatParameter(list, "Blue", &C::GetBlue, &C::SetBlue);
    AddFloatParameter(list, "Green", &C::GetGreen, &C::SetGreen);
    AddFloatParameter(list, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
    AddFloatParameter(list, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
    AddFloatParameter(list, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "DataFileName", &C::GetDataFileName, &C::SetDataFileNameParam);
    AddStringParameter(list, "DestinationElementName", &CGLElement::GetDestination, &CGLElement::SetDestination);
    AddBoolParameter(list, "GetFile", &C::GetFileMethod, &C::SetFileMethod);
    AddBoolParameter(list, "Line", &C::GetLineStatus, &C::SetLineStatus);
    AddBoolParameter(list, "UseDataBase", &C::GetUseDataBase, &C::SetUseDataBase);
}

CString CGLAutoWareHouseSIM::GetReadValueSchema(int* count) {
    *count = 8;
    // The count above is the number of name and type pairs in this text; the two have to change
    // together.
    return "BoxCount1,INTEGER,BoxCount2,INTEGER,BoxCount3,INTEGER,BoxCount4,INTEGER,BoxCount5,INTEGER,BoxCount6,"
           "INTEGER,BoxCount7,INTEGER,BoxCount8,INTEGER";
}

CString CGLAutoWareHouseSIM::GetWriteValueSchema(int* count) {
    *count = 7;
    // BoxCount8 is missing on purpose of the interface: it can be read by name, but SetValueByName
    // refuses it.
    return "BoxCount1,INTEGER,BoxCount2,INTEGER,BoxCount3,INTEGER,BoxCount4,INTEGER,BoxCount5,INTEGER,BoxCount6,"
           "INTEGER,BoxCount7,INTEGER";
}

namespace {

// 1 to 8 for "BoxCount1" to "BoxCount8", else 0.
int BoxCounterNumber(const CString& name) {
    for (int n = 1; n <= 8; ++n)
        if (name == FormatString("BoxCount%d", n)) return n;
    return 0;
}

}  // namespace

int CGLAutoWareHouseSIM::GetValueByName(CString name, CMessageValue& value) {
    const int n = BoxCounterNumber(name);
    if (!n) return 0;
    // The names count from 1 and the array from 0, so "BoxCount3" reads m_nBoxCount[2]. For an
    // unknown name the method has already returned 0 and left the value untouched.
    value.SetInt(m_nBoxCount[n - 1]);
    return 1;
}

int CGLAutoWareHouseSIM::SetValueByName(CString name, CMessageValue& value) {
    const int n = BoxCounterNumber(name);
    if (n < 1 || n > 7) return 0;
    m_nBoxCount[n - 1] = value.GetInt();
    WakeUp();
    return 1;
}

// ---- Drawing and menu ---------------------------------------------------------------------------

void CGLAutoWareHouseSIM::Draw(DrawingView* view, int showAll, int solid) {
    DrawFloorBoxElement(this, view, showAll, solid);
}

void CGLAutoWareHouseSIM::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

// ---- Sheet --------------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::FillSheetValues() {
    // The selections are indexes of a choice, not flags: index 0 is the first choice and stands
    // for a set flag. A line status of 1 thus becomes selection 0, "On Line", and 0 becomes 1,
    // "Off Line".
    m_nSheetFileMethod = m_nFileMethod ? 0 : 1;
    m_nSheetLineStatus = m_nLineStatus ? 0 : 1;
    m_nSheetUseDataBase = m_bUseDataBase ? 0 : 1;
    m_bSheetNykoData = m_bNykoData;
    m_strSheetNykoDataFile = m_strNykoDataFile;
    m_bSheetShkoData = m_bShkoData;
    m_strSheetShkoDataFile = m_strShkoDataFile;
}

// Inverse of FillSheetValues for the three selections; an index other than 0 clears the flag. The
// two file rows are left to ApplyProperties, which still needs the stored names to compare with.
void CGLAutoWareHouseSIM::ApplySheetValues() {
    m_nFileMethod = m_nSheetFileMethod == 0 ? 1 : 0;
    m_nLineStatus = m_nSheetLineStatus == 0 ? 1 : 0;
    m_bUseDataBase = m_nSheetUseDataBase == 0 ? 1 : 0;
}

void CGLAutoWareHouseSIM::SetStockFileRows(int nykoOn, const CString& nykoFile, int shkoOn, const CString& shkoFile) {
    m_bSheetNykoData = nykoOn;
    m_strSheetNykoDataFile = nykoFile;
    m_bSheetShkoData = shkoOn;
    m_strSheetShkoDataFile = shkoFile;
}

int CGLAutoWareHouseSIM::EditProperties() {
    return OpenElementSheet(this, "AutoWareHouseSIM", "AutoWareHouseSIM", [this](CParameterSheetBuilder& b) {
        // The copies must be filled before the rows below are bound to them. Barcode, station
        // file, sizes, visibility and destination are bound to the element's own members and have
        // no copy.
        FillSheetValues();
        b.ShowSwitch();
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDataFile(&m_strStationFile);
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
        b.SetSelect1(&m_nSheetFileMethod, 0, "Get File Method", 0, "Ftp File", 0, "Directry File");
        b.SetSelect2(&m_nSheetLineStatus, 0, "Line Status", 0, "On Line", 0, "Off Line");
        b.SetSelect3(&m_nSheetUseDataBase, 0, "Data Base", 0, "Use", 0, "Not Use");
        // The initial-stock and transfer files, read when the sheet is applied with their check set.
        b.SetCheckText4(0, "Initial Stock File", &m_bSheetNykoData, &m_strSheetNykoDataFile);
        b.SetCheckText5(0, "Transfer File", &m_bSheetShkoData, &m_strSheetShkoDataFile);
        // Set 0 gets location, product and count, set 1 product and count. Clearing first keeps
        // the remaining headings of both sets empty.
        for (auto& set : m_strListHeadings)
            for (CString& heading : set) heading.Empty();
        m_strListHeadings[0][0] = LoadUiStringOrTell(12210, "Error Loading String : IDS_LOCATION");
        m_strListHeadings[0][1] = LoadUiStringOrTell(605, "Error Loading String : IDS_PRODUCT_INFOMATION");
        m_strListHeadings[0][2] = LoadUiStringOrTell(323, "Error Loading String :IDS_COUNT");
        m_strListHeadings[1][0] = LoadUiStringOrTell(605, "Error Loading String : IDS_PRODUCT_INFOMATION");
        m_strListHeadings[1][1] = LoadUiStringOrTell(323, "Error Loading String : IDS_COUNT");
        // The sheet owns the page once it is added, so m_pStockPage is only a borrowed pointer.
        // The host is set beforehand because the page reaches LookUpPalletStock and
        // ApplyStockChanges through it.
        m_pStockPage = new CZaikoMentePage;
        m_pStockPage->SetHost(this);
        m_pPropertySheet->AddPage(m_pStockPage);
    });
}

int CGLAutoWareHouseSIM::ApplyProperties() {
    WakeUp();
    m_bModified = 1;
    // Without a sheet the selections may never have been filled, and their initial zeros would
    // turn all three flags on.
    if (m_pPropertySheet) ApplySheetValues();
    CGLElement* craneElement = GetLastLinkedElement("ControlConnect5");
    auto* crane = DynamicDownCast<CGLCrane>(craneElement);
    m_bNykoData = m_bSheetNykoData;
    if (crane && m_bNykoData) {
        // A file is read only if a crane is the last element on the port, the check is set and the
        // sheet's name differs from the stored one. The stored name then returns to the default
        // even if reading failed, so applying the same sheet again with another name than the
        // default reads that file again.
        if (m_strSheetNykoDataFile != m_strNykoDataFile && !ReadNykoDataFile(m_strSheetNykoDataFile, crane))
            Log("ApplyProperties: initial stock file " + m_strSheetNykoDataFile + " can not open");
        m_strNykoDataFile = kNykoDataFile;
    }
    m_bShkoData = m_bSheetShkoData;
    if (crane && m_bShkoData) {
        if (m_strSheetShkoDataFile != m_strShkoDataFile && !ReadShkoDataFile(m_strSheetShkoDataFile, crane))
            Log("ApplyProperties: transfer file " + m_strSheetShkoDataFile + " can not open");
        m_strShkoDataFile = kShkoDataFile;
    }
    // Switches only on a difference, so an open database is not closed and reopened at each apply.
    if (m_bUseDataBase != m_bDatabaseState) SwitchStockDatabase(m_bUseDataBase);
    // The order counts: UpdateCraneInfo walks the cranes of the station table and registers their
    // aisles with the stock database, so both files must be read and the database switched before
    // it.
    ReadCraneInfoFile(m_strCraneFile);
    ReadShkoStationFile(m_strStationFile);
    UpdateCraneInfo();
    return 1;
}

void CGLAutoWareHouseSIM::DestroyProperties() {
    // The stock page is taken off while the sheet still exists; the base class call comes last,
    // after the borrowed pointer has been cleared.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CZaikoMentePage), m_pPropertySheet);
    m_pStockPage = nullptr;
    CGLElement::DestroyProperties();
}

bool CGLAutoWareHouseSIM::LookUpPalletStock(const CString& pallet, CObList& records) {
    std::vector<StockRow> rows;
    // A missing database and a failed read both give false and leave the list as it was. On
    // success the new records are appended to whatever the list holds, and nothing here frees
    // them, so the owner of the list has to.
    if (!m_pStockDatabase || !m_pStockDatabase->ReadPalletRows(pallet.c_str(), rows)) return false;
    for (const StockRow& row : rows) {
        auto* record = new CZaikoMenteRecord;
        record->m_strLocation = row.LOCATION;
        record->m_strPalletID = row.PALLEID;
        record->m_strProductCode = row.SHOCD;
        record->m_strProductKind = row.SHOKUBUN;
        record->m_strWaybillNo = row.DENNO;
        record->m_strWaybillLine = row.DENGGYO;
        record->m_strSeqNo = row.SEQNO;
        record->m_strDeptCode = row.BUSYO;
        record->m_strPNo = row.PINNO;
        record->m_strLoadedQty = row.SEKISAISU;
        records.AddTail(record);
    }
    return true;
}

void CGLAutoWareHouseSIM::ApplyStockChanges(CObList& records) {
    if (!m_pStockDatabase) return;
    for (CObject* o : records) {
        auto* record = static_cast<CZaikoMenteRecord*>(o);
        if (record->m_strChange.IsEmpty()) continue;
        const int change = std::atoi(record->m_strChange.c_str());
        const int loaded = std::atoi(record->m_strLoadedQty.c_str());
        // Any sign other than "-" adds, and the result stops at zero: "00012" with "-" and "5"
        // gives 7, with "-" and "20" it gives 0. Text that is no number counts as 0, as std::atoi
        // defines.
        const int quantity = std::max(0, record->m_strSign == "-" ? loaded - change : loaded + change);
        // The row's product key: its fields as the database keeps them.
        const CString key = record->m_strProductCode + record->m_strProductKind + record->m_strWaybillNo +
                            record->m_strWaybillLine + record->m_strSeqNo;
        if (m_pStockDatabase->SetLoadedQuantity(key.c_str(), record->m_strLocation.c_str(),
                                                record->m_strPalletID.c_str(), quantity)) {
            // The record follows only when the database took the new quantity. Emptying the change
            // keeps a second apply from booking it twice; after a failure it stays and can be
            // applied again.
            record->m_strLoadedQty = FormatString("%05d", quantity);
            record->m_strChange.Empty();
        }
    }
}

void CGLAutoWareHouseSIM::BookPalletReturn(const CString& /*station*/, const CString& /*barcode*/, CObject* pattern,
                                           int /*value1*/, int /*value2*/) {
    // Ownership of the pattern passes to this call, so the caller must not touch it afterwards. A
    // null pattern does no harm to delete.
    delete pattern;
}

// ---- Picking patterns ---------------------------------------------------------------------------

KX_IMPLEMENT_SERIAL(CPatternCaseEntry, CObject, 1)
KX_IMPLEMENT_SERIAL(CPatternLine, CObject, 1)
KX_IMPLEMENT_SERIAL(CPickingPattern, CObject, 1)

void CPatternCaseEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strBarcode << m_strQuantity;
    else ar >> m_strBarcode >> m_strQuantity;
}

// The list stores plain pointers, so the line deletes its cases itself. Deleting a CPickingPattern
// therefore frees its lines and, through them, their cases.
CPatternLine::~CPatternLine() {
    while (!m_Cases.IsEmpty()) delete m_Cases.RemoveHead();
}

void CPatternLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strProductCode << m_strQuantity << m_strRunningTotal;
    else ar >> m_strProductCode >> m_strQuantity >> m_strRunningTotal;
    // The list call stands outside the branch because it serves both directions. It has to follow
    // the three texts in storing as in loading.
    SerializeOwnedObList(ar, m_Cases, RUNTIME_CLASS(CPatternCaseEntry));
}

CPickingPattern::~CPickingPattern() {
    while (!m_Lines.IsEmpty()) delete m_Lines.RemoveHead();
}

void CPickingPattern::Serialize(CArchive& ar) {
    // The key comes first, then the lines, each of which archives its own cases; no version is
    // written, so this order is the whole layout.
    if (ar.IsStoring()) ar << m_strKey;
    else ar >> m_strKey;
    SerializeOwnedObList(ar, m_Lines, RUNTIME_CLASS(CPatternLine));
}
