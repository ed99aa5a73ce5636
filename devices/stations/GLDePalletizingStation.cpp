// The depalletizing station: construction, sections, acceptance, the step with the front pallet's
// processing, reset, removal, and the pattern picking of pallets of loose goods.
#include "core/ElementLoadTracker.h"
#include "devices/stations/GLDePalletizingStation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/ElementRoutines.h"
#include "core/GeometryUtil.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/buffers/WarehouseHostLink.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/jobs/JobRequests.h"
#include "wms/ProductLabel.h"
#include "wms/ShkoDataListEntry.h"

KX_IMPLEMENT_SERIAL(CGLDePalletizingStation, CGLElement, VERSIONABLE_SCHEMA | 2)

CGLDePalletizingStation::CGLDePalletizingStation() { SetBuiltInDefaults(); }

// Runs from the constructor and again from Init, so it must only assign fixed values and may not
// depend on other state.
void CGLDePalletizingStation::SetBuiltInDefaults() {
    m_fLength = 2.0f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    SetColor1(0.5f, 0.5f, 1.0f);
    SetColor2(0.7f, 0.7f, 0.7f);
    m_nForm = 0;
}

int CGLDePalletizingStation::Init() {
    const int result = CGLElement::Init();
    // Applied after the base Init, so the station's own size, colours and form win over whatever
    // the base call left in those fields.
    SetBuiltInDefaults();
    return result;
}

CGLDePalletizingStation::~CGLDePalletizingStation() {
    // The station owns the queued messages, the waiting patterns and the current pattern, so all
    // of them are deleted here. The retrieval entries belong to the host and are left alone.
    DeleteSubscriptions();
    while (!m_PatternList.IsEmpty()) delete m_PatternList.RemoveHead();
    delete m_pCurrentPattern;
    m_pCurrentPattern = nullptr;
    // Loads and sections are taken away only while a document exists and is not closing. Otherwise
    // this destructor does not touch them.
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) RemoveOwnedElements();
}

void CGLDePalletizingStation::DeleteSubscriptions() {
    for (CObList* list : {&m_lstSecondEvents, &m_lstReportEvents})
        while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
}

void CGLDePalletizingStation::RemoveOwnedElements() {
    m_conveyor.RemoveLoadsAndSections(m_pInputSection, m_pOutputSection);
}

// ---- Sections ------------------------------------------------------------------------------------

int CGLDePalletizingStation::AddOutputSection(CGLElement* section) {
    return m_conveyor.AttachOutput(m_pOutputSection, section);
}

int CGLDePalletizingStation::AddInputSection(CGLElement* section) {
    return m_conveyor.AttachInput(m_pInputSection, section);
}

// Only the output section is asked to drop the element; the input section is not told.
void CGLDePalletizingStation::RemoveHeldObject(CGLElement* element) {
    if (m_pOutputSection) m_pOutputSection->RemoveReference(element);
}

CGLElement* CGLDePalletizingStation::FindChildByName(CString name) {
    return m_conveyor.FindSection(name, m_pInputSection, m_pOutputSection);
}

void CGLDePalletizingStation::RemoveReference(CGLElement* element) {
    m_conveyor.DropReference(element, m_pInputSection, m_pOutputSection);
    CGLElement::RemoveReference(element);
}

void CGLDePalletizingStation::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    m_conveyor.SelectSections(m_pInputSection, m_pOutputSection);
}

// ---- Simple answers ------------------------------------------------------------------------------

bool CGLDePalletizingStation::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

CString CGLDePalletizingStation::GetDestination() { return m_conveyor.SingleLoadDestination(); }

int CGLDePalletizingStation::IsStopped() { return m_conveyor.SingleLoadStopped(); }

float CGLDePalletizingStation::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return m_conveyor.EntrySpace(m_pInputSection || m_pOutputSection);
}

// The conveyor's limits are asked first, and the base class answers only for the kinds the
// conveyor does not know.
float CGLDePalletizingStation::GetDimensionForKind(int kind, int which) {
    float limit = 0.0f;
    if (CStationConveyor::DimensionLimit(kind, which, &limit)) return limit;
    return CGLElement::GetDimensionForKind(kind, which);
}

int CGLDePalletizingStation::ComputeCurve(int flag, float angle, float* outX, float* outZ, float inX, float inZ) {
    return m_conveyor.PlaceFrom(flag, angle, outX, outZ, inX, inZ);
}

// Mode 1 gives -90 degrees, mode 2 gives 90 and any other value gives 0. Mode and angle are set
// together because AcceptLoad passes both to the conveyor; setting one field alone would let them
// disagree.
void CGLDePalletizingStation::SetInputRotation(int mode) {
    m_nInputRotation = mode;
    m_fInputRotationAngle = mode == 1 ? -90.0f : mode == 2 ? 90.0f : 0.0f;
}

// The entry end at floor level.
void CGLDePalletizingStation::GetPosition(float* x, float* y, float* z) { m_conveyor.GetRecordedPoint(2, x, y, z); }

void CGLDePalletizingStation::GetExitPosition(float* x, float* y, float* z) { m_conveyor.GetRecordedPoint(1, x, y, z); }

// The entry end at the station's height.
void CGLDePalletizingStation::GetCenterPosition(float* x, float* y, float* z) {
    m_conveyor.GetRecordedPoint(0, x, y, z);
}

// Only kind 0 has a position here, the exit end. For other kinds the outputs stay unwritten, so
// the caller must check the result.
BOOL CGLDePalletizingStation::GetPositionFor(int kind, float* x, float* y, float* z) {
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

void CGLDePalletizingStation::RecordScreenPoints(DrawingView* view) { m_conveyor.RecordScreenPoints(view); }

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLDePalletizingStation::AcceptLoad(CGLElement* load) {
    bool wasEmpty = false;
    // A load the conveyor does not take on is refused before its destination or stop position is
    // changed.
    if (!m_conveyor.TakeOn(load, m_nInputRotation, m_fInputRotationAngle, &wasEmpty)) return 0;
    // With an output section the pallet stops at that section's X, which is where ProcessFront can
    // unload it. The section's name becomes the pallet's destination, and CopyPalletAttributes may
    // later pass that on to the cases.
    if (m_pOutputSection) {
        m_conveyor.SetStopPosition(load, m_pOutputSection->GetX());
        load->SetDestination(m_pOutputSection->GetName());
        if (wasEmpty) load->SetStopped(0);
    } else {
        // The stop lies one unit past the end, at 3.0 for the built-in length of 2.0, so the
        // pallet is not held on the station.
        m_conveyor.SetStopPosition(load, m_fLength + 1.0f);
        m_conveyor.TellOnce("has no output section: pallets pass on without depalletizing; cases leave a "
                            "pallet through an output section (添加输出部件) on the station");
    }
    return 1;
}

// Puts a case onto the one pallet on the station and counts it; with no pallet or several it does
// nothing and returns 0. With a count of 5 the fifth case sets the pallet running and the counter
// returns to 0. Unlike ReleasePallet, this path sends no job request and no report.
int CGLDePalletizingStation::OnStatusChanged(CGLElement* caseLoad, CGLElement* /*source*/) {
    if (m_lstChildren.GetCount() != 1) return 0;
    WakeUp();
    auto* pallet = static_cast<CGLElement*>(m_lstChildren.GetHead());
    pallet->AcceptLoad(caseLoad);
    if (++m_nDePalletCounter >= m_nDePalletCount) {
        pallet->SetStopped(0);
        m_conveyor.SetStopPosition(pallet, CStationConveyor::kRunThrough);
        m_nDePalletCounter = 0;
    }
    return 1;
}

// The case must still be on its pallet when this is called, because the pallet is found through
// the case's parent. A case without a parent is ignored.
void CGLDePalletizingStation::TakeCaseFromPallet(CGLElement* caseLoad) {
    CGLElement* pallet = caseLoad ? caseLoad->GetParent() : nullptr;
    if (!pallet) return;
    CGLElement* taken = pallet->TakeLastLoad();
    if (!taken) return;
    if (taken == caseLoad) ++m_nDePalletCounter;
    else pallet->AcceptLoad(taken);
}

// The bits combine: 5 is 1 + 4 and copies the barcode and the sort code but leaves the
// destination. A null case or pallet makes the call do nothing.
void CGLDePalletizingStation::CopyPalletAttributes(int bits, CGLElement* caseLoad, CGLElement* pallet) {
    if (!caseLoad || !pallet) return;
    if (bits & kInheritBarcode) caseLoad->SetBarcode(pallet->GetBarcode());
    if (bits & kInheritDestination) caseLoad->SetDestination(pallet->GetDestination());
    if (bits & kInheritSortCode) caseLoad->SetShiwakeCode(pallet->GetShiwakeCode());
}

BOOL CGLDePalletizingStation::Reset() {
    WakeUp();
    m_conveyor.ForgetTold();
    // Only the pointers are dropped, since the host owns the entries. A pallet returned after a
    // reset therefore takes the BookPalletReturn path in ReturnPatternPallet. The waiting patterns
    // and the current one are kept.
    m_RetrievalEntries.clear();
    m_nDePalletCounter = 0;
    if (m_lstChildren.GetCount() == 1) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
        load->SetStopped(0);
        m_conveyor.SetStopPosition(load, CStationConveyor::kRunThrough);
        m_bWorkerCalled = 0;
    }
    return 1;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLDePalletizingStation::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The base step comes first, and when it returns 0 neither the conveyor nor the front pallet
    // is processed.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_lstChildren.IsEmpty()) {
        FallAsleep();
        return 1;
    }
    // The conveyor moves the loads and calls back with the front one. All unloading happens in
    // that callback, so ProcessFront works on one pallet per call.
    m_conveyor.Step(dt, [this](CGLElement* front) { ProcessFront(front); });
    return 1;
}

void CGLDePalletizingStation::OfferCase(CGLElement* caseLoad) { m_pOutputSection->AcceptLoad(caseLoad); }

// Every count mode of ProcessFront ends here. The job request goes out while the counter still
// holds the pallet's cases; the report follows once it is 0 again. The stop position is two units
// past the end, 4.0 for the built-in length, so the pallet can run off.
void CGLDePalletizingStation::ReleasePallet(CGLElement* pallet) {
    pallet->SetStopped(0);
    m_conveyor.SetStopPosition(pallet, m_fLength + 2.0f);
    SendJobRequestToManagers("JobRequestConnect1", this, pallet, 0, CString(), 0);
    m_nDePalletCounter = 0;
    if (!m_lstReportEvents.IsEmpty()) RaiseReportEvent("FinishDePalletizing", pallet);
}

void CGLDePalletizingStation::ProcessFront(CGLElement* pallet) {
    // The pallet's own count overwrites the station's count on each call. A front load of neither
    // pallet type leaves the last value in force.
    if (m_bCountFromPallet) {
        if (auto* p = DynamicDownCast<CGLPallet>(pallet)) m_nDePalletCount = p->GetUnloadCount();
        else if (auto* b = DynamicDownCast<CGLPalletOfBara>(pallet)) m_nDePalletCount = b->GetUnloadCount();
    }
    const int count = m_nDePalletCount;
    // Picking needs a standing pallet, an output section and non-zero entry space there. The hand
    // lambda uses the section without a null test, so it may only be called after canPick has
    // returned true.
    auto canPick = [&] {
        return pallet->IsStopped() && m_pOutputSection && m_pOutputSection->GetEntrySpace(this, nullptr) != 0.0f;
    };
    // The case goes to the output section; one it refuses goes back on the pallet uncounted.
    auto hand = [&](CGLElement* caseLoad) {
        if (m_pOutputSection->AcceptLoad(caseLoad)) return true;
        pallet->AcceptLoad(caseLoad);
        return false;
    };
    // Mode 1 marks the last case of every pallet, mode 2 only when the pallet itself carries the
    // pick state; other modes mark nothing.
    auto markFor = [&](CGLElement* caseLoad) {
        if (m_nLastMarkMode == 1 || (m_nLastMarkMode == 2 && pallet->GetPickState())) caseLoad->SetPickState(1);
    };
    // A positive count takes at most one case per call and lets the pallet go once that many have
    // been handed over, even if cases remain on it.
    if (count > 0) {
        if (canPick() && m_nDePalletCounter < count) {
            if (CGLElement* caseLoad = pallet->TakeLastLoad()) {
                CopyPalletAttributes(m_nInheritFlags, caseLoad, pallet);
                // The mark goes on before the case leaves: the section may hand it on at once.
                // A fixed count marks its last case only while the model's case-marking setting is 0.
                const bool markLast = !m_pDocument || m_pDocument->GetCaseMarkSetting() == 0;
                // The counter has not yet been raised for the case in hand, hence the + 1: with a
                // count of 5 the case taken at counter 4 is the last. If the section refuses it,
                // the mark is cleared and the case is taken and marked again in a later step.
                if (markLast && m_nDePalletCounter + 1 >= count) markFor(caseLoad);
                if (hand(caseLoad)) ++m_nDePalletCounter;
                else caseLoad->SetPickState(0);
            }
        }
        // Tested after the pick, so the pallet is released in the same call that hands over its
        // last case.
        if (pallet->IsStopped() && m_nDePalletCounter >= count) ReleasePallet(pallet);
    } else if (count == 0) {
        if (canPick()) {
            if (CGLElement* caseLoad = pallet->TakeLastLoad()) {
                CopyPalletAttributes(m_nInheritFlags, caseLoad, pallet);
                // Read after the case was taken off, so 0 means the case in hand was the last one.
                // A refused case goes back on the pallet, which then no longer counts as empty in
                // the release test below.
                const bool last = pallet->GetLoadCount() == 0;
                if (last) markFor(caseLoad);
                if (hand(caseLoad)) ++m_nDePalletCounter;
                else if (last) caseLoad->SetPickState(0);
            }
        }
        // This test does not depend on an output section or on any case having been picked, so a
        // pallet that arrives empty is released as soon as it stands still.
        if (pallet->IsStopped() && pallet->GetLoadCount() == 0) ReleasePallet(pallet);
    } else if (count == -1) {
        // The flag keeps the job from being requested again at every step while the pallet waits.
        // It is cleared on release so that the next pallet calls a worker too.
        if (pallet->IsStopped() && m_pOutputSection && !m_bWorkerCalled) {
            m_pOutputSection->RequestJob(pallet);
            m_bWorkerCalled = 1;
        }
        if (pallet->IsStopped() && pallet->GetPurpose()) {
            ReleasePallet(pallet);
            m_bWorkerCalled = 0;
        }
    }
}

// ---- Pattern picking -----------------------------------------------------------------------------

void CGLDePalletizingStation::AddPickingPattern(CPickingPattern* pattern) {
    // The list takes ownership: a pattern is deleted with the station unless SelectPattern takes
    // it out first. A null pattern is ignored.
    if (pattern) m_PatternList.AddTail(pattern);
}

void CGLDePalletizingStation::AddRetrievalEntry(CShkoDataListEntry* entry) {
    if (entry) m_RetrievalEntries.push_back({entry, entry->m_strPalletID});
}

CGLAutoWareHouseSIM* CGLDePalletizingStation::FindWarehouseHost() { return FindLinkedWarehouseHost(this); }

// The cursors point into the current pattern's lists or into the two owned lists. This must run
// before the pattern is deleted or given away, or they would be left pointing at freed lines.
void CGLDePalletizingStation::ClearPatternCursor() {
    m_posPatternLine = nullptr;
    m_pPatternLines = nullptr;
    m_pPatternLine = nullptr;
    m_posPatternCase = nullptr;
    m_pPatternCases = nullptr;
    m_ownLines.reset();
    m_ownCases.reset();
}

// Moves the first waiting pattern whose key equals the pallet's barcode out of the list and makes
// it current, then sets the cursors to its first line and case. Returns 0 for another pallet type,
// for no match and for a pattern whose quantities add up to 0.
int CGLDePalletizingStation::SelectPattern(CGLElement* pallet) {
    if (!DynamicDownCast<CGLPalletOfBara>(pallet)) return 0;
    const CString barcode = pallet->GetBarcode();
    CPickingPattern* found = nullptr;
    for (POSITION pos = m_PatternList.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following node, so the node's own position is kept for
        // RemoveAt.
        const POSITION at = pos;
        auto* pattern = static_cast<CPickingPattern*>(m_PatternList.GetNext(pos));
        if (pattern->m_strKey != barcode) continue;
        m_PatternList.RemoveAt(at);
        found = pattern;
        break;
    }
    CKorvexDoc* doc = GetDocument();
    const CString notPicking = " ERROR PalletID " + barcode + " " + pallet->GetName() + " arrived at here. But not Picking.";
    if (!found) {
        if (doc) doc->LogElementEvent(1, 10, this, notPicking);
        return 0;
    }
    ClearPatternCursor();
    delete m_pCurrentPattern;
    m_pCurrentPattern = found;
    int sum = 0;
    // The quantities are text: lines of "00010" and "00005" give a count of 15. Text that does not
    // start with a number adds 0.
    for (CObject* o : found->m_Lines) sum += std::atoi(static_cast<CPatternLine*>(o)->m_strQuantity.c_str());
    m_nDePalletCount = sum;
    m_nPatternLineTotal = 0;
    m_nDePalletCounter = 0;
    // The pattern stays current with its cursors cleared, so the station still owns it and frees
    // it later.
    if (sum == 0) {
        if (doc) doc->LogElementEvent(1, 12, this, notPicking);
        return 0;
    }
    m_pPatternLines = &found->m_Lines;
    m_posPatternLine = m_pPatternLines->GetHeadPosition();
    // GetNext returns the first line and already moves the position to the second. From here on
    // m_posPatternLine is the line after the one being worked on, which TakeNextPatternCase relies
    // on to advance.
    m_pPatternLine = m_posPatternLine ? static_cast<CPatternLine*>(m_pPatternLines->GetNext(m_posPatternLine)) : nullptr;
    m_pPatternCases = m_pPatternLine ? &m_pPatternLine->m_Cases : nullptr;
    m_posPatternCase = m_pPatternCases ? m_pPatternCases->GetHeadPosition() : nullptr;
    return 1;
}

// Hands over one carton per call and returns 1 only when the output section took it. A 0 can mean
// that the pattern is finished, that the pallet gave no carton or that the section refused it.
int CGLDePalletizingStation::TakeNextPatternCase(CGLElement* pallet) {
    if (!DynamicDownCast<CGLPalletOfBara>(pallet)) return 0;
    // At the end of the current line's entries: the next line with at least one entry.
    while (!m_posPatternCase) {
        m_pPatternLine = nullptr;
        m_pPatternCases = nullptr;
        while (m_pPatternLines && m_posPatternLine) {
            auto* line = static_cast<CPatternLine*>(m_pPatternLines->GetNext(m_posPatternLine));
            // A line without entries is passed over; stopping on it would leave the case cursor
            // null with nothing to read.
            if (line->m_Cases.IsEmpty()) continue;
            m_pPatternLine = line;
            m_pPatternCases = &line->m_Cases;
            m_posPatternCase = m_pPatternCases->GetHeadPosition();
            // The running total belongs to one line, so it starts again at 0 when the next line
            // begins.
            m_nPatternLineTotal = 0;
            break;
        }
        if (m_pPatternLine) break;
        if (CKorvexDoc* doc = GetDocument()) {
            char text[128];
            std::snprintf(text, sizeof text, "WARNING Depal End. But Depallet Count %d Depallet counter %d",
                          m_nDePalletCount, m_nDePalletCounter);
            doc->LogElementEvent(0, 14, this, text);
        }
        // The count is lowered or raised to what was really handed over, so both numbers agree at
        // the end: a count of 15 with 12 cartons moved becomes 12.
        m_nDePalletCount = m_nDePalletCounter;
        return 0;
    }
    // GetAt reads the entry without moving the cursor; it advances only after the carton has been
    // accepted.
    auto* entry = static_cast<CPatternCaseEntry*>(m_pPatternCases->GetAt(m_posPatternCase));
    int taken = 0;
    CGLElement* carton = pallet->GetProductQuantity(m_pPatternLine->m_strProductCode.Left(13), "Outer",
                                                    std::atoi(entry->m_strQuantity.c_str()), taken);
    // Without a carton the cursor stays where it is, so the next call asks for the same entry
    // again.
    if (!carton) return 0;
    carton->SetBarcode(entry->m_strBarcode);
    // A carton the output section refuses goes back to the pallet; the cursors stay, so the entry
    // is offered again in a later step.
    if (!m_pOutputSection || !m_pOutputSection->AcceptLoad(carton)) {
        pallet->AcceptLoad(carton);
        return 0;
    }
    m_pPatternCases->GetNext(m_posPatternCase);
    m_nPatternLineTotal += taken;
    ++m_nDePalletCounter;
    // The line's total is kept as five digits: cartons of 12 and then 6 pieces leave "00018".
    // WritePickedCounts later reads this text back as the picked quantity.
    char total[32];
    std::snprintf(total, sizeof total, "%05d", m_nPatternLineTotal);
    m_pPatternLine->m_strRunningTotal = total;
    return 1;
}

namespace {

// The product a pattern line or a label names: the first 13 characters, without trailing blanks.
std::string ProductKey(const CString& code) {
    CString key = code.Left(13);
    key.TrimRight();
    return key.str();
}

}  // namespace

void CGLDePalletizingStation::WritePickedCounts(const CPickingPattern* pattern, CShkoDataListEntry& entry) {
    // The pieces taken of each product, spread over that product's labels in order, each label up
    // to its own quantity (its second text).
    std::map<std::string, int> taken;
    // Lines naming the same product are added together. Without a pattern the map stays empty and
    // every label gets "00000".
    if (pattern)
        for (CObject* o : pattern->m_Lines) {
            const auto* line = static_cast<const CPatternLine*>(o);
            taken[ProductKey(line->m_strProductCode)] += std::atoi(line->m_strRunningTotal.c_str());
        }
    for (CObject* o : entry.m_labels) {
        auto* label = static_cast<CProductLabel*>(o);
        // Held by reference so that what one label uses up is missing for the next. With 12 pieces
        // taken and labels of 10 and 5, the first gets "00010" and the second "00002".
        int& left = taken[ProductKey(label->m_strText1)];
        const int count = std::max(0, std::min(left, std::atoi(label->m_strText2.c_str())));
        left -= count;
        label->m_strText4 = FormatString("%05d", count);
    }
}

// Returns 0 and changes nothing without a warehouse host or for another pallet type. Otherwise it
// closes the work on the pattern, tells the host and gives the pallet its new destination.
int CGLDePalletizingStation::ReturnPatternPallet(CGLElement* pallet) {
    CGLAutoWareHouseSIM* host = FindWarehouseHost();
    auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet);
    if (!host || !bara) return 0;
    const int value1 = int(bara->GetUserValue1()), value2 = int(bara->GetUserValue2());
    // The pattern leaves the member first, so from here this function must either delete it or
    // pass it on. It may be null if no pattern was selected.
    CPickingPattern* pattern = m_pCurrentPattern;
    m_pCurrentPattern = nullptr;
    ClearPatternCursor();
    const CString barcode = bara->GetBarcode();
    auto sent = std::find_if(m_RetrievalEntries.begin(), m_RetrievalEntries.end(),
                             [&barcode](const RetrievalEntry& e) { return e.pallet == barcode; });
    if (sent != m_RetrievalEntries.end()) {
        // A pallet the host sent here: its retrieval is reported, done when nothing is left on it.
        CShkoDataListEntry* entry = sent->entry;
        // Erasing invalidates the iterator, which is why the entry pointer was copied out
        // beforehand.
        m_RetrievalEntries.erase(sent);
        // The host subtracts what the labels say was picked when the pallet goes back.
        if (host->HoldsSentEntry(entry, barcode)) WritePickedCounts(pattern, *entry);
        // Deleted only after the picked counts have been read from its lines.
        delete pattern;
        host->ReportStationFinished(m_nGroupNo, GetName(), barcode, entry, bara->GetChildList()->IsEmpty() ? 1 : 0);
    } else {
        // The pattern goes to the host with the pallet's two values, so it is neither deleted nor
        // used here afterwards.
        host->BookPalletReturn(GetName(), barcode, pattern, value1, value2);
    }
    // A non-zero first value sends the pallet to the station's return destination; with 0 it goes
    // to its own area name.
    bara->SetDestination(value1 ? m_strReturnDestination : bara->GetAreaName());
    return 1;
}

// The line cursor runs one ahead: with three lines and the first in work this gives 1, and with
// the last in work -1. Without a line list it gives 0.
int CGLDePalletizingStation::GetPatternLineIndex() const {
    if (!m_pPatternLines) return 0;
    int i = 0;
    for (POSITION pos = m_pPatternLines->GetHeadPosition(); pos; ++i) {
        if (pos == m_posPatternLine) return i;
        m_pPatternLines->GetNext(pos);
    }
    return -1;
}

// This cursor stands on the entry to be offered next, so the index is 0 before the first carton
// and -1 after the last.
int CGLDePalletizingStation::GetPatternCaseIndex() const {
    if (!m_pPatternCases) return 0;
    int i = 0;
    for (POSITION pos = m_pPatternCases->GetHeadPosition(); pos; ++i) {
        if (pos == m_posPatternCase) return i;
        m_pPatternCases->GetNext(pos);
    }
    return -1;
}

// Takes the characters at index 7 and 8, so the text needs at least nine: "ABCDEFGHIJK" gives
// "HI". A shorter text is logged and yields an empty string.
CString CGLDePalletizingStation::GetShipmentDatePart1(const CString& text) {
    if (text.GetLength() > 8) return text.Mid(7, 2);
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(1, 5, this, " ERROR! Data Size at Get Date From Syukka Information. ");
    return CString();
}

// Takes the two characters after those of the first part, at index 9 and 10, so at least eleven
// are needed: "ABCDEFGHIJK" gives "JK".
CString CGLDePalletizingStation::GetShipmentDatePart2(const CString& text) {
    if (text.GetLength() > 10) return text.Mid(9, 2);
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(1, 5, this, " ERROR! Data Size at Get Date From Syukka Information. ");
    return CString();
}

// The two section pointers are members of this class, so they are checked against the tracker here
// in addition to the base class's own references.
void CGLDePalletizingStation::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    CStationConveyor::DropDestroyed(tracker, m_pInputSection, m_pOutputSection);
}
