// The crane's jobs: which work message starts next, what makes one wait or be dropped, what
// starting each message type sets up, the choice of exits by rotation, how storing and shipping
// end and what they report, the timed power-off and the operation rate.
#include <memory>

#include "core/LocalMatrixCalculator.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

namespace {

// The key under which busy time and the pick-up count are booked in m_OperationRate. Adding and
// reading must use the same text, or the rate and count are read from a state nobody fills.
constexpr const char* kBusyState = "稼働率";
constexpr UINT kInvalidStoringLocationString = 445;

// A message can say "no name" in two ways, with an empty text or with the word UNKNOWN. Both make
// the callers fall back on the cell or leave the pallet's destination alone.
bool IsNamed(const CString& name) { return !name.IsEmpty() && name != "UNKNOWN"; }

// The lists hold plain CObject pointers, so the object must really be a CGLElement for the first
// cast to hold. The second cast gives null for null and for an element of another class, which
// callers test.
CGLIOSection2* AsSection(CObject* o) { return dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o)); }

// Accepts null, so the result of AsSection can be passed straight in. Direction 1 is the output
// direction.
bool IsOutputSection(CGLIOSection2* section) { return section && section->GetDirection() == 1; }

}  // namespace

// ---- Choosing the next message ------------------------------------------------------------------

std::unique_ptr<CMessage> CGLCrane::TakeNextWork() {
    // kind: 0 any, 1 storing only, 2 anything but storing.
    auto firstStartable = [this](int kind) -> std::unique_ptr<CMessage> {
        // GetNext moves pos on before the message is examined, and at keeps the place of the
        // message itself. That lets the loop remove the entry and still continue with the next
        // one.
        for (POSITION pos = m_WorkList.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* message = static_cast<CMessage*>(m_WorkList.GetNext(pos));
            // A power-off request ends this scan at once, whichever kind is being looked for,
            // because it is tested before the filter on kind. The message stays in the list with
            // its timer set to zero, so a later scan treats it as ordinary work.
            if (StartPowerOffTimer(*message)) return nullptr;
            m_nCurrentMessageType = message->GetInt("m_nMessageType");
            const bool storing = m_nCurrentMessageType == 2;
            if ((kind == 1 && !storing) || (kind == 2 && storing)) continue;
            // CheckWorkMessage has three outcomes: true takes the message, false with drop set
            // deletes it, and false alone leaves it in its place while later messages get their
            // chance.
            bool drop = false;
            if (CheckWorkMessage(*message, drop)) {
                m_WorkList.RemoveAt(at);
                // The list holds raw pointers that it owns. Once the entry is removed, ownership
                // passes to the unique_ptr and from there to the caller.
                std::unique_ptr<CMessage> taken(message);
                // The destination arrives in world coordinates and is rewritten in the crane's own
                // frame. This is done only on the message being taken, because converting a
                // waiting message on each scan would transform it again and again.
                if (taken->GetString("SectionType") == "IOSection2") {
                    CLocalMatrixCalculator frame;
                    CaptureElementWorldFrame(frame, this);
                    float x, y, z;
                    frame.WorldToLocalF(taken->GetFloat("m_fXDestination"), taken->GetFloat("m_fYDestination"),
                                        taken->GetFloat("m_fZDestination"), x, y, z);
                    taken->SetFloat("m_fXDestination", x);
                    taken->SetFloat("m_fYDestination", y);
                    taken->SetFloat("m_fZDestination", z);
                }
                return taken;
            }
            if (drop) {
                m_WorkList.RemoveAt(at);
                delete message;
            }
        }
        return nullptr;
    };
    // Logic 0 takes the first startable message in list order. Any other value alternates between
    // storing and the rest.
    if (m_nSelectionLogic == 0) return firstStartable(0);
    // The turn changes hands only when the preferred kind really starts. If it is the retrievals'
    // turn but only a storing can start, the storing runs and the flag stays set, so a retrieval
    // is still preferred next time.
    if (m_bRetrievalTurn) {
        if (auto message = firstStartable(2)) {
            m_bRetrievalTurn = 0;
            return message;
        }
        return firstStartable(1);
    }
    if (auto message = firstStartable(1)) {
        m_bRetrievalTurn = 1;
        return message;
    }
    return firstStartable(2);
}

// Decides whether a message may start now. It also prepares it: section names are written back
// into the message and a storing's cell into the pallet, so the start methods find them filled in.
// A false result with drop unset means "ask again later".
bool CGLCrane::CheckWorkMessage(CMessage& message, bool& drop) {
    drop = false;
    const int type = message.GetInt("m_nMessageType");
    if (type == 6) {
        CString name = message.GetString("m_strIOSecitionName");
        CGLElement* section = FindNamedIOSection(message, name);
        if (!section) return false;
        // An empty name was resolved through the exit number. Writing the name back makes the
        // start use this very section instead of choosing one by rotation.
        if (name.IsEmpty()) message.SetString("m_strIOSecitionName", section->GetName());
        // An automatic section that wants no delivery now: a loaded one waits, an input one is
        // asked to turn round (its time-out starts) and the message waits meanwhile.
        CGLIOSection2* io = AsSection(section);
        if (io && io->GetMode() == 2 && io->GetEffectivePriority() < 0) {
            if (section->GetLoadCount() > 0) return false;
            if (io->GetDirection() != 1) {
                io->PollAutoMode();
                return false;
            }
            // Here the section is empty and already faces outwards, so the work may start even
            // though the priority is negative.
            return true;
        }
        return section->GetLoadCount() == 0;
    }
    if (type == 3) {
        CString name;
        // This only looks at the exit whose turn it is. StartExitFamily makes the real choice when
        // the job starts, and that is what moves the turn on.
        if (TakeNextExitName(name)) {
            message.SetString("m_strIOSecitionName", name);
            return true;
        }
        // With no free exit the powered sections are polled, which may bring one round to output,
        // and the message waits.
        RequestPalletsFromSections();
        return false;
    }
    // Types other than 2, 3 and 6 have no condition to wait for. A bad cell or a missing pallet is
    // found when they start.
    if (type != 2) return true;

    // The origin is replaced only when the section is found; otherwise the one from an earlier
    // message stays in use for the check below.
    if (CGLElement* source = FindNamedIOSection(message, message.GetString("m_strDestinationElementName")))
        m_pSearchOrigin = source;
    if (m_pSearchOrigin) {
        // A load bound for an output section that is still occupied waits.
        for (CObject* o : *m_pSearchOrigin->GetChildList()) {
            // A child whose destination names no output section gives null here and does not hold
            // the storing back.
            auto* output = AsSection(FindIOSection(static_cast<CGLElement*>(o)->GetDestination(), 2));
            if (output && output->GetLoadCount() > 0) return false;
        }
    }
    const int bank = message.GetInt("m_nBank"), bay = message.GetInt("m_nBay"), level = message.GetInt("m_nLevel");
    CKorvexDoc* doc = GetDocument();
    CGLElement* pallet = doc ? doc->FindElementByName(message.GetString("m_strPalletName")) : nullptr;
    // The found cell goes to the pallet (when the model still holds it).
    auto search = [&](int b, int y, int l) {
        // The coordinates are copies that GetCraneDestination may change through the pointers. The
        // message's own cell therefore stays intact for the validity test and the log text, while
        // the pallet receives the cell actually found.
        if (!GetCraneDestination(&b, &y, &l)) return false;
        if (pallet) pallet->SetBankBayLevel(b, y, l);
        return true;
    };
    // Logs the refused cell, for example 01-02-03 for bank 1, bay 2, level 3, and marks the
    // message for deletion. It returns false so that a case can return its result directly.
    auto dropInvalid = [&] {
        CString text;
        LoadUiStringOrTellKey(text, kInvalidStoringLocationString, "IDS_INVALID_LOACATION_WH");
        CString location;
        location.Format("%02d-%02d-%02d", bank, bay, level);
        LogCraneEvent(this, 1, 2, text + "\n" + GetName() + ":" + location);
        drop = true;
        return false;
    };
    // The storage logic decides how strictly the requested cell is kept. Logic 0 and 2 try that
    // cell first, and logic 1 ignores it and searches from zeros. With m_bReassignLocation set, a
    // failed try becomes a search from zeros; without it, a valid cell makes the message wait and
    // an invalid one drops it.
    switch (m_nStorageLogic) {
    case 0:
        if (search(bank, bay, level)) return true;
        if (m_bReassignLocation) return search(0, 0, 0);
        if (!IsValidLocation(bank, bay, level)) return dropInvalid();
        return false;
    case 1:
        return search(0, 0, 0);
    case 2: {
        int b, y, l;
        // b, y and l only receive output that is not used here; the return value alone decides.
        if (CheckCellState(bank, bay, level, b, y, l, 0)) return true;
        if (m_bReassignLocation) return search(0, 0, 0);
        // A zero in any coordinate counts as invalid without asking IsValidLocation, so 1-0-3 is
        // dropped, while a valid cell that cannot be used yet waits.
        if (bank != 0 && bay != 0 && level != 0 && IsValidLocation(bank, bay, level)) return false;
        return dropInvalid();
    }
    default:
        // With an unknown logic a storing never starts, but it is not deleted either.
        return false;
    }
}

// The index starts at 0 and counts only output sections with power. With an input section, an
// unpowered output and two powered outputs in the list, index 1 gives the last one. An index past
// the end gives null.
CGLElement* CGLCrane::PoweredOutputSectionAt(int index) {
    int i = 0;
    for (CObject* o : m_IOSections) {
        CGLIOSection2* section = AsSection(o);
        if (!IsOutputSection(section) || section->IsPowerOff()) continue;
        if (i++ == index) return section;
    }
    return nullptr;
}

CGLElement* CGLCrane::FindPoweredIOSectionByName(const CString& name) {
    for (CObject* o : m_IOSections) {
        CGLIOSection2* section = AsSection(o);
        if (section && !section->IsPowerOff() && section->GetName() == name) return section;
    }
    return nullptr;
}

void CGLCrane::RequestPalletsFromSections() {
    for (CObject* o : m_IOSections)
        if (CGLIOSection2* section = AsSection(o); section && !section->IsPowerOff()) section->PollAutoMode();
}

// Resolves a section in three ways: an empty name goes by the message's exit number, the
// round-robin command takes the exit whose turn it is, and any other text is matched by name. The
// match by name ignores power and direction, so the caller must judge those. Null makes a type 6
// message wait.
CGLElement* CGLCrane::FindNamedIOSection(CMessage& message, const CString& name) {
    if (name.IsEmpty()) {
        m_nExitNo = message.GetInt("m_nCraneExitNO");
        return PoweredOutputSectionAt(m_nExitNo);
    }
    if (name == "CMD:ROUND_ROBIN") {
        CString found;
        if (!TakeNextExitName(found)) {
            RequestPalletsFromSections();
            return nullptr;
        }
        // Replacing the command with the real name fixes the choice. Later checks and the start
        // then look up this section by name and do not rotate again.
        message.SetString("m_strIOSecitionName", found);
        return FindPoweredIOSectionByName(found);
    }
    for (CObject* o : m_IOSections)
        if (CGLIOSection2* section = AsSection(o); section && section->GetName() == name) return section;
    return nullptr;
}

// Kind 1 looks among input sections only and kind 2 among output sections only. Any other kind
// accepts both but prefers an input section when the name occurs in both directions.
CGLElement* CGLCrane::FindIOSection(const CString& name, int kind) {
    auto find = [&](int direction) -> CGLElement* {
        for (CObject* o : m_IOSections) {
            CGLIOSection2* section = AsSection(o);
            if (section && section->GetName() == name && section->GetDirection() == direction) return section;
        }
        return nullptr;
    };
    if (kind == 1) return find(0);
    if (kind == 2) return find(1);
    if (CGLElement* input = find(0)) return input;
    return find(1);
}

bool CGLCrane::IsSectionOnPositiveSide(const CString& name) {
    CGLElement* section = FindIOSection(name, 0);
    // An unknown section counts as not being on the positive side, and so does one exactly at x =
    // 0.
    return section && section->GetX() > 0.0f;
}

bool CGLCrane::HasIOConnection() {
    if (m_pOutputSection1 || m_pOutputSection2 || HasCraneIOLogic(0)) return true;
    for (CObject* o : m_IOSections)
        if (IsOutputSection(AsSection(o))) return true;
    return false;
}

// ---- Exits by rotation ----------------------------------------------------------------------------

CGLElement* CGLCrane::OutputTableExit(int number, int row) {
    // Two entries share a column, one in each row: numbers 1 and 2 give column 1, 3 and 4 column
    // 2, and 19 and 20 column 10. Columns count from 1 here and from 0 in the table, and a column
    // beyond the table gives null.
    const int column = (number - 1) / 2 + 1;
    if (row < 0 || row > 1 || column < 1 || column > kSectionColumns) return nullptr;
    return m_OutputSectionTable[row][column - 1];
}

// Lines up the exits in a fixed order and takes the one after the last used. m_nExitCounter is a
// 1-based place in that whole line, not an exit number. The outputs are written only when true is
// returned, and each call moves the counter, so a mere query must put it back as TakeNextExitName
// does.
bool CGLCrane::SelectNextIOSection(int& exitNumber, int& jobState, CGLElement** chosen) {
    struct Exit {
        CGLElement* element;
        int number;  // output section 1 or 2, table entry k, or the I/O section's position
        int kind;    // 0 output section, 1 table entry, 2 I/O section
    };
    std::vector<Exit> exits;
    if (m_pOutputSection1) exits.push_back({m_pOutputSection1, 1, 0});
    if (m_pOutputSection2) exits.push_back({m_pOutputSection2, 2, 0});
    for (int k = 1; k <= 20; ++k)
        if (CGLElement* entry = OutputTableExit(k, (k - 1) % 2)) exits.push_back({entry, k, 1});
    int position = 0;
    for (CObject* o : m_IOSections) {
        CGLIOSection2* section = AsSection(o);
        if (!IsOutputSection(section)) continue;
        // The position counts unpowered output sections too. It therefore differs from the index
        // of PoweredOutputSectionAt as soon as an earlier section is off.
        exits.push_back({section, position++, 2});
    }
    const int n = int(exits.size());
    if (n == 0) return false;
    // With three exits the counter runs 1, 2, 3 and back to 1. The same test brings it into range
    // when exits have disappeared since the last call: a counter of 5 becomes 6 and then 1.
    if (++m_nExitCounter > n) m_nExitCounter = 1;
    // A loaded I/O section passes the turn on; once round, none is free.
    for (int tries = 0; tries < n; ++tries) {
        const Exit& exit = exits[size_t(m_nExitCounter - 1)];
        if (exit.kind == 0) {
            exitNumber = exit.number, jobState = 1;
        } else if (exit.kind == 1) {
            // Odd table entries lie in row 0 and lead to job state 8, even ones in row 1 and lead
            // to 9.
            exitNumber = exit.number, jobState = exit.number % 2 ? 8 : 9;
        } else {
            auto* section = static_cast<CGLIOSection2*>(exit.element);
            // Only I/O sections are passed over when occupied or unpowered. Exits of the other two
            // kinds are returned whatever they hold, and TakeNextExitName tests their load count
            // afterwards.
            if (section->IsPowerOff() || section->GetLoadCount() > 0) {
                if (++m_nExitCounter > n) m_nExitCounter = 1;
                continue;
            }
            exitNumber = exit.number, jobState = 13;
        }
        if (chosen) *chosen = exit.element;
        return true;
    }
    return false;
}

bool CGLCrane::TakeNextExitName(CString& name) {
    // The counter is saved and put back so that asking about waiting work, which can happen on
    // every scan, does not use up an exit's turn.
    const int counter = m_nExitCounter;
    int number = 0, state = 0;
    CGLElement* exit = nullptr;
    const bool found = SelectNextIOSection(number, state, &exit);
    m_nExitCounter = counter;
    if (!found || !exit) return false;
    name = exit->GetName();
    // The name is filled in even when the exit is occupied, so callers may use it only after a
    // true result.
    return exit->GetLoadCount() == 0;
}

// ---- Starting ---------------------------------------------------------------------------------------

void CGLCrane::ReadCellDestination(const CMessage& message) {
    // Retrievals carry their cell in these fields. Storings use m_nBank, m_nBay and m_nLevel
    // instead.
    m_nTargetBank = message.GetInt("m_nCraneBankDestination");
    m_nTargetBay = message.GetInt("m_nCraneBayDestination");
    m_nTargetLevel = message.GetInt("m_nCraneLevelDestination");
}

// Logs the reason, returns the crane to idle and destroys the message. The caller's pointer is
// null afterwards, so each caller returns false at once without touching the message.
void CGLCrane::DropWorkMessage(std::unique_ptr<CMessage>& message, const CString& text) {
    LogCraneEvent(this, 3, 12, text);
    m_nJobState = 0;
    m_pIOSection = nullptr;
    message.reset();
}

// Takes the message by reference because a failed start may destroy it. After false the pointer is
// null if the work was dropped, but still set if the type is unknown.
bool CGLCrane::StartJob(std::unique_ptr<CMessage>& message) {
    if (!message) return false;
    m_nCurrentMessageType = message->GetInt("m_nMessageType");
    bool started = false;
    switch (m_nCurrentMessageType) {
    case 0: started = StartRetrievalToExit1Job(message); break;
    case 1: started = StartRetrievalToExit2Job(message); break;
    case 2: started = StartStoringJob(message); break;
    case 3: started = StartRetrievalToAnyExitJob(message); break;
    case 4:
    case 5: started = StartBaraRetrievalJob(message); break;
    case 6: started = StartRetrievalToIOSectionJob(message); break;
    default: return false;
    }
    if (!started) return false;
    // The axes may start only now, when the job has set both the travel and the lift target.
    StartAxes();
    return true;
}

bool CGLCrane::StartRetrievalToExit1Job(std::unique_ptr<CMessage>& message) { return StartExitFamily(message, 0); }

bool CGLCrane::StartRetrievalToExit2Job(std::unique_ptr<CMessage>& message) { return StartExitFamily(message, 1); }

bool CGLCrane::StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& message) { return StartExitFamily(message, 3); }

bool CGLCrane::StartExitFamily(std::unique_ptr<CMessage>& message, int type) {
    const char* where = type == 0   ? "at GET_ELEMENT_FROM_RACK_FOR_EXIT1"
                        : type == 1 ? "at GET_ELEMENT_FROM_RACK_FOR_EXIT2"
                                    : "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY";
    // These are the fixed exits: exit 2 with state 2 for type 1, and exit 1 with state 1
    // otherwise. For type 3 the rotation below may replace them.
    int state = type == 1 ? 2 : 1;
    m_nExitNo = type == 1 ? 2 : 1;
    CGLElement* exit = nullptr;
    // Exits are rotated only when some rack holds a load. With empty racks the turn is kept.
    if (type == 3 && GetStoredLoadCount(1) + GetStoredLoadCount(2) > 0) {
        int number = 0;
        if (!SelectNextIOSection(number, state, &exit)) {
            // The message is given up without a log entry, unlike in DropWorkMessage, and EndJob
            // puts the crane back to idle.
            message.reset();
            EndJob(0);
            return false;
        }
        m_nExitNo = number;
    }
    ReadCellDestination(*message);
    const CString barcode = message->GetString("m_strBarcode");
    if (type == 3 && m_nRetrievalLogic == 1) {
        int bank = m_nTargetBank, bay = m_nTargetBay, level = m_nTargetLevel;
        // The message's cell is handed in and may be changed through the pointers. The target
        // moves only when a cell was found; otherwise the message's own cell stands.
        if (FindRetrievalCell(&bank, &bay, &level)) SetTargetCell(bank, bay, level);
    }
    if (!AimAtRetrievalPallet(message, barcode, where, type == 1 ? " No Shipping Pallet " : " No Shipping Pallet  "))
        return false;
    // The state is set last, so a start that fails to find its pallet leaves the crane idle as
    // DropWorkMessage set it.
    m_nJobState = state;
    // An I/O section chosen by rotation is the section the pallet is carried to.
    if (state == 13) m_pIOSection = exit;
    return true;
}

// Settles the cell, the pallet and the axis targets of a retrieval. On failure the message is
// already dropped and logged, and the caller has only to return false.
bool CGLCrane::AimAtRetrievalPallet(std::unique_ptr<CMessage>& message, const CString& barcode, const char* where,
                                    const char* noPalletText) {
    const CString name = GetName();
    if (IsOutsideRack(m_nTargetBank, m_nTargetBay, m_nTargetLevel)) {
        DropWorkMessage(message, name + " CRANE_ERROR " + where);
        return false;
    }
    // Cell 0-0-0 means that the message names no cell. A barcode then picks the load, and without
    // a usable barcode one is picked at random.
    if (m_nTargetBank == 0 && m_nTargetBay == 0 && m_nTargetLevel == 0) {
        CGLElement* stored = nullptr;
        if (!barcode.IsEmpty() && barcode != "UNKOWN") {
            stored = FindStoredLoadByBarcode(barcode);
            if (!stored) {
                DropWorkMessage(message, name + " No Shipping Pallet  " + "-barcode-" + barcode + where);
                return false;
            }
        } else {
            stored = PickRandomRackSide();
            if (!stored) {
                DropWorkMessage(message, name + " No Shipping Pallet  " + where);
                return false;
            }
        }
        // The cell of the chosen load becomes the target, because the lift and travel targets
        // below are worked out from it.
        SetTargetCell(stored->GetBank(), stored->GetBay(), stored->GetLevel());
    }
    m_strJobPalletName = message->GetString("m_strPalletName");
    // A pallet name takes precedence; without one, whatever stands in the target cell is taken.
    m_pJobPallet = IsNamed(m_strJobPalletName) ? FindStoredLoadByName(m_strJobPalletName)
                                               : FindStoredLoadAt(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    if (!m_pJobPallet) {
        DropWorkMessage(message, name + noPalletText + where);
        return false;
    }
    const CString destination = message->GetString("m_strDestination");
    if (IsNamed(destination)) m_pJobPallet->SetDestination(destination);
    // The lift target is measured from the crane's base: a level base of 3.0 and a base height of
    // 0.5 give 2.5. The travel target is the bay number times the cell length, so bay 4 with cells
    // of 1.2 gives 4.8.
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    m_fTravelTarget = float(m_nTargetBay) * m_fRackCellLength;
    return true;
}

bool CGLCrane::StartStoringJob(std::unique_ptr<CMessage>& message) {
    m_nJobState = 5;
    m_fArmLoadLength = float(message->GetFloat("PalletSize"));
    m_fTravelTarget = GetMessageTravelTarget(*message, true);
    // For work from an IOSection2 this height is already in the crane's frame, because
    // TakeNextWork converted it before handing the message over.
    m_fLiftTarget = float(message->GetFloat("m_fYDestination")) - m_fCraneBaseHeight;
    SetDestination(message->GetString("m_strDestinationElementName"));
    m_nReserved3 = message->GetInt("m_nCraneEntryNo");
    return true;
}

// Message types 4 and 5 both come here and run as type 4; the exit number in the message tells the
// exits apart.
bool CGLCrane::StartBaraRetrievalJob(std::unique_ptr<CMessage>& message) { return StartBaraOrSectionFrame(message, 4); }

bool CGLCrane::StartRetrievalToIOSectionJob(std::unique_ptr<CMessage>& message) {
    return StartBaraOrSectionFrame(message, 6);
}

// Finds the warehouse that manages the stock, or null when none is linked on that port.
// DynamicDownCast has checked the class, which is why callers may cast the result back statically.
CGLElement* CGLCrane::GetWarehouseHost() {
    for (CObject* o : GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect5") continue;
        if (auto* host = DynamicDownCast<CGLAutoWareHouseSIM>(link->m_pElement)) return host;
    }
    return nullptr;
}

bool CGLCrane::IsLinkedOnControlConnect4(CGLElement* element, const CString& name) {
    if (!element) return false;
    for (CObject* o : element->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "ControlConnect4" && link->m_pElement && link->m_pElement->GetName() == name)
            return true;
    }
    return false;
}

// Shared by retrievals to a table exit and to an I/O section. Both check the cell, let a linked
// host confirm it and find the pallet. After that they differ in the targets, the job state and
// the data written on the pallet.
bool CGLCrane::StartBaraOrSectionFrame(std::unique_ptr<CMessage>& message, int type) {
    const bool toSection = type == 6;
    const char* where = toSection ? "at GET_ELEMENT_FROM_RACK_TO_IOSECTION" : "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY";
    const CString name = GetName();
    ReadCellDestination(*message);
    const CString palletDestination = message->GetString("m_strPalletDestination");
    const CString returnDestination = message->GetString("m_strPalletReturnDestination");
    CString barcode, sortCode, group;
    if (toSection) {
        barcode = message->GetString("m_strBarcode");
        sortCode = message->GetString("m_strShiwakeCode");
        group = message->GetString("m_strGroup");
    } else {
        m_nExitNo = message->GetInt("m_nCraneExitNO");
    }
    if (IsOutsideRack(m_nTargetBank, m_nTargetBay, m_nTargetLevel)) {
        DropWorkMessage(message, name + " CRANE_ERROR " + where);
        return false;
    }
    // With a host linked, the stock lives in its records, and the pallet to be shipped is built
    // from them at this moment. Without one, the pallet must already stand in the rack.
    if (auto* host = static_cast<CGLAutoWareHouseSIM*>(GetWarehouseHost())) {
        int confirmed = 0;
        CStringList labels;
        CString palletId;
        host->GetLocationLabels(m_nGroupNo, name, m_nTargetBank, m_nTargetBay, m_nTargetLevel, &confirmed, &labels,
                                &palletId);
        CKorvexDoc* doc = GetDocument();
        // A load already in the cell is taken out of the model first, so that the new pallet does
        // not share the cell with it. This happens before the host's answer is examined.
        if (CGLElement* present = TakeLoadFromCell(m_nTargetBank, m_nTargetBay, m_nTargetLevel)) {
            present->SetParent(nullptr);
            if (doc) doc->RemoveElement(present, 0);
        }
        if (confirmed != 1) {
            // A start the host does not confirm can never run: it is dropped, not kept for ever.
            DropWorkMessage(message, name + " Location Not Confirmed " +
                                         FormatLocationName(m_nBankStartNumber + m_nTargetBank - 1, m_nTargetBay,
                                                            m_nTargetLevel) +
                                         " " + where);
            return false;
        }
        // A work without a barcode of its own ships the pallet under the identifier the stock
        // holds, the one the host's reports look the retrieval up by.
        if (doc)
            CreateHostPallet(toSection && !barcode.IsEmpty() ? barcode : palletId, palletDestination,
                             returnDestination, labels);
    }
    // This must follow the creation of the host's pallet, since that is how the new pallet becomes
    // the job's pallet.
    m_pJobPallet = FindStoredLoadAt(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    if (!m_pJobPallet) {
        DropWorkMessage(message, name + " No Shipping Pallet  " + "at GET_ELEMENT_FROM_RACK_FOR_EXIT1");
        return false;
    }
    const CString destination = message->GetString("m_strDestination");
    if (IsNamed(destination)) m_pJobPallet->SetDestination(destination);
    if (!toSection) {
        m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
        m_fTravelTarget = float(m_nTargetBay) * m_fRackCellLength;
        // The parity rule is the same as for table entries in SelectNextIOSection: exit 3 gives
        // state 8 and exit 4 gives 9.
        m_nJobState = m_nExitNo % 2 ? 8 : 9;
        return true;
    }
    CGLElement* pallet = m_pJobPallet;
    // Empty texts leave what the pallet already carries. Purpose and sequence identifier are
    // written in any case.
    if (!barcode.IsEmpty()) pallet->SetBarcode(barcode);
    // A pallet of loose goods keeps the group text.
    if (auto* bara = dynamic_cast<CGLPalletOfBara*>(pallet); bara && !group.IsEmpty()) bara->SetGroupText(group);
    // Comes after the general destination set above, so the pallet's own destination wins when
    // both are given.
    if (!palletDestination.IsEmpty()) pallet->SetDestination(palletDestination);
    if (!sortCode.IsEmpty()) pallet->SetShiwakeCode(sortCode);
    pallet->SetPurpose(message->GetInt("m_nPurpose"));
    pallet->SetSequenceId(message->GetString("BatchID"));
    CGLStock::CopyShipSequence(pallet, *message);
    if (message->GetBool("bBatchLast")) pallet->SetBatchLast(1);
    const CString sectionName = message->GetString("m_strIOSecitionName");
    m_pIOSection = nullptr;
    if (!sectionName.IsEmpty()) {
        m_pIOSection = FindIOSection(sectionName, 0);
    } else {
        int number = 0, state = 0;
        CGLElement* exit = nullptr;
        // Only an I/O section will do for this job. If the rotation lands on another kind of exit,
        // no section is set and the work is dropped below.
        if (SelectNextIOSection(number, state, &exit) && state == 13) m_pIOSection = exit;
    }
    if (!m_pIOSection) {
        DropWorkMessage(message, name + " No Exit " + where);
        return false;
    }
    m_nJobState = 13;
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    m_fTravelTarget = float(m_nTargetBay) * m_fRackCellLength;
    // The reservation is the last step, after each point at which the work can be dropped, so a
    // dropped work leaves no section reserved.
    if (auto* section = dynamic_cast<CGLIOSection2*>(m_pIOSection)) section->SetDeliveryReserved(1);
    return true;
}

// ---- Loads on the fork --------------------------------------------------------------------------------

void CGLCrane::AttachLoad(CGLElement* load) {
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetStatusValue(0);
}

// Only forgets the loads; it neither deletes nor detaches them. They must have been handed over
// before this call, or the crane loses track of them. The pending m_pJobPallet is not touched.
void CGLCrane::EndJob(int state) {
    m_nArmState = 0;
    m_pIOSection = nullptr;
    m_pLoad = nullptr;
    m_pLoad2 = nullptr;
    m_bLiftArrived = m_bTravelArrived = 0;
    m_nJobState = state;
}

// Moves the pending pallet onto the fork. If it is not in its cell, m_pJobPallet stays set and
// false is returned, so the pick-up can be tried again.
bool CGLCrane::PickUpPendingLoad() {
    if (!m_pJobPallet) return false;
    CGLElement* pallet = m_pJobPallet;
    m_pLoad2 = pallet;
    LogCraneEvent(this, 0, 1,
                  " Picked Up " + pallet->GetName() + "," +
                      FormatLocationName(m_nBankStartNumber + pallet->GetBank() - 1, pallet->GetBay(), pallet->GetLevel()));
    if (!CheckLoadLocation(pallet)) {
        // Not in its cell: the fork stays empty.
        m_pLoad2 = nullptr;
        return false;
    }
    AttachLoad(pallet);
    // One pick-up counts as one operation in the figure that StepOperationRate logs.
    m_OperationRate.AddStateCount(kBusyState, 1);
    m_pJobPallet = nullptr;
    return true;
}

bool CGLCrane::HeadForIOSection() {
    // The section is tested first, so without one no pallet is picked up. Both targets are then
    // aimed at the section instead of the rack.
    if (!m_pIOSection || !PickUpPendingLoad()) return false;
    CGLElement* load = GetLoad2();
    m_fTravelTarget = ComputeTransferOffset(m_pIOSection, 1, load ? load->GetLength() : 0.0f);
    // The fork goes to the top of the section, measured from the crane's base: y 0.2, height 0.8
    // and base height 0.5 give 0.5.
    m_fLiftTarget = m_pIOSection->GetY() + m_pIOSection->GetHeight() - m_fCraneBaseHeight;
    m_nJobState = 14;
    StartAxes();
    return true;
}

// ---- Ending ----------------------------------------------------------------------------------------------

namespace {

// Bank 1 goes to the first rack and any other bank to the second. A result of 0 means that the
// rack did not take the pallet.
int StoreByBank(CGLCrane* crane, CGLElement* pallet) {
    return pallet->GetBank() == 1 ? crane->AddPalletToRack1(pallet) : crane->AddPalletToRack2(pallet);
}

void ReportStoredToHost(CGLCrane* crane, CGLElement* pallet) {
    if (auto* host = static_cast<CGLAutoWareHouseSIM*>(crane->GetWarehouseHost()))
        host->ReportStorageFinished(crane->GetGroupNo(), crane->GetName(), pallet->GetBarcode(), pallet->GetBank(),
                           pallet->GetBay(), pallet->GetLevel());
}

}  // namespace

// A load in the second place is required; the first is optional. If a rack refuses a pallet, the
// method leaves before EndJob, so the job state and the fork's loads remain. The event and the
// host's report go out only after storing has succeeded, and they name the second load.
void CGLCrane::FinishStoring() {
    CGLElement* second = GetLoad2();
    CGLElement* first = GetLoad();
    if (!second) return;
    if (!StoreByBank(this, second)) return;
    if (first && !StoreByBank(this, first)) return;
    FireReportEvent("FinishStoring", second);
    ReportStoredToHost(this, second);
    EndJob(0);
}

// ---- Power-off and operation rate --------------------------------------------------------------------

bool CGLCrane::StartPowerOffTimer(CMessage& message) {
    const float seconds = float(message.GetFloat("m_fPowerOffTimer"));
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative times.
    if (!(seconds > 0.0f)) return false;
    m_PowerOffTimer.SetLimit(seconds);
    m_PowerOffTimer.Start();
    // Clearing the time makes the request work once. The message stays in the work list and would
    // otherwise switch the power off again on the next scan.
    message.SetFloat("m_fPowerOffTimer", 0.0f);
    ReportPowerToControllers(0);
    return true;
}

void CGLCrane::ReportPowerToControllers(int power) {
    // Only the powered controllers on the crane's control ports hear of it; without one the
    // crane's own power flag stays as it is (the timer alone holds the crane).
    for (int port = 1; port <= 8; ++port) {
        CString name;
        // Port names are built from 1 to 8 and compared without regard to case. Each matching link
        // is told, so several controllers on one port all receive the request.
        name.Format("ControlConnect%d", port);
        for (CObject* o : GetControlLinks2()) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_pElement && link->m_strConnectionName.CompareNoCase(name) == 0)
                link->m_pElement->HandlePowerRequest(this, power, port);
        }
    }
}

// Returns true while the crane must stand still. In the step where the time runs out, the
// controllers are told that power is back and false is returned, so the crane can go on in that
// same step.
bool CGLCrane::StepPowerOff(float dt) {
    m_PowerOffTimer.Advance(dt);
    if (!m_PowerOffTimer.m_bRunning) return false;
    if (!m_PowerOffTimer.IsExpired()) return true;
    ReportPowerToControllers(1);
    m_PowerOffTimer.Stop();
    return false;
}

void CGLCrane::StepOperationRate(float dt) {
    // Busy time counts towards the interval as idle time does.
    if (m_nJobState != 0) m_OperationRate.AddStateTime(dt, CString(kBusyState), 1);
    else m_OperationRate.AddStateTime(dt, CString(), 0);
    if (!m_OperationRate.IsIntervalElapsed()) return;
    int count = 0;
    // The count and the rate must be read before Reset starts the next interval.
    m_OperationRate.GetStateCount(kBusyState, count);
    LogCraneEvent(this, 0, 29, LogTextOperationRate(m_OperationRate.GetRate(kBusyState), count));
    m_OperationRate.Reset();
}
