#include "common/PlannerStackerCraneModel.h"

#include "common/DocTestSupport.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr UINT kCrane = 32832, kInModeSection = 33332, kOutModeSection = 33590, kPalletSource = 32848,
               kStraightConveyor = 32780, kPartSink = 32821, kShippingController = 33039;

// A view whose click lands on the floor point the planner chose.
class FloorClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = m_x, z = m_z;
        return true;
    }
    float m_x = 0.0f, m_z = 0.0f;
};

class Planner {
public:
    explicit Planner(CKorvexDoc& doc) : m_doc(doc) {
        m_doc.AddDocumentCommands(m_commands);
        m_doc.SetHost(&m_host);
    }
    ~Planner() { m_doc.SetHost(nullptr); }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // The device of the menu command, placed with a click on the floor at (x, z).
    CGLElement* Place(UINT command, float x, float z) {
        m_host.m_x = x, m_host.m_z = z;
        const int before = m_doc.GetModelList().GetCount();
        m_commands.Execute(command);
        m_doc.OnPlacementClick();
        if (m_doc.GetModelList().GetCount() != before + 1) return nullptr;
        return static_cast<CGLElement*>(m_doc.GetModelList().GetTail());
    }
    // The command of the element's pop-up, with the element current; the element it added.
    CGLElement* FromPopup(CGLElement* element, UINT command) {
        m_doc.ClearSelection();
        m_doc.SelectElement(element);
        const int before = m_doc.GetModelList().GetCount();
        m_commands.Execute(command);
        m_doc.ClearSelection();
        if (m_doc.GetModelList().GetCount() != before + 1) return nullptr;
        return static_cast<CGLElement*>(m_doc.GetModelList().GetTail());
    }
    // 与下一个设备相连: the link the view makes when the next device is clicked.
    static void ConnectToNext(CGLElement* from, CGLElement* to) {
        if (from && to && from->CanConnectTo(to) && to->CanConnectFrom(from)) ConnectElements(from, to, 0, 0, 0);
    }
    // 与自动立体仓库相连 / 与设备相连: the job-target link the view makes when the crane is clicked.
    static void ConnectJobTarget(CGLElement* from, CGLElement* to) {
        if (!from || !to) return;
        from->AddToLinkList1(to);
        to->AddToLinkList2(from);
    }

private:
    CKorvexDoc& m_doc;
    CCommandTable m_commands;
    FloorClickHost m_host;
};

}  // namespace

void BuildPlannerStackerCraneModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    Planner planner(doc);
    CGLElement* crane = planner.Place(kCrane, 0.0f, 0.0f);
    if (!crane) return;
    // The crane's pop-up puts the input section at its (1.3, 0, 0.8), the output one at (-1.3, 0, 0.8).
    CGLElement* input = planner.FromPopup(crane, kInModeSection);
    CGLElement* output = planner.FromPopup(crane, kOutModeSection);
    CGLElement* source = planner.Place(kPalletSource, 6.0f, 0.8f);
    CGLElement* feed = planner.Place(kStraightConveyor, 3.5f, 0.8f);
    CGLElement* away = planner.Place(kStraightConveyor, -3.5f, 0.8f);
    CGLElement* sink = planner.Place(kPartSink, -6.0f, 0.8f);
    CGLElement* shipping = planner.Place(kShippingController, 0.0f, 4.0f);
    // The source's sheet: a pallet every 40 s.
    if (auto* pallets = DynamicDownCast<CGLPalletSource>(source)) pallets->SetInterval(40.0f);
    Planner::ConnectToNext(source, feed);
    Planner::ConnectToNext(feed, input);
    Planner::ConnectToNext(output, away);
    Planner::ConnectToNext(away, sink);
    Planner::ConnectJobTarget(shipping, crane);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> PlannerStackerCraneModelBytes() {
    CKorvexDoc doc;
    BuildPlannerStackerCraneModel(doc);
    return doc.SaveToBytes();
}
