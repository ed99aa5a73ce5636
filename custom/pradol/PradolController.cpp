/*
 * Implements the base of the customer's controllers: the shared data-file names, their record,
 * parameters and property page, the tower drawing and the commands sent to workers. The names and
 * the ready flag are static, so a change through one controller is seen by the others. Property
 * edits go to a copy in the dialog page and reach the statics in ApplyProperties. A worker command
 * is built by CreateMessage, filled in by a Send or Insert method and passed to QueueWorkCommand,
 * which logs it and gives it to the worker.
 */
#include "custom/pradol/PradolController.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/ElementRoutines.h"
#include "core/InstructionKeywordTable.h"
#include "core/log/EventLog.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolLinkedWorkers.h"
#include "custom/pradol/PradolMan.h"
#include "core/Vect3f.h"
#include "core/Message.h"
#include "custom/pradol/PradolControllerDialog.h"
#include "custom/pradol/PradolProductMaster.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "worker/DataFileNameGuard.h"

KX_IMPLEMENT_SERIAL(CPradolController, CGLElement, VERSIONABLE_SCHEMA | 1)

CString CPradolController::s_strDataFiles[kPradolDataFileCount];
// Shared by the whole program like the names above; it has no parameter and travels through the
// record from version 5 on.
CString CPradolController::s_strReserved;
int CPradolController::s_bReadyEmulation = 0;

namespace {

constexpr int kControllerPopup = 22;
constexpr int kSpeedUnit = 2;

// Gives the enum index of a parameter name, or -1 for a parameter that is no data file: "HiraLoc"
// gives 2, "ReadyEmulation" gives -1.
int FileOfParameter(const CString& name) {
    for (int file = 0; file < kPradolDataFileCount; ++file)
        if (name == CPradolController::DataFileParameterName(file)) return file;
    return -1;
}

}  // namespace

// The position in this table is the link to PradolDataFile: names[11] is "WHZaiko" because
// kWHZaiko is 11. A new file needs its entry at the same place in both, or names and paths drift
// apart. An index out of range gives an empty text, not null.
const char* CPradolController::DataFileParameterName(int file) {
    static const char* const names[kPradolDataFileCount] = {
        "SeihinMaster", "StockLoc",   "HiraLoc",        "DPLoc",   "StockZaiko", "HiraZaiko",
        "DPZaiko",      "KojyoNyuko", "HotenNyuko",     "HotenSyuko", "KyakusakiSyuko", "WHZaiko",
        "WHSyuko",      "BatchData",  "NyukoKubun",     "SyukoKubun"};
    return file >= 0 && file < kPradolDataFileCount ? names[file] : "";
}

void CPradolController::ResetDataFiles() {
    for (CString& name : s_strDataFiles) name = "";
    s_strReserved = "";
    s_bReadyEmulation = 0;
}

CPradolController::CPradolController() { CPradolController::Init(); }

CPradolController::~CPradolController() {
    // Deleting or closing any controller leaves every controller without products until the
    // master is read again.
    thePradolProductMaster.Clear();
    // While the document is closing, the load and the parent are left alone.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (CGLElement* load = GetLoad()) {
            // Cleared before the removal, so this controller no longer points at the load while
            // the document takes it out.
            m_pLoad = nullptr;
            m_pDocument->RemoveElement(load, 0);
        }
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
    }
}

// Called by name from the constructor, and again by derived Init methods, which then set their own
// values over these.
int CPradolController::Init() {
    CGLElement::Init();
    SetColor1(0.8f, 0.8f, 0.0f);
    SetColor2(0.2f, 0.2f, 0.2f);
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetEntrySpace(0.6f);
    SetRotation(0.0f, 0.0f, 0.0f);
    m_fSpare7 = 4.0f;  // the cycle time
    // The layout number Serialize writes; it has to rise, with a matching test in the read branch,
    // when the record gains a field.
    m_nVersion = 5;
    return 0;
}

void CPradolController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        // Writes the names in enum order, so reordering PradolDataFile would change the file
        // format.
        for (const CString& name : s_strDataFiles) ar << name;
        ar << s_strReserved;
        return;
    }
    int32_t version = 0;
    // Kept in a local, not in m_nVersion, so a record read in an older layout is saved again in
    // the current one.
    ar >> version;
    auto read = [&ar](int file) { ar >> s_strDataFiles[file]; };
    // The names follow in enum order, less those the stored version did not have yet. Version 1
    // holds 10 names (SeihinMaster, then the nine from HiraLoc to KyakusakiSyuko), version 2 holds
    // 11, version 3 holds 13 and version 4 all 16. A name that is not in the record keeps the
    // value it has in memory.
    read(kSeihinMaster);
    // Stands outside the loop below because this name was added in the middle of the order: in a
    // version 1 record HiraLoc comes directly after SeihinMaster.
    if (version > 1) read(kStockLoc);
    for (int file = kHiraLoc; file <= kKyakusakiSyuko; ++file) read(file);
    if (version > 2) read(kWHZaiko), read(kWHSyuko);
    if (version > 3) read(kBatchData), read(kNyukoKubun), read(kSyukoKubun);
    if (version > 4) ar >> s_strReserved;
    // The document comes from the archive; if that is not a CKorvexDoc, the element's document is
    // left as it is.
    if (auto* document = dynamic_cast<CKorvexDoc*>(ar.m_pDocument)) SetDocument(document);
}

// Calls the element's Serialize directly, so the data-file names stay out of this record. The
// version stands between the element's data and the links, and derived controllers depend on that
// order.
int CPradolController::SerializeElementVersionAndLinks(CArchive& ar, int version) {
    CGLElement::Serialize(ar);
    int32_t stored = version;
    if (ar.IsStoring()) {
        ar << stored;
    } else {
        ar >> stored;
        // Done before the links are exchanged, so the element already has its document when it is
        // passed to SerializeNamedObjectMap.
        if (auto* document = dynamic_cast<CKorvexDoc*>(ar.m_pDocument)) SetDocument(document);
    }
    SerializeNamedObjectMap(ar, m_mapNamed2, this);
    return stored;
}

void CPradolController::BuildParameterList(CPtrList* list) {
    using C = CPradolController;
    // Must run first: the Remove calls below take entries out of the list it fills.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // The names in these rows must equal those of DataFileParameterName. SetValueByName looks a
    // name up there to decide whether the path needs the folder check, so a file row with a
    // different spelling would be set without it.
    AddStringParameter(list, "SeihinMaster", &C::GetSeihinMaster, &C::SetSeihinMasterParameter);
    AddStringParameter(list, "StockLoc", &C::GetStockLoc, &C::SetStockLocParameter);
    AddStringParameter(list, "HiraLoc", &C::GetHiraLoc, &C::SetHiraLocParameter);
    AddStringParameter(list, "DPLoc", &C::GetDPLoc, &C::SetDPLocParameter);
    AddStringParameter(list, "StockZaiko", &C::GetStockZaiko, &C::SetStockZaikoParameter);
    AddStringParameter(list, "HiraZaiko", &C::GetHiraZaiko, &C::SetHiraZaikoParameter);
    AddStringParameter(list, "DPZaiko", &C::GetDPZaiko, &C::SetDPZaikoParameter);
    AddStringParameter(list, "KojyoNyuko", &C::GetKojyoNyuko, &C::SetKojyoNyukoParameter);
    AddStringParameter(list, "HotenNyuko", &C::GetHotenNyuko, &C::SetHotenNyukoParameter);
    AddStringParameter(list, "HotenSyuko", &C::GetHotenSyuko, &C::SetHotenSyukoParameter);
    AddStringParameter(list, "KyakusakiSyuko", &C::GetKyakusakiSyuko, &C::SetKyakusakiSyukoParameter);
    AddStringParameter(list, "WHZaiko", &C::GetWHZaiko, &C::SetWHZaikoParameter);
    AddStringParameter(list, "WHSyuko", &C::GetWHSyuko, &C::SetWHSyukoParameter);
    AddStringParameter(list, "BatchData", &C::GetBatchData, &C::SetBatchDataParameter);
    AddStringParameter(list, "NyukoKubun", &C::GetNyukoKubun, &C::SetNyukoKubunParameter);
    AddStringParameter(list, "SyukoKubun", &C::GetSyukoKubun, &C::SetSyukoKubunParameter);
    AddBoolParameter(list, "ReadyEmulation", &C::GetReadyEmulation, &C::SetReadyEmulation);
}

int CPradolController::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CPradolController::SetValueByName(CString name, CMessageValue& value) {
    // A refused file name answers the message with an error.
    if (FileOfParameter(name) >= 0 && !value.GetText().IsEmpty() && RefuseFileOutsideModelFolder(this, name, value))
        return 0;
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// The index is used unchecked, so it must be a PradolDataFile value below kPradolDataFileCount.
void CPradolController::SetFileParameter(int file, const CString& path) { s_strDataFiles[file] = path; }

BOOL CPradolController::OpenView() {
    RunViewCommand(m_pDocument, kConnectReferenceCommand);
    return TRUE;
}

void CPradolController::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kControllerPopup);
}

// Stacks the boxes by moving the origin up between them, each shift adding to the one before. With
// height 0.3 the second box starts at 0.3 and the top box at 0.45, which ends at 0.75.
void DrawPradolControllerTower(CGLElement* element, CLocalMatrixCalculator& frame, DrawingView* view, int showAll,
                               int solid, bool withTopBox) {
    const int drawBody = PushPlacementAndDrawPrologue(element, view, showAll, solid);
    // The frame comes from the placement on the CPU, so a run without a window sees the same one.
    CaptureElementWorldFrame(frame, element);
    if (drawBody) {
        // Gives the boxes the element number as their OpenGL selection name, so a hit on one of
        // them leads back to this element.
        glLoadName(GLuint(element->GetElementNumber()));
        element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
        // Comes after the element's own colour so that the selection colour can replace it.
        element->ApplySelectionColor();
        const float length = element->GetLength(), height = element->GetHeight(), width = element->GetWidth();
        element->DrawFloorBox(length, height, width, solid);
        glTranslatef(0.0f, height, 0.0f);
        element->DrawFloorBox(length / 2.0f, height / 2.0f, width / 2.0f, solid);
        if (withTopBox) {
            // Half a height, because the middle box is only that tall.
            glTranslatef(0.0f, height / 2.0f, 0.0f);
            element->DrawFloorBox(length, height, width, solid);
        }
    }
    // Outside the drawBody test, since the prologue's matrix has to be popped even when no body
    // was drawn.
    glPopMatrix();
}

void CPradolController::Draw(DrawingView* view, int showAll, int solid) {
    DrawPradolControllerTower(this, m_LocalFrame, view, showAll, solid);
}

CGLElement* CPradolController::CreateInstance() {
    UiMessageBox("Create() not implemented!");
    return nullptr;
}

BOOL CPradolController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The base step runs whether or not the power is on; a controller without power then answers
    // FALSE.
    return CGLElement::UpdateStep(dt, logFlag, source) && GetPower() ? TRUE : FALSE;
}

// Opens the sheet with the element's rows and adds the data-file page to it. The rows are bound to
// the members directly, while the page works on copies that ApplyProperties stores.
int CPradolController::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Warehouse Controller", "WarehouseController");
    // No builder means there is no new sheet to fill, and the call still answers 1.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    auto* page = new CPradolControllerDialog;
    // The page gets its own copies, so the shared names stay unchanged until the sheet is applied.
    for (int file = 0; file < kPradolDataFileCount; ++file) page->m_strFiles[file] = s_strDataFiles[file];
    page->m_bReady = s_bReadyEmulation;
    page->m_pController = this;
    m_pPropertySheet->AddPage(page);
    return 1;
}

// Builds the common sheet for controllers without the data page. Since that page is missing,
// ApplyProperties finds nothing to copy and leaves the shared names alone.
int CPradolController::EditElementSheet(const char* title, const char* pageClass,
                                        std::initializer_list<const char*> forms,
                                        const std::function<void(CParameterSheetBuilder&)>& rows) {
    CParameterSheetBuilder* builder = BeginElementSheet(this, title, pageClass);
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    if (forms.size() > 0) {  // a controller without forms shows no form list
        b.SetForm1(&m_nForm);
        for (const char* form : forms) b.AddFormItem(0, form);
    }
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    // An empty function is allowed and adds nothing; the controller's rows must be in place before
    // CreateModeless opens the sheet.
    if (rows) rows(b);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CPradolController::EditTimedElementSheet(const char* title, const char* pageClass,
                                             const std::function<void(CParameterSheetBuilder&)>& rows) {
    // Capturing by reference works because EditElementSheet calls the function before it returns;
    // it must not be kept for later.
    return EditElementSheet(title, pageClass, {}, [&](CParameterSheetBuilder& b) {
        b.SetSpeed1(11529, "IDS_SPEED", &m_fFloatMember, kSpeedUnit);
        if (rows) rows(b);
    });
}

// Here "Time1" is the base float member, the same value the speed field of EditTimedElementSheet
// edits, and not m_fSpare7.
void CPradolController::BuildTimedElementParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddSpeedParameter(list, "Time1", &CGLElement::GetFloatMember, &CGLElement::SetFloatMember);
}

// Turns the map helper's result into a yes or no for ForgetLinkedElement, which also counts the
// pointers it clears.
bool CPradolController::RemoveNamedLink(CGLElement* element) { return RemoveFromNameMap(element, m_mapNamed2) != 0; }

int CPradolController::ApplyProperties() {
    // Runs first so that the element's own rows are applied with or without a data page.
    const int applied = CGLElement::ApplyProperties();
    // Only the warehouse controller's sheet has the data page; the other controllers' rows wrote
    // their values back already.
    auto* page = FindSheetPage<CPradolControllerDialog>(m_pPropertySheet);
    if (!page) return applied;
    // Writes to the statics, so the new names hold for the other controllers as well. This stores
    // the paths but reads no file.
    for (int file = 0; file < kPradolDataFileCount; ++file) s_strDataFiles[file] = page->m_strFiles[file];
    s_bReadyEmulation = page->m_bReady;
    return 1;
}

void CPradolController::DestroyProperties() {
    // The page has to leave before the base takes the sheet apart, and there may be no sheet at
    // all.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CPradolControllerDialog), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// ---- Worker commands ------------------------------------------------------------------------------

namespace {
constexpr int kWorkCommandLogLevel = 3;
constexpr int kWorkCommandLogKind = 12;
}  // namespace

// The base of the commands below. The caller owns the message until QueueWorkCommand passes it on,
// and the sender is this element's name as it is now.
std::unique_ptr<CMessage> CPradolController::CreateMessage(const CString& command) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    message->SetSender(GetName());
    return message;
}

void CPradolController::LogWorkCommand(CGLElement* worker, CMessage& message) {
    CString line;
    // Fills line with the command's script text, found through the command table; it is written
    // after the "Comment" value.
    LookupByObjectKey(CommandDefinitionTable(), line, &message);
    LogDeviceEvent(worker, message.GetString("Comment") + "," + line);
}

// The common end of the Send and Insert methods. It takes over the message, which is deleted here
// if the command is refused.
void CPradolController::QueueWorkCommand(CGLElement* worker, std::unique_ptr<CMessage> message,
                                         const char* eventText, bool atHead) {
    // A missing worker or message ends the call without an event.
    if (!worker || !message) return;
    // The class is checked only for a command at the head, so a command for the end of the queue
    // can go to other elements too.
    CPradolMan* man = atHead ? DynamicDownCast<CPradolMan>(worker) : nullptr;
    if (atHead && !man) {
        // Only a customer worker has a queue to put a command in front of.
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                         " " + worker->GetName() + " is not a picking man: " + message->GetCommand() +
                                             " not queued.");
        return;
    }
    // Copied before the hand-over, so the event text below needs nothing more from the worker.
    const CString workerName = worker->GetName();
    // The line is written from the message before the worker owns it (another element's AddJob
    // may delete it at once).
    LogWorkCommand(worker, *message);
    // The message is moved away in either branch and must not be used after this point.
    if (man) man->InsertCommandAtHead(std::move(message));
    else worker->AddJob(std::move(message));
    if (m_pDocument)
        m_pDocument->LogElementEvent(kWorkCommandLogLevel, kWorkCommandLogKind, this, eventText + workerName + ".");
}

namespace {
// Takes the message and gives it back, so that building, filling and queueing fit in one
// expression.
std::unique_ptr<CMessage> WithDevice(std::unique_ptr<CMessage> message, const CString& device, const CString& comment) {
    message->SetString("Device", device);
    message->SetString("Comment", comment);
    return message;
}
}  // namespace

void CPradolController::SendLoad(CGLElement* worker, const CString& device, const CString& comment) {
    QueueWorkCommand(worker, WithDevice(CreateMessage("LOAD"), device, comment), " Add Load Message to ");
}

void CPradolController::SendUnload(CGLElement* worker, const CString& device, const CString& comment) {
    QueueWorkCommand(worker, WithDevice(CreateMessage("UNLOAD"), device, comment), " Add Unload Message to ");
}

void CPradolController::SendDeliver(CGLElement* worker, const CString& device, const CString& comment) {
    QueueWorkCommand(worker, WithDevice(CreateMessage("DELIVER"), device, comment), " Add Deliver Message to ");
}

// Has its own body because it carries a "Count" that the WithDevice commands do not have.
void CPradolController::SendPickupFromPallet(CGLElement* worker, const CString& device, int count,
                                             const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage("PICKUP_FROM_PALLET");
    message->SetString("Device", device);
    message->SetInt("Count", count);
    message->SetString("Comment", comment);
    QueueWorkCommand(worker, std::move(message), " Add Pickup Message to ");
}

namespace {
// Fills in the five fields that ASK_PICKUP and ASK_LOAD share; the two differ in their command
// name and event text.
std::unique_ptr<CMessage> WithAsk(std::unique_ptr<CMessage> message, const CString& server, const CString& code,
                                  int count, const CString& comment, BOOL reverse) {
    message->SetString("Server", server);
    message->SetString("Code", code);
    message->SetInt("Count", count);
    message->SetString("Comment", comment);
    message->SetBool("Reverse", reverse);
    return message;
}
}  // namespace

void CPradolController::SendAskPickup(CGLElement* worker, const CString& server, const CString& code, int count,
                                      const CString& comment, BOOL reverse) {
    QueueWorkCommand(worker, WithAsk(CreateMessage("ASK_PICKUP"), server, code, count, comment, reverse),
                     " Add Ask Pickup Message to ");
}

void CPradolController::SendAskLoad(CGLElement* worker, const CString& server, const CString& code, int count,
                                    const CString& comment, BOOL reverse) {
    QueueWorkCommand(worker, WithAsk(CreateMessage("ASK_LOAD"), server, code, count, comment, reverse),
                     " Add Ask Load Message to ");
}

// Shared by SendAskUnload and InsertAskUnload, so the command is the same at either end of the
// queue. It has no "Code" or "Count", unlike the other ASK commands.
std::unique_ptr<CMessage> CPradolController::MakeAskUnload(const CString& server, const CString& comment,
                                                           BOOL reverse) {
    std::unique_ptr<CMessage> message = CreateMessage("ASK_UNLOAD");
    message->SetString("Server", server);
    message->SetString("Comment", comment);
    message->SetBool("Reverse", reverse);
    return message;
}

void CPradolController::SendAskUnload(CGLElement* worker, const CString& server, const CString& comment,
                                      BOOL reverse) {
    QueueWorkCommand(worker, MakeAskUnload(server, comment, reverse), " Add Ask Unload Message to ");
}

void CPradolController::InsertAskUnload(CGLElement* worker, const CString& server, const CString& comment,
                                        BOOL reverse) {
    // The last argument asks for the head of the queue: a customer worker holding A and B then has
    // this command, A, B. Another kind of element is refused with an error event.
    QueueWorkCommand(worker, MakeAskUnload(server, comment, reverse), " Add Ask Unload Message to ", true);
}

std::unique_ptr<CMessage> CPradolController::MakePositionCommand(const CString& command, float x, float y, float z,
                                                                 const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage(command);
    CVect3f point(x, y, z);
    // Converts the point in place when the command is built, so (0, 0, 0) becomes the controller's
    // own origin in world coordinates. A later move of the controller does not change a command
    // already queued.
    PointToWorld(point);
    message->SetFloat("XPos", float(point.x));
    message->SetFloat("YPos", float(point.y));
    message->SetFloat("ZPos", float(point.z));
    message->SetString("Comment", comment);
    return message;
}

void CPradolController::SendPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                            const CString& comment) {
    // Goes through AddJob to the end of the queue; InsertPositionCommand sends the same message to
    // the head.
    QueueWorkCommand(worker, MakePositionCommand(command, x, y, z, comment), " Add Command Pos Message to ");
}

void CPradolController::InsertPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                              const CString& comment) {
    QueueWorkCommand(worker, MakePositionCommand(command, x, y, z, comment), " Add Command Pos Message to ", true);
}

void CPradolController::SendWorkEnd(CGLElement* worker, const CString& param) {
    std::unique_ptr<CMessage> message = CreateMessage("WORK_END");
    // The device is this controller itself, so the command names the element that gets the answer;
    // "Param" lets it tell one finished job from another.
    message->SetString("Device", GetName());
    message->SetString("Param", param);
    QueueWorkCommand(worker, std::move(message), " Add Work End Message to ");
}

CPradolMan* CPradolController::FindLeastBusyWorker(int& index) {
    // The test passed in leaves out workers whose power is off; they still count in the numbering,
    // so index is a place among the linked workers, not among the powered ones.
    return FindLeastBusyLinkedPradolMan(m_mapNamed2, index, [](CPradolMan* worker) { return !worker->IsPowerOff(); });
}
