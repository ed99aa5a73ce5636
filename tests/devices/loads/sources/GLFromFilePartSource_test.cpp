// The file-driven part source: barcodes line by line from its data file (line ends, blanks and
// commas, long lines, a missing file, the file's position over a reset and over saving), its record
// in the current, older and legacy layouts, its sheet, parameter rows, copies and add command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ScratchDir.h"
#include "core/ElementParamCache.h"
#include "core/GLElementParamProperty.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Stands in for the device after the source. It grants the same room to whoever asks and takes
// each load offered, so what arrives depends on the source, its file and this one number.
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

// The callback gets the archive before anything is written, so it can set the document or clear
// the version header first.
std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    CArchive out;
    write(out);
    return out.GetBuffer();
}

// Members are destroyed in reverse order, so the document goes before the host it reports to, the
// installed UI and the scratch folder. Keep doc below them.
class FromFilePartSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteBytes(const std::string& name, const std::string& bytes) { WriteModelFile(&doc, name, bytes); }
    Receiver* next = nullptr;
    CGLFromFilePartSource* source = nullptr;

    // The numbers are arranged by hand: the source takes 1, the receiver 2, and the running number
    // is set to 2 so that the next element made gets 3.
    void SetUp() override {
        doc.SetHost(&host);
        doc.SetPathName(CString(scratch.file("m.emu").c_str()));  // its files stand beside it
        doc.SetUnitCodes(0, 0, 0);  // millimetres and seconds
        source = Make(doc);
        next = new Receiver;
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        doc.AddElement(next, TRUE);
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
    }
    void TearDown() override { doc.OnCloseDocument(); }
    static CGLFromFilePartSource* Make(CKorvexDoc& in) {
        CString name;
        const int n = in.MakeUniqueName("FROM_FILE_PART_SOURCE_", name);
        auto* s = new CGLFromFilePartSource(0, 0, 0, name, n, 0, &in);
        in.AddElement(s, TRUE);
        return s;
    }
    // The barcodes of the boxes taken over n due steps.
    std::vector<std::string> Barcodes(CGLFromFilePartSource* from, Receiver* to, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            // The size is compared around the step because a step may yield no box, at the end of
            // the file or without room. Such steps add nothing to the result.
            const size_t before = to->taken.size();
            from->UpdateStep(2.0f, FALSE, nullptr);
            if (to->taken.size() > before) out.push_back(to->taken.back()->GetBarcode().str());
        }
        return out;
    }
    int CountMessages(const std::string& text) const {
        return int(std::count(host.messages.begin(), host.messages.end(), text));
    }
};

// A new source is made for each file, since a source keeps its place in the file it has opened and
// would not begin again with the new contents.
TEST_F(FromFilePartSourceTest, EachBoxTakesTheNextWholeLineOfTheDataFile) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> barcodes;
    };
    // The longest line still taken as a barcode; the next test shows 255 bytes being refused.
    const std::string longLine(254, 'x');
    // An empty line counts as a part: the blanks case gives a box with an empty barcode between
    // the other two, while an empty file gives no box at all.
    const std::vector<Case> cases = {
        {"LF", "P1\nP2\nP3\n", {"P1", "P2", "P3"}},
        {"CR LF", "P1\r\nP2\r\nP3\r\n", {"P1", "P2", "P3"}},
        {"last line without a line end", "P1\nP2\nP3", {"P1", "P2", "P3"}},
        {"blanks and commas belong to the barcode", " a,b \n\nc\n", {" a,b ", "", "c"}},
        {"a line of 254 bytes", longLine + "\nd\n", {longLine, "d"}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("partsource.dat", c.file);
        CGLFromFilePartSource* s = Make(doc);
        s->SetNextDevice(next);
        // Six steps are more than the three lines of the longest case, so the spare steps also
        // show that a closing line end adds no empty barcode.
        EXPECT_EQ(Barcodes(s, next, 6), c.barcodes);
        s->SetNextDevice(nullptr);
    }
    // The boxes are named by the running number.
    EXPECT_EQ(next->taken.front()->GetName(), CString("ORICON_00004"));
    // Number 4 follows the fixture's source (1), the receiver (2) and the first case's source (3).
    // Despite its ORICON_ name the box is a plain CGLBox.
    EXPECT_STREQ(next->taken.front()->GetRuntimeClass()->m_lpszClassName, "CGLBox");
    EXPECT_FLOAT_EQ(next->taken.front()->GetLength(), 0.1f);
    EXPECT_FLOAT_EQ(next->taken.front()->GetColor1Red(), 0.7f);
}

TEST_F(FromFilePartSourceTest, ALineTooLongForABarcodeIsReportedAndPassedOver) {
    const std::string longLine(255, 'y');
    WriteBytes("partsource.dat", "A\n" + longLine + "\nB\n");
    // The running number ends at 4, which is 2 from the fixture plus A and B, so the refused line
    // uses up no number and its tail does not turn into a barcode.
    EXPECT_EQ(Barcodes(source, next, 4), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(CountMessages("FROM_FILE_PART_SOURCE_00001, Data Format Error. File .\\partsource.dat Data " + longLine),
              1);
    // Nothing is left over of the line it passed.
    EXPECT_EQ(doc.GetRunningNumber(), 4);
}

TEST_F(FromFilePartSourceTest, TheFileStaysAtItsEndOverAResetAndStartsAgainInALoadedModel) {
    WriteBytes("partsource.dat", "P1\nP2\nP3\n");
    EXPECT_EQ(Barcodes(source, next, 5), (std::vector<std::string>{"P1", "P2", "P3"}));
    // A used-up file makes and deletes a box at every due step: the number comes back each time.
    EXPECT_EQ(doc.GetRunningNumber(), 5);
    // A reset does not rewind the file: further steps stay empty although the three lines are
    // still on disk.
    doc.OnReset();
    EXPECT_TRUE(Barcodes(source, next, 3).empty());

    source->SetNextDevice(nullptr);  // the receiver is no device a model file can hold
    ASSERT_TRUE(doc.OnSaveDocument(CString(scratch.file("m.emu").c_str())));
    CKorvexDoc back;
    back.SetHost(&host);
    ASSERT_TRUE(back.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    auto* copy = DynamicDownCast<CGLFromFilePartSource>(back.FindElementByName("FROM_FILE_PART_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    // The saved model does not carry the position. The loaded source has no file open, opens it
    // when it first needs a line and so begins at P1.
    EXPECT_EQ(copy->IsDataFileOpen(), 0);
    auto* receiver = new Receiver;
    back.AddElement(receiver, TRUE);
    copy->SetNextDevice(receiver);
    EXPECT_EQ(Barcodes(copy, receiver, 1), std::vector<std::string>{"P1"});
    back.OnCloseDocument();
}

TEST_F(FromFilePartSourceTest, AMissingFileIsReportedAtEveryStepOnWhichABoxFindsRoom) {
    const std::string text = "FROM_FILE_PART_SOURCE_00001,.\\partsource.dat is not specified.";
    EXPECT_TRUE(Barcodes(source, next, 3).empty());
    EXPECT_EQ(CountMessages(text), 3);
    // Room comes before the file: with none, these two steps add no message and the count stays at
    // 3.
    next->space = 0.0f;
    Barcodes(source, next, 2);
    EXPECT_EQ(CountMessages(text), 3);
    EXPECT_EQ(doc.GetRunningNumber(), 2);
    // The file appears: the source goes on with it.
    WriteBytes("partsource.dat", "LATE\n");
    next->space = 100.0f;
    // No reset is needed once the file exists. The second step finds the end of its single line.
    EXPECT_EQ(Barcodes(source, next, 2), std::vector<std::string>{"LATE"});
}

TEST_F(FromFilePartSourceTest, AFolderIsNoDataFile) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    // The name exists on disk, so a mere check for existence would let it through. The source
    // reports a folder in the same words as a file that is not there.
    std::filesystem::create_directory("parts");
    source->SetDataFileName("parts");
    EXPECT_TRUE(Barcodes(source, next, 2).empty());
    EXPECT_EQ(CountMessages("FROM_FILE_PART_SOURCE_00001,parts is not specified."), 2);
}

TEST_F(FromFilePartSourceTest, TheRecordIsVersionTwoWithTheFileNameAsStored) {
    // Model and data stand in different folders, so a name stored relative to the model would show
    // up in the byte comparison.
    doc.SetPathName(CString(scratch.file("models/model.emu").c_str()));
    const std::string data = scratch.file("data/parts.dat");
    source->SetDataFileName(CString(data.c_str()));
    source->SetFrequency(30.0f);
    source->SetInterval(2.0f);
    source->SetBoxSize(0.2f, 0.3f, 0.4f);
    source->SetBoxColor(0.1f, 0.2f, 0.3f);
    source->SetRandom(1);
    source->SetAddFailureTimeMode(1);
    source->SetNextDevice(nullptr);
    const std::vector<uint8_t> whole = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        source->Serialize(ar);
    });
    // The qualified call bypasses the override and writes the element part alone. The source's
    // record is this part followed by its own fields, so the expected bytes need no list of the
    // base fields.
    const std::vector<uint8_t> base = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        source->CGLElement::Serialize(ar);
    });
    // Builds the source's own fields in stored order. Version 0 means that no version number is
    // written, as in the legacy layout. The size goes out as height, length, width (0.3, 0.2,
    // 0.4), although SetBoxSize takes length, height, width.
    auto fields = [&](int version, bool withMode) {
        return Bytes([&](CArchive& ar) {
            if (version) ar << int32_t(version);
            ar << 30.0f << 2.0f << 0.0f << 0.3f << 0.2f << 0.4f << 0.1f << 0.2f << 0.3f << 0.7f << 0.1f << 0.2f
               << int32_t(1) << CString(data.c_str());
            if (withMode) ar << int32_t(1);
        });
    };
    std::vector<uint8_t> expected = base;
    const std::vector<uint8_t> v2 = fields(2, true);
    expected.insert(expected.end(), v2.begin(), v2.end());
    // Comparing bytes catches a field that changes place in writing and reading alike, which
    // reading back would not show.
    EXPECT_EQ(whole, expected);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool legacy;
        int mode;
    };
    std::vector<uint8_t> v1 = base;
    const std::vector<uint8_t> v1Fields = fields(1, false);
    v1.insert(v1.end(), v1Fields.begin(), v1Fields.end());
    CGLFromFilePartSource plain;
    // The legacy record turns the order round: source fields first, then the element part written
    // without a version header.
    std::vector<uint8_t> legacy = fields(0, false);
    const std::vector<uint8_t> legacyElement = Bytes([&](CArchive& ar) {
        ar.m_bVersionHeader = false;
        plain.CGLElement::Serialize(ar);
    });
    legacy.insert(legacy.end(), legacyElement.begin(), legacyElement.end());
    const std::vector<Case> cases = {
        {"version 2", whole, false, 1},
        {"version 1 has no failure-time mode", v1, false, 0},
        {"legacy: the source part first", legacy, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKorvexDoc other;
        other.SetHost(&host);
        other.SetVersionHeader(c.legacy ? FALSE : TRUE);
        CGLFromFilePartSource back;
        CArchive in(c.bytes);
        in.m_pDocument = &other;
        in.m_bVersionHeader = !c.legacy;
        back.Serialize(in);
        // A reader that takes too few fields leaves bytes over here, even if the values checked
        // below are right.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(back.GetDocument(), &other);
        EXPECT_EQ(std::string(back.GetDataFileName().c_str()), data);
        EXPECT_EQ(back.GetFrequency(), 30.0f);
        EXPECT_EQ(back.GetInterval(), 2.0f);
        EXPECT_EQ(back.GetChildLength(), 0.2f);
        EXPECT_EQ(back.GetBoxColor()[2], 0.3f);
        EXPECT_EQ(back.GetRandom(), 1);
        EXPECT_EQ(back.GetAddFailureTimeMode(), c.mode);
        // The legacy element part, read after the source part, holds the colour of its own.
        EXPECT_FLOAT_EQ(back.GetColor1Red(), c.legacy ? plain.GetColor1Red() : 0.7f);
    }
}

TEST_F(FromFilePartSourceTest, TheSheetShowsTheRateAndDataFileAndAppliesThem) {
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("From File Part Source"));
    CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_strClass, CString("Part Source"));
    EXPECT_EQ(general.m_fSpeed1, 60.0f);
    EXPECT_EQ(general.m_bSpeed1Shown, 1);
    EXPECT_EQ(general.m_strSpeed1Label, CString("部件生成周期"));
    EXPECT_EQ(general.m_strDataFile, CString(".\\partsource.dat"));
    EXPECT_EQ(general.m_bDataFileShown, 1);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 100.0f);

    // The rate is typed as text into its control, while the file name and colour are set in the
    // page fields. Apply has to gather both kinds.
    general.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1, "15");
    general.m_strDataFile = "other.dat";  // what the data-file button chose
    sheet->m_colorFormPage.m_fColor[1][1] = 0.5f;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetFrequency(), 15.0f);
    // Applying the rate also derives the interval from it: 60 / 15 = 4.
    EXPECT_EQ(source->GetInterval(), 4.0f);
    EXPECT_EQ(source->GetDataFileName(), CString("other.dat"));
    EXPECT_EQ(source->GetBoxColor()[1], 0.5f);
    source->DestroyProperties();

    CPtrList list{10};
    source->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    // Stops the test before names.end() - 5 could reach in front of the vector.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"DataFileName", "PartFrequency", "AddBoxInterval", "Random", "BarCode"}));
    for (const char* gone : {"Color2R", "Color3R", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    CMessageValue value;
    value.SetString("90");
    // Set by name, the frequency changes alone. The interval stays at the 4 from the sheet instead
    // of becoming 60 / 90.
    ASSERT_EQ(CElementParamCache::Instance().SetValueByName(source, "PartFrequency", value), 1);
    EXPECT_EQ(source->GetFrequency(), 90.0f);
    EXPECT_EQ(source->GetInterval(), 4.0f);
}

TEST_F(FromFilePartSourceTest, CreateInstanceAndCopy) {
    // The counters are reset to make number 1 certain whatever ran before, and again at the end
    // for the tests that follow.
    ResetInstanceCounters();
    CGLElement* made = CGLFromFilePartSource().CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), CString("PART_SOURCE_00001"));
    EXPECT_EQ(made->GetElementNumber(), 1);
    auto* copy = static_cast<CGLFromFilePartSource*>(made);
    source->SetBoxSize(0.2f, 0.3f, 0.4f);
    source->SetBoxColor(0.0f, 0.0f, 1.0f);
    source->SetFrequency(12.0f);
    source->SetDataFileName("mine.dat");
    // Copies from source into its argument. Size and frequency go over; the colour and the data
    // file name do not, so the copy keeps its own defaults.
    source->Copy(copy);
    EXPECT_EQ(copy->GetChildLength(), 0.2f);
    EXPECT_EQ(copy->GetChildHeight(), 0.3f);
    EXPECT_EQ(copy->GetChildWidth(), 0.4f);
    EXPECT_EQ(copy->GetFrequency(), 12.0f);
    EXPECT_EQ(copy->GetBoxColor()[2], 0.2f);  // the colour stays
    EXPECT_EQ(copy->GetDataFileName(), CString(".\\partsource.dat"));
    delete made;
    ResetInstanceCounters();
}

TEST_F(FromFilePartSourceTest, TheAddCommandPlacesASourceWhereTheUserClicks) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(32963).m_bEnabled);
    // It takes the command and then a click to place the source. The newest element is the tail of
    // the model list, and its number is 3 because the fixture stopped at 2.
    commands.Execute(32963);
    doc.OnPlacementClick();
    auto* placed = DynamicDownCast<CGLFromFilePartSource>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), CString("FROM_FILE_PART_SOURCE_00003"));
    EXPECT_EQ(placed->GetFrequency(), 60.0f);
    EXPECT_EQ(placed->GetBarcode(), CString("fromfile"));
}

} // namespace
