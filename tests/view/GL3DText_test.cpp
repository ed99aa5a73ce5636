// The 3D text: placement and its settings-file defaults, the by-name text parameters, the record's
// versions, the lines of a multi-line text, and what it draws in a real view.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/FrontViewTest.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/GL3DText.h"
#include "view/KorvexView.h"

namespace {

// Exercises the 3D text through its data, with a headless UI, and through pixels read back from a
// rendered view. ClickHost answers each floor query with the point (1, 2), so a placement click
// needs no mouse. The pixel tests give the text a red and a blue colour and count pixels of each
// within bands of rows. Where the board has to fit the text they draw twice, since the board takes
// its width from the frame before.
class ClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.0f, z = 2.0f;
        return true;
    }
};

// scope is built from ui, so ui has to be declared first.
class TextTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
};

std::vector<uint8_t> StoreObject(CObject* object) {
    CArchive out;
    out.WriteObject(object);
    return out.TakeBuffer();
}
// Takes the bytes by value, so a caller keeps its own for later comparison. The returned pointer
// owns the object.
std::unique_ptr<CObject> ReadObject(std::vector<uint8_t> bytes) {
    CArchive in(std::move(bytes));
    return std::unique_ptr<CObject>(in.ReadObject(RUNTIME_CLASS(CGLElement)));
}

TEST_F(TextTest, CommandAndClickPlaceATextAndWriteItsDefaults) {
    // An unrelated section, which must survive when the text's defaults are written.
    WriteBytes(SettingsFile(), "[Other]\r\nKey=1\r\n");
    ClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command has to run first; the click then puts the text at ClickHost's point.
    EXPECT_TRUE(commands.Execute(33680));
    doc.OnPlacementClick();
    auto* text = DynamicDownCast<CGL3DText>(doc.FindElementByName("3D_TEXT_00001"));
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->GetX(), 1.0f);
    EXPECT_EQ(text->GetText(), "文字");
    // The form counts from 0 here and from 1 in the file: form 1 is written below as Form_1=2, and
    // Form_1=1 is later read as form 0.
    EXPECT_EQ(text->GetForm(), 1);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Other]\r\nKey=1\r\n[3DText]\r\nXScale=1.000000\r\nZScale=1.000000\r\nYScale=1.000000\r\n"
              "Width=3.000000\r\nColor_1_Red=25\r\nColor_1_Green=204\r\nColor_1_Blue=127\r\nColor_2_Red=25\r\n"
              "Color_2_Green=25\r\nColor_2_Blue=204\r\nForm_1=2\r\nForm_2=1\r\nBoadVisible=TRUE\r\n"
              "AutoBoadWidth=TRUE\r\n");
    doc.OnCloseDocument();

    // Stored defaults apply to the next text: form 0, a fixed 5 m board, no board.
    WriteBytes(SettingsFile(), "[3DText]\r\nForm_1=1\r\nWidth=5\r\nBoadVisible=false\r\nAutoBoadWidth=FALSE\r\n");
    // No command or click is involved: a text built directly already has the stored values. Both
    // false and FALSE switch an option off.
    CGL3DText next;
    EXPECT_EQ(next.GetForm(), 0);
    EXPECT_FLOAT_EQ(next.GetWidth(), 5.0f);
    EXPECT_EQ(next.GetBoardVisible(), FALSE);
    EXPECT_EQ(next.GetAutoBoardWidth(), FALSE);
    EXPECT_EQ(next.GetFontIndex(), 0);  // completed with the current value
}

TEST_F(TextTest, TextParametersByName) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGL3DText text;
    CPtrList list;
    text.BuildParameterList(&list);
    std::vector<CString> first;
    // GetNext moves pos on; the loop ends after four names or at the end of a shorter list.
    for (POSITION pos = list.GetHeadPosition(); pos && first.size() < 4;)
        first.push_back(static_cast<CGLElementParamProperty*>(list.GetNext(pos))->GetName());
    EXPECT_EQ(first, (std::vector<CString>{"Text", "FloatText", "IntText", "BoolText"}));
    EXPECT_EQ(FindParameter(&list, "Power"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Color3R"), nullptr);
    EXPECT_NE(FindParameter(&list, "Color2R"), nullptr);

    // The typed parameters all write the one text. 1.5 is stored as 1.500000, which then reads as
    // 1 when asked for as a whole number.
    FindParameter(&list, "IntText")->SetValueFromText(&text, "42", "");
    EXPECT_EQ(text.GetText(), "42");
    FindParameter(&list, "FloatText")->SetValueFromText(&text, "1.5", "");
    EXPECT_EQ(text.GetText(), "1.500000");
    EXPECT_FLOAT_EQ(text.GetFloatText(), 1.5f);
    EXPECT_EQ(text.GetIntText(), 1);
    // Blanks around the text are ignored. TRUE counts only in capitals, and otherwise a leading
    // number other than 0 is needed: -3x gives -3 and so TRUE, while true has no number and gives
    // FALSE.
    const struct {
        const char* text;
        int value;
    } bools[] = {{" 1 ", TRUE}, {"TRUE", TRUE}, {" TRUE\t", TRUE}, {"true", FALSE}, {"0", FALSE}, {"-3x", TRUE}, {"", FALSE}};
    for (const auto& c : bools) {
        text.SetText(c.text);
        EXPECT_EQ(text.GetBoolText(), c.value) << c.text;
    }
    // The text gets one fixed spelling: setting 1 stores TRUE.
    FindParameter(&list, "BoolText")->SetValueFromText(&text, "1", "");
    EXPECT_EQ(text.GetText(), "TRUE");
    text.SetBoolText(FALSE);
    EXPECT_EQ(text.GetText(), "FALSE");
    DeleteParameterList(&list);

    // The grouped list: the board width first, the scales as X, Z, Y, the font before the form.
    CPtrList tree;
    text.BuildGroupedParameterList(&tree);
    std::vector<CString> names;
    for (POSITION pos = tree.GetHeadPosition(); pos;)
        names.push_back(static_cast<CGLElementParamProperty*>(tree.GetNext(pos))->GetName());
    EXPECT_EQ(names.front(), "Dimention");
    EXPECT_EQ(names.back(), "Text");
    // Gives names.size() for an absent name. A missing Form2 therefore fails the next comparison,
    // as size + 1 lies beyond any position.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_EQ(at("Form2") + 1, at("Form"));
    for (const char* gone : {"Power", "Speed", "BarCode", "Color3"}) EXPECT_EQ(FindParameter(&tree, gone), nullptr);
    std::vector<CString> scale;
    CPtrList* members = GetGroupMembers(FindParameter(&tree, "Scale"));
    for (POSITION pos = members->GetHeadPosition(); pos;)
        scale.push_back(static_cast<CGLElementParamProperty*>(members->GetNext(pos))->GetName());
    EXPECT_EQ(scale, (std::vector<CString>{"X", "Z", "Y"}));
    EXPECT_NE(FindParameter(GetGroupMembers(FindParameter(&tree, "Boad")), "AutoWidthSize"), nullptr);
    DeleteParameterList(&tree);
}

// Stores a version 3 record and makes versions 1 and 2 from its bytes. Automatic width and
// multi-line are set to the opposite of what a missing field gives, so a value that was read can
// be told from one that was filled in.
TEST_F(TextTest, RecordVersions) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGL3DText text;
    text.SetText("AB");
    text.SetFontIndex(2);
    text.SetBoardVisible(0);
    text.SetAutoBoardWidth(0);
    text.SetMultiLine(1);
    const std::vector<uint8_t> bytes = StoreObject(&text);
    // ... board visible, automatic width, multi-line.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    auto read = ReadObject(bytes);
    auto* copy = DynamicDownCast<CGL3DText>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), "AB");
    EXPECT_EQ(copy->GetFontIndex(), 2);
    EXPECT_EQ(copy->GetBoardVisible(), 0);
    EXPECT_EQ(copy->GetAutoBoardWidth(), 0);
    EXPECT_EQ(copy->GetMultiLine(), 1);
    // Storing the copy again also covers fields that no getter above looks at.
    EXPECT_EQ(StoreObject(copy), bytes);

    // The version sits before the text "AB" (length byte 2): versions 1 and 2 end earlier.
    const size_t textAt = bytes.size() - 4 * 7 - 3;
    // The text takes 3 bytes, its length and two letters, and seven 4-byte fields follow, so its
    // length byte lies 28 + 3 = 31 bytes from the end. These two lines confirm the offsets before
    // the version is overwritten.
    ASSERT_EQ(bytes[textAt], 2);
    ASSERT_EQ(bytes[textAt - 4], 3);
    for (uint8_t version : {1, 2}) {
        // Version 2 loses the last 4 bytes, the multi-line field; version 1 loses 8, the automatic
        // width as well.
        std::vector<uint8_t> old(bytes.begin(), bytes.end() - 4 * (3 - version));
        old[textAt - 4] = version;
        // The assignment frees the object read before, so copy must be taken anew before it is
        // used.
        read = ReadObject(old);
        copy = DynamicDownCast<CGL3DText>(read.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetText(), "AB");
        EXPECT_EQ(copy->GetBoardVisible(), 0);
        // Version 1 lacks the field and gets 1 although 0 was set; version 2 still carries the 0.
        EXPECT_EQ(copy->GetAutoBoardWidth(), version == 1 ? 1 : 0) << int(version);
        EXPECT_EQ(copy->GetMultiLine(), 0);
    }
}

// The separator is a backslash followed by the letter n, not a line break. Each separator adds a
// line, so an empty text has one line and a lone separator gives two empty ones. A doubled
// backslash is no escape: the second one pairs with the n and the first stays in the line.
TEST_F(TextTest, SplitLinesAtBackslashN) {
    const struct {
        const char* text;
        std::vector<CString> lines;
    } cases[] = {
        {"A\\nB", {"A", "B"}},
        {"", {""}},
        {"one", {"one"}},
        {"\\n", {"", ""}},
        {"a\\\\nb\\n", {"a\\", "b", ""}},
        {"x\\ny", {"x", "y"}},
    };
    for (const auto& c : cases) {
        CStringList lines;
        EXPECT_EQ(CGL3DText::SplitLines(c.text, lines), int(c.lines.size())) << c.text;
        std::vector<CString> got;
        for (const CString& line : lines) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST_F(TextTest, SheetRowsMenuAndResizeBounds) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGL3DText text;
    // The second argument picks the bound: 0 gives the smallest size, 0.1, and 1 the largest, 10.
    for (int kind : {4, 5, 6}) {
        EXPECT_FLOAT_EQ(text.GetDimensionForKind(kind, 0), 0.1f);
        EXPECT_FLOAT_EQ(text.GetDimensionForKind(kind, 1), 10.0f);
    }
    EXPECT_FLOAT_EQ(text.GetDimensionForKind(1, 1), -1.0f);
    const MenuItem menu = LoadElementPopup(k3DTextPopup);
    // Fatal, because entries up to 6 are indexed below.
    ASSERT_EQ(menu.items.size(), 7u);
    EXPECT_EQ(menu.items[0].id, 32778u);
    EXPECT_EQ(menu.items[5].text, "用鼠标改变尺寸");
    EXPECT_EQ(menu.items[5].items.size(), 3u);
    EXPECT_EQ(menu.items[6].id, 32777u);
    EXPECT_EQ(text.EditProperties(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every row label is in the string table
}

// ---- Drawing ---------------------------------------------------------------------------------------------

class TextViewTest : public FrontViewTest {
protected:
    // The base set-up goes first, so that the distance set here is the one that lasts.
    void SetUp() override {
        FrontViewTest::SetUp();
        view.m_fDistance = 40.0f;
    }
    // Four bytes a pixel, bottom row first, as glReadPixels delivers them; RowAt counts rows the
    // same way.
    std::vector<uint8_t> Frame() {
        std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
        glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Pixels where the channel (0 red, 2 blue) is bright and the other two well below it.
    int CountDominant(int channel, int fromRow = 0, int toRow = GlTestContext::kHeight) {
        const std::vector<uint8_t> rgba = Frame();
        int n = 0;
        // toRow itself is not included. Clamping keeps a band that reaches past the picture from
        // indexing outside the buffer.
        for (int row = std::max(0, fromRow); row < std::min(toRow, GlTestContext::kHeight); ++row)
            for (int x = 0; x < GlTestContext::kWidth; ++x) {
                const uint8_t* p = &rgba[4 * (row * GlTestContext::kWidth + x)];
                // A red of 200 counts with a green of 90, since 180 is below 200, but not with a
                // green of 100. Grey and white never count.
                if (p[channel] > 80 && p[(channel + 1) % 3] * 2 < p[channel] && p[(channel + 2) % 3] * 2 < p[channel]) ++n;
            }
        return n;
    }
    // The texts stand this low, so that two lines fit into the picture.
    static constexpr float kBase = -1.5f;
    // The GL row (bottom up) of a height above the text's origin.
    int RowAt(double y) { return GlTestContext::kHeight - 1 - At(0.0, kBase + y, 0.1).second; }
    // Pure red and pure blue, so that CountDominant(0) and CountDominant(2) tell the two colours
    // apart.
    CGL3DText* AddText(const char* s) {
        auto* text = new CGL3DText;
        text->SetText(s);
        text->SetPosition(0.0f, kBase, 0.0f);
        text->SetElementNumberOnly(1);
        text->SetColor1(1.0f, 0.0f, 0.0f);
        text->SetColor2(0.0f, 0.0f, 1.0f);
        doc.AddElement(text, TRUE);
        return text;
    }
};

TEST_F(TextViewTest, BoardTakesTheWidthMeasuredInThePreviousFrame) {
    CGL3DText* text = AddText("文字");
    EXPECT_FLOAT_EQ(text->GetBoardWidth(), 0.1f);
    view.Render(1);
    // The first frame's board was 0.1 wide: a thin strip.
    const int first = CountDominant(2);
    // Drawing has measured the text, so the board width asked for now is the one the next frame
    // uses.
    const float measured = text->GetMeasuredWidth();
    EXPECT_GT(measured, 1.0f);
    EXPECT_FLOAT_EQ(text->GetBoardWidth(), measured);
    view.Render(1);
    const int second = CountDominant(2);
    // The added 100 keeps this meaningful even if the thin strip covered no pixel.
    EXPECT_GT(second, 4 * first + 100);
    // The wider board must not feed back into the measurement.
    EXPECT_FLOAT_EQ(text->GetMeasuredWidth(), measured);
}

TEST_F(TextViewTest, MultiLineTextsStackUpwardsOnATallerBoard) {
    CGL3DText* text = AddText("A\\nB");
    text->SetMultiLine(1);
    text->SetForm(0);
    text->SetBoardVisible(0);
    view.Render(1);
    EXPECT_EQ(text->GetLineCount(), 2);
    const float twoLines = text->GetMeasuredWidth();
    EXPECT_GT(twoLines, 0.3f);
    // A line is about one unit high, so each band holds one line.
    const int lowerLine = CountDominant(0, RowAt(0.15), RowAt(1.1));
    const int upperLine = CountDominant(0, RowAt(1.15), RowAt(2.1));
    EXPECT_GT(lowerLine, 10);
    EXPECT_GT(upperLine, 10);
    // A alone leaves the upper line empty: A is the lower one.
    text->SetText("A\\n");
    // The text still splits into two lines, A and an empty one, which is why A keeps its place.
    view.Render(1);
    EXPECT_GT(CountDominant(0, RowAt(0.15), RowAt(1.1)), 10);
    EXPECT_EQ(CountDominant(0, RowAt(1.15), RowAt(2.1)), 0);

    // The board is two line heights high.
    text->SetText("A\\nB");
    text->SetBoardVisible(1);
    // The first frame measures the new text, the second draws the board to that width.
    view.Render(1);
    view.Render(1);
    // Blue just below 2 and none from 2.1 upwards puts the board's top at two line heights.
    EXPECT_GT(CountDominant(2, RowAt(1.7), RowAt(1.9)), 0);
    EXPECT_EQ(CountDominant(2, RowAt(2.1), RowAt(2.5)), 0);
    // Without multi-line: one line that shows the backslash and the n, on a one-line board.
    text->SetMultiLine(0);
    view.Render(1);
    view.Render(1);
    EXPECT_EQ(text->GetLineCount(), 1);
    // Four characters now stand side by side, where each line had a single letter before.
    EXPECT_GT(text->GetMeasuredWidth(), twoLines * 1.5f);
    EXPECT_EQ(CountDominant(2, RowAt(1.1), RowAt(1.9)), 0);
    EXPECT_GT(CountDominant(2, RowAt(0.0), RowAt(0.9)), 0);
}

TEST_F(TextViewTest, FixedTextShowsColourOneOnItsBoardAndAloneWithoutIt) {
    view.Render(1);
    // The picture without a text, kept for comparison with the frame that has no board.
    const std::vector<uint8_t> empty = Frame();
    CGL3DText* text = AddText("TEST");
    text->SetForm(0);
    view.Render(1);
    view.Render(1);
    const int textPixels = CountDominant(0);
    EXPECT_GT(textPixels, 50);
    EXPECT_GT(CountDominant(2), textPixels);
    // The text's pixels lie within the board's rows.
    EXPECT_EQ(CountDominant(0, 0, RowAt(0.0) - 1), 0);

    // Without a board no width has to settle, so one frame is enough.
    text->SetBoardVisible(0);
    view.Render(1);
    const std::vector<uint8_t> bare = Frame();
    int changed = 0;
    for (size_t i = 0; i < bare.size(); i += 4)
        if (bare[i] != empty[i] || bare[i + 1] != empty[i + 1] || bare[i + 2] != empty[i + 2]) ++changed;
    EXPECT_EQ(CountDominant(2), 0);
    // With the board, red and blue together came to more than twice textPixels, so the upper bound
    // leaves no room for a board in some other colour.
    EXPECT_GE(changed, textPixels);
    EXPECT_LT(changed, textPixels * 2);
}

}  // namespace
