/*
 * Plays a worker that lives off a queue of command messages, filled from a data file and by other
 * elements. StartNextCommand takes the head, clears what the last command left, and either
 * finishes the command on the spot or leaves a work state and targets for the motion that follows.
 * An ASK command is put to a stock, whose answers go to the head of the same queue, so one request
 * unfolds into the work it needs. FinishCommand ends a running command and lets go of the linked
 * devices. The lists own their messages; loads are removed through the document, and device
 * pointers are only borrowed, so RemoveReference and ForgetDevice must clear them.
 */
#include "custom/pradol/PradolMan.h"

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/InstructionKeywordTable.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/RemovalRound.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/ForkWorkerParameters.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "worker/DataFileNameGuard.h"

KX_IMPLEMENT_SERIAL(CPradolMan, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Also the fallbacks of ResetCommandState, which puts them in place of a scale or fork speed that
// is zero or negative.
constexpr float kDefaultScale = 0.8f;
constexpr float kDefaultForkSpeed = 1.3f;
constexpr float kDefaultForkTransferSpeed = 1.1f;
constexpr float kLowestForkHeight = 2.0f;
constexpr float kArmSpeed = 15.0f;
// The lower bound of the pick and deliver times, which are divisors in UpdateArmSpeeds.
constexpr float kShortestArmTime = 0.001f;

}  // namespace

// A constructor runs its own class's Init even though Init is virtual, so a class built on this
// one has to call its own.
CPradolMan::CPradolMan() { CPradolMan::Init(); }

// The queued messages are freed in every case. The elements around the worker are touched only
// while the document stays open; in a closing document the carried loads and links are left alone.
CPradolMan::~CPradolMan() {
    DeleteQueue(m_CommandQueue);
    DeleteQueue(m_OrderList);
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The loads stacked on the worker go with it.
        CObList carried;
        // The children move to a local list and lose their parent before the removal, so the
        // removal works on a list that no longer belongs to the worker.
        carried.AddTail(m_lstChildren);
        m_lstChildren.RemoveAll();
        m_fStackHeight = 0.0f;
        for (CObject* o : carried) static_cast<CGLElement*>(o)->SetParent(nullptr);
        RemoveListedElements(m_pDocument, carried, TRUE);
        if (CGLElement* load = GetLoad()) {
            // Cleared before the removal, so nothing called from there can reach the load through
            // this worker.
            m_pLoad = nullptr;
            m_pDocument->RemoveElement(load, 0);
        }
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
        // A device the worker is linked to for a command forgets it.
        DetachFromPreviousDevice();
        CGLElement::DisconnectNextDevice(GetNextDevice());
    }
}

// The lists store plain pointers that were released into them, so emptying a list without deleting
// would leak. What is in them must be a CMessage, as the cast does not check.
void CPradolMan::DeleteQueue(CObList& list) {
    while (!list.IsEmpty()) delete static_cast<CMessage*>(list.RemoveHead());
}

int CPradolMan::Init() {
    CGLElement::Init();
    SetLength(1.3f);
    SetWidth(1.2f);
    SetHeight(0.3f);
    SetEntrySpace(GetWidth());
    SetSpeed(1.1f);
    SetUniformScale(kDefaultScale);
    SetColor1(0.0f, 0.5f, 0.0f);
    SetColor2(0.7f, 0.5f, 0.5f);
    SetColor3Red(0.2f);
    SetColor3Green(0.3f);
    SetColor3Blue(0.3f);
    m_GotoAction.SetAgent(this);
    m_GotoAction.SetTargetX(GetX());
    m_GotoAction.SetTargetZ(GetZ());
    m_strCurrentStock = "";
    m_fFaceX = m_fFaceY = m_fFaceZ = 0;
    m_astrSpare.RemoveAll();
    m_nFloorId = m_nAreaId = m_nLevelId = 1;
    m_nPickMode = 1;
    m_nEntryId = 1;
    m_strDataFileName = ".\\pradol_man1.dat";
    // The data file is not read here but by the first TakeNextCommand, so the name can still be
    // changed until then.
    m_bScriptLoaded = 0;
    m_fPickTime = m_fDeliverTime = 1.0f;
    m_fDeliverTimer = 0;
    m_fCasePickTime = m_fPickTimer = 0;
    m_bCasePickTime = 0;
    m_fRestPose1 = 150.0f, m_fRestPose2 = -70.0f;
    m_fPickPose1 = 180.0f, m_fPickPose2 = -20.0f;
    m_fDeliverPose1 = 140.0f, m_fDeliverPose2 = -20.0f;
    m_fArmAngle1 = m_fRestPose1, m_fArmAngle2 = m_fRestPose2;
    m_nAnimationValue = 0;
    m_nWorkState = 0;
    m_nVersion = 7;
    SetForm(0);
    m_fStackHeight = 0;
    m_fForkHeight = kLowestForkHeight;
    m_fForkSpeed = kDefaultForkSpeed;
    m_fForkTransferSpeed = kDefaultForkTransferSpeed;
    m_fForkLift = 0;
    m_nAskCount = m_nPickVisits = m_nOrdersDone = m_nOrderSerial = m_nOrdersReceived = 0;
    m_nBatchNo = -1;
    // These two calls come last because they read the poses, times and speeds set above.
    UpdateArmSpeeds();
    ResetCommandState();
    return 0;
}

// Clears what belongs to one command. The work state, the batch number, the pick timer and the
// changeover wait are not touched, so code that needs them fresh has to set them itself.
void CPradolMan::ResetCommandState() {
    m_strCommand = m_strPalletName = m_strDeviceName = m_strCode = m_strComment = "";
    m_nRequestCount = 1;
    m_nDoneCount = 0;
    m_bPalletReady = 0;
    m_fArmTarget1 = m_fRestPose1;
    m_fArmTarget2 = m_fRestPose2;
    m_fArmSpeed1 = m_fArmSpeed2 = kArmSpeed;
    m_fWaitTime = m_fWaitElapsed = 0;
    m_fForkReach = 0;
    // GOTOB switches the reverse drive on; without this the next GOTO would also run backwards.
    m_GotoAction.SetReverse(0);
    // The speed is copied into the action here, so a changed worker speed takes effect with the
    // next command.
    m_GotoAction.SetSpeed(GetSpeed());
    m_GotoAction.GetTurnAction().SetSpeed(GetSpeed());
    // A loaded record or an edited parameter may hold unusable values. A fork speed of 0 becomes
    // 1.3 and a fork height of 1.5 is raised to 2.0.
    if (GetUniformScale() <= 0.0f) SetUniformScale(kDefaultScale);
    if (m_fForkSpeed <= 0.0f) m_fForkSpeed = kDefaultForkSpeed;
    if (m_fForkTransferSpeed <= 0.0f) m_fForkTransferSpeed = kDefaultForkTransferSpeed;
    if (m_fForkHeight < kLowestForkHeight) m_fForkHeight = kLowestForkHeight;
}

// Each speed is twice the distance from rest to pose over the time, so that stretch takes half the
// time. With the values of Init, the first pick speed is (180 - 150) * 2 / 1 = 60 and the first
// deliver speed (140 - 150) * 2 / 1 = -20; the sign gives the direction. Has to be called again
// whenever a time or pose changes.
void CPradolMan::UpdateArmSpeeds() {
    if (m_fPickTime < kShortestArmTime) m_fPickTime = kShortestArmTime;
    if (m_fDeliverTime < kShortestArmTime) m_fDeliverTime = kShortestArmTime;
    m_fPickSpeed1 = (m_fPickPose1 - m_fRestPose1) * 2.0f / m_fPickTime;
    m_fPickSpeed2 = (m_fPickPose2 - m_fRestPose2) * 2.0f / m_fPickTime;
    m_fDeliverSpeed1 = (m_fDeliverPose1 - m_fRestPose1) * 2.0f / m_fDeliverTime;
    m_fDeliverSpeed2 = (m_fDeliverPose2 - m_fRestPose2) * 2.0f / m_fDeliverTime;
}

// ---- Record -------------------------------------------------------------------------------------

void CPradolMan::SerializeWorkerHead(CArchive& ar, int& version) {
    // The order of the fields is the file format, and the reading half below must match it line by
    // line. When storing, `version` is what the caller passes; when loading, it returns the
    // record's own number.
    if (ar.IsStoring()) {
        ar << int32_t(version) << int32_t(GetForm()) << int32_t(m_nWorkState) << GetUniformScale();
        ar << m_fFaceX << m_fFaceY << m_fFaceZ << int32_t(m_nAnimationValue) << m_fStackHeight;
        ar << m_strDataFileName << m_fPickTime << m_fDeliverTime;
        ar << m_fPickSpeed1 << m_fPickSpeed2 << m_fDeliverSpeed1 << m_fDeliverSpeed2;
        ar << m_strCommand << m_strPalletName << m_strDeviceName << m_strCode;
        ar << int32_t(m_nRequestCount) << int32_t(m_nDoneCount);
        ar << m_fArmTarget1 << m_fArmTarget2 << m_fArmSpeed1 << m_fArmSpeed2 << m_fWaitTime << m_fWaitElapsed;
        ar << m_fForkHeight << m_fForkSpeed << m_fForkLift << m_fForkTransferSpeed << m_fForkReach;
        ar << m_strComment << m_strCurrentStock;
        m_GotoAction.Serialize(ar);
        return;
    }
    // The integers are stored as 32 bits and pass through locals, whatever the width of the
    // members.
    int32_t read = 0, form = 0, state = 0, animation = 0, requested = 0, done = 0;
    float scale = 0;
    ar >> read >> form >> state >> scale;
    ar >> m_fFaceX >> m_fFaceY >> m_fFaceZ >> animation >> m_fStackHeight;
    ar >> m_strDataFileName >> m_fPickTime >> m_fDeliverTime;
    ar >> m_fPickSpeed1 >> m_fPickSpeed2 >> m_fDeliverSpeed1 >> m_fDeliverSpeed2;
    ar >> m_strCommand >> m_strPalletName >> m_strDeviceName >> m_strCode;
    ar >> requested >> done;
    ar >> m_fArmTarget1 >> m_fArmTarget2 >> m_fArmSpeed1 >> m_fArmSpeed2 >> m_fWaitTime >> m_fWaitElapsed;
    version = read;
    SetForm(form);
    m_nWorkState = state;
    SetUniformScale(scale);
    m_nAnimationValue = animation;
    m_nRequestCount = requested;
    m_nDoneCount = done;
    // Fields missing from an older record keep the value they had before loading. A version 3
    // record, for example, brings the fork values and the comment, but neither the current stock
    // nor the goto action.
    if (version >= 2) ar >> m_fForkHeight >> m_fForkSpeed >> m_fForkLift >> m_fForkTransferSpeed >> m_fForkReach;
    if (version >= 3) ar >> m_strComment;
    if (version >= 4) {
        ar >> m_strCurrentStock;
        m_GotoAction.Serialize(ar);
    }
}

void CPradolMan::SerializeWorkerTail(CArchive& ar) {
    // The two lists close the record, so a new field has to be read and written ahead of this
    // call, not behind it.
    SerializeStringArray(ar, m_astrSpare);
    SerializeMessageList(ar, m_CommandQueue);
    if (!ar.IsStoring()) {
        // Goes through SetDocument so that the name cache gets the document as well.
        if (auto* document = dynamic_cast<CKorvexDoc*>(ar.m_pDocument)) SetDocument(document);
        m_bPalletReady = 0;
    }
}

void CPradolMan::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // The version to store. When loading, the head replaces it with the record's number, which
    // then decides what is read below: a version 6 record has the entry but not the three case
    // pick values.
    int version = 7;
    SerializeWorkerHead(ar, version);
    if (ar.IsStoring()) {
        ar << int32_t(m_nFloorId) << int32_t(m_nAreaId) << int32_t(m_nLevelId) << int32_t(m_nEntryId);
        ar << m_fCasePickTime << m_fPickTimer << int32_t(m_bCasePickTime);
    } else {
        int32_t floor = 0, area = 0, level = 0, entry = 0, caseFlag = 0;
        if (version >= 5) {
            ar >> floor >> area >> level;
            m_nFloorId = floor, m_nAreaId = area, m_nLevelId = level;
        }
        if (version >= 6) {
            ar >> entry;
            m_nEntryId = entry;
        }
        if (version >= 7) {
            ar >> m_fCasePickTime >> m_fPickTimer >> caseFlag;
            m_bCasePickTime = caseFlag;
        }
    }
    m_nVersion = 7;
    SerializeWorkerTail(ar);
}

void CPradolMan::SetDocument(CKorvexDoc* document) {
    CGLElement::SetDocument(document);
    // The cache must look in the same document as the worker; FindByName repairs the case where
    // the two differ.
    m_NameCache.SetDocument(document);
}

// ---- Parameters ---------------------------------------------------------------------------------

void CPradolMan::BuildParameterList(CPtrList* list) {
    using M = CPradolMan;
    using E = CGLElement;
    BuildWorkerParameters(list);
    AddIntParameter(list, "FloorID", &E::GetFloorId, &E::SetFloorId);
    AddIntParameter(list, "AreaID", &M::GetAreaId, &M::SetAreaId);
    AddIntParameter(list, "LevelID", &M::GetLevelId, &M::SetLevelId);
    AddIntParameter(list, "EntryID", &M::GetEntryId, &M::SetEntryId);
    AddTimeParameter(list, "PickingTime", &M::GetCasePickTime, &M::SetCasePickTime);
}

void CPradolMan::BuildWorkerParameters(CPtrList* list) {
    using M = CPradolMan;
    using E = CGLElement;
    // The base list has to be built first, since the next two calls take entries out of it; "Form"
    // is then added again with the plain getter and setter.
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    RemoveFormParameter(list);
    AddIntParameter(list, "Form", &E::GetForm, &E::SetForm);
    AddForkWorkerParameters(list, &M::GetForkTransferSpeed, &M::SetForkTransferSpeed);
}

void CPradolMan::SetDataFileNameParameter(CString name) {
    // A refused name leaves the old one in place. SetValueByName makes its own check, because a
    // name can also arrive by message.
    if (RefuseFileOutsideModelFolder(this, "DataFileName", name)) return;
    m_strDataFileName = name;
}

CString CPradolMan::GetWriteValueSchema(int* count) {
    *count = 6;
    // The count above is the number of name and type pairs in this text, so the two have to change
    // together.
    return "Speed,FLOAT,Power,BOOL,PickTime,FLOAT,DeliverTime,FLOAT,ForkSpeed,FLOAT,ForkPalletTransferSpeed,FLOAT";
}

int CPradolMan::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CPradolMan::SetValueByName(CString name, CMessageValue& value) {
    if (RefuseDataFileNameByMessage(this, name, value)) return 0;
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Element slots ------------------------------------------------------------------------------

void CPradolMan::AddJob(std::unique_ptr<CMessage> message) {
    // Takes over the message; it stays with the queue until TakeNextCommand or DeleteQueue. A null
    // message is ignored without waking the worker.
    if (!message) return;
    WakeUp();
    m_CommandQueue.AddTail(message.release());
}

void CPradolMan::InsertCommandAtHead(std::unique_ptr<CMessage> message) {
    // The message becomes the next command. Two calls in a row therefore run in the opposite order
    // of the calls.
    if (!message) return;
    WakeUp();
    m_CommandQueue.AddHead(message.release());
}

void CPradolMan::AddOrder(std::unique_ptr<CMessage> order) {
    if (!order) return;
    // Orders are kept apart from the commands: StartNextCommand does not look at this list, and
    // the worker is not woken.
    m_OrderList.AddTail(order.release());
    ++m_nOrdersReceived;
}

void CPradolMan::DuplicateHeadOrder() {
    if (m_OrderList.IsEmpty()) return;
    // The copy goes in front of the original, so the same order comes up twice. It counts as
    // received: one order in the list and a count of 1 become two and 2.
    m_OrderList.AddHead(static_cast<CMessage*>(m_OrderList.GetHead())->Copy().release());
    ++m_nOrdersReceived;
}

CMessage* CPradolMan::GetQueuedCommand(int index) {
    // The index starts at 0; past the end the answer is null. The message remains the queue's and
    // is gone once the command is taken.
    POSITION pos = m_CommandQueue.FindIndex(index);
    return pos ? static_cast<CMessage*>(m_CommandQueue.GetAt(pos)) : nullptr;
}

void CPradolMan::FinishCommand() {
    // The state goes back to 0 and the command's data is cleared before the devices on both sides
    // are let go. The queue is untouched, so the next command can follow.
    m_nWorkState = 0;
    ResetCommandState();
    DetachFromPreviousDevice();
    DisconnectNextDevice(GetNextDevice());
}

BOOL CPradolMan::Reset() {
    CGLElement::Reset();
    // The running command ends before the lists are emptied, so no device stays linked for work
    // that has been dropped.
    FinishCommand();
    DeleteQueue(m_CommandQueue);
    DeleteQueue(m_OrderList);
    return 1;
}

CGLElement* CPradolMan::CreateInstance() {
    UiMessageBox("CPradolMan::Create() not implemented!");
    return nullptr;
}

void CPradolMan::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolMan::Copy() not implemented!"); }

void CPradolMan::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (!element) return;
    // The element is going away and this pointer would dangle. The box and the floor controller
    // are handled by ForgetDevice.
    if (m_pLoad == element) m_pLoad = nullptr;
    ForgetDevice(element);
}

// True when at least one of the two pointers named the element; both are tested, as neither
// excludes the other.
bool CPradolMan::ForgetDevice(CGLElement* element) {
    bool forgot = false;
    if (element && m_pBoxInHand == element) m_pBoxInHand = nullptr, forgot = true;
    if (element && m_pFloorController == element) m_pFloorController = nullptr, forgot = true;
    return forgot;
}

bool CPradolMan::MayHoldAnyOf(const CRemovalRound& round) const {
    // Has to name the same pointers that ForgetDevice clears. One added there but not here would
    // make the worker deny holding an element it still points to.
    return round.Contains(m_pBoxInHand) || round.Contains(m_pFloorController);
}

int CPradolMan::ApplyProperties() {
    CGLElement::ApplyProperties();
    // The times may just have been edited, and the arm speeds are derived from them.
    UpdateArmSpeeds();
    // Form 2 goes with a cart as its load, made once and kept when the properties are applied
    // again. In other forms the load is taken off the worker and out of the document.
    if (GetForm() == 2) {
        if (!GetLoad())
            if (CGLElement* cart = CreateCart()) SetLoad(cart);
    } else if (CGLElement* load = GetLoad()) {
        m_pLoad = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(load, 0);
    }
    // The entry is either 1 or 2; 0 or 5, for instance, becomes 1.
    if (m_nEntryId != 2) m_nEntryId = 1;
    return 1;
}

CGLElement* CPradolMan::CreateCart() {
    // Without a document there is no unique name and no place for the cart, and ApplyProperties
    // then leaves the worker without a load.
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName("PALLET2_", name);
    auto* cart = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    cart->SetForm(2);
    cart->SetLength(0.8f);
    cart->SetHeight(1.2f);
    cart->SetWidth(0.8f);
    cart->SetXGap(0.0f);
    cart->SetZGap(0.0f);
    // The cart starts empty, with room counted as one piece per case and one per pallet.
    cart->SetCount(0);
    cart->SetPerPallet(1);
    cart->SetPerCase(1);
    cart->SetBankBayLevel(0, 0, 0);
    cart->SetColor1(0.4f, 0.8f, 0.3f);
    cart->SetStatusValue(0);
    m_pDocument->AddElement(cart, FALSE);
    return cart;
}

// ---- Commands -----------------------------------------------------------------------------------

void CPradolMan::LogEvent(int level, int type, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, type, this, text);
}

void CPradolMan::RefuseCommand(const CString& keyword) {
    LogEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, "Command error [" + keyword + "].");
}

std::unique_ptr<CMessage> CPradolMan::CreateCommandMessage(const CString& keyword) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(keyword);
    message->SetSender(GetName());
    return message;
}

std::unique_ptr<CMessage> CPradolMan::CreateAskMessage(const CString& keyword, const CString& server) {
    std::unique_ptr<CMessage> message = CreateCommandMessage(keyword);
    // RunRequest looks the stock up under this parameter, so the name must be the same in both
    // places.
    message->SetString("Server", server);
    return message;
}

// Turns a pick-up that cannot be done into a new question to the stock, placed at the head so that
// it runs before the rest of the work. It reads m_strComment, so it has to be called before the
// command state is cleared.
void CPradolMan::QueueRetryPickup(const CString& server, const CString& code, int count) {
    LogEvent(EVENT_LEVEL_INFO, EVENT_MAN_CMD, " RetryPickUp " + code + ".");
    std::unique_ptr<CMessage> message = CreateAskMessage("ASK_PICKUP", server);
    message->SetString("Comment", m_strComment);
    message->SetInt("Retry", 1);
    message->SetString("Code", code);
    message->SetInt("Count", count);
    InsertCommandAtHead(std::move(message));
}

void CPradolMan::SetCommentOnAll(CObList& list, const CString& comment) {
    for (POSITION pos = list.GetHeadPosition(); pos;) static_cast<CMessage*>(list.GetNext(pos))->SetString("Comment", comment);
}

CGLElement* CPradolMan::FindByName(const CString& name) {
    // The document may have been given without SetDocument (set directly by the base).
    if (m_NameCache.GetDocument() != m_pDocument) {
        m_NameCache.RemoveAll();
        m_NameCache.SetDocument(m_pDocument);
    }
    return name.IsEmpty() ? nullptr : m_NameCache.Find(name);
}

CGLElement* CPradolMan::FindStock(const CString& name) {
    if (name.IsEmpty()) return nullptr;
    // An element of that name but of another class gives null, which the callers treat like a
    // missing stock.
    return DynamicDownCast<CPradolStock>(FindByName(name));
}

CGLElement* CPradolMan::FindStockArgument(CMessage& message, const CString& parameter) {
    const CString name = message.GetString(parameter);
    CGLElement* stock = FindStock(name);
    // The device name is kept only when the stock was found, so a failed lookup does not leave a
    // wrong name behind.
    if (stock) m_strDeviceName = name;
    return stock;
}

CGLElement* CPradolMan::FindPallet(const CString& name) {
    if (name.IsEmpty() || !m_pDocument) return nullptr;
    // Asks the document each time instead of going through the name cache.
    return DynamicDownCast<CPradolPallet>(m_pDocument->FindElementByName(name));
}

CGLElement* CPradolMan::FindPalletArgument(CMessage& message, const CString& parameter) {
    const CString name = message.GetString(parameter);
    CGLElement* pallet = FindPallet(name);
    if (pallet) m_strPalletName = name;
    return pallet;
}

// More than a lookup: on success it also stores the device name and sets work state 1, which is
// why callers can return 1 right after it. On failure both stay as they were. It must run after
// ResetCommandState, which clears the name.
CGLElement* CPradolMan::ResolveDevice(CMessage& message) {
    const CString name = message.GetString("Device");
    CGLElement* device = name.IsEmpty() ? nullptr : FindByName(name);
    if (!device) return nullptr;
    m_strDeviceName = name;
    m_nWorkState = 1;
    return device;
}

void CPradolMan::ReadDataFile() {
    LogElementParameters(this);
    LoadCommandFile(this, m_strDataFileName, m_CommandQueue, TRUE);
    // Set whatever the load gave, so the file is read once and a missing one is not tried again
    // with every command.
    m_bScriptLoaded = 1;
}

void CPradolMan::WriteCommandLine(CMessage& message) {
    const CString keyword = message.GetCommand();
    // WAIT is tested first and gets "W" even with a retry mark. Otherwise Retry = 1 gives "R", as
    // for the ask of QueueRetryPickup, and the rest "S".
    const char* kind = keyword == "WAIT" ? "W" : message.GetInt("Retry") == 1 ? "R" : "S";
    CString line;
    LookupByObjectKey(CommandDefinitionTable(), line, &message);
    if (m_pDocument)
        m_pDocument->ShowMessage(GetName() + ", " + kind + ", " + message.GetString("Comment") + ", " + line);
}

// The caller becomes the owner of the message. Null means an empty queue, even after the data file
// was read.
std::unique_ptr<CMessage> CPradolMan::TakeNextCommand() {
    if (!m_bScriptLoaded) ReadDataFile();
    if (m_CommandQueue.IsEmpty()) return nullptr;
    std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_CommandQueue.RemoveHead()));
    WriteCommandLine(*message);
    return message;
}

// Answers 1 when the command goes on, with work state 1, or 6 for WAIT; 0 when it is finished, was
// refused, or the queue was empty. The message is taken from the queue first and deleted on
// return, so a command is not repeated unless something queues it anew.
int CPradolMan::StartNextCommand() {
    std::unique_ptr<CMessage> message = TakeNextCommand();
    if (!message) return 0;
    // Must come before the branches, since they store the command's arguments in the very members
    // this clears.
    ResetCommandState();
    CMessage& m = *message;
    const CString keyword = m.GetCommand();
    m_strCommand = keyword;
    m_strComment = m.GetString("Comment");
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG,
             " Next Command is " + keyword + ": Taget is " + m.GetString("Device"));
    CGLElement* held = GetLoad();
    auto refuse = [&]() {
        // A refused command is used up: it is logged, its data is cleared, and the next call goes
        // on with the one behind it.
        RefuseCommand(keyword);
        ResetCommandState();
        m_nWorkState = 0;
        return 0;
    };
    auto atOnce = [&]() {
        ResetCommandState();
        return 0;
    };
    if (keyword == "POWER_ON" || keyword == "POWER_OFF") {
        SetPower(keyword == "POWER_ON" ? 1 : 0);
        return atOnce();
    }
    if (keyword == "GOTO" || keyword == "GOTOB") {
        if (!ResolveDevice(m)) return refuse();
        if (keyword == "GOTOB") m_GotoAction.SetReverse(1);
        return 1;
    }
    if (keyword == "GOTO_POS") {
        // There is no device here: the position is kept in the two members and the device name
        // stays empty from the reset.
        m_fFaceX = float(m.GetFloat("XPos"));
        m_fFaceZ = float(m.GetFloat("ZPos"));
        m_nWorkState = 1;
        return 1;
    }
    if (keyword == "TURN_POS") {
        // The figure faces +z when unturned.
        SetYRotation(ComputeHeading(0.0f, 0, GetYRotation(), GetX(), GetZ(), float(m.GetFloat("XPos")),
                                    float(m.GetFloat("ZPos"))));
        return atOnce();
    }
    if (keyword == "PICKUP" || keyword == "UNLOAD") return ResolveDevice(m) ? 1 : refuse();
    if (keyword == "PICKUP_FROM_PALLET") {
        // The load is tested first because ResolveDevice already changes the work state when it
        // succeeds.
        if (!held || !ResolveDevice(m)) return refuse();
        m_nRequestCount = m.GetInt("Count");
        return 1;
    }
    if (keyword == "LOAD") {
        // The second worker has no floor controller to take a held load away.
        if (held && IsSecondWorker()) return refuse();
        if (held) {
            // The controllers' runtime records name the element as their base: the C++ cast finds them.
            auto* controller = dynamic_cast<CPradolController*>(m_pFloorController);
            // A held load has to be handed over before another is fetched. With no floor
            // controller the cast gives null, and then, as when ThrowPallet answers false, the
            // LOAD is refused.
            if (!controller || !controller->ThrowPallet(held, this)) return refuse();
        }
        return ResolveDevice(m) ? 1 : refuse();
    }
    if (keyword == "DELIVER") {
        if (!ResolveDevice(m)) return refuse();
        const int batch = IsSecondWorker() ? 0 : m.GetInt("BATCHNO");
        // A batch number of 5 is kept as 5; 0, a negative number or the second worker gives -1,
        // meaning no batch. ResetCommandState does not clear it, so it outlives the command.
        m_nBatchNo = batch > 0 ? batch : -1;
        m_pBoxInHand = nullptr;
        return 1;
    }
    if (keyword == "LOAD_ORIKON" && !IsSecondWorker()) {
        // For the second worker this branch is skipped, no later one matches, and the command ends
        // in the refusal at the bottom.
        if (!DynamicDownCast<CPradolPallet>(held) || !ResolveDevice(m)) return refuse();
        return 1;
    }
    const bool stockCommand = keyword == "DO_PICKUP" || keyword == "DO_LOAD" || keyword == "DO_UNLOAD" ||
                              keyword == "DO_DELIVER";
    if (stockCommand) {
        // Read once for the four stock commands, ahead of their own checks.
        m_nBank = m.GetInt("Bank"), m_nBay = m.GetInt("Bay"), m_nLevel = m.GetInt("Level");
        m_nReverse = m.GetInt("Reverse");
    }
    if (keyword == "DO_PICKUP") {
        // The goods are picked onto something the worker already carries, so a load in hand is
        // required; DO_LOAD below demands the opposite.
        if (!held || !FindStockArgument(m, "Device")) return refuse();
        CGLElement* pallet = FindPalletArgument(m, "Pallet");
        m_strCode = m.GetString("Code");
        m_nRequestCount = m.GetInt("Count");
        if (!pallet) {
            const CString device = m.GetString("Device"), code = m_strCode;
            const int count = m_nRequestCount;
            // The named pallet is no longer there. The stock is asked again for the same code and
            // count, and its answer decides where to pick. The call must precede atOnce, which
            // clears the comment.
            QueueRetryPickup(device, code, count);
            return atOnce();
        }
        // The command reset leaves this timer alone, so each pick has to start it at 0.
        m_fPickTimer = 0;
        m_fArmTarget1 = m_fPickPose1, m_fArmTarget2 = m_fPickPose2;
        m_nWorkState = 1;
        return 1;
    }
    if (keyword == "DO_LOAD") {
        if (held || !FindStockArgument(m, "Device")) return refuse();
        m_strCode = m.GetString("Code");
        m_nRequestCount = m.GetInt("Count");
        m_fArmTarget1 = m_fPickPose1, m_fArmTarget2 = m_fPickPose2;
        m_nWorkState = 1;
        return 1;
    }
    if (keyword == "DO_UNLOAD" || keyword == "DO_DELIVER") {
        if (!held || !FindStockArgument(m, "Device")) return refuse();
        // The load gets its new place already at the start of the command, before the arm moves.
        held->SetBankBayLevel(m.GetInt("Bank"), m.GetInt("Bay"), m.GetInt("Level"));
        m_fArmTarget1 = m_fDeliverPose1, m_fArmTarget2 = m_fDeliverPose2;
        m_nWorkState = 1;
        return 1;
    }
    if (keyword == "WAIT") {
        // The second worker waits the changeover time of the load it took last when the line
        // gives 0 (the command's start has cleared the wait time the load set).
        const float seconds = float(m.GetFloat("Seconds"));
        // If the last load set a changeover of 12, the second worker waits 12 for a line with 0
        // but 2.5 for a line with 2.5. The first worker takes the line's value as it is.
        m_fWaitTime = IsSecondWorker() && seconds == 0.0f ? m_fChangeoverWait : seconds;
        // Cleared even when the line gave its own time, so a changeover serves one WAIT at most.
        m_fChangeoverWait = 0;
        m_nWorkState = 6;
        return 1;
    }
    if (keyword == "SET_TRACKCODE") {
        // With nothing in hand the command ends quietly, without an error event.
        if (held) {
            m_strCode = m.GetString("Code");
            held->SetDestination(m_strCode);
            const CString productCode = m.GetString("PCode");
            // The destination is set on whatever is held; the product code changes only on a
            // pallet, for the first worker, and when the line gives one.
            if (auto* pallet = DynamicDownCast<CPradolPallet>(held); pallet && !productCode.IsEmpty() && !IsSecondWorker())
                pallet->SetCode(productCode);
        }
        return atOnce();
    }
    if (keyword == "WORK_END") {
        // A device that cannot be found is passed over without an error. Otherwise the target gets
        // the message inside this call, while this command is still the current one; jobs it adds
        // meanwhile simply join the queue.
        if (CGLElement* target = FindByName(m.GetString("Device"))) {
            std::unique_ptr<CMessage> answer = CreateCommandMessage("WORK_END");
            if (!IsSecondWorker()) answer->SetString("Param", m.GetString("Param"));
            target->ReceiveMessage(std::move(answer));
        }
        return atOnce();
    }
    // Catches every keyword with this beginning, so an exact keyword starting with ASK would have
    // to be tested above it.
    if (keyword.Left(3) == "ASK") {
        RunRequest(m);
        return atOnce();
    }
    RefuseCommand(keyword);
    m_strCommand = "";
    return atOnce();
}

void CPradolMan::RunRequest(CMessage& request) {
    const CString keyword = request.GetCommand();
    // The cast needs no check of its own: FindStock returns a CPradolStock or null.
    auto* stock = static_cast<CPradolStock*>(FindStockArgument(request, "Server"));
    if (!stock) {
        RefuseCommand(keyword);
        return;
    }
    // These asks are about the load in hand, so its product code and destination replace whatever
    // the request carried. Without a pallet there is nothing to ask about.
    if (keyword == "ASK_UNLOAD" || (IsSecondWorker() && keyword == "ASK_DELIVER")) {
        auto* pallet = DynamicDownCast<CPradolPallet>(GetLoad());
        if (!pallet) {
            RefuseCommand(keyword);
            return;
        }
        request.SetString("Code", pallet->GetProductCode());
        request.SetString("TrackCode", pallet->GetDestination());
    }
    CObList answers;
    // The list does not delete its messages by itself: from here on each answer must be moved to
    // the command queue or deleted.
    stock->BuildWorkCommands(&request, this, answers);
    // The first worker lets the stock's answers to its end ask go; the second runs them as it runs
    // every ask's answers (a stock that is not ready answers with a wait and a retry).
    if (keyword == "ASK_END" && !IsSecondWorker()) {
        DeleteQueue(answers);
        return;
    }
    // The answers inherit the ask's comment now, as the caller clears it right afterwards. They
    // are then moved from the tail: A, B, C go in front of the queue as C, B, A, which leaves A,
    // B, C ahead of the older commands.
    SetCommentOnAll(answers, m_strComment);
    // The answers run next, in their own order.
    while (!answers.IsEmpty()) m_CommandQueue.AddHead(answers.RemoveTail());
    // The second worker answers every ask as a pick-up ask: no count, no log line.
    if (keyword == "ASK_OPENBANK" || IsSecondWorker()) return;
    // Counts the first worker's asks that reached a stock, except ASK_END and ASK_OPENBANK, which
    // have returned above.
    ++m_nAskCount;
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Current Command is " + keyword + ": Taget is " + stock->GetName());
}
