/*
 * Prepares the picking controller for a run and looks after its settings, links and floor-storage
 * lookup. InitializeFromFiles drives the set-up: CheckLinks sorts the linked elements into typed
 * partners, the shipment file is loaded into memory, and a location file for each floor stock
 * CheckLinks found fills the map behind FindFloorStock. That order matters, because the stock list
 * decides which location files are read. Serialize, the parameter list and the property sheet
 * share the two limits set by Init. ForgetDevice keeps the pointers, stock list and map free of a
 * deleted element. The day start is static, so controllers share one value.
 */
#include "custom/pradol/PradolPickingController.h"

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolLinkedWorkers.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "custom/pradol/PradolTrackController2.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolPickingController, CGLElement, VERSIONABLE_SCHEMA | 1)

int CPradolPickingController::s_nDayStart = 0;

namespace {

// The ids and keys must match those EditProperties asks for, including the trailing space in the
// first key.
const StringTableEntry kSheetStrings[] = {
    {421, "IDS_USALLY_FUNCTION ", "通常功能"},
    {12022, "IDS_ENHANCEMENT", "扩展功能"},
    {12282, "IDS_PICKING_LIMIT_UNIT", "个"},
    {12283, "IDS_CAGE_LIMIT", "笼车容积"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Rows of the sheet's parameter page. The same row number places the value and indexes its unit
// text and unit flag, so the three stay together.
constexpr int kLimitRow = 1;
constexpr int kCageRow = 5;

}  // namespace

CPradolPickingController::CPradolPickingController() { CPradolPickingController::Init(); }

CPradolPickingController::~CPradolPickingController() = default;

// These defaults also serve older records: Serialize leaves a limit untouched when the record's
// version predates it.
int CPradolPickingController::Init() {
    CPradolController::Init();
    // Size and colours are the controller base's.
    m_nPickingLimit = 40;
    m_fCageLimit = 0.7f;
    return 0;
}

// ---- Record, parameters and sheet ---------------------------------------------------------------

void CPradolPickingController::Serialize(CArchive& ar) {
    const int version = SerializeElementVersionAndLinks(ar, kRecordVersion);
    if (ar.IsStoring()) {
        ar << int32_t(m_nPickingLimit) << m_fCageLimit;
        return;
    }
    // Fields are read in the order they are written, each behind the version that introduced it. A
    // version 2 record restores the picking limit and keeps the current cage limit. A new field
    // goes at the end with a higher kRecordVersion.
    if (version >= 2) {
        int32_t limit = 0;
        ar >> limit;
        m_nPickingLimit = limit;
    }
    if (version >= 3) ar >> m_fCageLimit;
}

void CPradolPickingController::BuildParameterList(CPtrList* list) {
    using C = CPradolPickingController;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddSpeedParameter(list, "Time1", &C::GetTime1, &C::SetTime1);
    AddIntParameter(list, "PickingLimit", &C::GetPickingLimit, &C::SetPickingLimit);
    AddFloatParameter(list, "CageLimit", &C::GetCageLimit, &C::SetCageLimit);
}

int CPradolPickingController::EditProperties() {
    return OpenElementSheet(this, "Picking Controller", "PickingController", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetForm1(&m_nForm);
        b.AddFormItem(421, "IDS_USALLY_FUNCTION ");
        b.AddFormItem(12022, "IDS_ENHANCEMENT");
        // The page is reached through m_pPropertySheet, so this callback depends on the sheet
        // already existing when it runs.
        CGeneralDialogPage4& page = m_pPropertySheet->m_parameterPage;
        b.SetParameterInt(kLimitRow, 0, "picking limit", &m_nPickingLimit);
        LoadStringOrError(page.m_strUnit[kLimitRow], 12282, "IDS_PICKING_LIMIT_UNIT");
        page.m_bUnitShown[kLimitRow] = 1;
        b.SetParameterFloat(kCageRow, 12283, "IDS_CAGE_LIMIT", &m_fCageLimit, 0);
        page.m_strUnit[kCageRow] = "ｍ3";
        page.m_bUnitShown[kCageRow] = 1;
    });
}

// ---- Links ----------------------------------------------------------------------------------------

BOOL CPradolPickingController::CheckLinks(BOOL checkTrucks) {
    // Partners are cleared first so that a repeated check cannot keep an element whose link has
    // gone. Where several elements of one kind are linked, the last one visited wins; only floor
    // stocks are collected in a list.
    m_pStockController = nullptr;
    m_pShippingArea = nullptr;
    m_pDPController = nullptr;
    m_pPartSource = nullptr;
    m_pConveyor = nullptr;
    m_pHiraokiController = nullptr;
    m_FloorStocks.clear();
    bool trucks = false, workers = false;
    const bool trucksReset = VisitLinkedElements(m_mapNamed2, [&](CGLElement* element) {
        if (auto* stocks = dynamic_cast<CPradolStockController*>(element)) {
            m_pStockController = stocks;
        } else if (auto* stock = dynamic_cast<CPradolStock*>(element)) {
            // Form 1 is floor storage and form 2 the shipping area; a stock of another form is
            // ignored.
            if (stock->GetStockForm() == 1) m_FloorStocks.push_back(stock);
            else if (stock->GetStockForm() == 2) m_pShippingArea = stock;
        } else if (auto* source = dynamic_cast<CPradolPartSource*>(element)) {
            m_pPartSource = source;
            source->SetAutoMode(1);
            // The conveyor is not taken from the links: it counts only as the device directly
            // after the part source.
            if (CGLElement* next = source->GetNextDevice(); next && dynamic_cast<CGLConveyer*>(next))
                m_pConveyor = next;
        } else if (auto* dp = dynamic_cast<CPradolDPController*>(element)) {
            m_pDPController = dp;
        } else if (auto* truck = dynamic_cast<CPradolTrackController2*>(element)) {
            trucks = true;
            if (checkTrucks && !truck->Reset()) {
                LogError("トラックコントローラ２が初期化できません");
                return false;
            }
        } else if (element->IsKindOf(RUNTIME_CLASS(CPradolMan))) {
            // By the runtime record: the second worker's names the element base, not the worker.
            workers = true;
        } else if (auto* hiraoki = dynamic_cast<CPradolHiraokiController*>(element)) {
            m_pHiraokiController = hiraoki;
        }
        return true;
    });
    // The truck's reset error is already logged, so no second message follows.
    if (!trucksReset) return FALSE;
    // The chain reports only the first missing partner. Ambient mode needs the part source,
    // conveyor, a worker and the Hiraoki controller; the normal mode needs stock and truck
    // controllers, a shipping area, and either a floor stock or the DP controller.
    const char* error = nullptr;
    if (!m_pPartSource) error = "パートソースに接続されていません";
    else if (!m_pConveyor) error = "パートソースの次にコンベアが接続されていません";
    else if (!workers) error = "作業員が接続されていません";
    else if (IsAmbientMode()) {
        if (m_pHiraokiController) return TRUE;
        error = "平置きコントローラに接続されていません";
    } else if (!m_pStockController) error = "ストックコントローラに接続されていません";
    else if (!trucks) error = "トラックコントローラ２が接続されていません";
    else if (m_pShippingArea && (!m_FloorStocks.empty() || m_pDPController)) return TRUE;
    else if (m_pShippingArea) error = "平置きにもＤＰコントローラにも接続されていません";
    else error = "出荷仮置きに接続されていません";
    LogError(error);
    return FALSE;
}

CPradolMan* CPradolPickingController::FindFreeWorker(int& number, int kind, int state, CPradolMan* current) {
    // Ambient mode is decided first, so there even a negative kind goes to the worker table. The
    // state argument matters only on that path.
    if (IsAmbientMode()) return FindTableWorker(number, kind, state);
    if (kind < 0) return current;
    // Only workers that are switched on and of the requested form compete for the work.
    return FindLeastBusyLinkedPradolMan(m_mapNamed2, number, [kind](CPradolMan* worker) {
        return worker->GetPower() && worker->GetForm() == kind;
    });
}

CPradolStock* CPradolPickingController::FindFloorStock(const CString& code) {
    void* stock = nullptr;
    return m_mapFloorStock.Lookup(code.c_str(), stock) ? static_cast<CPradolStock*>(stock) : nullptr;
}

// ---- Files ----------------------------------------------------------------------------------------

int CPradolPickingController::ParseLineTime(const CString& text) {
    CString t = text;
    // The fields are cut at fixed columns, so a one-digit hour is padded: "7:05:30" becomes
    // "07:05:30", which is 25530 seconds.
    if (t.GetLength() > 1 && t[1] == ':') t = "0" + t;
    const int h = std::atoi(t.Mid(0, 2).c_str());
    const int m = std::atoi(t.Mid(3, 2).c_str());
    const int s = std::atoi(t.Mid(6, 2).c_str());
    int seconds = h * 3600 + m * 60 + s;
    // A time before the day start belongs to the next day. With a start of 21600 (06:00),
    // "05:30:00" is 19800, becomes 106200 and returns 84600.
    if (seconds < s_nDayStart) seconds += 86400;
    return seconds - s_nDayStart;
}

CString CPradolPickingController::FloorLocationFileName(const CString& hiraLoc, const CString& stockName) {
    // "loc.txt" with stock "S1" gives "loc_S1.txt"; a name without a dot gets the suffix at its
    // end.
    const int dot = hiraLoc.Find('.');
    if (dot < 0) return hiraLoc + "_" + stockName;
    return hiraLoc.Left(dot) + "_" + stockName + hiraLoc.Mid(dot);
}

bool CPradolPickingController::ReadFloorLocationFile(CPradolStock* stock) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, FloorLocationFileName(GetHiraLoc(), stock->GetName()), lines, readError)) return false;
    for (const CString& line : lines) {
        if (line.Left(2) == "//") continue;
        const int tab = line.Find('\t');
        // The product code is the text before the first tab, or the whole line without one. A code
        // listed for several stocks ends up with the stock read last.
        m_mapFloorStock.SetAt((tab < 0 ? line : line.Left(tab)).c_str(), stock);
    }
    return true;
}

BOOL CPradolPickingController::InitializeFromFiles(CPradolController* initiator) {
    WakeUp();
    m_pInitiator = initiator;
    if (!CheckLinks(TRUE)) return FALSE;
    const CString path = GetKyakusakiSyuko();
    m_OrderLines.clear();
    m_nNextOrderLine = 0;
    bool readError = false;
    m_bOrderFileOpen = ReadPradolTextLines(m_pDocument, path, m_OrderLines, readError);
    if (!m_bOrderFileOpen) {
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextFileNotOpen(path));
        return FALSE;
    }
    // Cleared before the ambient files are read, so a start left from an earlier run does not
    // shift their times.
    s_nDayStart = 0;
    if (IsAmbientMode() && !ReadAmbientFiles()) return FALSE;
    m_mapFloorStock.RemoveAll();
    for (CPradolStock* stock : m_FloorStocks)
        if (!ReadFloorLocationFile(stock)) return FALSE;
    // Run state is reset only once all files have loaded; an earlier failure returns before
    // touching it.
    m_nState = 0;
    m_fClock = 0.0f;
    // -1 marks that no group is open, since a group's real time is counted from zero upwards.
    m_nGroupTime = -1;
    m_nGroupDueTime = -1;
    m_strGroupStore.Empty();
    m_strVoucher.Empty();
    m_nLastPickKind = kDigitalPicking;
    m_pWorker = nullptr;
    m_nHome = 0;
    m_nCartBoxes = 0;
    m_fCageVolume = 0.0f;
    m_bCartStarted = 0;
    m_nGroupJobs = 0;
    return TRUE;
}

// ---- Removal --------------------------------------------------------------------------------------

bool CPradolPickingController::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    // The link goes with it: the link map is walked for workers and trucks while the run goes on.
    bool held = ForgetLinkedElement(element, m_pInitiator, m_pStockController, m_pShippingArea, m_pDPController,
                                    m_pPartSource, m_pConveyor, m_pHiraokiController, m_pWorker, m_pPickLocation);
    for (auto it = m_FloorStocks.begin(); it != m_FloorStocks.end();) {
        if (*it == element) {
            it = m_FloorStocks.erase(it);
            held = true;
        } else {
            ++it;
        }
    }
    // Products stored in the deleted stock have no floor location any more.
    std::vector<CString> gone;
    // Codes are collected first and removed afterwards, because removing entries during the walk
    // could invalidate the map position.
    CString code;
    void* stock = nullptr;
    for (POSITION pos = m_mapFloorStock.GetStartPosition(); pos;) {
        m_mapFloorStock.GetNextAssoc(pos, code, stock);
        if (stock == element) gone.push_back(code);
    }
    for (const CString& c : gone) m_mapFloorStock.RemoveKey(c.c_str());
    held = held || !gone.empty();
    // Called in its own statement so that it runs even when the element was already found above;
    // joined with || after held, it would be skipped.
    if (ForgetAmbientDevice(element)) held = true;
    return held;
}

void CPradolPickingController::RemoveReference(CGLElement* element) {
    // The controller's own references go first, then the base class drops its own.
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
