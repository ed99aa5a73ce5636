// The folding-container blender: containers of one barcode give their pieces to one carton, a
// picked one completes a new container that leaves after its wait, the barcode file sizes it,
// and its record, parameters and sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ModelFileBytes.h"
#include "common/OriconBlenderModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"

namespace {

class Receiver : public CGLElement {
public:
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

// Puts one blender, linked to a Receiver, into a fresh document. Members are destroyed in reverse
// order, so doc goes before the host it points to, and scope before the ui it refers to; keep the
// declarations in this order.
class BlenderTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLOriconSourceBlender* blender = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetStartDateTime(COleDateTime(2004, 9, 7, 0, 0, 0));
        doc.ResetClock();
        blender = new CGLOriconSourceBlender;
        doc.AddElement(blender, TRUE);
        // Logged() puts this exact name in front of the text it looks for, so the two must change
        // together.
        blender->SetDeviceNameEx("ORICON_SOURCE_BLENDER_00001", FALSE);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        blender->SetNextDevice(next);
    }
    // Unlinks the receiver while both elements still exist, before the document member is
    // destroyed.
    void TearDown() override { blender->SetNextDevice(nullptr); }
    // Builds a container holding one carton of product P and registers it in the document, but
    // does not hand it to the blender. Using the same product throughout is what lets pieces from
    // several containers add up in one carton. A picked value of 1 marks the container that
    // completes the merge.
    CGLOricon* Incoming(const char* barcode, int pieces, int picked = 0) {
        CString name;
        const int number = doc.MakeUniqueName("ORICON_BOX_", name);
        auto* oricon = new CGLOricon(0, 0, 0, name, number, &doc, nullptr);
        doc.AddElement(oricon, TRUE);
        oricon->SetBarcode(barcode);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("P");
        carton->SetQuantity(pieces);
        oricon->AcceptLoad(carton);
        oricon->SetPickState(picked);
        return oricon;
    }
    // Compares whole lines, not parts of them. The name is followed directly by a comma, so
    // callers pass the blank that starts the message as part of text.
    bool Logged(const std::string& text) const {
        const std::string line = "ORICON_SOURCE_BLENDER_00001," + text;
        return std::find(host.messages.begin(), host.messages.end(), line) != host.messages.end();
    }
    bool InModel(CGLElement* e) { return doc.GetModelList().Find(e) != nullptr; }
    // Drives the blender alone, without the document's clock, so elapsed time is exactly n times
    // dt.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) blender->UpdateStep(dt, FALSE, nullptr);
    }
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteText(const char* path, const std::string& text) { WriteModelFile(&doc, path, text); }
};

} // namespace

// Follows one merge from the first container to the ready state: a and b are unpicked and leave it
// open, c is picked and closes it.
TEST_F(BlenderTest, ContainersOfOneBarcodeAreMergedIntoANewOne) {
    CGLOricon* a = Incoming("B1", 4);
    CGLOricon* b = Incoming("B1", 5);
    CGLOricon* c = Incoming("B1", 6, 1);
    // An empty blender offers the container's own length plus 1.0, so a caller that asks for at
    // least the length finds room.
    EXPECT_FLOAT_EQ(blender->GetEntrySpace(nullptr, a), a->GetLength() + 1.0f);
    EXPECT_EQ(blender->AcceptLoad(a), 1);
    // The merged container exists from the first accepted one on, and it is a new element rather
    // than a itself.
    auto* made = DynamicDownCast<CGLOricon>(blender->GetLoad2());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(InModel(made));
    EXPECT_EQ(made->GetName().Left(7), "ORICON_");
    // The first container fixed the barcode at B1, so B2 is turned away both when asking for room
    // and when handed over directly.
    CGLOricon* other = Incoming("B2", 3);
    EXPECT_EQ(blender->GetEntrySpace(nullptr, other), 0.0f);
    EXPECT_EQ(blender->AcceptLoad(other), 0);
    EXPECT_EQ(blender->AcceptLoad(b), 1);
    EXPECT_FALSE(blender->IsReady());
    EXPECT_EQ(blender->AcceptLoad(c), 1);
    EXPECT_TRUE(blender->IsReady());
    EXPECT_EQ(made->GetBarcode(), "B1");
    // One stock entry, not three: 4 + 5 + 6 = 15 pieces in a single carton.
    ASSERT_EQ(made->GetStockList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(made->GetStockList().GetHead())->GetItemCount(), 15);
    EXPECT_EQ(blender->GetLoad(), nullptr);
    // Ready: nothing is taken.
    CGLOricon* late = Incoming("B1", 1);
    EXPECT_EQ(blender->GetEntrySpace(nullptr, late), 0.0f);
    EXPECT_EQ(blender->AcceptLoad(late), 0);
    // The emptied containers are queued in the deferred list, not deleted inside AcceptLoad, which
    // is why their pointers can still be looked up here.
    for (CGLElement* e : {a, b, c}) EXPECT_NE(doc.GetDeferredList().Find(e), nullptr);
}

TEST_F(BlenderTest, TheReadyContainerLeavesOnceItsWaitIsExceeded) {
    // A single container that is already picked both opens and completes the merge, so the blender
    // is ready at once.
    blender->AcceptLoad(Incoming("B1", 2, 1));
    ASSERT_TRUE(blender->IsReady());
    CGLElement* made = blender->GetLoad2();
    Steps(2, 0.5f);  // 1.0 is not more than the wait
    EXPECT_TRUE(next->taken.empty());
    // The third half second brings the time to 1.5, the first value above the wait of 1.0.
    Steps(1, 0.5f);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0], made);
    EXPECT_EQ(blender->GetCurrentGenerationCount(), 1);
    EXPECT_FALSE(blender->IsReady());
    EXPECT_EQ(blender->GetLoad2(), nullptr);

    // No room: it waits, and leaves on the first sub-step with room.
    blender->AcceptLoad(Incoming("B1", 2, 1));
    next->space = 0.0f;
    // 2.5 seconds pass, well beyond the wait, so only the missing room holds the container back.
    // The single step below then suffices, which shows that the wait does not start again once
    // there is room.
    Steps(5, 0.5f);
    EXPECT_EQ(next->taken.size(), 1u);
    next->space = 100.0f;
    Steps(1, 0.5f);
    EXPECT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(blender->GetCurrentGenerationCount(), 2);
}

// Waits are drawn as 0.5 + k * 0.015 with a whole k from 0 to 99, so the largest is 1.985. A new
// one is drawn at the handover, so the first container still uses the fixed 1.0.
TEST_F(BlenderTest, RandomWaitsFallOnTheirGrid) {
    blender->SetRandomGeneration(1);
    for (int i = 0; i < 5; ++i) {
        blender->AcceptLoad(Incoming("B1", 1, 1));
        const float wait = blender->GetInterval();
        if (i == 0) {
            EXPECT_FLOAT_EQ(wait, 1.0f);
        }
        // The wait must be exceeded, not just reached. A wait of 1.0 gives 4 + 2 = 6 steps, or 1.5
        // seconds; the spare steps find the blender empty and hand over nothing more.
        Steps(int(wait / 0.25f) + 2, 0.25f);
        ASSERT_EQ(next->taken.size(), size_t(i + 1));
        // Solves the drawn wait for k. Float division rarely gives an exact whole number, hence
        // the small tolerance here and at the lower bound.
        const float k = (blender->GetInterval() - 0.5f) / 0.015f;
        EXPECT_NEAR(k, std::round(k), 1e-3) << blender->GetInterval();
        EXPECT_GE(k, -1e-3);
        EXPECT_LT(k, 100.0f);
    }
}

TEST_F(BlenderTest, TheBarcodeFileSizesTheContainer) {
    // One barcode file with the switches that say which optional fields its lines carry, and the
    // size, wait and log result expected from it.
    struct Case {
        const char* text;
        int timeSwitch, formSwitch;
        float length, width, height, interval;
        bool formatError;
    };
    // In order: a time is expected but absent, so the line is not applied and the length stays 0.3
    // instead of 0.4; the same line is valid without the time switch; 00:00:05 becomes a wait of 5
    // seconds; blank, commented and other barcodes' lines are passed over and the first B1 line
    // wins over the second; with form 3 the width follows the length, 0.4 instead of the 0.3 in
    // the file.
    const Case cases[] = {
        {"B1, 0.4, 0.3, 0.2\n", 1, 0, 0.3f, 0.3f, 0.2f, 1.0f, true},
        {"B1, 0.4, 0.3, 0.2\n", 0, 0, 0.4f, 0.3f, 0.2f, 1.0f, false},
        {"B1,0.4,0.3,0.2,00:00:05\n", 1, 0, 0.4f, 0.3f, 0.2f, 5.0f, false},
        {"\n// B1,9,9,9\nB0,1,1,1\nB1,0.5,0.25,0.2\nB1,0.7,0.7,0.7\n", 0, 0, 0.5f, 0.25f, 0.2f, 1.0f, false},
        {"B1,0.4,0.3,0.2,3\n", 0, 1, 0.4f, 0.4f, 0.2f, 1.0f, false},
    };
    for (const Case& c : cases) {
        WriteText("Barcode.dat", c.text);
        blender->SetBarcodeFileEnabled(1);
        blender->SetFileHasGenerationTime(c.timeSwitch);
        blender->SetFileHasForm(c.formSwitch);
        blender->SetForm(c.formSwitch ? 3 : 0);
        // Undoes the wait left by the previous round, since a time in the file overwrites the
        // interval.
        blender->SetInterval(1.0f);
        // Without this, the format error of the first case would still be found in the later ones.
        host.messages.clear();
        blender->AcceptLoad(Incoming("B1", 1, 1));
        CGLElement* made = blender->GetLoad2();
        ASSERT_NE(made, nullptr) << c.text;
        EXPECT_FLOAT_EQ(made->GetLength(), c.length) << c.text;
        EXPECT_FLOAT_EQ(made->GetWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(made->GetHeight(), c.height) << c.text;
        EXPECT_FLOAT_EQ(blender->GetInterval(), c.interval) << c.text;
        EXPECT_EQ(Logged(" Time Format Error. File Barcode.dat Data B1"), c.formatError) << c.text;
        // With a wait of zero, one step of 0.5 already exceeds it. The blender has to be empty
        // before the next round, because a ready one refuses containers.
        blender->SetInterval(0.0f);  // hand it over
        Steps(1, 0.5f);
        ASSERT_EQ(blender->GetLoad2(), nullptr) << c.text;
    }
    // The blender is empty here, so this container starts a new merge and causes a lookup in a
    // file that does not exist; the outcome checked is a log line.
    blender->SetBarcodeFileName("missing.dat");
    blender->AcceptLoad(Incoming("B1", 1));
    EXPECT_TRUE(Logged(" is not specified."));
}

TEST_F(BlenderTest, TheRecordRoundTripsAndLoadingForgetsAReadyFlagWithoutItsContainer) {
    blender->SetInterval(2.5f);
    blender->SetRandom(1);
    blender->SetRandomGenerationMinTime(0.25f);
    blender->SetCurrentGenerationCount(7);
    blender->SetBarcodeFileName("codes.dat");
    blender->SetFileHasColor(1);
    blender->SetFileHasDivision(1);
    blender->SetLoadAlpha(0.5f);
    // Sets the flag with no merged container behind it, a state that loading has to drop.
    blender->SetReady(1);
    blender->SetNextDevice(nullptr);  // the test's receiver is no device a record can hold
    CArchive out;
    blender->Serialize(out);
    CGLOriconSourceBlender back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    // Reading must use up the whole record; leftover bytes would mean that the reading and writing
    // sides disagree on its fields.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetInterval(), 2.5f);
    EXPECT_EQ(back.GetRandom(), 1);
    EXPECT_FLOAT_EQ(back.GetRandomGenerationMinTime(), 0.25f);
    EXPECT_EQ(back.GetCurrentGenerationCount(), 7);
    EXPECT_EQ(back.GetBarcodeFileName(), "codes.dat");
    EXPECT_EQ(back.GetFileHasColor(), 1);
    EXPECT_EQ(back.GetFileHasDivision(), 1);
    EXPECT_FLOAT_EQ(back.GetLoadAlpha(), 0.5f);
    EXPECT_EQ(back.IsReady(), 0);
    CArchive again;
    // Loading cleared the flag, so it is set again to put both blenders in the same state. Only
    // then can the two records be compared byte for byte.
    back.SetReady(1);
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
    blender->Reset();
    EXPECT_EQ(blender->IsReady(), 0);
    EXPECT_EQ(blender->GetCurrentGenerationCount(), 0);
    // The file settings have their own reset, which returns the default name and also switches the
    // file off.
    EXPECT_EQ(blender->ResetBarcodeFile(), "Barcode.dat");
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 0);
}

// ---- Sheet, parameters and commands ----------------------------------------------------------------

TEST_F(BlenderTest, TheSheetChoosesTheBarcodeLineAndChecksTheRandomRange) {
    // Starts with the time field off, so that the format dialog first shows the four basic fields
    // and the click on 1283 turns time on rather than off.
    blender->SetFileHasGenerationTime(0);
    ASSERT_EQ(blender->EditProperties(), 1);
    CGeneralDialog* sheet = blender->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Oricon Source Blender");
    for (const MessageBoxRecord& box : ui.MessageBoxes()) ADD_FAILURE() << box.text;
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&page)));
    ASSERT_TRUE(page.UserClick(CGeneralDialogPage4::kCheckBoxIds[6]));  // the file on
    const UINT format = CGeneralDialogPage4::kFormatButtonIds[6];
    ASSERT_TRUE(page.IsControlEnabled(format));
    // The script must be registered before the format button is clicked, because that click opens
    // the modal dialog the script then operates.
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1287), "<条形码>,<长度>,<宽度>,<高度>");
        ASSERT_TRUE(d.UserClick(1281));  // colour
        ASSERT_TRUE(d.UserClick(1283));  // time
        EXPECT_EQ(d.GetDlgItemText(1287), "<条形码>,<长度>,<宽度>,<高度>,<色R>,<色G>,<色B>,<生成时间>");
        ASSERT_TRUE(d.UserClick(IDOK));
    });
    ASSERT_TRUE(page.UserClick(format));
    ASSERT_TRUE(page.UserSetText(CGeneralDialogPage4::kCheckEditIds[6], "codes.dat"));
    blender->SetRandomGeneration(1);
    // Puts the maximum below the minimum in force. Applying the sheet lowers the minimum to 0.4 to
    // match and shows one message, rather than rejecting the input.
    blender->SetRandomGenerationMaxTime(0.4f);
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(blender->GetFileHasColor(), 1);
    EXPECT_EQ(blender->GetFileHasGenerationTime(), 1);
    EXPECT_EQ(blender->GetFileHasForm(), 0);
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 1);
    EXPECT_EQ(blender->GetBarcodeFileName(), "codes.dat");
    EXPECT_FLOAT_EQ(blender->GetRandomGenerationMinTime(), 0.4f);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "随机时的最小时间间隔 =< 随机时的最大时间间隔");
}

TEST_F(BlenderTest, ParametersMenuAndFileResetCommand) {
    CPtrList list;
    blender->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "Color2R"), nullptr);
    std::vector<std::string> tail;
    // Walks backwards from the end and inserts at the front, so tail holds the last ten names in
    // list order.
    for (POSITION pos = list.GetTailPosition(); pos && tail.size() < 10;)
        tail.insert(tail.begin(), static_cast<CGLElementParamProperty*>(list.GetPrev(pos))->GetName().str());
    EXPECT_EQ(tail, (std::vector<std::string>{"Interval", "Random", "BarCode", "RandomGeneration", "Destination",
                                              "CurrentGenerationCount", "RandomGenerationMinTime",
                                              "RandomGenerationMaxTime", "BarcodeFileEnabled", "BarcodeFileName"}));
    // CPtrList does not free what its pointers refer to, so the parameter objects are released
    // explicitly.
    DeleteParameterList(&list);

    ElementContextMenu menu = blender->BuildContextMenu();
    ASSERT_FALSE(menu.popup.items.empty());
    const MenuItem& reset = menu.popup.items.back();
    EXPECT_EQ(reset.id, 33685u);
    EXPECT_EQ(reset.text, "文件重置(&F)");

    // The item runs the document's command on the selected blender.
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    blender->SetBarcodeFileEnabled(1);
    blender->SetBarcodeFileName("codes.dat");
    // The command carries no target of its own and acts on the current element, so the blender has
    // to be selected first.
    doc.SelectElement(blender);
    ASSERT_EQ(doc.GetCurrentElement(), blender);
    EXPECT_TRUE(commands.Execute(reset.id));
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 0);
    EXPECT_EQ(blender->GetBarcodeFileName(), "Barcode.dat");
}

// Writes an old record by hand and checks that it loads in full, with the fields it lacks left
// untouched.
TEST_F(BlenderTest, AVersionOneRecordHasNoDivisionSwitchAndNoAlpha) {
    blender->SetNextDevice(nullptr);
    CGLOriconSourceBlender base;
    CArchive out;
    // The qualified call writes only the base element's part, so the blender's own fields can
    // follow in the version one layout.
    base.CGLElement::Serialize(out);
    // The leading 1 is the version. The order of the values is the file format itself: 2.0 comes
    // back as the interval, 3.0 as the random maximum and 4 as the generation count.
    out << int32_t(1) << 2.0f << 0.5f << int32_t(0) << int32_t(1) << int32_t(0) << 3.0f << 1.0f << int32_t(4)
        << CString("old.dat") << int32_t(1) << int32_t(0) << int32_t(0) << int32_t(1) << int32_t(1);
    CGLOriconSourceBlender back;
    // Both values are set before loading, so that a field left alone can be told from one that
    // loading resets.
    back.SetFileHasDivision(1);
    back.SetLoadAlpha(0.25f);
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetInterval(), 2.0f);
    EXPECT_FLOAT_EQ(back.GetRandomGenerationMaxTime(), 3.0f);
    EXPECT_EQ(back.GetCurrentGenerationCount(), 4);
    EXPECT_EQ(back.GetBarcodeFileName(), "old.dat");
    EXPECT_EQ(back.GetFileHasColor(), 1);
    EXPECT_EQ(back.GetFileHasGenerationTime(), 0);
    EXPECT_EQ(back.GetFileHasDestination(), 1);
    EXPECT_EQ(back.GetBarcodeFileEnabled(), 1);
    EXPECT_EQ(back.GetFileHasDivision(), 1);  // not in the record: left as it was
    EXPECT_FLOAT_EQ(back.GetLoadAlpha(), 0.25f);
}

TEST(BlenderPlacement, TheAddDeviceCommandPlacesABlender) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* blender = DynamicDownCast<CGLOriconSourceBlender>(PlaceThroughAddCommand(doc, 33333));
    ASSERT_NE(blender, nullptr);
    // 22 is the length of the prefix, so the number that follows it is not compared.
    EXPECT_EQ(blender->GetName().Left(22), "ORICON_SOURCE_BLENDER_");
    EXPECT_FLOAT_EQ(blender->GetX(), 2.0f);
    doc.OnCloseDocument();
}

// Full red in colour one makes the first pixel channel a test for the body: 255 on it, 0 beside
// it.
TEST_F(BlenderTest, TheBodyIsDrawnTwiceAsWideInColourOne) {
    KX_REQUIRE_GL();
    blender->SetColor1(1.0f, 0.0f, 0.0f);
    GlTestContext::Get()->ResetToPlanView(1.0);
    blender->Draw(nullptr, 1, 1);
    // Projects a point at height zero to window coordinates and reads the pixel drawn there.
    auto at = [](double x, double z) {
        const auto w = GlTestContext::Get()->Project(x, 0.0, z);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    };
    EXPECT_EQ(at(0.0, 0.0)[0], 255);
    EXPECT_EQ(at(0.25, -0.25)[0], 255);  // inside 2 L x 2 W about the origin
    EXPECT_EQ(at(0.4, 0.4)[0], 0);       // beside it
    GlTestContext::Get()->Reset();
}

// ---- A run ---------------------------------------------------------------------------------------------

TEST(BlenderRun, ThreeContainersRideInAndOneMergedContainerReachesTheSink) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    OriconBlenderModel model = BuildOriconBlenderModel(doc);
    CGLOriconSourceBlender* blender = model.blender;
    CGLConveyer* input = model.input;
    CGLPartSink* sink = model.sink;
    ASSERT_NE(sink, nullptr);
    const std::vector<CGLOricon*> incoming = model.incoming;
    // Containers are known by name once they may be deleted: a deleted one's block goes to the next.
    std::vector<CString> incomingNames;
    for (CGLOricon* o : incoming) incomingNames.push_back(o->GetName());
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    // OnStartStop toggles, so calling it on a running document would stop it.
    if (!doc.IsRunning()) doc.OnStartStop();
    size_t fed = 0;
    // Each round offers at most one container, and fed moves on only after the conveyor has
    // accepted it, so a refused one is offered again a second later. The index is tested first,
    // which keeps incoming[fed] in range once all are in. Tick gets 0.0 because the fixed step of
    // 1.0 advances the run.
    for (int second = 0; second < 60; ++second) {
        // The test stands in for the device before the input conveyor.
        if (fed < incoming.size() && input->GetEntrySpace(nullptr, incoming[fed]) >= incoming[fed]->GetLength() &&
            input->AcceptLoad(incoming[fed]))
            ++fed;
        doc.Tick(0.0);
    }
    EXPECT_EQ(fed, 3u);
    EXPECT_EQ(blender->GetCurrentGenerationCount(), 1);
    // By now the pointers in incoming may refer to freed or reused memory, so the containers are
    // looked up only by the names saved before the run.
    for (const CString& name : incomingNames) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name.c_str();
    ASSERT_EQ(sink->GetChildList()->GetCount(), 1);
    // The list stores untyped pointers. They are first cast to the element type and only then
    // checked for being a container.
    auto* made = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(sink->GetChildList()->GetHead()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName().Left(7), "ORICON_");
    EXPECT_EQ(made->GetBarcode(), "B1");
    ASSERT_EQ(made->GetStockList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(made->GetStockList().GetHead())->GetItemCount(), 15);

    // The saved model holds the container at the sink and the blender's count.
    CKorvexDoc back;
    back.SetHost(&host);
    // Loads into a second document, so what is checked below can only come from the saved bytes.
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    auto* readSink = static_cast<CGLPartSink*>(back.FindElementByName("PART_SINK_00003"));
    ASSERT_NE(readSink, nullptr);
    ASSERT_EQ(readSink->GetChildList()->GetCount(), 1);
    auto* readMade = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(readSink->GetChildList()->GetHead()));
    ASSERT_NE(readMade, nullptr);
    EXPECT_EQ(readMade->GetBarcode(), "B1");
    auto* readBlender = static_cast<CGLOriconSourceBlender*>(back.FindElementByName("ORICON_SOURCE_BLENDER_00001"));
    ASSERT_NE(readBlender, nullptr);
    EXPECT_EQ(readBlender->GetCurrentGenerationCount(), 1);
    back.OnCloseDocument();
    doc.OnCloseDocument();
}
