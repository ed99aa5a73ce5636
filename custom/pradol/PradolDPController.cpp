/*
 * Keeps a row of linked conveyors, the stations, supplied with pallets that linked workers fetch
 * from the linked stock controller. Initialisation wakes the controller, numbers the conveyors,
 * reads each station's product code and then its stock, and places the first pallets. After that
 * UpdateStep looks for a station in need and queues commands with a worker. Station numbers run
 * from 1 to m_nStationCount and index three parallel arrays: conveyor, record and busy flag.
 */
#include "custom/pradol/PradolDPController.h"

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolLinkedWorkers.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolDPController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kLevelError = 1;
constexpr int kLevelInfo = 3;
constexpr int kEventFileOpen = 5;
constexpr int kEventDeleteElement = 3;
constexpr int kEventSystem = 12;
constexpr float kSimpleRefillSpace = 1.5f;
const char* const kComment = "DP_HOJYU";

// The text up to the next tab, the rest after it in `rest`; a missing field is empty.
CString TakeField(CString& rest) {
    // A line of A100, x and 3 parted by tabs gives those three fields in turn; rest is then empty,
    // and so is any further field.
    const int tab = rest.Find('\t');
    if (tab < 0) {
        CString field = rest;
        rest.Empty();
        return field;
    }
    CString field = rest.Left(tab);
    rest = rest.Mid(tab + 1);
    return field;
}

}  // namespace

CPradolDPController::CPradolDPController() { CPradolDPController::Init(); }

CPradolDPController::~CPradolDPController() = default;

int CPradolDPController::Init() {
    CPradolController::Init();
    m_nDPVersion = 1;
    // Colours and size are the controller base's.
    return 0;
}

void CPradolDPController::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, m_nDPVersion); }

int CPradolDPController::EditProperties() {
    return EditElementSheet("DP Controller", "DPController", {"Normal", "Simple"});
}

// ---- Links ----------------------------------------------------------------------------------------

int CPradolDPController::ConnectLinkedDevices() {
    // Returns the number of stations, or 0 when the stock controller, a conveyor or a worker is
    // missing. If several stock controllers are linked, the last one visited is kept.
    m_pStockController = nullptr;
    int count = 0;
    bool workerSeen = false;
    bool tooMany = false;
    ForEachLinkedElement(m_mapNamed2, [&](CGLElement* element) {
        if (auto* controller = dynamic_cast<CPradolStockController*>(element)) {
            m_pStockController = controller;
        } else if (dynamic_cast<CGLConveyer*>(element)) {
            // Conveyors over the limit are dropped in the order the links are visited, not by
            // name. This is logged but does not fail the connection.
            if (count >= kMaxStations) {
                tooMany = true;
                return;
            }
            // Sorted by name; a new conveyor goes before the stations of an equal name.
            int at = 1;
            while (at <= count && m_apStationConveyor[at]->GetName().Compare(element->GetName().c_str()) < 0) ++at;
            // Shifting from the end avoids overwriting: with DP01 and DP03 held, DP02 gets at = 2
            // and DP03 moves to 3. The position becomes the station number that the station file
            // refers to, so renaming a conveyor can change its product code.
            for (int k = count; k >= at; --k) m_apStationConveyor[k + 1] = m_apStationConveyor[k];
            m_apStationConveyor[at] = element;
            ++count;
        } else if (dynamic_cast<CPradolMan*>(element)) {
            workerSeen = true;
        }
    });
    for (int k = count + 1; k <= kMaxStations; ++k) m_apStationConveyor[k] = nullptr;
    if (tooMany && m_pDocument)
        m_pDocument->LogElementEvent(kLevelError, kEventSystem, this,
                                     LogTextError(FormatString("%d stations at most", kMaxStations)));
    const char* error = nullptr;
    if (!m_pStockController) error = "ストックコントローラに接続されていません";
    else if (count == 0) error = "コンベアが接続されていません";
    else if (!workerSeen) error = "作業員が接続されていません";
    if (error) {
        if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventSystem, this, LogTextError(error));
        // The conveyors found stay in the array, but a count of 0 keeps the station loops away
        // from them and lets UpdateStep put the controller to sleep.
        count = 0;
    }
    m_nStationCount = count;
    return count;
}

BOOL CPradolDPController::InitializeFromFiles(CPradolController* /*initiator*/) {
    // UpdateStep puts a controller without stations to sleep, so it has to be woken to serve those
    // found now.
    WakeUp();
    if (ConnectLinkedDevices() == 0) return FALSE;
    return ReadStationFiles(GetDPLoc(), GetDPZaiko());
}

// ---- Station files --------------------------------------------------------------------------------

int CPradolDPController::FindStationOfCode(const CString& code) const {
    // The lowest station wins when several share a code. 0 can mean none because stations start at
    // 1.
    for (int station = 1; station <= m_nStationCount; ++station)
        if (m_Stations[station].m_strCode == code) return station;
    return 0;
}

bool CPradolDPController::ReadStationFile(const CString& path, bool stockFile) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(kLevelError, kEventFileOpen, this, " Error : " + path + " Not File Open. ");
        return false;
    }
    for (const CString& line : lines) {
        if (line.Left(2) == "//") continue;
        CString rest = line;
        const CString code = TakeField(rest);
        const CString second = TakeField(rest);
        const CString third = TakeField(rest);
        if (stockFile) {
            // The stock file gives code and count: A100 and 24 set the count of A100's station to
            // 24. A code that no station has is ignored.
            if (const int station = FindStationOfCode(code)) m_Stations[station].m_nCount = ReadLeadingNumber(second);
        } else {
            // The station file gives the station number in its third field: A100, x, 3 assigns
            // A100 to station 3. Numbers outside 1 to m_nStationCount are ignored, and a later
            // line for the same station replaces an earlier one.
            const int station = ReadLeadingNumber(third);
            if (station >= 1 && station <= m_nStationCount) m_Stations[station].m_strCode = code;
        }
    }
    return true;
}

BOOL CPradolDPController::ReadStationFiles(const CString& stationFile, const CString& stockFile) {
    for (int station = 1; station <= m_nStationCount; ++station) {
        m_Stations[station] = StationRecord();
        m_abStationBusy[station] = 0;
    }
    // The station file must come first, as stock lines find their station by the code it sets. If
    // either file fails, the loads on the conveyors are not touched, though the records are
    // already reset.
    if (!ReadStationFile(stationFile, false)) return FALSE;
    if (!ReadStationFile(stockFile, true)) return FALSE;
    for (int station = 1; station <= m_nStationCount; ++station) FillStation(station);
    return TRUE;
}

void CPradolDPController::FillStation(int station) {
    CGLElement* conveyor = m_apStationConveyor[station];
    if (!conveyor) return;
    CObList* loads = conveyor->GetChildList();
    if (m_pDocument)
        for (CObject* o : *loads) m_pDocument->ScheduleDeletion(static_cast<CGLElement*>(o));
    // Deletion is only scheduled, so the list is emptied here before new pallets are offered to
    // the same conveyor.
    loads->RemoveAll();

    StationRecord& record = m_Stations[station];
    CPradolProduct* product = thePradolProductMaster.FindProduct(record.m_strCode);
    if (!product) {
        record.m_nCount = 0;
        return;
    }
    if (record.m_nCount == 0) return;
    // 3LL makes the multiplication long long, so it does not overflow int on the way. With 10 per
    // pallet and 12 per case the limit is 360: a count of 500 becomes 360, while 200 stays.
    const long long threePallets = 3LL * product->m_nPerPallet * product->m_nPerCase;
    if (threePallets < record.m_nCount) record.m_nCount = int(threePallets < 0 ? 0 : threePallets);
    if (record.m_nCount <= 0 || !m_pDocument) return;
    CObList made;
    thePradolProductMaster.CreatePallets(m_pDocument, record.m_strCode, record.m_nCount, made);
    for (CObject* o : made) {
        auto* pallet = static_cast<CGLElement*>(o);
        if (conveyor->AcceptLoad(pallet)) continue;
        m_pDocument->ScheduleDeletion(pallet);
        m_pDocument->LogElementEvent(kLevelInfo, kEventDeleteElement, this, " Delet Over Palette ");
    }
}

int CPradolDPController::GetStationStock(const CString& code) {
    // -1 tells an unknown code from a station whose count is 0.
    const int station = FindStationOfCode(code);
    return station ? m_Stations[station].m_nCount : -1;
}

CString CPradolDPController::GetStationName(const CString& code) {
    const int station = FindStationOfCode(code);
    return station && m_apStationConveyor[station] ? m_apStationConveyor[station]->GetName() : CString();
}

// ---- Replenishment --------------------------------------------------------------------------------

CPradolMan* CPradolDPController::FindWorkerForStation(const CString& stationName, int& number) {
    // A pallet for the station already on order with any powered worker: nobody is sent.
    bool onOrder = false;
    ForEachLinkedPradolMan(m_mapNamed2, [&](CPradolMan* worker) {
        // The queue of a switched-off worker is not looked at, so an order held there does not
        // block a new one.
        if (worker->IsPowerOff()) return true;
        for (int k = 0; k < worker->GetQueueLength(); ++k) {
            CMessage* command = worker->GetQueuedCommand(k);
            if (command && command->GetCommand() == "UNLOAD" && command->GetString("Device") == stationName) {
                onOrder = true;
                break;
            }
        }
        return !onOrder;
    });
    return onOrder ? nullptr : FindLeastBusyWorker(number);
}

void CPradolDPController::AssignReplenishment(CPradolMan* worker, CGLElement* station, CGLElement* stock,
                                              const CString& code, int number) {
    // Queued in working order: ask for the pallet, unload it at the station, then go to a position
    // whose first coordinate is the number found with the worker, (2, 0, 0) for 2.
    SendAskLoad(worker, stock->GetName(), code, 0, kComment, FALSE);
    SendUnload(worker, station->GetName(), kComment);
    SendPositionCommand(worker, "GOTO_POS", float(number), 0.0f, 0.0f, kComment);
}

BOOL CPradolDPController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    if (m_nStationCount == 0) {
        // No stations before the first initialisation: it wakes the controller.
        FallAsleep();
        return 1;
    }
    const bool simple = GetForm() != 0;
    for (int station = 1; station <= m_nStationCount; ++station) {
        CGLElement* conveyor = m_apStationConveyor[station];
        if (!conveyor) continue;
        if (simple) {
            // This form does not read the busy flag; only an UNLOAD found by FindWorkerForStation
            // holds back a repeated order.
            if (conveyor->GetEntrySpace(this, nullptr) < kSimpleRefillSpace) continue;
        } else {
            if (conveyor->GetLoadCount() > 0) {
                m_abStationBusy[station] = 0;
                continue;
            }
            // Still empty after an order. The flag blocks a second one even when the worker's
            // queue no longer shows the first.
            if (m_abStationBusy[station]) continue;
        }
        int number = 0;
        CPradolMan* worker = FindWorkerForStation(conveyor->GetName(), number);
        if (!worker || !m_pStockController) continue;
        const CString& code = m_Stations[station].m_strCode;
        CPradolStock* stock = m_pStockController->FindEntry(code);
        // Leaving before the flag is set means the station is tried again on the next step.
        if (!stock || !stock->FindPallet(code, 0)) continue;
        AssignReplenishment(worker, conveyor, stock, code, number);
        m_abStationBusy[station] = 1;
        // At most one order is given per step, and lower station numbers are tried first.
        break;
    }
    return 1;
}

// ---- Removal --------------------------------------------------------------------------------------

bool CPradolDPController::ForgetDevice(CGLElement* element) {
    // The link goes with it: the link map is walked for workers on every step.
    bool held = element && RemoveFromNameMap(element, m_mapNamed2);
    if (element && element == m_pStockController) {
        m_pStockController = nullptr;
        held = true;
    }
    for (int station = 1; station <= m_nStationCount; ++station) {
        if (m_apStationConveyor[station] != element || !element) continue;
        // The stations after it move up, keeping their order.
        for (int k = station; k < m_nStationCount; ++k) {
            m_apStationConveyor[k] = m_apStationConveyor[k + 1];
            m_Stations[k] = m_Stations[k + 1];
            m_abStationBusy[k] = m_abStationBusy[k + 1];
        }
        m_apStationConveyor[m_nStationCount] = nullptr;
        m_Stations[m_nStationCount] = StationRecord();
        m_abStationBusy[m_nStationCount] = 0;
        --m_nStationCount;
        held = true;
        break;
    }
    return held;
}

void CPradolDPController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
