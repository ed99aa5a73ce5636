// The picking controller's step: the shipment lines become worker commands, store group by store
// group and voucher by voucher, and every finished group books a truck.
#include <cstdlib>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTrackController2.h"
#include "fw/Array.h"
#include "text/LogText.h"
#include "text/TextTokens.h"

namespace {

// Division rounded up, and 0 for a divisor of 0 or less: CeilDiv(25, 10) is 34 / 10 = 3,
// CeilDiv(20, 10) is 29 / 10 = 2.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

// Null for an unknown code, and null with an error event when a pack size is 0 or less, so lines
// that pass this check can be divided by their pack sizes in HandleLine and PickLoose.
CPradolProduct* CPradolPickingController::PackedProduct(const CString& code) {
    CPradolProduct* product = thePradolProductMaster.FindProduct(code);
    if (product && (product->m_nPerCase <= 0 || product->m_nPerPallet <= 0)) {
        LogError(code + " pack size 0");
        return nullptr;
    }
    return product;
}

// Loads the next usable line into the line members and returns its kind, or 0 at the end; callers
// test for 0, so the kinds must stay non-zero. Lines with too few columns, an unknown product or
// no pack size are skipped. The ambient layout has a berth in column 2 (from 0), which moves
// store, voucher, code and count one place: the code is column 4 without it and column 5 with it.
int CPradolPickingController::ReadNextOrderLine() {
    if (!m_bOrderFileOpen) return 0;
    const bool ambient = IsAmbientMode();
    const int shift = ambient ? 1 : 0;
    while (m_nNextOrderLine < m_OrderLines.size()) {
        const CString& line = m_OrderLines[m_nNextOrderLine++];
        CStringArray columns;
        if (!SplitTokensToArray(line, "\t", columns) || columns.GetSize() < 6 + shift) continue;
        const CString code = columns[4 + shift];
        if (!thePradolProductMaster.FindProduct(code) || !PackedProduct(code)) continue;
        m_nLineTime = ParseLineTime(columns[0]);
        m_nLineDueTime = ParseLineTime(columns[1]);
        m_nBerth = ambient ? std::atoi(columns[2].c_str()) : 0;
        m_strLineStore = columns[2 + shift];
        m_strLineVoucher = columns[3 + shift];
        m_strLineCode = code;
        m_nLineCount = std::atoi(columns[5 + shift].c_str());
        m_bLineLocationReported = false;
        m_nLineKind = kFloorOrStock;
        // A station stock of 0 still makes this a digital picking line; only a negative value
        // leaves it to the floor or stock.
        if (m_pDPController && !ambient && m_pDPController->GetStationStock(code) >= 0) {
            m_nLineKind = kDigitalPicking;
            m_strDPLocation = m_pDPController->GetStationName(code);
        }
        return m_nLineKind;
    }
    m_bOrderFileOpen = false;
    m_OrderLines.clear();
    m_nNextOrderLine = 0;
    return 0;
}

// The group takes its due time and berth from its first line; later lines are compared by time and
// store alone. The emptied voucher makes HandleLine treat that line's voucher as new and look for
// a worker.
void CPradolPickingController::OpenGroup() {
    m_nGroupTime = m_nLineTime;
    m_nGroupDueTime = m_nLineDueTime;
    m_strGroupStore = m_strLineStore;
    m_nGroupBerth = m_nBerth;
    m_strVoucher.Empty();
}

// State 1 works on the loaded line, 3 and 4 repeat a failed truck booking (between groups and
// after the last line), 6 waits to look for a worker again, and 5 is the end. State 0 reads the
// first line and handles it in the same step.
BOOL CPradolPickingController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Without power the clock stands still, so lines become due later by the length of the outage.
    if (!GetPower()) return 0;
    m_fClock += dt;
    const bool ambient = IsAmbientMode();
    if (ambient) StepAmbient(dt);
    switch (m_nState) {
    case 0:
        if (!ReadNextOrderLine()) {
            m_nState = 5;
            break;
        }
        OpenGroup();
        m_nGroupJobs = 0;
        m_nState = 1;
        HandleLine(1);
        break;
    case 1:
        HandleLine(1);
        break;
    case 3:
        // The finished group's voucher was closed before state 3 was entered, so only the booking
        // is repeated; OpenGroup then starts the group of the line that has been waiting.
        if (BookTruck(m_nGroupJobs, m_strGroupStore, m_nGroupDueTime)) {
            m_nGroupJobs = 0;
            m_nState = 1;
            OpenGroup();
        }
        break;
    case 4:
        if (BookTruck(m_nGroupJobs, m_strGroupStore, m_nGroupDueTime)) m_nState = 5;
        break;
    case 6:
        m_fRetryTimer -= dt;
        if (m_fRetryTimer > 0.0f) break;
        if (CPradolMan* worker = FindFreeWorker(m_nHome, 0, 1, m_pWorker)) {
            m_pWorker = worker;
            // Set before HandleLine, which may itself move on to state 4 or 5. The argument 4
            // skips the group and voucher checks: the voucher is already noted as current, so a
            // call with 1 would not search for a worker.
            m_nState = 1;
            HandleLine(4);
        } else {
            LogError(LogTextNotMan(), true);
            m_fRetryTimer = kRetrySeconds;
        }
        break;
    default:
        break;
    }
    // Finished: nothing more until the next initialisation wakes the controller.
    if (m_nState == 5 && (!ambient || IsAmbientWorkFinished())) FallAsleep();
    return 1;
}

void CPradolPickingController::LogError(const CString& text, bool plain) {
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, plain ? text : LogTextError(text));
}

// Handles the loaded line and then reads the next one, which waits for the next step. An early
// return leaves the line loaded, so it comes back here.
void CPradolPickingController::HandleLine(int fromStep) {
    if (fromStep <= 1) {
        // A change of time or store ends the group before the new line's start time is checked, so
        // the truck is booked without waiting for that time.
        if (m_nLineTime != m_nGroupTime || m_strLineStore != m_strGroupStore) {
            // The group is complete.
            if (m_nGroupJobs != 0) {
                CloseCurrentVoucher();
                if (!BookTruck(m_nGroupJobs, m_strGroupStore, m_nGroupDueTime)) {
                    m_nState = 3;
                    return;
                }
                m_nGroupJobs = 0;
            }
            OpenGroup();
            return;
        }
        if (float(m_nLineTime) > m_fClock) return;
        if (m_strLineVoucher != m_strVoucher) {
            // Must come before the assignments below, as it sends the old voucher's name to the
            // old worker.
            if (m_nGroupJobs != 0) CloseCurrentVoucher();
            m_strVoucher = m_strLineVoucher;
            m_nCartBoxes = 0;
            m_fCageVolume = 0.0f;
            m_nHome = 0;
            m_bCartStarted = 0;
            m_pWorker = FindFreeWorker(m_nHome, 0, 1, m_pWorker);
            if (!m_pWorker) {
                LogError(LogTextNotMan(), true);
                m_fRetryTimer = kRetrySeconds;
                m_nState = 6;
                return;
            }
        }
    }

    // Where the loose pieces are picked.
    const CString& code = m_strLineCode;
    bool wholeLineLoose = false;
    m_bPickReverse = FALSE;
    m_pPickLocation = nullptr;
    if (m_nLineKind != kDigitalPicking) {
        if (IsAmbientMode()) m_pPickLocation = LocateAmbientLine(code, wholeLineLoose);
        else {
            m_pPickLocation = FindFloorStock(code);
            if (!m_pPickLocation && m_pStockController) m_pPickLocation = m_pStockController->FindEntry(code);
            if (!m_pPickLocation) ReportMissingLocation(code + "が平置き/ストックにロケーション設定なし");
        }
        // The line stays and is tried again at the next step.
        if (!m_pPickLocation) return;
    }

    CPradolProduct* product = thePradolProductMaster.FindProduct(code);
    if (product && product->m_nPerCase > 0 && product->m_nPerPallet > 0) {
        const int perPallet = product->m_nPerPallet * product->m_nPerCase;
        const int pieces = m_nLineCount;
        // Splits the line into pallets and a remainder. With 480 pieces a pallet, 1000 pieces give
        // count 3 and rest 40: two whole pallets and 40 loose pieces. 960 give count 2 and rest 0,
        // which becomes 480, so the second pallet is whole too. A count of 0 sends nothing.
        int count = CeilDiv(pieces, perPallet);
        int rest = pieces % perPallet;
        if (rest == 0) rest = perPallet;
        // One pass with all pieces as loose picks, even if they would fill pallets.
        if (wholeLineLoose && pieces > 0) count = 1, rest = pieces;
        m_strComment = m_strLineStore + "/" + m_strLineVoucher;
        bool forkliftsLeft = true;
        for (int pallet = 1; pallet <= count; ++pallet) {
            const bool whole = !wholeLineLoose && (pallet < count || rest == perPallet);
            if (!whole) {
                PickLoose(rest, *product);
                continue;
            }
            // The loop goes on instead of ending, so a loose remainder in the last pass is still
            // picked.
            if (!forkliftsLeft) continue;
            int number = 0;
            CPradolMan* driver = FindFreeWorker(number, 1, 2, nullptr);
            if (!driver) {
                // The line's remaining whole pallets are given up.
                LogError(LogTextNoForkMan(), true);
                forkliftsLeft = false;
                continue;
            }
            ++m_nGroupJobs;
            SendWholePallet(driver, number, m_strLineStore, code, perPallet, m_strLineVoucher, m_nBerth);
        }
    }

    if (ReadNextOrderLine()) return;
    // The end of the shipment file.
    CloseCurrentVoucher();
    m_nState = BookTruck(m_nGroupJobs, m_strGroupStore, m_nGroupDueTime) ? 5 : 4;
}

void CPradolPickingController::ReportMissingLocation(const CString& text) {
    // Once per line while it waits.
    if (m_bLineLocationReported) return;
    m_bLineLocationReported = true;
    LogDeviceEvent(nullptr, "Error:" + text);
}

// Puts loose pieces on the voucher's cart, which may already carry boxes from earlier lines. With
// a limit of 10 boxes, 8 on the cart and 50 pieces at 10 a box, 2 boxes fill the cart, it is
// closed, and a new cart takes the other 3. A part-filled box takes the place of a full one.
void CPradolPickingController::PickLoose(int pieces, const CPradolProduct& product) {
    if (!m_pWorker || pieces <= 0) return;
    const int perCase = product.m_nPerCase;
    int rest = pieces;
    int boxes = CeilDiv(rest, perCase);
    if (IsAmbientMode()) {
        // Counted by volume, on the voucher's cage carts.
        CageFill fill;
        // The cart's state is lent to FillCages and copied back afterwards, so the next line of
        // the voucher goes on with the same cage. The callbacks also update the fill, because
        // StartCart and CloseCurrentVoucher do not know it.
        fill.m_pWorker = m_pWorker;
        fill.m_fVolume = m_fCageVolume;
        fill.m_bStarted = m_bCartStarted;
        fill.m_strComment = m_strComment;
        FillCages(
            fill, pieces, product, m_pPickLocation, m_bPickReverse, m_strLineCode,
            [this](CageFill& f) {
                StartCart(m_pWorker);
                f.m_bStarted = 1;
            },
            [this](CageFill& f) {
                CloseCurrentVoucher();
                f.m_fVolume = 0.0f;
                f.m_bStarted = 0;
            });
        m_fCageVolume = fill.m_fVolume;
        m_bCartStarted = fill.m_bStarted;
        m_nCartBoxes += boxes;
        m_nLastPickKind = kFloorOrStock;
        return;
    }
    const int limit = m_nPickingLimit;
    while (m_nCartBoxes + boxes > limit) {
        if (m_nCartBoxes >= limit) {
            // The full cart goes to the staging area; the worker keeps the voucher.
            CloseCurrentVoucher();
            m_nCartBoxes = 0;
            m_bCartStarted = 0;
            m_nLastPickKind = kDigitalPicking;
        }
        if (!m_bCartStarted) StartCart(m_pWorker);
        const int room = limit - m_nCartBoxes;
        // A limit of no boxes takes the rest onto the cart rather than never ending.
        if (room >= boxes || room <= 0) break;
        // The room is counted in boxes, the worker's command in pieces.
        PickPieces(room * perCase);
        boxes -= room;
        rest -= room * perCase;
        m_nCartBoxes = limit;
    }
    if (!m_bCartStarted) StartCart(m_pWorker);
    PickPieces(rest);
    m_nCartBoxes += boxes;
}

void CPradolPickingController::PickPieces(int pieces) {
    if (!m_pWorker) return;
    if (m_nLineKind == kDigitalPicking) {
        SendPickupFromPallet(m_pWorker, m_strDPLocation, pieces, m_strComment);
        m_nLastPickKind = kDigitalPicking;
        return;
    }
    if (!m_pPickLocation) return;
    SendAskPickup(m_pWorker, m_pPickLocation->GetName(), m_strLineCode, pieces, m_strComment, m_bPickReverse);
    m_nLastPickKind = kFloorOrStock;
}

// Uses the group's store and berth, not the line's: at a group change the loaded line already
// belongs to the next group.
void CPradolPickingController::CloseCurrentVoucher() {
    if (m_pWorker) CloseVoucher(m_pWorker, m_nHome, m_strGroupStore, m_strVoucher, m_nGroupBerth);
}

void CPradolPickingController::CloseVoucher(CPradolMan* worker, int home, const CString& store,
                                            const CString& voucher, int berth) {
    if (!worker) return;
    const CString comment = store + "/" + voucher;
    CGLElement* place = m_pShippingArea;
    BOOL reverse = FALSE;
    if (IsAmbientMode()) {
        CGLElement* assigned = AssignStagingPlace(store, 0, berth);
        // Without a place the worker keeps the cart until a later close finds one.
        if (!assigned) return;
        place = assigned;
        auto* stock = dynamic_cast<CPradolStock*>(assigned);
        reverse = stock && stock->GetLoadingPosition() == 1;
    }
    if (!place) return;
    SendAskUnload(worker, place->GetName(), comment, reverse);
    SendPositionCommand(worker, "GOTO_POS", float(home), 0.0f, 0.0f, comment);
}

// Counts one job per cart; together with the whole pallets counted in HandleLine this makes the
// COUNT that BookTruck sends. HandleLine has to set m_strComment before picking starts, because it
// goes out here.
void CPradolPickingController::StartCart(CPradolMan* worker) {
    if (!worker) return;
    SendLoad(worker, m_pConveyor ? m_pConveyor->GetName() : CString(), m_strComment);
    SendTrackCode(worker, m_strGroupStore, m_strVoucher, CString());
    ++m_nGroupJobs;
    m_bCartStarted = 1;
}

void CPradolPickingController::SendTrackCode(CGLElement* worker, const CString& code, const CString& comment,
                                             const CString& productCode) {
    if (!worker) return;
    std::unique_ptr<CMessage> message = CreateMessage("SET_TRACKCODE");
    message->SetString("Code", code);
    message->SetString("Comment", comment);
    if (!productCode.IsEmpty()) message->SetString("PCode", productCode);
    // Written before the worker owns the message.
    LogWorkCommand(worker, *message);
    worker->AddJob(std::move(message));
}

// Takes one full pallet from its location, independent of the voucher's cart. In ambient mode the
// location and its direction are those HandleLine has just found; otherwise the location is looked
// up again, in the stock controller only.
void CPradolPickingController::SendWholePallet(CPradolMan* worker, int home, const CString& store,
                                               const CString& code, int pieces, const CString& voucher, int berth) {
    if (!worker) return;
    const CString comment = store + "/" + voucher;
    CGLElement* location = nullptr;
    BOOL reverse = FALSE;
    if (IsAmbientMode()) {
        // The line's own location.
        location = m_pPickLocation;
        reverse = m_bPickReverse;
    } else if (m_pStockController) location = m_pStockController->FindEntry(code);
    if (!location) return;
    CGLElement* place = m_pShippingArea;
    BOOL placeReverse = FALSE;
    if (IsAmbientMode()) {
        place = AssignStagingPlace(store, 1, berth);
        auto* stock = dynamic_cast<CPradolStock*>(place);
        placeReverse = stock && stock->GetLoadingPosition() == 1;
    }
    SendAskLoad(worker, location->GetName(), code, pieces, comment, reverse);
    SendTrackCode(worker, store, comment, CString());
    if (place) SendAskUnload(worker, place->GetName(), comment, placeReverse);
    SendPositionCommand(worker, "GOTO_POS", float(home), 0.0f, 0.0f, comment);
}

// FALSE when no linked truck controller reports a track; UpdateStep then repeats the call from
// state 3 or 4. Among those that do, the smallest assigned count wins, and the first one met wins
// a tie: counts 3, 1, 1 choose the second, which then holds 2.
BOOL CPradolPickingController::BookTruck(int jobs, const CString& store, int dueTime) {
    // The ambient mode booked its trucks from the truck schedule.
    if (IsAmbientMode()) return TRUE;
    CPradolTrackController2* chosen = nullptr;
    int fewest = 999999;
    ForEachLinkedElement(m_mapNamed2, [&](CGLElement* element) {
        auto* truck = dynamic_cast<CPradolTrackController2*>(element);
        if (!truck || !truck->HasTrack()) return;
        if (truck->GetAssignedCount() < fewest) {
            chosen = truck;
            fewest = truck->GetAssignedCount();
        }
    });
    if (!chosen) {
        LogDeviceEvent(nullptr, "Error:" + store + "がトラックに割り当てられない");
        return FALSE;
    }
    chosen->SetAssignedCount(chosen->GetAssignedCount() + 1);
    const CString area = m_pShippingArea ? m_pShippingArea->GetName() : CString();
    std::unique_ptr<CMessage> message = CreateMessage("TRACK");
    message->SetString("CODE", store);
    message->SetInt("TIME", dueTime);
    message->SetInt("COUNT", jobs);
    message->SetString("NAME", area);
    chosen->AddJob(std::move(message));
    LogDeviceEvent(chosen, ",TRACK," + store + "," + FormatString("%d", dueTime) + "," + area + "," +
                               FormatString("%d", jobs));
    return TRUE;
}
