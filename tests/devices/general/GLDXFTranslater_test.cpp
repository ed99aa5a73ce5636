// The DXF translater in a conveyor line: placement and its settings-file defaults, loads taking
// the part size and the drawing on their way through (and getting their own back when the next
// device refuses them or the translater goes), its record and the shared drawing records of a
// saved line, of pasted loads and of loads whose lender is missing, its parameter tree and sheet,
// and the gate and a passing load's drawing as drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>

#include <fstream>
#include <string>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/DxfSquare.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLDXFTranslater.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "propsheet/GeneralDialog.h"

namespace {

class ClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 0.0f, z = 0.0f;
        return true;
    }
};

// A next device that has room for any load but takes none.
class RefusingDevice : public CGLElement {
public:
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 10.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

class TranslaterTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    ClickHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    CGLConveyer* a = nullptr;
    CGLConveyer* b = nullptr;
    CGLDXFTranslater* translater = nullptr;

    void SetUp() override {
        // "square.dxf" is counted from the scratch folder, made current.
        std::filesystem::current_path(dir.path());
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLDXFTranslater* Place() {
        EXPECT_TRUE(commands.Execute(33731));
        doc.OnPlacementClick();
        return DynamicDownCast<CGLDXFTranslater>(doc.GetModelList().GetTail());
    }
    // A -> translater -> B; the translater shows the red square at part size 0.5 x 0.5 x 0.5.
    // B comes before the translater in the model list when bFirst is set.
    void BuildLine(bool drawingOn, bool bFirst = false) {
        a = new CGLConveyer(-3.0f, 0.0f, 0.0f, "CONVEYER_00001", 1, &doc);
        doc.AddElement(a, TRUE);
        doc.SetRunningNumber(1);
        b = new CGLConveyer(1.0f, 0.0f, 0.0f, "CONVEYER_00003", 3, &doc);
        if (bFirst) doc.AddElement(b, TRUE);
        translater = Place();
        ASSERT_NE(translater, nullptr);
        if (!bFirst) doc.AddElement(b, TRUE);
        doc.SetRunningNumber(3);
        a->SetNextDevice(translater);
        translater->SetNextDevice(b);
        if (drawingOn) LoadSquare(translater);
    }
    void LoadSquare(CGLDXFTranslater* t) {
        WriteBytes("square.dxf", kRedSquareDxf);
        t->GetDxfData()->m_strFileName = "square.dxf";
        t->GetDxfData()->m_bShow = 1;
        EXPECT_EQ(t->ApplyProperties(), 1);
    }
    CGLBox* Box(const char* name, float length) {
        auto* box = new CGLBox(-2.0f, 0.0f, 0.0f, name, "", 10, length, 0.4f, 0.6f, 0.0f, 0.0f, 1.0f, nullptr);
        box->SetDocument(&doc);
        box->SetDrawable(1);
        doc.AddElement(box, TRUE);
        return box;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m == text) return true;
        return false;
    }
};

TEST_F(TranslaterTest, PlacementWritesItsDefaultsAndTheMakeDefaultCommandAddsTheDrawingSize) {
    ui.SetKeyHeld(UiKey::Control, false);
    WriteBytes(SettingsFile(), "[Other]\r\nKey=1\r\n");
    CGLDXFTranslater* t = Place();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "DXF_TRANSLATER_00001");
    EXPECT_FLOAT_EQ(t->GetHeight(), 2.0f);
    const std::string keys =
        "[DXF Translater]\r\nLength=0.400000\r\nHeight=2.000000\r\nWidth=1.400000\r\nPartLength=0.500000\r\n"
        "PartHeight=0.500000\r\nPartWidth=0.500000\r\nDXFOffsetX=0.000000\r\nDXFOffsetZ=0.000000\r\n"
        "DXFOffsetY=0.000000\r\nDXFRotationX=0.000000\r\nDXFRotationZ=0.000000\r\nDXFRotationY=0.000000\r\n";
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Other]\r\nKey=1\r\n" + keys + "Color_1_Red=153\r\nColor_1_Green=102\r\nColor_1_Blue=51\r\n");

    // The make-default command writes the drawing's size as well; it is never read back.
    t->SetPartLength(0.8f);
    doc.SelectElement(t);
    EXPECT_TRUE(commands.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    const std::string written = ReadBytes(SettingsFile());
    EXPECT_NE(written.find("PartLength=0.800000\r\n"), std::string::npos);
    EXPECT_NE(written.find("Color_1_Blue=51\r\nOriginalLength=0.000000\r\nOriginalHeight=0.000000\r\n"
                           "OriginalWidth=0.000000\r\n"),
              std::string::npos)
        << written;
    WriteBytes(SettingsFile(), "[DXF Translater]\r\nPartWidth=0.7\r\nOriginalLength=9\r\nColor_1_Red=255\r\n");
    CGLDXFTranslater* next = Place();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->GetPartWidth(), 0.7f);
    EXPECT_FLOAT_EQ(next->GetDrawValue1(), 0.0f);
    EXPECT_FLOAT_EQ(next->GetColor1Red(), 1.0f);
}

TEST_F(TranslaterTest, ALoadPassingThroughTakesThePartSizeAndTheDrawing) {
    BuildLine(true);
    // The square measures 1 x 1 m and lies flat.
    EXPECT_FLOAT_EQ(translater->GetDrawValue1(), 1.0f);
    EXPECT_FLOAT_EQ(translater->GetDrawValue2(), 1.0f);
    EXPECT_FLOAT_EQ(translater->GetDrawValue3(), 0.0f);
    translater->SetModelOffsetY(0.25f);
    translater->SetModelRotY(90.0f);
    CGLBox* box = Box("BOX_00010", 1.2f);
    // B is asked about the box as it will arrive; the box keeps its own size meanwhile.
    const float space = translater->GetEntrySpace(a, box);
    EXPECT_FLOAT_EQ(box->GetLength(), 1.2f);
    box->SetLength(0.5f);
    box->SetWidth(0.5f);
    box->SetHeight(0.5f);
    EXPECT_FLOAT_EQ(space, b->GetEntrySpace(a, box));
    box->SetLength(1.2f);
    box->SetWidth(0.6f);
    box->SetHeight(0.4f);

    EXPECT_EQ(translater->AcceptLoad(box), 1);
    EXPECT_TRUE(b->GetChildList()->Find(box));
    EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 0.5f);
    EXPECT_EQ(box->GetDxfData(), translater->GetDxfData());
    EXPECT_EQ(box->GetDxfDrawing(), translater->GetDxfDrawing());
    EXPECT_FLOAT_EQ(box->GetDrawValue1(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetModelOffsetY(), 0.25f);
    EXPECT_FLOAT_EQ(box->GetModelRotY(), 90.0f);
    EXPECT_TRUE(box->NeedsModelRebuild());
    EXPECT_TRUE(Logged(translater->GetName().str() + ",BOX_00010 arrived at here."));

    // Deleting the translater gives the box its own (empty) drawing back.
    doc.SetUndoLimit(0);  // deleted at once, not kept for undo
    doc.RemoveElement(translater, 1);
    translater = nullptr;
    ASSERT_NE(box->GetDxfData(), nullptr);
    EXPECT_FALSE(box->GetDxfData()->HasDrawing());
}

TEST_F(TranslaterTest, WithTheDrawingOffALoadPassesUnchanged) {
    BuildLine(false);
    CGLBox* box = Box("BOX_00010", 1.2f);
    CDXFDataEntry* own = box->GetDxfData();
    EXPECT_FLOAT_EQ(translater->GetEntrySpace(a, box), b->GetEntrySpace(a, box));
    EXPECT_EQ(translater->AcceptLoad(box), 1);
    EXPECT_FLOAT_EQ(box->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 0.6f);
    EXPECT_EQ(box->GetDxfData(), own);
    EXPECT_TRUE(Logged(translater->GetName().str() + ",BOX_00010 arrived at here."));
}

TEST_F(TranslaterTest, SwitchedOffOrWithoutANextDeviceEveryLoadIsRefused) {
    BuildLine(true);
    CGLBox* box = Box("BOX_00010", 1.2f);
    translater->SetPower(0);
    EXPECT_FLOAT_EQ(translater->GetEntrySpace(a, box), 0.0f);
    EXPECT_EQ(translater->AcceptLoad(box), 0);
    translater->SetPower(1);
    translater->SetNextDevice(nullptr);
    EXPECT_FLOAT_EQ(translater->GetEntrySpace(a, box), 0.0f);
    EXPECT_EQ(translater->AcceptLoad(box), 0);
    EXPECT_FLOAT_EQ(box->GetLength(), 1.2f);
    EXPECT_NE(box->GetDxfData(), translater->GetDxfData());
    EXPECT_FALSE(Logged(translater->GetName().str() + ",BOX_00010 arrived at here."));
}

TEST_F(TranslaterTest, ARefusedLoadKeepsItsOwnSizesAndDrawing) {
    BuildLine(true);
    CGLBox* box = Box("BOX_00010", 1.2f);
    box->SetModelOffsetX(0.3f);
    auto check = [&] {
        EXPECT_FLOAT_EQ(box->GetLength(), 1.2f);
        EXPECT_FLOAT_EQ(box->GetWidth(), 0.6f);
        EXPECT_FLOAT_EQ(box->GetHeight(), 0.4f);
        EXPECT_NE(box->GetDxfData(), translater->GetDxfData());
        EXPECT_NE(box->GetDxfDrawing(), translater->GetDxfDrawing());
        EXPECT_FALSE(box->GetDxfData() && box->GetDxfData()->HasDrawing());
        EXPECT_FLOAT_EQ(box->GetModelOffsetX(), 0.3f);
        EXPECT_FLOAT_EQ(box->GetDrawValue1(), 0.0f);
    };
    // No room at B for half the part (0.25): refused before anything is given.
    b->SetLength(0.2f);
    EXPECT_EQ(translater->AcceptLoad(box), 0);
    check();
    // B refuses after the space test.
    RefusingDevice refusing;
    translater->SetNextDevice(&refusing);
    EXPECT_EQ(translater->AcceptLoad(box), 0);
    check();
    translater->SetNextDevice(b);
}

TEST_F(TranslaterTest, RecordRoundTripsAndOldFilesRegisterTheDrawing) {
    BuildLine(true);
    a->SetNextDevice(nullptr);  // the record alone, without its neighbours
    translater->SetNextDevice(nullptr);
    translater->SetPartLength(0.7f);
    translater->SetPartWidth(0.2f);
    translater->SetPartHeight(0.9f);
    CArchive out;
    out.WriteObject(translater);
    CKorvexDoc other;
    other.SetFileVersion(19);
    CArchive in(out.TakeBuffer());
    in.m_pDocument = &other;
    auto* read = static_cast<CGLDXFTranslater*>(in.ReadObject(RUNTIME_CLASS(CGLElement)));
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->GetPartLength(), 0.7f);
    EXPECT_FLOAT_EQ(read->GetPartWidth(), 0.2f);
    EXPECT_FLOAT_EQ(read->GetPartHeight(), 0.9f);
    EXPECT_EQ(read->GetDocument(), &other);
    EXPECT_TRUE(read->IsDrawingOn());
    EXPECT_TRUE(other.GetRegisteredDxfData().Find(read->GetDxfData()));
    EXPECT_TRUE(other.GetRegisteredDxfDrawings().Find(read->GetDxfDrawing()));
    delete read;
    EXPECT_TRUE(other.GetRegisteredDxfData().IsEmpty());
    other.OnCloseDocument();
}

// A box that took the translater's drawing holds the translater's records: the model opens again
// whichever of the two comes first in the file, the box showing the drawing and keeping its own.
class SavedLineTest : public TranslaterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SavedLineTest, ALoadShowingTheDrawingOpensAgainWithIt) {
    BuildLine(true, GetParam());
    CGLBox* box = Box("BOX_00010", 1.2f);
    ASSERT_EQ(translater->AcceptLoad(box), 1);
    CKorvexDoc other;
    other.SetHost(&host);
    ASSERT_TRUE(other.LoadFromBytes(doc.SaveToBytes()));
    auto* t = DynamicDownCast<CGLDXFTranslater>(other.FindElementByName(translater->GetName()));
    auto* readBox = DynamicDownCast<CGLBox>(other.FindElementByName("BOX_00010"));
    ASSERT_TRUE(t && readBox);
    EXPECT_EQ(readBox->GetDxfData(), t->GetDxfData());
    EXPECT_TRUE(t->IsDrawingOn());
    EXPECT_FLOAT_EQ(readBox->GetLength(), 0.5f);
    // Deleting the translater there gives the box its own drawing back; nothing is freed twice.
    other.SetUndoLimit(0);
    other.RemoveElement(t, 1);
    ASSERT_NE(readBox->GetDxfData(), nullptr);
    EXPECT_FALSE(readBox->GetDxfData()->HasDrawing());
    other.OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, SavedLineTest, ::testing::Bool());

// A box that took the translater's drawing, copied and pasted: it keeps the drawing only where the
// translater is pasted with it; otherwise it shows its own again and the drawing records read for it
// go (the leak checker of the sanitizer build sees any left behind). Into a new document and into
// the same one, whose translater holds records of its own.
TEST_F(TranslaterTest, APastedLoadKeepsALentDrawingOnlyWithItsTranslater) {
    struct Case {
        const char* what;
        bool withTranslater, withCarrier, sameDocument;
    } cases[] = {
        {"the carrier", false, true, false},
        {"the carrier, same document", false, true, true},
        {"the box alone, same document", false, false, true},
        {"the box alone", false, false, false},
        {"the line", true, true, false},
    };
    BuildLine(true);
    CGLBox* box = Box("BOX_00010", 1.2f);
    ASSERT_EQ(translater->AcceptLoad(box), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ClearSelection();
        if (c.withTranslater) doc.SelectElement(translater);
        if (c.withCarrier) doc.SelectElement(b);
        doc.SelectElement(box);
        CArchive out;
        doc.CopySelection(out);
        const std::vector<uint8_t> bytes = out.TakeBuffer();

        CKorvexDoc fresh;
        fresh.SetHost(&host);
        CKorvexDoc& target = c.sameDocument ? doc : fresh;
        const int before = target.GetModelList().GetCount();
        {
            CArchive in(bytes);
            target.MergeArchive(in, FALSE);
        }
        CGLBox* pasted = nullptr;
        CGLDXFTranslater* pastedTranslater = nullptr;
        for (CObject* o : target.GetSelection()) {
            if (auto* e = DynamicDownCast<CGLBox>(o)) pasted = e;
            if (auto* e = DynamicDownCast<CGLDXFTranslater>(o)) pastedTranslater = e;
        }
        if (c.withCarrier || c.sameDocument) {
            ASSERT_NE(pasted, nullptr);
            ASSERT_NE(pasted, box);
            ASSERT_NE(pasted->GetDxfData(), nullptr);
            if (c.withTranslater) {
                ASSERT_NE(pastedTranslater, nullptr);
                EXPECT_EQ(pasted->GetDxfData(), pastedTranslater->GetDxfData());
                EXPECT_TRUE(pasted->GetDxfData()->HasDrawing());
            } else {
                EXPECT_NE(pasted->GetDxfData(), translater->GetDxfData());
                EXPECT_FALSE(pasted->GetDxfData()->HasDrawing());
            }
        } else {
            // The box alone into a document without its carrier: nothing joins.
            EXPECT_EQ(target.GetModelList().GetCount(), before);
        }
        // The original still shows the drawing; the pasting document saves and opens again.
        EXPECT_EQ(box->GetDxfData(), translater->GetDxfData());
        CKorvexDoc again;
        again.SetHost(&host);
        EXPECT_TRUE(again.LoadFromBytes(target.SaveToBytes()));
        again.OnCloseDocument();
        fresh.OnCloseDocument();
    }
}

// A model whose loads show a drawing that no element of the model lends (the lender was left out of
// the file): each load opens showing its own drawing, and the records read for the lent one go.
TEST_F(TranslaterTest, ALoadShowingADrawingNoElementLendsOpensWithItsOwn) {
    CDXFFileEntry lentFile;
    CDXFDataEntry lentData;
    lentData.m_bShow = 1;
    std::vector<CGLElement*> loads = {
        new CGLBox(0.0f, 0.0f, 0.0f, "BOX_00001", "", 1, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, nullptr),
        new CGLBoxOfCarton(0.0f, 0.0f, 2.0f, "Box_Of_Carton_0002", "", 2, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f,
                           nullptr),
        new CGLPallet(0.0f, 0.0f, 4.0f, "PALLET_00003", 3, &doc, nullptr),
        new CGLOricon(0.0f, 0.0f, 6.0f, "ORICON_00004", 4, &doc, nullptr),
    };
    for (CGLElement* load : loads) {
        load->SetDocument(&doc);
        doc.AddElement(load, TRUE);
        load->SwapTexture(&lentFile, &lentData);
        ASSERT_EQ(load->GetDxfData(), &lentData) << load->GetName().str();
    }
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    for (CGLElement* load : loads) load->RestoreTexture();  // the records above are the test's

    CKorvexDoc other;
    other.SetHost(&host);
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    for (CGLElement* load : loads) {
        CGLElement* read = other.FindElementByName(load->GetName());
        ASSERT_NE(read, nullptr) << load->GetName().str();
        CDXFFileEntry* file = nullptr;
        CDXFDataEntry* data = nullptr;
        EXPECT_FALSE(read->GetSetAsideDrawing(&file, &data)) << load->GetName().str();
        ASSERT_NE(read->GetDxfData(), nullptr) << load->GetName().str();
        EXPECT_FALSE(read->GetDxfData()->HasDrawing()) << load->GetName().str();
    }
    EXPECT_FALSE(other.SaveToBytes().empty());
    other.OnCloseDocument();
}

TEST_F(TranslaterTest, ParameterTreeHasThePartGroupAndTheSheetOpens) {
    BuildLine(false);
    CPtrList tree;
    translater->BuildGroupedParameterList(&tree);
    for (const char* gone : {"Speed", "BarCode", "Form", "Color2", "Color3"})
        EXPECT_EQ(FindParameter(&tree, gone), nullptr) << gone;
    CGLElementParamProperty* part = FindParameter(&tree, "Part");
    ASSERT_NE(part, nullptr);
    CPtrList* members = GetGroupMembers(part);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->GetCount(), 3);
    const char* names[] = {"Length", "Height", "Width"};
    int i = 0;
    for (POSITION p = members->GetHeadPosition(); p; ++i)
        EXPECT_EQ(static_cast<CGLElementParamProperty*>(members->GetNext(p))->GetName(), names[i]);
    DeleteParameterList(&tree);

    CPtrList flat;
    translater->BuildParameterList(&flat);
    EXPECT_EQ(FindParameter(&flat, "Form"), nullptr);
    for (const char* gone : {"Color2R", "Color2G", "Color2B"}) EXPECT_EQ(FindParameter(&flat, gone), nullptr) << gone;
    DeleteParameterList(&flat);

    EXPECT_EQ(translater->EditProperties(), 1);
    ASSERT_NE(translater->GetPropertySheet(), nullptr);
    EXPECT_EQ(translater->GetPropertySheet()->GetTitle(), "DXF Translater");
}

// ---- As drawn --------------------------------------------------------------------------------------

class TranslaterDrawTest : public TranslaterTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
        TranslaterTest::SetUp();
    }
    void TearDown() override {
        TranslaterTest::TearDown();
        top_down_gl::End();
    }
};

TEST_F(TranslaterDrawTest, TheGateStandsInColour1AndAPassingBoxShowsTheDrawing) {
    BuildLine(true);
    translater->SetPosition(0.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    translater->Draw(nullptr, 0, 1);
    // The top beam covers the gate's width; beside it nothing is drawn.
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.5f), (std::array<int, 3>{153, 102, 51}));
    EXPECT_EQ(top_down_gl::ColourAt(0.5f, 0.0f), (std::array<int, 3>{0, 0, 0}));

    // A blue box shows the red square in its place once it took the drawing.
    CGLBox* box = Box("BOX_00010", 1.2f);
    box->SetPosition(0.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    box->Draw(nullptr, 1, 1);
    auto c = top_down_gl::ColourAt(0.0f, 0.0f);
    EXPECT_GT(c[2], c[0]);
    ASSERT_EQ(translater->AcceptLoad(box), 1);
    b->RemoveReference(box);
    box->SetParent(nullptr);
    box->SetPosition(0.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    box->Draw(nullptr, 1, 1);
    c = top_down_gl::ColourAt(0.1f, 0.1f);
    EXPECT_GT(c[0], 128);
    EXPECT_LT(c[2], 64);
    // The 1 m square is drawn at the part size: nothing at 0.4 m from the centre.
    EXPECT_EQ(top_down_gl::ColourAt(0.4f, 0.4f), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace

