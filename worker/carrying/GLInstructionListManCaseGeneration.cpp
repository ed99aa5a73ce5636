// Cases and hansou-kigu (carrying tools) for the product-code instructions: how many are missing
// at the target, their timed generation from a reference device, pieces spread over cases and
// taken back out of carried cases, and the search for the next stock location.
#include <algorithm>
#include <cmath>

#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr UINT kStrNoHansouKiguReference = 452;  // "没有指定自动生成输送工具时的有效的参照设备。"
constexpr UINT kStrNoCaseReference = 453;        // "没有指定自动生成货箱时的有效的参照设备。"

const StringTableEntry kGenerationStrings[] = {
    {kStrNoHansouKiguReference, nullptr, "没有指定自动生成输送工具时的有效的参照设备。"},
    {kStrNoCaseReference, nullptr, "没有指定自动生成货箱时的有效的参照设备。"},
};
// The count passed here must match the number of entries in kGenerationStrings, so a message added
// to the table needs this 2 raised with it.
const StringTableRegistrar kRegisterGenerationStrings(kGenerationStrings, 2);

bool IsOneOf(const CString& keyword, std::initializer_list<const char*> keywords) {
    for (const char* k : keywords)
        if (keyword == k) return true;
    return false;
}

// The keywords whose cases stand at the target rather than on the worker.
bool CasesAtTarget(const CString& k) {
    // CountCasesToGenerate and DistributeBaraIntoCases both choose their case list by this test,
    // so the room that is counted and the cases that are filled stay on the same side. A keyword
    // left out of the list is treated as working on cases the worker carries.
    return IsOneOf(k, {"DELIVER_BY_SYOUHIN_CODE", "DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG", "PICKUP_BY_SYOUHIN_CODE3",
                       "PICKUP_BY_SYOUHIN_CODE3_WITH_TIME_LOG"});
}
bool IsDeliverBySyouhinCode(const CString& k) {
    return IsOneOf(k, {"DELIVER_BY_SYOUHIN_CODE", "DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG"});
}
bool IsDeliverChild2(const CString& k) { return IsOneOf(k, {"DELIVER_CHILD2", "DELIVER_CHILD2_WITH_TIME_LOG"}); }

// Rounds up, so a remainder gets a container of its own: 35 pieces at 10 each give 44 / 10 = 4. A
// capacity of zero or less gives 1 instead of dividing by zero.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 1; }

// The loads of the list (and below it, depth levels down) whose barcode is the code ("" any).
void CollectBelow(const CObList& roots, int depth, const CString& code, CObList& out) {
    for (CObject* o : roots) {
        auto* root = static_cast<CGLElement*>(o);
        if (depth <= 0) {
            if (code.IsEmpty() || root->GetBarcode() == code) out.AddTail(root);
        } else {
            // Stepping from the list to its roots uses up one level, because depth 0 asked of an
            // element gives the loads directly on it. With depth 1 the loads on each root are
            // therefore tested, not the roots themselves.
            root->CollectLoadsByBarcode(depth - 1, code, &out);
        }
    }
}

// The number between "(" and ")" of the text; 0 without one.
int NumberInBrackets(const CString& text) {
    // For "PICKUP_HANSOU_KIGU(3)" the brackets are at 18 and 20, so Mid(19, 1) yields "3" and the
    // answer is 3. Empty brackets, or a ")" that comes before the "(", give 0.
    const int open = text.Find('(');
    const int close = text.Find(')');
    if (open < 0 || close <= open) return 0;
    return atoi(text.Mid(open + 1, close - open - 1));
}

// May answer null when the stock has no list for the target cell, so callers test the result
// before walking it.
CObList* CellOf(CGLStock* stock, const CGLInstructionListMan* worker) {
    int bank = 0, bay = 0, level = 0;
    worker->GetTargetCell(bank, bay, level);
    return stock->GetCellList(bank, bay, level);
}

// The loads standing at the target: those of the cell of a stock, the target's own loads elsewhere.
void CollectTargetRoots(CGLElement* target, const CGLInstructionListMan* worker, CObList& roots) {
    if (auto* stock = DynamicDownCast<CGLStock>(target)) {
        if (CObList* cell = CellOf(stock, worker))
            for (CObject* o : *cell) roots.AddTail(o);
    } else {
        target->CollectLoadsByBarcode(0, CString(), &roots);
    }
}

int StoreInCell(CGLStock* stock, const CGLInstructionListMan* worker, CGLElement* load) {
    int bank = 0, bay = 0, level = 0;
    worker->GetTargetCell(bank, bay, level);
    return stock->StoreLoadAtLocation(load, bank, bay, level);
}

}  // namespace

// One nonzero m_nChild2 coordinate is enough to take all three from that set; the two sets are
// never mixed. With m_nChild2 values 0, 3, 0 and an own cell of 1, 2, 1 the answer is 0, 3, 0.
void CGLInstructionListMan::GetTargetCell(int& bank, int& bay, int& level) const {
    const bool given = m_nChild2Bank != 0 || m_nChild2Bay != 0 || m_nChild2Level != 0;
    bank = given ? m_nChild2Bank : m_nBank;
    bay = given ? m_nChild2Bay : m_nBay;
    level = given ? m_nChild2Level : m_nLevel;
}

// ---- Case lists and free room --------------------------------------------------------------------

void CGLInstructionListMan::CollectInstructionCases(CObList& out, bool atTarget) {
    // The search goes into a list of its own and only CGLOricon loads are appended to out, which
    // is not emptied first. At the target, level 0 takes the roots themselves as cases, level 1
    // the loads on the roots, and level 2 the loads one step further down.
    CObList found;
    if (atTarget) {
        if (!m_pTargetDevice) return;
        CObList roots;
        CollectTargetRoots(m_pTargetDevice, this, roots);
        if (m_nToChildLevel <= 0) {
            CollectBelow(roots, 0, m_strCaseBarCode, found);
        } else {
            CObList carriers;
            // Carriers are filtered by their own barcode before their cases are looked at, so a
            // matching case on a carrier with another barcode is not found.
            CollectBelow(roots, m_nToChildLevel - 1, m_strHansouKiguBarCode, carriers);
            for (CObject* o : carriers) static_cast<CGLElement*>(o)->CollectLoadsByBarcode(0, m_strCaseBarCode, &found);
        }
    } else {
        // On the worker, levels 0 and 1 both search the loads directly below, and the carrier
        // barcode plays no part.
        CollectLoadsByBarcode(std::max(0, m_nToChildLevel - 1), m_strCaseBarCode, &found);
    }
    for (CObject* o : found)
        if (DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(o))) out.AddTail(o);
}

// Below level 1 there is no carrier between target and case, so out is left as it was.
void CGLInstructionListMan::CollectTargetHansouKigu(CObList& out) {
    if (!m_pTargetDevice || m_nToChildLevel < 1) return;
    CObList roots;
    CollectTargetRoots(m_pTargetDevice, this, roots);
    CollectBelow(roots, m_nToChildLevel - 1, m_strHansouKiguBarCode, out);
}

// Free room answers -1 only for a box without a limit; a box filled beyond its limit has no room.
static int RoomByVolume(CGLElement* box, double ratio, double unitVolume) {
    // A unit volume that is not positive also counts as no limit, which keeps the division valid.
    // Otherwise only whole pieces count: volume 1000 at ratio 0.8 with 500 filled leaves 300, and
    // at 120 a piece that is room for 2.
    const double volume = box->GetVolume();
    if (volume <= 0.0 || unitVolume <= 0.0) return -1;
    return std::max(0, int(std::floor((volume * ratio - box->GetChildProductTotal()) / unitVolume)));
}

// The clamp matters because callers read any negative room as unlimited: limit 10 with 12 held
// must give 0, not -2.
static int RoomByCount(int limit, int held) {
    if (limit == 0) return -1;
    return std::max(0, limit - held);
}

// The answer is in pieces in both modes, so callers can subtract it from a piece count without
// knowing the mode. unitVolume is used only in volume mode.
int CGLInstructionListMan::CaseRoom(CGLElement* box, double unitVolume) {
    if (IsVolumeMode()) return RoomByVolume(box, m_dCaseVolumeRatio, unitVolume);
    return RoomByCount(box->GetLimit(), box->CountContents());
}

// Counts loads standing on the carrier, not pieces, so the result is compared with numbers of
// cases.
int CGLInstructionListMan::HansouKiguRoom(CGLElement* carrier) {
    return RoomByCount(carrier->GetLimit(), carrier->GetLoadCount());
}

// ---- Counting ------------------------------------------------------------------------------------

bool CGLInstructionListMan::CountCasesToGenerate() {
    // The room in the existing cases is taken off the pieces still wanted, and new cases are
    // planned for the rest. With 50 requested, 10 done, one case with room for 5 and a limit of 10
    // per new case, 35 pieces remain and 4 cases are planned. False means that nothing needs
    // generating.
    const bool atTarget = CasesAtTarget(m_strCommand);
    // For cases on the worker this is decided before the first piece is done. The early return
    // leaves m_nCasesToGenerate untouched, so callers must go by the return value.
    if (!atTarget && m_nDoneCount > 0) return false;
    CObList cases;
    CollectInstructionCases(cases, atTarget);
    m_nCasesToGenerate = 0;
    int remaining = m_nRequestedCount - m_nDoneCount;
    const double unitVolume = GetUnitVolume();
    for (CObject* o : cases) {
        if (remaining < 1) break;
        const int room = CaseRoom(static_cast<CGLElement*>(o), unitVolume);
        // A single case without a limit can take all remaining pieces, so no new one is needed.
        if (room < 0) return false;
        if (room > 0) remaining -= room;
    }
    if (remaining < 1) return false;
    if (!IsVolumeMode()) {
        // A maximum of 0 means that a generated case has no limit, so one is enough.
        m_nCasesToGenerate = m_nGenCaseMaxCount == 0 ? 1 : CeilDiv(remaining, m_nGenCaseMaxCount);
    } else if (m_dGenCaseMaxVolume == 0.0 || m_dCaseVolumeRatio == 0.0 || unitVolume <= 0.0) {
        m_nCasesToGenerate = 1;
    } else {
        // At least one piece is assumed per case, even when a piece is larger than the usable
        // volume; otherwise the capacity would be 0. Volume 1000 at ratio 0.8 and 120 a piece
        // gives 6 per case, so 35 pieces need 6 cases.
        const int perCase = std::max(1, int(std::floor(m_dGenCaseMaxVolume * m_dCaseVolumeRatio / unitVolume)));
        m_nCasesToGenerate = CeilDiv(remaining, perCase);
    }
    return true;
}

bool CGLInstructionListMan::CountHansouKiguToGenerate() {
    if (m_nToChildLevel < 1) return false;
    CObList carriers;
    CollectTargetHansouKigu(carriers);
    // Room is needed for the cases planned by CountCasesToGenerate, which therefore has to run
    // first. The DELIVER_CHILD2 keywords need room for just one load and don't use that number.
    int needed = IsDeliverChild2(m_strCommand) ? 1 : m_nCasesToGenerate;
    for (CObject* o : carriers) {
        if (needed < 1) return false;
        const int room = HansouKiguRoom(static_cast<CGLElement*>(o));
        if (room < 0) return false;
        if (room > 0) needed -= room;
    }
    if (needed <= 0) return false;
    // With 5 cases to place, room for 2 on the present carriers and 4 per new carrier, 3 are left
    // over and one carrier is planned.
    m_nHansouKiguToGenerate = m_nGenHansoukiguMaxCount == 0 ? 1 : CeilDiv(needed, m_nGenHansoukiguMaxCount);
    return true;
}

int CGLInstructionListMan::CountPlaceableInCases() {
    // Answers how many of the wanted pieces the cases at the target can take now. With 20 wanted
    // and rooms of 8 and 5, 7 remain and the answer is 13; with no case or only full ones it is 0.
    const int wanted = m_nRequestedCount - m_nDoneCount;
    int remaining = wanted;
    CObList cases;
    CollectInstructionCases(cases, true);
    const double unitVolume = GetUnitVolume();
    for (CObject* o : cases) {
        const int room = CaseRoom(static_cast<CGLElement*>(o), unitVolume);
        if (room < 0) return wanted;
        if (room > 0) remaining -= room;
    }
    return remaining > 0 ? wanted - remaining : wanted;
}

// ---- Timed generation ----------------------------------------------------------------------------

template <class Generate>
bool CGLInstructionListMan::AdvanceTimedGeneration(float& remaining, float& duration, int& pending,
                                                   const CString& logLine, Generate generate) {
    // Called once per time step until it answers true; m_fWaitElapsed carries the wait from one
    // call to the next and has to be zero when a wait begins. A false answer means that the step's
    // time went into waiting and nothing has been generated yet.
    const float t = std::min(duration, remaining);
    m_fWaitElapsed += t;
    remaining -= t;
    if (m_fWaitElapsed < duration) return false;
    // Gives back the time taken beyond the end of the wait. With a duration of 5, 4 already waited
    // and 3 left in the step, 3 are taken, the total becomes 7 and 2 are returned for the work
    // that follows.
    remaining += m_fWaitElapsed - duration;
    generate();
    if (!logLine.IsEmpty() && m_pDocument)
        m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, logLine,
                                       double(m_fLastStepTime - remaining));
    m_strTimeLogLine2.Empty();
    // Both are references to the caller's members, so clearing them here ends the pending
    // generation.
    duration = 0.0f;
    pending = 0;
    return true;
}

bool CGLInstructionListMan::AdvanceCaseGeneration(float& remaining) {
    return AdvanceTimedGeneration(remaining, m_fCaseGenTime, m_bProductTransfer, m_strCaseGenLogLine, [this] {
        // The two delivery keywords place the new cases at the target device; any other command
        // puts them on what the worker carries.
        if (IsOneOf(m_strCommand, {"DELIVER_BY_SYOUHIN_CODE", "DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG"}))
            GenerateCasesForDelivery();
        else
            GenerateCasesForPickup();
    });
}

bool CGLInstructionListMan::AdvanceHansouKiguGeneration(float& remaining) {
    return AdvanceTimedGeneration(remaining, m_fHansoukiguGenTime, m_bGenHansoukigu, m_strHansoukiguRecord,
                                  [this] { GenerateHansouKigu(); });
}

void CGLInstructionListMan::GenerateHansouKigu() {
    CGLElement* reference = FindDeviceByName(m_strGenHansoukiguRefDevice);
    if (!reference) {
        UiMessageBox(kStrNoHansouKiguReference);
        return;
    }
    if (!m_pTargetDevice || m_nToChildLevel <= 0) return;
    auto* stock = DynamicDownCast<CGLStock>(m_pTargetDevice);
    if (stock && m_nLocHansoukiguMax != 0) {
        CObList here;
        CollectTargetHansouKigu(here);
        CObList all;
        // The empty code counts every carrier in the cell whatever its barcode, since the limit
        // applies to the location as a whole.
        if (CObList* cell = CellOf(stock, this))
            CollectBelow(*cell, m_nToChildLevel - 1, CString(), all);
        const int places = m_nLocHansoukiguMax - all.GetCount();
        // The plan is cut to the places left: with a maximum of 3 and 2 carriers present, a plan
        // of 4 becomes 1. A cell already over its maximum gives 0, not a negative number.
        if (places < m_nHansouKiguToGenerate) m_nHansouKiguToGenerate = std::max(0, places);
    }
    for (int i = 0; i < m_nHansouKiguToGenerate; ++i) {
        CGLElement* carrier = reference->CreateCartLoad();
        if (!carrier) {
            UiMessageBox(kStrNoHansouKiguReference);
            return;
        }
        if (!m_strHansouKiguBarCode.IsEmpty()) carrier->SetBarcode(m_strHansouKiguBarCode);
        // HansouKiguRoom reads this limit later, when cases are spread over the carriers. A limit
        // of 0 makes the carrier unlimited, which agrees with CountHansouKiguToGenerate planning
        // just one.
        carrier->SetLimit(m_nGenHansoukiguMaxCount);
        carrier->SetYRotation(NormalizeAngle180(reference->GetYRotation() + 180.0f));
        if (stock)
            StoreInCell(stock, this, carrier);
        else
            m_pTargetDevice->AcceptLoad(carrier);
    }
}

CGLElement* CGLInstructionListMan::CreateGeneratedCase(CGLElement* reference) {
    CGLElement* box = reference->CreateCartLoad();
    if (!box) return nullptr;
    // The barcode lets CollectInstructionCases find the new case again. Only the measure of the
    // current mode is set, the same one CaseRoom reads.
    box->SetBarcode(m_strCaseBarCode);
    if (IsVolumeMode())
        box->SetVolume(float(m_dGenCaseMaxVolume));
    else
        box->SetLimit(m_nGenCaseMaxCount);
    return box;
}

void CGLInstructionListMan::GenerateCasesForDelivery() {
    CGLElement* reference = FindDeviceByName(m_strCaseRefDeviceName);
    if (!reference) {
        UiMessageBox(kStrNoCaseReference);
        return;
    }
    if (!m_pTargetDevice) return;
    int left = m_nCasesToGenerate;
    if (m_nToChildLevel < 1) {
        auto* stock = DynamicDownCast<CGLStock>(m_pTargetDevice);
        for (; left > 0; --left) {
            CGLElement* box = CreateGeneratedCase(reference);
            if (!box) {
                UiMessageBox(kStrNoCaseReference);
                return;
            }
            box->SetYRotation(NormalizeAngle180(box->GetYRotation() + 180.0f));
            if (stock)
                StoreInCell(stock, this, box);
            else
                m_pTargetDevice->AcceptLoad(box);
        }
        return;
    }
    CObList carriers;
    // Carriers are collected afresh, so those made by GenerateHansouKigu count only if that ran
    // before.
    CollectTargetHansouKigu(carriers);
    for (CObject* o : carriers) {
        if (left <= 0) break;
        auto* carrier = static_cast<CGLElement*>(o);
        const int room = HansouKiguRoom(carrier);
        // Carriers are filled in list order: 5 cases over rooms of 3 and 4 go as 3 and 2. Cases
        // beyond the room of all carriers are not made.
        int n = room < 0 ? left : std::min(room, left);
        for (; n > 0; --n, --left) {
            CGLElement* box = CreateGeneratedCase(reference);
            if (!box) {
                UiMessageBox(kStrNoCaseReference);
                return;
            }
            carrier->AcceptLoad(box);
        }
    }
}

void CGLInstructionListMan::GenerateCasesForPickup() {
    CGLElement* carried = FindLoadAt(m_nToChildLevel, CString(), FALSE, 0);
    // The search can answer the worker itself, which is no carrier to put cases on and is treated
    // as nothing found.
    if (!carried || carried == this) {
        carried = nullptr;
        const CString& type = m_strPickingType;
        const bool pickup = type.Left(18) == "PICKUP_HANSOU_KIGU";
        if (pickup || type.Left(16) == "LOAD_HANSOU_KIGU") {
            // No job manager at the current place: nothing is made.
            if (auto* manager = DynamicDownCast<CGLJobManager>(FindDeviceByName(GetCurrentPlace()))) {
                manager->CreateCarriedLoad(this, pickup ? 0 : 1, NumberInBrackets(type));
                // The job manager has just changed what the worker carries, so the search is
                // repeated. If it still finds nothing, the method ends without a message or a
                // case.
                carried = FindLoadAt(m_nToChildLevel, CString(), FALSE, 0);
                if (carried == this) carried = nullptr;
            }
        }
    }
    if (!carried) return;
    CGLElement* reference = FindDeviceByName(m_strCaseRefDeviceName);
    if (!reference) {
        UiMessageBox(kStrNoCaseReference);
        return;
    }
    for (int i = 0; i < m_nCasesToGenerate; ++i) {
        CGLElement* box = CreateGeneratedCase(reference);
        if (!box) {
            UiMessageBox(kStrNoCaseReference);
            return;
        }
        carried->AcceptLoad(box);
    }
}

void CGLInstructionListMan::GenerateCasesWithBara(CObList& out, int pieces) {
    const double unitVolume = GetUnitVolume();
    int room = 0;  // 0: one case takes every piece
    if (!IsVolumeMode())
        room = m_nGenCaseMaxCount;
    else if (m_dGenCaseMaxVolume != 0.0 && m_dCaseVolumeRatio != 0.0 && unitVolume > 0.0)
        room = std::max(1, int(std::floor(m_dCaseVolumeRatio * m_dGenCaseMaxVolume / unitVolume)));
    // With 25 pieces and room for 10, three cases are planned and receive 10, 10 and 5. The
    // finished cases are only appended to out; putting them somewhere is left to the caller.
    int planned = room > 0 ? CeilDiv(pieces, room) : 1;
    CGLElement* reference = FindDeviceByName(m_strCaseRefDeviceName);
    if (!reference || !m_pDocument) {
        if (pieces >= 1) UiMessageBox(kStrNoCaseReference);
        return;
    }
    while (pieces >= 1 && planned-- > 0) {
        CGLElement* box = CreateGeneratedCase(reference);
        if (!box) {
            UiMessageBox(kStrNoCaseReference);
            return;
        }
        const int n = room > 0 ? std::min(pieces, room) : pieces;
        auto* carton = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCarton());
        carton->SetProductCode(m_strProductCode);
        carton->SetQuantity(n);
        if (m_bBaraSizeFlag) {
            carton->SetDimensions(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
            carton->SetBaraSize(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
        }
        box->AcceptLoad(carton);
        out.AddTail(box);
        pieces -= n;
    }
}

// ---- Pieces into cases and out of them ---------------------------------------------------------------

void CGLInstructionListMan::DistributeBaraIntoCases(CGLElement* load) {
    auto* bara = DynamicDownCast<CGLBoxOfCarton>(load);
    if (!bara || !m_pDocument) return;
    CObList cases;
    CollectInstructionCases(cases, CasesAtTarget(m_strCommand));
    const bool volume = IsVolumeMode();
    // Starts from the carton's own dimensions. When the instruction supplies a piece size in
    // volume mode, that size is written to the carton and its unit volume used instead.
    double unitVolume = double(bara->GetLength()) * bara->GetWidth() * bara->GetHeight();
    if (volume && m_bBaraSizeFlag) {
        bara->SetBaraSize(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
        bara->SetDimensions(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
        unitVolume = GetUnitVolume();
    }
    int pieces = bara->CountContents();
    // The carton itself goes with the last pieces; a new carton of the product takes the others.
    auto place = [&](CGLElement* box, int n) {
        // Subtracting first shows whether this portion is the last one, which decides between the
        // original carton and a new one.
        pieces -= n;
        if (pieces <= 0) {
            bara->SetQuantity(n);
            box->AcceptLoad(bara);
            return;
        }
        auto* carton = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCarton());
        bara->CopyProductInfo(carton);
        carton->SetQuantity(n);
        box->AcceptLoad(carton);
    };
    const double savedRatio = m_dCaseVolumeRatio;
    auto roomOf = [&](CGLElement* box) {
        return volume ? RoomByVolume(box, savedRatio, unitVolume) : CaseRoom(box, unitVolume);
    };
    // Cases already in use are topped up before empty ones are opened. For 12 pieces, a started
    // case with room for 4 gets a new carton of 4, then an empty case with room for 10 gets the
    // original carton with 8.
    CObList empty;
    for (CObject* o : cases) {
        if (pieces <= 0) break;
        auto* box = static_cast<CGLElement*>(o);
        if (!box->HasLoad()) {
            empty.AddTail(box);
            continue;
        }
        const int room = roomOf(box);
        const int n = room < 0 ? pieces : std::min(room, pieces);
        if (n > 0) place(box, n);
    }
    for (CObject* o : empty) {
        if (pieces <= 0) break;
        auto* box = static_cast<CGLElement*>(o);
        const int room = roomOf(box);
        if (room < 0) break;
        const int n = std::min(room, pieces);
        if (n > 0) place(box, n);
    }
}

bool CGLInstructionListMan::TakeProductFromCarriedCases(int level, const CString& code, int count,
                                                        CGLElement*& bara) {
    bara = nullptr;
    CGLBoxOfCarton* result = nullptr;
    CObList cases;
    CollectLoadsByBarcode(std::max(0, level - 1), CString(), &cases);
    for (CObject* o : cases) {
        auto* box = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(o));
        if (!box || count <= 0) continue;
        // The case's cartons of the product hand out their pieces; more than wanted stay behind.
        for (CObList* list : {box->GetChildList(), box->GetChildList2()}) {
            // The loop walks a copy because RemoveValue below changes the case's real list.
            CObList snapshot;
            snapshot.AddTail(*list);
            for (CObject* c : snapshot) {
                if (count <= 0) break;
                auto* carton = DynamicDownCast<CGLBoxOfCarton>(c);
                if (!carton || carton->GetLoadText() != code || carton->GetItemCount() <= 0) continue;
                // A carton holding more than is wanted stays in the case and gives up only a part.
                // For 5 wanted from cartons of 3 and 4, the first leaves whole and 2 are split off
                // the second.
                CGLBoxOfCarton* part = carton->GetItemCount() > count ? carton->SplitOff(count) : carton;
                if (!part) continue;
                if (part == carton) list->RemoveValue(carton);
                part->SetParent(nullptr);
                count -= part->GetItemCount();
                if (!result) {
                    result = part;
                } else {
                    // All parts are merged into the first one, so the caller receives a single
                    // carton. The merged part has no parent by now and must be disposed of here,
                    // through the document if there is one.
                    result->AddQuantity(part->GetItemCount());
                    if (m_pDocument) m_pDocument->ScheduleDeletion(part);
                    else delete part;
                }
            }
        }
    }
    bara = result;
    // True means at least one piece was taken, not the full count; the caller has to read the
    // quantity from bara.
    return bara != nullptr;
}

bool CGLInstructionListMan::FindBaraSizeInCarriedCases(int level, const CString& code, float& length, float& width,
                                                       float& height) {
    CObList cases;
    CollectLoadsByBarcode(std::max(0, level - 1), CString(), &cases);
    for (CObject* o : cases) {
        auto* box = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(o));
        // A case is asked for the size only if it holds pieces of the product, and the first one
        // that can answer decides.
        if (box && box->SumChildProducts(code, CString()) > 0 && box->GetProductBaraSize(code, &length, &width, &height))
            return true;
    }
    return false;
}

// ---- The next stock location ------------------------------------------------------------------------

bool CGLInstructionListMan::GoToNextStockLocation() {
    auto* stock = DynamicDownCast<CGLStock>(m_pTargetDevice);
    // A cell given through the m_nChild2 values fixes the target, so no other location is sought.
    if (!stock || m_nChild2Bank != 0 || m_nChild2Bay != 0 || m_nChild2Level != 0) return false;
    if (m_nDoneCount >= m_nRequestedCount) return false;
    int bank = 0, bay = 0, level = 0, found = 0;
    if (IsDeliverBySyouhinCode(m_strCommand)) {
        found = stock->ChoosePutawayLocation(0, 0, 0, m_strCaseSelectionType, m_strCaseBarCode, m_strHansouKiguBarCode,
                                             m_dCaseVolumeRatio, GetUnitVolume(), m_nLocHansoukiguMax,
                                             m_nToChildLevel, m_nRequestedCount, &bank, &bay, &level);
    } else if (IsDeliverChild2(m_strCommand)) {
        if (m_nToChildLevel != 0)
            found = stock->ChoosePutawayLocation(0, 0, 0, "COUNT", CString(), m_strHansouKiguBarCode, 1.0, 0.0,
                                                 m_nLocHansoukiguMax, m_nToChildLevel, 1, &bank, &bay, &level);
        else
            found = stock->FindFreeLocation(m_nLocHansoukiguMax, 0, 0, 0, &bank, &bay, &level);
    } else {
        // A pick goes on to the next cell holding the product, with the container the pick takes
        // from, for what it still lacks.
        found = stock->FindProductLocation(m_strPickingType, m_strCommandArg2, m_nFromChildLevel, m_strProductCode,
                                           m_nRequestedCount - m_nDoneCount, &bank, &bay, &level);
    }
    // A location of 0, 0, 0 is treated as none, even when the search reports success.
    if (!found || (bank == 0 && bay == 0 && level == 0)) return false;
    // The walk on starts from the cell just worked.
    KeepPreviousLocation();
    // The log lines are put back from their saved copies because work at the previous cell can use
    // them up; AdvanceTimedGeneration, for one, empties m_strTimeLogLine2. Without this the next
    // cell would start with whatever was left.
    m_strTimeLogLine = m_strSavedTimeLogLine;
    m_strTimeLogLine2 = m_strSavedTimeLogLine2;
    m_strPickupLogLine = m_strSavedPickupLogLine;
    m_strDeliverLogLine = m_strSavedLogText3;
    // The same instruction is passed on, so the work continues at the new cell with the counts
    // reached so far.
    GoToStockLocation(1, stock, nullptr, m_pCurrentInstruction, bank, bay, level);
    return true;
}
