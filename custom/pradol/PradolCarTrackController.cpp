/*
 * Steers pallets on a car track to the output section that serves the right automated warehouse.
 * Partners are found through the link map m_mapNamed2: the linked output sections and, for a
 * pallet that names no warehouse, the linked warehouse controller that picks one. An input section
 * reaches its controller through FindLinkedTo and then asks GetOutputSectionFor, which answers a
 * section name or an empty text after an error event. Command messages given to AddJob stay in
 * m_LoadList until Reset or the destructor deletes them.
 */
#include "custom/pradol/PradolCarTrackController.h"

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "fw/Archive.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolCarTrackController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kLevelError = 1;
constexpr int kEventSystem = 12;
}  // namespace

// The base constructor has already run its own Init, so the base defaults are set twice here; Init
// must stay repeatable.
CPradolCarTrackController::CPradolCarTrackController() { CPradolCarTrackController::Init(); }

// The controller base removes the held load and tells the parent.
CPradolCarTrackController::~CPradolCarTrackController() { DeleteCommandMessages(this, m_LoadList, FALSE); }

int CPradolCarTrackController::Init() {
    // Comes first because it also sets m_fSpare7 to 4.0, the value Time1 starts with.
    CPradolController::Init();
    m_nRecordVersion = kRecordVersion;
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetColor1(0.8f, 0.8f, 0.0f);
    SetColor2(0.2f, 0.2f, 0.2f);
    return 0;
}

// Goes past CPradolController::Serialize, so the shared data-file names are not part of this
// record.
void CPradolCarTrackController::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, m_nRecordVersion); }

void CPradolCarTrackController::BuildParameterList(CPtrList* list) {
    using C = CPradolCarTrackController;
    // The element's whole list, then the cycle time.
    CGLElement::BuildParameterList(list);
    AddFloatParameter(list, "Time1", &C::GetTime1, &C::SetTime1);
}

void CPradolCarTrackController::AddJob(std::unique_ptr<CMessage> message) {
    // The list holds raw pointers: release() hands the message over to it, and a null message is
    // dropped.
    if (message) m_LoadList.AddTail(message.release());
}

BOOL CPradolCarTrackController::Reset() {
    CGLElement::Reset();
    DeleteCommandMessages(this, m_LoadList, TRUE);
    return 1;
}

int CPradolCarTrackController::EditProperties() {
    return EditElementSheet("CarTrack Controller", "CarTrack Controller", {});
}

BOOL CPradolCarTrackController::InitializeFromFiles(CPradolController* initiator) {
    m_pCaller = initiator;
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        // Links to other kinds of element give null here and are skipped.
        if (auto* section = DynamicDownCast<CGLOutputSection>(static_cast<CGLElement*>(linked)))
            section->SetWaitClock(0.0f);
    }
    return TRUE;
}

void CPradolCarTrackController::LogError(const CString& text) {
    // Without a document there is no event log to write to, and the text is dropped.
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventSystem, this, LogTextError(text));
}

CPradolCarTrackController* CPradolCarTrackController::FindLinkedTo(CGLElement* element) {
    if (!element) return nullptr;
    CString name;
    void* linked = nullptr;
    for (POSITION pos = element->GetNamedLinks2().GetStartPosition(); pos;) {
        element->GetNamedLinks2().GetNextAssoc(pos, name, linked);
        // The map stores untyped pointers, so the cast back must name CGLElement, the type the
        // links are kept as, before the class check.
        if (auto* controller = DynamicDownCast<CPradolCarTrackController>(static_cast<CGLElement*>(linked)))
            return controller;
    }
    return nullptr;
}

CString CPradolCarTrackController::GetOutputSectionFor(CGLElement* load) {
    auto* pallet = DynamicDownCast<CPradolPallet>(load);
    // A load that is not a CPradolPallet is treated like a pallet without a warehouse name.
    CString warehouse = pallet ? pallet->GetWarehouseName() : CString();
    CString name;
    void* linked = nullptr;
    if (warehouse.IsEmpty()) {
        CPradolAutoWHController* controller = nullptr;
        // Stops at the first linked warehouse controller in map order.
        for (POSITION pos = m_mapNamed2.GetStartPosition(); pos && !controller;) {
            m_mapNamed2.GetNextAssoc(pos, name, linked);
            controller = DynamicDownCast<CPradolAutoWHController>(static_cast<CGLElement*>(linked));
        }
        if (!controller) {
            LogError("自動倉庫コントローラが接続されていない");
            return CString();
        }
        warehouse = controller->ChooseLeastOccupiedWarehouse();
    }
    // No warehouse (all full) is served by no section, not by a section linked to none.
    for (POSITION pos = warehouse.IsEmpty() ? nullptr : m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        auto* section = DynamicDownCast<CGLOutputSection>(static_cast<CGLElement*>(linked));
        // Answers the section's own name, not the key it has in the map.
        if (section && section->GetLinkedWarehouseName() == warehouse) return section->GetName();
    }
    LogError("自動倉庫" + warehouse + "に接続しているアウトプットセクションがない");
    return CString();
}
