/*
 * Runs a station that holds one cage in m_pLoad, counts loads against m_nTargetCount and passes
 * the cage on when the count is reached. When palletizing, the input part asks GetEntrySpace and
 * delivers through OnStatusChanged, which raises m_nCount. When depalletizing, StepDepalletize
 * takes loads off the cage and offers them to the output part. UpdateStep picks one of the two
 * modes each tick. AddJob queues messages that StepPalletize consumes, and SendLoadRequest and
 * StartControllerBatch answer the controller. Whoever gives the cage away must clear m_pLoad and
 * the count with it.
 */
#include "devices/stations/GLCageStation.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/CageStationParts.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLCageStation, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLCageStation::CGLCageStation() { CGLCageStation::Init(); }

CGLCageStation::~CGLCageStation() {
    // The queue holds raw pointers that the station owns, so messages not yet handled are deleted
    // here.
    DeleteQueuedMessages(m_MessageQueue);
    RemoveCageStationHeld(this, m_pInputPart, m_pOutputPart);
}

int CGLCageStation::Init() {
    InitCageStationSize(this);
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.1f;
    m_fColor2R = 0.8f, m_fColor2G = 0.1f, m_fColor2B = 0.8f;
    m_fColor3R = 0.1f, m_fColor3G = 0.8f, m_fColor3B = 0.8f;
    return 1;
}

void CGLCageStation::AfterCreate() {
    // A station that already has either part, for instance from its record, gets no new pair.
    if (!m_pInputPart && !m_pOutputPart) MakeCageParts(this, "CAGE_INPUT_", "CAGE_INPUT_", &m_pInputPart, &m_pOutputPart);
}

// ---- Records -------------------------------------------------------------------------------------

void CGLCageStation::Serialize(CArchive& ar) {
    SerializeCageStationHead(ar, this, kDataVersion, m_nDataVersion, m_pInputPart, m_pOutputPart, m_nTargetCount,
                             m_nCount);
    if (ar.IsStoring()) {
        ar << int32_t(m_nNyukoFunction) << int32_t(m_bPalletize) << int32_t(m_bMark);
        return;
    }
    // Later fields were appended version by version: a version 3 record holds the first two and
    // leaves m_bMark as it is. A new field belongs at the end, in both branches, with its own
    // version test.
    if (m_nDataVersion > 1) RecordInt(ar, m_nNyukoFunction);
    if (m_nDataVersion > 2) RecordInt(ar, m_bPalletize);
    if (m_nDataVersion > 3) RecordInt(ar, m_bMark);
}

void CGLCageStation::BuildParameterList(CPtrList* list) {
    using C = CGLCageStation;
    CGLElement::BuildParameterList(list);
    RemoveFormParameter(list);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddIntParameter(list, "DePalletCount", &C::GetDePalletCount, &C::SetDePalletCount);
    AddBoolParameter(list, "DoPalletize", &C::GetDoPalletize, &C::SetDoPalletize);
    AddIntParameter(list, "NyukoFunction", &C::GetNyukoFunction, &C::SetNyukoFunction);
}

// ---- Held elements -------------------------------------------------------------------------------

void CGLCageStation::SelectHeldObjects() { SelectCageStationHeld(this, m_pInputPart, m_pOutputPart); }

CGLElement* CGLCageStation::FindHeldElementByName(const CString& name) {
    return FindCagePartByName(name, m_pInputPart, m_pOutputPart);
}

void CGLCageStation::RemoveReference(CGLElement* element) {
    DropCageStationReference(this, element, m_nCount, m_pInputPart, m_pOutputPart);
    if (element == m_pController) m_pController = nullptr;
}

bool CGLCageStation::ForgetDevice(CGLElement* element) {
    // The null test matters: without a controller, a null element would otherwise match and answer
    // true.
    if (!element || element != m_pController) return false;
    m_pController = nullptr;
    return true;
}

void CGLCageStation::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    DropDeletedCageParts(tracker, m_pInputPart, m_pOutputPart);
    tracker.DropDeletedFrom(m_pController);
}

CGLElement* CGLCageStation::CreateInstance() { return RefuseCageStationInstance(); }

void CGLCageStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCageStationPopup);
}

BOOL CGLCageStation::Reset() {
    WakeUp();
    m_bBusy = 0;
    return ResetCageStation(m_pLoad, m_nCount, m_MessageQueue);
}

void CGLCageStation::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    // Ownership passes to the list here; StepPalletize takes it back into a unique_ptr when it
    // removes the message.
    m_MessageQueue.AddTail(message.release());
}

int CGLCageStation::GetTotalCount() {
    if (!DynamicDownCast<CPradolPallet>(m_pLoad)) return 0;
    // Goods on the pallet plus those already sent: 12 on it and 30 shipped give 42. Any other kind
    // of cage, or none, answers 0 whatever was shipped.
    return CageQuantityTotal() + m_nShippedCount;
}

int CGLCageStation::CageQuantityTotal() {
    auto* pallet = DynamicDownCast<CPradolPallet>(m_pLoad);
    return pallet ? pallet->GetCount() : 0;
}

int CGLCageStation::HasContents() {
    if (!m_pLoad) return 0;
    if (auto* pallet = DynamicDownCast<CPradolPallet>(m_pLoad)) return pallet->GetCount() > 0 ? 1 : 0;
    return (m_pLoad->GetLoad() || m_pLoad->GetLoadCount() > 0) ? 1 : 0;
}

// ---- Hand-over -----------------------------------------------------------------------------------

float CGLCageStation::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // Two questions share this method. The input part asks whether a load fits on the held cage;
    // any other sender, null included, asks whether a new cage can come. With a cage at 3 of 5 and
    // the input open, the input part gets 10 and the others 0; with no cage it is the reverse.
    if (sender && sender == m_pInputPart)
        return (m_pLoad && m_nCount < m_nTargetCount && !m_bInputClosed) ? 10.0f : 0.0f;
    return m_pLoad ? 0.0f : 10.0f;
}

BOOL CGLCageStation::AcceptLoad(CGLElement* cage) {
    if (!cage || m_pLoad) return 0;
    WakeUp();
    TakeCageOnStation(this, cage);
    m_bBusy = 0;
    m_bPradolPallet = DynamicDownCast<CPradolPallet>(cage) ? 1 : 0;
    // The form comes from the last SET_COUNT message, which may have arrived before this cage.
    if (m_nNyukoFunction == kNyuko) cage->SetForm(m_nKubun);
    if (m_pInputPart) {
        // While the cage stands here its destination is the input part's name. The real one is
        // kept aside until ReleaseCage puts it back.
        m_strPalletDestination = cage->GetDestination();
        cage->SetDestination(m_pInputPart->GetName());
    }
    m_bMark = 0;
    return 1;
}

// Reached from the input part's AcceptLoad. It answers 1 only after the load is on the cage and
// counted; each refusal returns before the count changes.
int CGLCageStation::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    if (!m_pLoad || !load || m_nCount >= m_nTargetCount) return 0;
    WakeUp();
    if (auto* pallet = DynamicDownCast<CPradolPallet>(m_pLoad)) {
        if (DynamicDownCast<CPradolBox>(load) || DynamicDownCast<CPradolPallet>(load)) {
            CPradolDummyPallet* record = MakePradolProductRecord(load, m_pDocument);
            if (!record) return 0;
            // The pallet takes these values from each new record, so the latest load decides them.
            pallet->SetCode(record->GetCode());
            pallet->SetGoodsName(record->GetProductName());
            pallet->SetShipDestination(record->GetDestination());
            // An accepted record belongs to the pallet; a refused one is still owned here and is
            // deleted.
            if (!pallet->AddBox(record)) {
                delete record;
                return 0;
            }
            // The load lives on as the record: the element itself leaves the model after the tick.
            if (m_pDocument) m_pDocument->ScheduleDeletion(load);
        } else if (!m_pLoad->AcceptLoad(load)) {
            return 0;
        }
    } else if (!m_pLoad->AcceptLoad(load)) {
        return 0;
    }
    // Counts hand-overs, while CageQuantityTotal asks the pallet for its own count.
    ++m_nCount;
    return 1;
}

// Offers the cage to the next device but leaves m_pLoad and the counts to the caller, which clears
// them on true. Half the cage's length must be strictly less than the space offered.
bool CGLCageStation::ReleaseCage() {
    if (!m_pNextDevice || !m_pLoad) return false;
    if (!(m_pLoad->GetLength() / 2.0f < m_pNextDevice->GetEntrySpace(this, m_pLoad))) return false;
    const CString destination = m_pLoad->GetDestination();
    // Restored before the offer, so the next device sees the real destination. After a refusal the
    // temporary one returns, because the cage stays.
    if (m_pInputPart) m_pLoad->SetDestination(m_strPalletDestination);
    if (m_pNextDevice->AcceptLoad(m_pLoad)) return true;
    m_pLoad->SetDestination(destination);
    return false;
}

// ---- Messages ------------------------------------------------------------------------------------

void CGLCageStation::SendLoadRequest() {
    if (!m_pController) return;
    auto message = std::make_unique<CMessage>();
    message->SetCommand("REQUEST_MAN_LOAD");
    message->SetSender(GetName());
    if (m_pLoad) message->SetDestination(m_pLoad->GetDestination());
    // The name is taken before the message is sent, so the log line needs nothing from the
    // controller afterwards.
    const CString controller = m_pController->GetName();
    m_pController->AddJob(std::move(message));
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, " Send Reqest Load Message to " + controller + ".");
}

void CGLCageStation::StartControllerBatch() {
    // A missing controller or one of another type is passed over silently.
    if (auto* controller = DynamicDownCast<CGLShootShiwake>(m_pController)) controller->OnCageFinished();
}

void CGLCageStation::ApplySetCount(const CMessage& message) {
    m_nTargetCount = message.GetInt("COUNT");
    m_nKubun = message.GetInt("KUBUN");
    // Keeps StepPalletize from taking another SET_COUNT until the release of the cage clears the
    // flag.
    m_bCountSet = 1;
    if (m_pLoad) m_pLoad->SetForm(m_nKubun);
}

// Phase 1 closes the input and requests the removal of the cage; a batch count of 0 or a later
// phase ends the batch and clears the counts. Any other phase only leaves m_bFinishing set for
// StepPalletize.
void CGLCageStation::ApplyBatchEnd(const CMessage& message) {
    m_nBatchCount = message.GetInt("COUNT");
    m_nCountResult = message.GetInt("COUNT_RESULT");
    m_nPhase = message.GetInt("PHASE");
    if (message.GetInt("FORCE") == 1 && m_nCount > 0 && m_bPradolPallet && m_pLoad) {
        // A forced end shrinks the batch to what is on the pallet now. Marking the request as made
        // leads to the early return in phase 1, so m_bFinishing stays set and the next step goes
        // on from there.
        m_nBatchCount = CageQuantityTotal();
        m_bLoadRequested = 1;
    }
    m_bFinishing = 1;
    if (m_nBatchCount == 0 || m_nPhase > 1) {
        // Without a controller there is no next batch to start; the counts are cleared all the same.
        if (m_pController) StartControllerBatch();
        m_nShippedCount = m_nCount = m_bCountSet = m_bLoadRequested = m_bFinishing = 0;
    } else if (m_nPhase == 1) {
        if (m_bLoadRequested) return;
        // Declares the cage full: at 3 of 10 the count becomes 10, so GetEntrySpace offers no more
        // room and the release test in StepPalletize passes.
        m_nCount = m_nTargetCount;
        SendLoadRequest();
        m_bFinishing = 0;
        m_bLoadRequested = 1;
        SetInputClosed(1);
    }
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLCageStation::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The clock below stands still while the base step answers 0 or the power is off, so release
    // intervals measure running time only.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    m_fStationTime += dt;
    if (m_bPalletize) StepPalletize();
    else StepDepalletize();
    return 1;
}

void CGLCageStation::StepPalletize() {
    // At most one message is taken per tick, and one with another command is removed and dropped.
    if (m_nNyukoFunction == kNyuko && !m_bCountSet && !m_MessageQueue.IsEmpty()) {
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_MessageQueue.RemoveHead()));
        if (message->GetCommand() == "SET_COUNT") ApplySetCount(*message);
    }
    if (m_nNyukoFunction == kSyuko && !m_bFinishing && !m_MessageQueue.IsEmpty()) {
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_MessageQueue.RemoveHead()));
        if (message->GetCommand() == "FINISH_BATCH") ApplyBatchEnd(*message);
        // The flags set by the message are acted on in the next tick.
        return;
    }
    if (m_nNyukoFunction == kKarioki && m_pLoad && m_fStationTime - m_fLastRelease > m_fReleaseInterval) {
        auto* controller = DynamicDownCast<CGLShootShiwake>(m_pController);
        if (controller && controller->IsBoardShown()) {
            // The pieces are counted while m_pLoad still points to the cage; CageQuantityTotal
            // would answer 0 afterwards.
            if (m_bPradolPallet) controller->AddCountedPieces(CageQuantityTotal());
            CGLElement* cage = m_pLoad;
            m_pLoad = nullptr;
            m_nCount = 0;
            if (m_pDocument) m_pDocument->ScheduleDeletion(cage);
            m_fLastRelease = m_fStationTime;
        }
    }
    if (m_bFinishing && m_pLoad) {
        // Cleared first and set again below only when the batch has to be looked at once more in
        // the next tick.
        m_bFinishing = 0;
        const int n = CageQuantityTotal() + m_nShippedCount;
        if ((m_nCount > 0 || m_nBatchCount > 0) && m_bPradolPallet) {
            // With 30 shipped and 20 on the pallet, n is 50: a batch of 50 is complete and the
            // cage is requested, while a batch of 60 goes to the branch below.
            if (n >= m_nBatchCount && !m_bHold) {
                if (!m_bLoadRequested) {
                    // Lifts the count to the target, so a partly filled last cage passes the full
                    // test further down.
                    m_nCount = m_nTargetCount;
                    SendLoadRequest();
                }
                m_bLoadRequested = 1;
            } else if (m_nBatchCount == m_nCountResult) {
                m_bFinishing = 1;
                if (m_nCount >= m_nTargetCount && !m_bHold) {
                    if (m_pNextDevice) {
                        const int quantity = CageQuantityTotal();
                        if (ReleaseCage()) {
                            m_nShippedCount += quantity;
                            m_pLoad = nullptr;
                            m_nCount = m_bCountSet = m_bLoadRequested = 0;
                        }
                    } else if (m_nNyukoFunction == kSyuko && !m_bLoadRequested) {
                        SendLoadRequest();
                        m_bLoadRequested = 1;
                    }
                }
            }
        }
    }
    // The regular way out for a full cage. With a target of 0 even an empty cage qualifies at
    // once, unless it is held.
    if (m_pLoad && m_nCount >= m_nTargetCount && !m_bHold) {
        if (m_pNextDevice) {
            // Quantity and kind are read before the release, since the cage belongs to the next
            // device once it is accepted.
            const int quantity = CageQuantityTotal();
            const bool pradol = m_bPradolPallet;
            if (ReleaseCage()) {
                if (pradol) {
                    m_nShippedCount += quantity;
                    if (m_pController && m_nShippedCount == m_nBatchCount) {
                        // The totals restart before the controller is told, so a call back into
                        // the station finds them at 0. Three cages of 20 finish a batch of 60 this
                        // way.
                        m_nShippedCount = m_nBatchCount = 0;
                        StartControllerBatch();
                    }
                }
                m_pLoad = nullptr;
                m_nCount = m_bCountSet = m_bLoadRequested = 0;
                // Opens the input again for the next cage, in case a batch end had closed it.
                SetInputClosed(0);
            }
        } else if (m_nNyukoFunction == kSyuko && !m_bLoadRequested && !m_bFinishing) {
            SendLoadRequest();
            m_bLoadRequested = 1;
        }
    }
}

void CGLCageStation::StepDepalletize() {
    if (!m_pLoad || m_bHold) return;
    // Takes off at most one load per tick. Room is asked without a load, so the output part may
    // still refuse the actual one for its length.
    if (m_pOutputPart && m_nCount < m_nTargetCount && m_pOutputPart->GetEntrySpace(this, nullptr) != 0.0f) {
        // A customer cage gives its top record as an element; a load the output part refuses goes
        // back onto the cage.
        if (CGLElement* load = m_pLoad->TakeLastLoad()) {
            // Only loads that really left are counted, so a refused one is tried again in a later
            // tick.
            if (m_pOutputPart->AcceptLoad(load)) ++m_nCount;
            else m_pLoad->GetChildList()->AddTail(load);
        }
    }
    // Tested in the same tick as the last load, so the cage can leave at once. If the next device
    // refuses, nothing changes and the offer is repeated.
    if (m_nCount >= m_nTargetCount && m_pNextDevice && m_pLoad->GetLength() / 2.0f < m_pNextDevice->GetEntrySpace(this, m_pLoad) &&
        m_pNextDevice->AcceptLoad(m_pLoad)) {
        m_pLoad = nullptr;
        m_nCount = 0;
    }
}

// ---- Worker points and drawing -------------------------------------------------------------------

void CGLCageStation::GetPosition(float* x, float* y, float* z) {
    // A point on top of the station, a quarter of its length from the centre: x = 0.3 for a length
    // of 1.2.
    CageStationPoint(this, m_fLength / 4.0f, m_fHeight, 0.0f, x, y, z);
}

void CGLCageStation::GetExitPosition(float* x, float* y, float* z) {
    // In the kNyuko role the exit point equals that of GetPosition; in the others it lies on the
    // opposite side, at -0.3 for a length of 1.2.
    const float lx = m_nNyukoFunction == kNyuko ? m_fLength / 4.0f : -m_fLength / 4.0f;
    CageStationPoint(this, lx, m_fHeight, 0.0f, x, y, z);
}

void CGLCageStation::GetCenterPosition(float* x, float* y, float* z) {
    CageStationPoint(this, 0.0f, 0.0f, 0.0f, x, y, z);
}

void CGLCageStation::Draw(DrawingView* view, int showAll, int solid) {
    // Leaves a matrix pushed even when the body is not to be drawn, so each path has to reach
    // glPopMatrix. The parts are drawn before the pop, inside the station's frame.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    DrawCageOnStation(this, view, showAll, solid);
    if (drawBody) DrawCageStationPlate(this, solid);
    if (m_pInputPart) m_pInputPart->Draw(view, showAll, solid);
    if (m_pOutputPart) m_pOutputPart->Draw(view, showAll, solid);
    glPopMatrix();
}
