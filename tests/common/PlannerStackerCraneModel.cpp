#include "common/PlannerStackerCraneModel.h"

#include "common/DocTestSupport.h"
#include "common/ExampleModel.h"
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

// The command of the element's pop-up, with the element current; the element it added.
CGLElement* FromPopup(CKorvexDoc& doc, CGLElement* element, UINT command) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.ClearSelection();
    doc.SelectElement(element);
    const int before = doc.GetModelList().GetCount();
    commands.Execute(command);
    doc.ClearSelection();
    if (doc.GetModelList().GetCount() != before + 1) return nullptr;
    return static_cast<CGLElement*>(doc.GetModelList().GetTail());
}

// 与下一个设备相连: the link the view makes when the next device is clicked.
void ConnectToNext(CGLElement* from, CGLElement* to) {
    if (from && to && from->CanConnectTo(to) && to->CanConnectFrom(from)) ConnectElements(from, to, 0, 0, 0);
}

// 与自动立体仓库相连 / 与设备相连: the job-target link the view makes when the crane is clicked.
void ConnectJobTarget(CGLElement* from, CGLElement* to) {
    if (!from || !to) return;
    from->AddToLinkList1(to);
    to->AddToLinkList2(from);
}

}  // namespace

void BuildPlannerStackerCraneModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    FloorClickHost host;
    doc.SetHost(&host);
    // The device of the menu command, placed with a click on the floor at (x, z).
    auto place = [&](UINT command, float x, float z) {
        host.clickX = x, host.clickZ = z;
        return PlaceThroughAddCommand(doc, command);
    };
    CGLElement* crane = place(kCrane, 0.0f, 0.0f);
    if (!crane) {
        doc.SetHost(nullptr);
        return;
    }
    // The crane's pop-up puts the input section at its (1.3, 0, 0.8), the output one at (-1.3, 0, 0.8).
    CGLElement* input = FromPopup(doc, crane, kInModeSection);
    CGLElement* output = FromPopup(doc, crane, kOutModeSection);
    CGLElement* source = place(kPalletSource, 6.0f, 0.8f);
    CGLElement* feed = place(kStraightConveyor, 3.5f, 0.8f);
    CGLElement* away = place(kStraightConveyor, -3.5f, 0.8f);
    CGLElement* sink = place(kPartSink, -6.0f, 0.8f);
    CGLElement* shipping = place(kShippingController, 0.0f, 4.0f);
    // The source's sheet: a pallet every 40 s.
    if (auto* pallets = DynamicDownCast<CGLPalletSource>(source)) pallets->SetInterval(40.0f);
    ConnectToNext(source, feed);
    ConnectToNext(feed, input);
    ConnectToNext(output, away);
    ConnectToNext(away, sink);
    ConnectJobTarget(shipping, crane);
    doc.SetHost(nullptr);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> PlannerStackerCraneModelBytes() { return SavedModelBytes(BuildPlannerStackerCraneModel); }
