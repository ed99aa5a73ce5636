// Trucks in a model run by the headless host: a part source fills a shipping truck, which keeps
// every box in the order of arrival; an arrival truck in the same model runs along unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/vehicles/GLNykaTrack.h"
#include "devices/vehicles/GLShkaTrack.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Part source (a box every 2 s) -> shipping truck; an arrival truck stands aside.
void BuildTruckModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    // Declared after host, so it is destroyed first and does not outlive the host it refers to.
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    auto* source = new CGLPartSource;
    source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPartInterval(2.0f);
    doc.AddElement(source, TRUE);
    auto* truck = new CGLShkaTrack(4.0f, 0.0f, 0.0f, "SHKA_TRACK_00002", 2, &doc);
    doc.AddElement(truck, TRUE);
    ConnectElements(source, truck, 0, 0, 0);
    // No ConnectElements call includes this truck; it stands in the model without a link to the
    // source.
    doc.AddElement(new CGLNykaTrack(0.0f, 0.0f, 8.0f, "TRACK_00003", 3, &doc), TRUE);
    // Matches the highest element number given above, 3.
    doc.SetRunningNumber(3);
}

}  // namespace

// The event output of the run serves as the reference: box names are collected from it in order
// and compared with the children of the truck in the saved model. The arrival truck is checked by
// comparing its serialized bytes from before and after the run.
TEST(TruckRun, TheShippingTruckKeepsEveryBoxInArrivalOrderAndTheArrivalTruckStaysAsItWas) {
    ScratchDir dir;
    std::string arrivalBefore;
    {
        CKorvexDoc doc;
        BuildTruckModel(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("trucks.emu").c_str())));
        CArchive ar;
        // Taken from the document before the run, as the bytes to compare with at the end.
        doc.FindElementByName("TRACK_00003")->Serialize(ar);
        arrivalBefore.assign(ar.GetBuffer().begin(), ar.GetBuffer().end());
    }
    const std::string command = KorvexRunProgram() + " " + dir.file("trucks.emu") + " --step 1 --seconds 60 --save " +
                                dir.file("after.emu") + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a
    // normal exit, so WIFEXITED is tested first.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt"));
    std::vector<std::string> added;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        // The size check guards f[6]. The name ends at the first space; without one, find gives
        // npos and substr keeps the whole field.
        if (f.size() >= 7 && f[4] == "ADD_ELEMENT") added.push_back(f[6].substr(0, f[6].find(' ')));
    }
    // At one box every 2 s, 60 s span 30 intervals; 29 boxes are added within the run.
    EXPECT_EQ(added.size(), 29u) << out;

    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* truck = dynamic_cast<CGLShkaTrack*>(saved.FindElementByName("SHKA_TRACK_00002"));
    ASSERT_NE(truck, nullptr);
    std::vector<std::string> held;
    for (CObject* o : *truck->GetChildList()) {
        auto* box = static_cast<CGLElement*>(o);
        EXPECT_EQ(box->GetParent(), truck);
        EXPECT_FALSE(box->IsDrawable());
        held.push_back(box->GetName().str());
    }
    // Vector equality covers count, names and order together, so a lost, repeated or swapped box
    // fails here.
    EXPECT_EQ(held, added);
    CArchive ar;
    saved.FindElementByName("TRACK_00003")->Serialize(ar);
    EXPECT_EQ(std::string(ar.GetBuffer().begin(), ar.GetBuffer().end()), arrivalBefore);
    saved.OnCloseDocument();
}
