#include "custom/pradol/PradolController.h"

#include "core/CommonParameters.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolMan.h"

KX_IMPLEMENT_DYNAMIC(CPradolController, CGLElement)

CString CPradolController::s_strHotenNyuko;

namespace {
constexpr int kLevelInfo = 3;
constexpr int kKindSystemMessage = 12;
}  // namespace

void CPradolController::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "HotenNyuko", &CPradolController::GetHotenNyuko, &CPradolController::SetHotenNyuko);
}

std::unique_ptr<CMessage> CPradolController::CreateMessage(const CString& command) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    message->SetSender(GetName());
    return message;
}

void CPradolController::QueueWorkCommand(CGLElement* worker, std::unique_ptr<CMessage> message,
                                         const char* eventText) {
    if (!worker) return;
    const CString workerName = worker->GetName();
    worker->AddJob(std::move(message));
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelInfo, kKindSystemMessage, this, eventText + workerName + ".");
}

void CPradolController::SendLoad(CGLElement* worker, const CString& device, const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage("LOAD");
    message->SetString("Device", device);
    message->SetString("Comment", comment);
    QueueWorkCommand(worker, std::move(message), " Add Load Message to ");
}

void CPradolController::SendUnload(CGLElement* worker, const CString& device, const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage("UNLOAD");
    message->SetString("Device", device);
    message->SetString("Comment", comment);
    QueueWorkCommand(worker, std::move(message), " Add Unload Message to ");
}

void CPradolController::SendPositionCommand(CGLElement* worker, const CString& command, float x, float y, float z,
                                            const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage(command);
    CVect3f point(x, y, z);
    PointToWorld(point);
    message->SetFloat("XPos", float(point.x));
    message->SetFloat("YPos", float(point.y));
    message->SetFloat("ZPos", float(point.z));
    message->SetString("Comment", comment);
    QueueWorkCommand(worker, std::move(message), " Add Command Pos Message to ");
}

CPradolMan* CPradolController::FindLeastBusyWorker(int& index) {
    CPradolMan* chosen = nullptr;
    int fewest = 999999, number = 0;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* element = static_cast<CGLElement*>(value);
        // Only the worker class itself: workers built on it count as other devices.
        if (!element || element->GetRuntimeClass() != RUNTIME_CLASS(CPradolMan)) continue;
        ++number;
        auto* worker = static_cast<CPradolMan*>(element);
        if (worker->IsPowerOff() || worker->GetQueueLength() >= fewest) continue;
        chosen = worker;
        fewest = worker->GetQueueLength();
        index = number;
    }
    return chosen;
}
