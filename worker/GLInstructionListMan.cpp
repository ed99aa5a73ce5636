// The worker's construction, defaults, reset of the instruction context, destruction and its
// answers to the devices that hand it loads; the add-worker and set-home commands.
#include "worker/GLInstructionListMan.h"

#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/CollectionRoutines.h"
#include "core/ElementUtil.h"
#include "core/GL3DSGraphic.h"
#include "core/Message.h"
#include "core/Vect3f.h"
#include "fw/RecordExtras.h"
#include "gfx/Dib.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/ProductAmountInfo.h"
#include "worker/SavedJobContext.h"

KX_IMPLEMENT_SERIAL(CGLInstructionListMan, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrWorkerLimit = 469;  // "到达作业员最大数。", the job manager's text

// Command 33142 on a job manager: a new worker beside it, taken into its workers and linked with
// it both ways under "WorkerLink"; on a Qelvorin shipping controller: a new picking-station
// controller beside it, registered and linked the same way. The offset advances whatever the
// current element is.
const AddDeviceImmediateCommand kAddWorker(33142, [](CKorvexDoc& doc) {
    CGLElement* current = doc.GetCurrentElement();
    if (!current) return;
    if (auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(current)) {
        CGLElement* picker = shipping->CreatePickingController();
        if (!picker) return;
        doc.SetModifiedFlag();
        if (picker->IsDrawable()) doc.RedrawAllViews();
        doc.RecordCreation(picker);
        return;
    }
    auto* manager = DynamicDownCast<CGLJobManager>(current);
    if (!manager) {
        TakeStaggerOffset(StaggerOffset::Worker);
        return;
    }
    if (manager->IsWorkerPoolFull()) {
        // Nothing is made, but the placement moves on as if it had been: the offset advances
        // and the name's number stays used.
        if (!manager->GetAutoGenerateWorkers()) TakeStaggerOffset(StaggerOffset::Worker);
        CString name;
        doc.MakeUniqueName(CGLInstructionListMan::kNamePrefix, name);
        UiMessageBox(kStrWorkerLimit);
        return;
    }
    // A worker the planner adds changes the model like any placed device: the document is
    // marked changed (so closing asks to save it) and the views show the new worker.
    CGLInstructionListMan* worker = manager->CreateWorker(TRUE);
    if (!worker) return;
    doc.RecordCreation(worker);
});

// Command 33152: the worker's present position becomes its home.
const DocumentDeviceCommand kSetHome(33152, "设置初始位置(&H)", [](CKorvexDoc& doc) {
    if (auto* worker = DynamicDownCast<CGLInstructionListMan>(doc.GetCurrentElement()))
        worker->SetHomePosition(worker->GetX(), worker->GetY(), worker->GetZ());
});

}  // namespace

// The command table is built first, since RegisterWorkerScriptCommands then replaces handlers
// which that build entered. Init is named with its class because a constructor cannot reach a
// derived override; a derived worker has to set its own defaults.
CGLInstructionListMan::CGLInstructionListMan() {
    m_commonCommands.Build();
    RegisterWorkerScriptCommands();
    CGLInstructionListMan::Init();
}

CGLInstructionListMan::CGLInstructionListMan(float x, float y, float z, CString name, int number,
                                             CKorvexDoc* document)
    : CGLInstructionListMan() {
    SetPosition(x, y, z);
    m_nNumber = number;
    m_fEntrySpace = m_fWidth;
    m_strName = name;
    m_pDocument = document;
    m_parameters.SetDocument(document);
}

// In a live document the worker first takes its stacked and parked loads out of the model and cuts
// its links to queue, group and parent; without a document, or while it closes, those elements are
// left alone. The data the worker owns is freed last in both cases, because the parked loads are
// reached through the saved contexts that DeleteOwnedData clears.
CGLInstructionListMan::~CGLInstructionListMan() {
    fw::ForgetRecordExtras(this);
    const bool closing = !m_pDocument || m_pDocument->IsClosing();
    if (!closing) {
        // The loads it carried go with it; the load in hand is forgotten.
        while (!m_lstChildren.IsEmpty()) {
            auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            if (load->GetParent() == this) load->SetParent(nullptr);
            m_pDocument->RemoveElement(load, TRUE);
        }
        // Unlike the stacked loads, the load in hand is not removed from the document, so its
        // parent pointer must be cleared or it would outlive the worker. A load already given to
        // another parent keeps that parent.
        if (m_pLoad && m_pLoad->GetParent() == this) m_pLoad->SetParent(nullptr);
        m_pLoad = nullptr;
        // The loads parked with interrupted jobs are treated alike.
        for (CSavedJobContext* context : m_listSavedContexts) {
            for (CObList* list : {&context->m_listCarried1, &context->m_listCarried2}) {
                while (!list->IsEmpty()) {
                    auto* load = static_cast<CGLElement*>(list->RemoveHead());
                    if (load->GetParent() == this) load->SetParent(nullptr);
                    m_pDocument->RemoveElement(load, TRUE);
                }
            }
            if (context->m_pLoad && context->m_pLoad->GetParent() == this) context->m_pLoad->SetParent(nullptr);
            context->m_pLoad = nullptr;
        }
        if (m_bQueueEntered) LeaveWorkerQueue();
        if (m_pGroup) m_pGroup->RemoveReference(this);
        if (m_pParent) m_pParent->RemoveReference(this);
    }
    DeleteOwnedData();
}

// Leaves the pointers it deletes null and the lists empty, so a second call finds nothing to
// delete. The queue and m_pCurrentInstruction must never hold the same message, or it would be
// deleted twice here.
void CGLInstructionListMan::DeleteOwnedData() {
    while (!m_listInstructions.IsEmpty()) delete m_listInstructions.RemoveHead();
    while (!m_listCarriedRecords.IsEmpty()) delete m_listCarriedRecords.RemoveHead();
    delete m_p3DSGraphic;
    m_p3DSGraphic = nullptr;
    delete m_pPickingPatternInfo;
    m_pPickingPatternInfo = nullptr;
    delete m_pCurrentInstruction;
    m_pCurrentInstruction = nullptr;
    ClearSavedContexts();
    m_parameters.Clear();
}

// The order matters: speeds, scales, fork values and arm postures come before ResetExecutionState,
// which copies or corrects them. The instruction queue and the objects behind the 3DS model and
// picking pattern pointers are not replaced here.
int CGLInstructionListMan::Init() {
    m_nVersion = kCurrentVersion;
    m_strJobManagerName = m_strOwnerManagerName;
    m_fLength = 1.3f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    m_nForm = 0;
    m_nState = 0;
    m_fScaleX = m_fScaleY = m_fScaleZ = 0.8f;
    m_fUserValue2 = 0.8f;
    m_nCount = 1;
    m_nCounter = 0;
    m_fSpeed = 1.1f;
    m_fRotationTime = 1.0f;
    SetColor1(0.5f, 0.9f, 1.0f);
    SetColor2(0.7f, 0.5f, 0.5f);
    SetColor3(0.2f, 0.3f, 0.3f);
    m_fPickTime = m_fDeliverTime = 1.0f;
    InitArmPostures();
    m_fForkHeight = 2.0f;
    m_fForkSpeed = 1.3f;
    m_fForkPalletTransferSpeed = 1.1f;
    m_fForkLevel = m_fForkReach = 0.0f;
    if (m_nForm != 7) m_fForkSideOffset = 0.0f;
    m_fForkAngle = 0.0f;
    m_nForkSide = m_nForkActionCode = 0;
    // A walk that starts and ends where the worker stands.
    m_gotoAction.SetTargetX(m_fPositionX);
    m_gotoAction.SetTargetZ(m_fPositionZ);
    m_gotoAction.StartDirectGoTo(m_fRotationY, m_fPositionX, m_fPositionZ, m_fPositionX, m_fPositionZ);
    // With the values above, the arm targets become the rest angles 150 and -70 and the turn speed
    // 1 / 1.0 = 1.
    ResetExecutionState();
    m_strDataFileName = ".\\instruction_list_man1.dat";
    m_nPickingCapacity = 1;
    m_nExecFlags = 3;
    m_strEmployeeCode.Empty();
    m_strJobArea.Empty();
    m_strJobType.Empty();
    m_strJobProcess.Empty();
    m_strPickingType = "PALLET";
    BuildExecuteMap();
    BuildCompletionMap();
    m_commonCommands.m_pWorker = this;
    ClearSavedContexts();
    m_fIndicatorRed = 0.9f;
    m_fIndicatorGreen = 0.2f;
    m_fIndicatorBlue = 0.2f;
    m_fAvoidanceLength = 0.64f;
    m_bSmoothing = 1;
    m_fSmoothingLength = 1.2f;
    m_gotoAction.SetPlanningEnabled(m_bSmoothing);
    m_str3DSFileName = "man.3ds";
    for (int i = 0; i < kColumnMapSize; ++i) m_nPickingColumnMap[i] = i;
    m_nEnableStreetGroup = 1;
    m_nFormChoice = m_nForm;
    m_gotoAction.SetAgent(this);
    m_parameters.Clear();
    return 0;
}

// Clears what belonged to one instruction, so that it does not leak into the next. The function
// does not itself set m_nState or empty the queue, the script variables or the hand; a caller that
// ends an instruction sets the state, as FinishInstruction does. It also repairs settings that are
// out of range and gives up a place in a device queue.
void CGLInstructionListMan::ResetExecutionState() {
    m_strCommand.Empty();
    m_strCommandArg2.Empty();
    m_strTargetName.Empty();
    m_strCommandArg4.Empty();
    m_nCount = 1;
    m_nCounter = 0;
    m_bEndOfConveyor = 0;
    m_strComment.Empty();
    m_fWaitTime = m_fWaitElapsed = 0.0f;
    m_fArmTargetA = m_fArmAngle[0];
    m_fArmTargetB = m_fArmAngle[1];
    m_fArmSpeedA = m_fArmSpeedB = 15.0f;
    // 3 is 0x01 and 0x02 together: both hand-over motions are to run, and the turret bit 0x04 is
    // off. The instruction that ended may have cleared either motion bit for its time log.
    m_nExecFlags = 3;
    m_nEndFlag = 0;
    m_strTimeLogLine.Empty();
    m_strTimeLogLine2.Empty();
    m_strDeliverLogLine.Empty();
    m_strPickupLogLine.Empty();
    m_bFloorChangeQueued = 0;
    m_nQueueKind = 1;
    m_nClimbFloor = 0;
    m_dSideOffsetX = m_dSideOffsetZ = 0.0;
    // The sizes and texts that the warehouse instructions take from each instruction.
    m_strCaseRefDeviceName.Empty();
    m_bBaraSizeFlag = 0;
    m_fCaseLength = m_fCaseWidth = m_fCaseHeight = 0.2f;
    m_fBaraLength = m_fBaraWidth = m_fBaraHeight = 0.1f;
    m_strProductCode.Empty();
    m_strCaseType.Empty();
    m_strShippingCartonType.Empty();
    m_strShippingProductInfo.Empty();
    m_strToBarcode.Empty();
    m_nOuterCount = m_nBaraUnitCount = 0;
    m_nFromChildLevel = m_nToChildLevel = 0;
    // A product-code instruction's counts end with it: no later instruction goes on to a next
    // stock location for them.
    m_nRequestedCount = m_nDoneCount = 0;
    m_strPrePickingMemoKey.Empty();
    m_strPrePickingMemoValue.Empty();
    m_bPrePickingMarks = 0;
    m_bKeepPosition = 0;
    m_bBackways = 0;
    m_strPrePickBarcode.Empty();
    m_strPrePickDestination.Empty();
    m_strPrePickShiwakeCode.Empty();
    m_strPrePickTraceCode.Empty();
    m_pOrderData.reset();

    m_gotoAction.ClearRoute();
    m_gotoAction.SetReverse(0);
    m_gotoAction.SetSpeed(m_fSpeed);
    // Turn speed is the reciprocal of the rotation time: 2.0 gives 0.5. A time of 0 gives speed 0
    // instead of a division by zero.
    m_gotoAction.GetTurnAction().SetSpeed(m_fRotationTime != 0.0f ? 1.0f / m_fRotationTime : 0.0f);
    // Scales and fork speeds are replaced only at zero or below, so a fork speed of 0.2 stays; the
    // fork height has a floor, so 1.5 becomes 2.0.
    if (m_fScaleX <= 0.0f) m_fScaleX = 0.8f;
    if (m_fScaleY <= 0.0f) m_fScaleY = 0.8f;
    if (m_fScaleZ <= 0.0f) m_fScaleZ = 0.8f;
    if (m_fUserValue2 <= 0.0f) m_fUserValue2 = 0.8f;
    if (m_fForkHeight < 2.0f) m_fForkHeight = 2.0f;
    if (m_fForkSpeed <= 0.0f) m_fForkSpeed = 1.3f;
    if (m_fForkPalletTransferSpeed <= 0.0f) m_fForkPalletTransferSpeed = 1.1f;
    // A three-way fork stands by its side again.
    if (GetForm() == 7) ApplyForkSidePose();
    // A worker still queued at the device (admitted or waiting) gives its place up.
    if (m_bQueueEntered) LeaveWorkerQueue();
    m_bQueueEntered = 0;
    // The queue place is given up before this, because the queue belongs to the device whose
    // pointer is cleared here. The link is removed at both ends, so that neither element goes on
    // listing the other.
    if (m_pQueueDevice) {
        RemoveControlLink1(m_pQueueDevice);
        m_pQueueDevice->RemoveControlLink2(this);
        m_pQueueDevice = nullptr;
    }
    m_climbAction.Clear();
}

int CGLInstructionListMan::FinishInstruction() {
    m_nState = 0;
    ResetExecutionState();
    return 1;
}

int CGLInstructionListMan::EndReportWait(int /*value*/, const CString& /*text*/) { return FinishInstruction(); }

// Takes ownership of the message: the previous one is deleted unless it is the same object, and
// null just deletes the current one.
void CGLInstructionListMan::SetCurrentInstruction(CMessage* instruction) {
    if (m_pCurrentInstruction != instruction) delete m_pCurrentInstruction;
    m_pCurrentInstruction = instruction;
}

void CGLInstructionListMan::Copy(CGLElement* /*target*/) {
    UiMessageBox("CGLInstructionListMan::Copy() not implemented!");
}

CGLElement* CGLInstructionListMan::CreateInstance() {
    UiMessageBox("CGLInstructionListMan::Create() not implemented!");
    return nullptr;
}

void CGLInstructionListMan::RemoveReference(CGLElement* element) {
    // Noted before the base call, which may clear m_pLoad itself; a comparison made afterwards
    // could then miss the load and leave its parent pointing here.
    const bool inHand = element && m_pLoad == element;
    CGLElement::RemoveReference(element);
    if (inHand) {
        m_pLoad = nullptr;
        if (element->GetParent() == this) element->SetParent(nullptr);
    }
    if (m_pQueueDevice == element) m_pQueueDevice = nullptr;
    if (m_pStreetExitPoint == element) m_pStreetExitPoint = nullptr;
    if (m_pStreetEntrancePoint == element) m_pStreetEntrancePoint = nullptr;
    if (m_pStockLocationElement == element) m_pStockLocationElement = nullptr;
    if (m_stockApproach.target == element) m_stockApproach = StockApproach();
    m_lstLinks1.RemoveValue(element);
    m_lstLinks2.RemoveValue(element);
    m_floorMoveManager.RemoveReference(element);
    // A load parked in a saved job is forgotten there too.
    for (CSavedJobContext* context : m_listSavedContexts) context->RemoveReference(element);
}

void CGLInstructionListMan::RemoveFromLinkList1(CGLElement* element) {
    CGLElement::RemoveFromLinkList1(element);
    m_floorMoveManager.RemoveReference(element);
}

// ---- Loads handed over --------------------------------------------------------------------------

bool CGLInstructionListMan::TurnsWhenTaken(CGLElement* load) {
    return IsKindOfClassNamed(load, "CGLPickingCart") || IsKindOfClassNamed(load, "CGLPalletOfBara") ||
           IsKindOfClassNamed(load, "CGLPallet");
}

// Keeps the load where it stands in the world: its world position is turned into worker
// coordinates and stored as its own. Callers do this before SetParent, while the load's
// coordinates still refer to its old carrier.
void CGLInstructionListMan::PlaceAtWorldPlace(CGLElement* load) {
    float x = 0, y = 0, z = 0;
    load->GetWorldPosition(&x, &y, &z);
    CVect3f p(x, y, z);
    WorldPointToLocal(p);
    load->SetPosition(float(p.x), float(p.y), float(p.z));
}

// With m_nCount at 3, the first two loads only raise the counter; the third logs the instruction
// and sets state 5, the second hand-over motion. The test is for equality, so a load counted
// beyond the total does not start that motion again.
void CGLInstructionListMan::CountTakenLoad() {
    ++m_nCounter;
    if (m_nCounter == m_nCount) {
        LogCurrentInstruction();
        m_nState = 5;
    }
}

// For a command beginning with LOAD, the load goes to the one already in hand, when that accepts
// it, or else onto the worker's own stack; for other commands it goes into the empty hand. The
// answer is 0, and nothing is counted, when the load is null, the power is off or the receiver
// refuses.
BOOL CGLInstructionListMan::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff()) return 0;
    const float height = load->GetHeight();
    if (m_strCommand.Left(4) == "LOAD") {
        if (m_pLoad) {
            if (!m_pLoad->AcceptLoad(load)) return 0;
        } else {
            // A pallet or cart is turned here and, unless m_bNoWorkAtPickup is set, again below:
            // 360 degrees in all, so it keeps its heading, while a carton is turned once, by 180.
            // With the flag set, only the pallet or cart turns, by 180.
            if (TurnsWhenTaken(load)) load->SetYRotation(load->GetYRotation() + 180.0f);
            if (m_bNoWorkAtPickup) {
                PlaceAtWorldPlace(load);
            } else {
                load->SetPosition(0.0f, m_fStackHeight, 0.0f);
                load->SetYRotation(load->GetYRotation() + 180.0f);
            }
            // From a stack height of 0, lifted loads 0.4 and 0.3 high are set at 0 and 0.4, and
            // the stack height becomes 0.7 for the next one.
            m_fStackHeight += height;
            load->SetParent(this);
            load->SetStatusValue(0);
            m_lstChildren.AddTail(load);
        }
    } else if (!TakeLoadInHand(load)) {
        return 0;
    }
    // What the instruction reads from and sets on a load is done once the load is taken: a load
    // refused stays as it was, and the next one offered gets it.
    CapturePickupInfo(load);
    ApplyPickupSettings(load);
    CountTakenLoad();
    return 1;
}

BOOL CGLInstructionListMan::TakeLoadInHand(CGLElement* load) {
    if (m_pLoad) return 0;
    if (m_pDocument) m_pDocument->LogEvent(3, 12, m_strName, load->GetName());
    if (TurnsWhenTaken(load)) load->SetYRotation(load->GetYRotation() + 180.0f);
    if (m_bNoWorkAtPickup) {
        PlaceAtWorldPlace(load);
    } else {
        load->SetPosition(0.0f, 0.0f, 0.0f);
        load->SetYRotation(load->GetYRotation() + 180.0f);
    }
    load->SetParent(this);
    load->SetStatusValue(0);
    m_pLoad = load;
    return 1;
}

// Puts the load in hand without the turning, the status reset and the counting that AcceptLoad
// brings. The hand must be empty beforehand, because m_pLoad is overwritten without a check. A
// mode other than 0 or 1 leaves the load's coordinates as they are.
int CGLInstructionListMan::TakeIntoHand(CGLElement* load, int mode) {
    m_pLoad = load;
    load->SetParent(this);
    if (mode == 0) load->SetX(-1.0f);
    else if (mode == 1) load->SetPosition(0.0f, 0.0f, 0.0f);
    CapturePickupInfo(load);
    ApplyPickupSettings(load);
    return 1;
}

// Answers the room for a load, 0 meaning none. The PICKUP and LOAD commands named here offer room
// only in state 4, the completion phase, so no room is shown while the worker is still walking or
// in its first hand-over motion.
float CGLInstructionListMan::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (IsPowerOff() || !sender) return 0.0f;
    if (m_strCommand == "PICKUP" || m_strCommand == "PICKUP_WITH_TIME_LOG" || m_strCommand == "PICKUP_BERTH") {
        if (m_nState != 4) return 0.0f;
        return m_pLoad ? m_pLoad->GetEntrySpace(sender, load) : 10.0f;
    }
    if (m_strCommand == "LOAD" || m_strCommand == "LOAD_WITH_TIME_LOG") return m_nState == 4 && !m_pLoad ? 10.0f : 0.0f;
    if (m_strCommand == "PICKUP_FROM_PALLET" && load && sender->IsConveyorKind()) {
        const float length = load->GetLength();
        // The answer stays 0 for this command; the call only notes that the load has reached the
        // conveyor's end. A load 0.5 long on a conveyor 3.0 long counts as there from x = 2.699,
        // since 2.699 + 0.25 + 0.05 reaches 2.999.
        if (load->GetX() + length * 0.5f + length * 0.1f >= sender->GetLength() - 0.001f) m_bEndOfConveyor = 1;
    }
    return 0.0f;
}

// ---- Small operations ---------------------------------------------------------------------------

void CGLInstructionListMan::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

// The walk is given the speed as well; otherwise the change would reach it only at the next
// ResetExecutionState.
void CGLInstructionListMan::SetSpeed(float speed) {
    m_fSpeed = speed;
    m_gotoAction.SetSpeed(speed);
}

int CGLInstructionListMan::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

void CGLInstructionListMan::GetAttribute(int mode, CString key, CString* text) {
    CString scratch;
    AccessStringMap(m_mapAttributes, mode, key, text ? *text : scratch);
}

void CGLInstructionListMan::GetBoxPosition(float* x, float* z, float* y) {
    *x = m_fBoxPosX;
    *z = m_fBoxPosZ;
    *y = m_fBoxPosY;
}

// The height y is the last parameter here and in GetBoxPosition, not the middle one as in
// SetHomePosition; swapped arguments would still compile.
void CGLInstructionListMan::SetBoxPosition(float x, float z, float y) {
    m_fBoxPosX = x;
    m_fBoxPosZ = z;
    m_fBoxPosY = y;
}

void CGLInstructionListMan::Get3DSSettings(CString* file, CGL3DSGraphic** model, int* draw, float* px, float* pz,
                                           float* py, float* rx, float* rz, float* ry) {
    *file = m_str3DSFileName;
    *model = m_p3DSGraphic;
    *draw = m_bDraw3DS;
    *px = m_f3DSPosX, *pz = m_f3DSPosZ, *py = m_f3DSPosY;
    *rx = m_f3DSRotX, *rz = m_f3DSRotZ, *ry = m_f3DSRotY;
}

void CGLInstructionListMan::Set3DSSettings(const CString& file, CGL3DSGraphic* model, int draw, float px, float pz,
                                           float py, float rx, float rz, float ry) {
    m_str3DSFileName = file;
    // The worker owns the model. Passing the present pointer again keeps it alive while the other
    // settings change; passing null deletes it and leaves the worker without a model.
    if (model != m_p3DSGraphic) delete m_p3DSGraphic;
    m_p3DSGraphic = model;
    m_bDraw3DS = draw;
    m_f3DSPosX = px, m_f3DSPosZ = pz, m_f3DSPosY = py;
    m_f3DSRotX = rx, m_f3DSRotZ = rz, m_f3DSRotY = ry;
}

void CGLInstructionListMan::SetIndicatorColor(float r, float g, float b) {
    m_fIndicatorRed = r;
    m_fIndicatorGreen = g;
    m_fIndicatorBlue = b;
}

void CGLInstructionListMan::GetIndicatorColor(float* r, float* g, float* b) {
    *r = m_fIndicatorRed;
    *g = m_fIndicatorGreen;
    *b = m_fIndicatorBlue;
}

void CGLInstructionListMan::SetRotationTime(float t) {
    m_fRotationTime = t;
    m_gotoAction.GetTurnAction().SetSpeed(t != 0.0f ? 1.0f / t : 0.0f);
}

void CGLInstructionListMan::GetCountdown(int* mode, float* time) {
    *mode = m_nCountdownMode;
    *time = m_fCountdown;
}

void CGLInstructionListMan::SetCountdown(int mode, float time) {
    m_nCountdownMode = mode;
    m_fCountdown = time;
}

void CGLInstructionListMan::SetObjectVariable(const CString& name, CObject* object) {
    m_parameters.SetObject(name, object);
}

void CGLInstructionListMan::GetHomePosition(float* x, float* y, float* z) {
    *x = m_fHomeX;
    *y = m_fHomeY;
    *z = m_fHomeZ;
}

void CGLInstructionListMan::SetHomePosition(float x, float y, float z) {
    m_fHomeX = x;
    m_fHomeY = y;
    m_fHomeZ = z;
}

// The list takes ownership, so the caller must not delete the record afterwards. It is freed by
// RemoveCarriedRecordHead or with the worker.
void CGLInstructionListMan::AddCarriedRecord(CObject* record) { m_listCarriedRecords.AddTail(record); }

CObject* CGLInstructionListMan::GetCarriedRecordHead() {
    return m_listCarriedRecords.IsEmpty() ? nullptr : m_listCarriedRecords.GetHead();
}

void CGLInstructionListMan::RemoveCarriedRecordHead() {
    if (!m_listCarriedRecords.IsEmpty()) delete m_listCarriedRecords.RemoveHead();
}

// A product amount of 10 with 4 picked gives a record (code, 4, 6); without a picked entry it is
// (code, 0, 10). Only the first picked entry of a code counts, so entries of 4 and 3 give 4, not
// 7. The new records are left in out for the caller to free.
void CGLInstructionListMan::BuildProductAmountList(CObList& products, CObList& picked, CObList& out) {
    for (CObject* o : products) {
        auto* product = DynamicDownCast<CProductAmountInfo>(o);
        if (!product) continue;
        // Both sides are cut to 32 characters, so codes that differ only after that count as one
        // product.
        const CString code = product->m_strProductCode.Left(32);
        int amount = 0;
        for (CObject* p : picked) {
            auto* entry = DynamicDownCast<CProductAmountInfo>(p);
            if (entry && entry->m_strProductCode.Left(32) == code) {
                amount = entry->m_nAmount;
                break;
            }
        }
        out.AddTail(new CProductAmountInfo(code, amount, product->m_nAmount - amount));
    }
}
