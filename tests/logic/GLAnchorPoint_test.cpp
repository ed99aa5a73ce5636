// The anchor point: the next-anchor query and its lights, replacing the default link, the record
// and the per-device defaults, the sheet with its table page, the popup, and the drawing of the
// cone and the link lines.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/AnchorTable.h"
#include "logic/AnchorTableDlg.h"
#include "logic/GLAnchorPoint.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AnchorPointTest : public ::testing::Test {
protected:
    AnchorPointTest() { RegisterPropertySheetStrings(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    int numbers = 0;

    CGLAnchorPoint* Point(const char* name) { return Point(doc, name); }
    CGLAnchorPoint* Point(CKorvexDoc& in, const char* name) {
        auto* point = new CGLAnchorPoint;
        in.AddElement(point, TRUE);
        point->SetDeviceNameEx(name, FALSE);
        point->SetElementNumberOnly(++numbers);
        return point;
    }
    // What the views' connect commands do: the link on both ends.
    static void Link(CGLElement* from, const char* port, CGLElement* to) {
        from->AddControlLink1(port, to);
        to->AddControlLink2(port, from);
    }
    static std::vector<CGLElement*> Linked(CObList& links, const char* name) {
        std::vector<CGLElement*> out;
        for (CObject* o : links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName == name) out.push_back(link->m_pElement);
        }
        return out;
    }

    // Anchor A with neighbours B and C, default D and the table k1 -> X, k1 -> C, k2 terminal.
    struct Chain {
        CGLAnchorPoint *a, *b, *c, *d;
    };
    Chain MakeChain(CKorvexDoc& in) {
        Chain ch{Point(in, "A"), Point(in, "B"), Point(in, "C"), Point(in, "D")};
        Link(ch.a, "ControlConnect2", ch.b);
        Link(ch.a, "ControlConnect2", ch.c);
        Link(ch.a, "ControlConnect1", ch.d);
        ch.a->GetEntries().Add(new CAnchorTable("k1", "X", 0));
        ch.a->GetEntries().Add(new CAnchorTable("k1", "C", 0));
        ch.a->GetEntries().Add(new CAnchorTable("k2", "終端", 1));
        return ch;
    }
    static std::string Lights(const Chain& ch) {
        std::string s;
        for (CGLElement* e : {ch.a, ch.b, ch.c, ch.d}) s += e->IsBrighten() ? '1' : '0';
        return s;
    }
};

TEST_F(AnchorPointTest, TheQueryAnswersFromTheTableThenTheDefaultAndMovesTheLight) {
    Chain ch = MakeChain(doc);
    struct Case {
        const char* key;
        int pointLight;
        int useDefault;
        CGLElement* answer;
        const char* lightsAfter;  // A B C D, all starting as 1 0 0 0
    };
    const Case cases[] = {
        {"k1", 1, 1, ch.c, "0010"},     // the first k1 entry names no neighbour: the second answers
        {"k2", 1, 1, nullptr, "0000"},  // terminal: no fallback although D exists
        {"k3", 1, 1, ch.d, "0001"},     // no entry: the default
        {"k3", 1, 0, nullptr, "0000"},  // no entry, no default: only A's light goes off
        {"k1", 0, 1, ch.c, "1000"},     // without the point-light option no light changes
        {"k3", 0, 1, ch.d, "1000"},
    };
    for (const Case& c : cases) {
        ch.a->SetPointLight(c.pointLight);
        ch.a->SetUseDefault(c.useDefault);
        for (CGLElement* e : {ch.a, ch.b, ch.c, ch.d}) e->SetBrighten(e == ch.a);
        EXPECT_EQ(ch.a->ClearBrighten(c.key), c.answer) << c.key << c.pointLight << c.useDefault;
        EXPECT_EQ(Lights(ch), c.lightsAfter) << c.key << c.pointLight << c.useDefault;
    }

    // Any other element only switches its light off and answers none.
    CGLElement plain;
    plain.SetBrighten(1);
    EXPECT_EQ(plain.ClearBrighten("k1"), nullptr);
    EXPECT_EQ(plain.IsBrighten(), 0);

    // SetLight follows the option; a reset switches the light off.
    ch.a->SetBrighten(0);
    ch.a->SetPointLight(0);
    ch.a->SetLight(1);
    EXPECT_EQ(ch.a->IsBrighten(), 0);
    ch.a->SetPointLight(1);
    ch.a->SetLight(1);
    EXPECT_EQ(ch.a->IsBrighten(), 1);
    ch.a->Reset();
    EXPECT_EQ(ch.a->IsBrighten(), 0);
}

TEST_F(AnchorPointTest, ANewDefaultReplacesTheOldOneOnBothEnds) {
    CGLAnchorPoint* a = Point("A");
    CGLAnchorPoint* d = Point("D");
    CGLAnchorPoint* e = Point("E");
    CGLAnchorPoint* f = Point("F");
    CGLAnchorPoint* b = Point("B");
    Link(a, "ControlConnect1", d);
    Link(f, "ControlConnect1", d);  // F keeps D as its default throughout
    Link(a, "ControlConnect2", b);
    Link(a, "ControlConnect1", e);
    EXPECT_EQ(Linked(a->GetControlLinks1(), "ControlConnect1"), std::vector<CGLElement*>{e});
    EXPECT_EQ(Linked(e->GetControlLinks2(), "ControlConnect1"), std::vector<CGLElement*>{a});
    EXPECT_EQ(Linked(d->GetControlLinks2(), "ControlConnect1"), std::vector<CGLElement*>{f});
    EXPECT_EQ(Linked(a->GetControlLinks1(), "ControlConnect2"), std::vector<CGLElement*>{b});

    // Linking the default again changes nothing; other names go straight to the base.
    a->AddControlLink1("ControlConnect1", e);
    EXPECT_EQ(Linked(a->GetControlLinks1(), "ControlConnect1"), std::vector<CGLElement*>{e});
    EXPECT_EQ(Linked(e->GetControlLinks2(), "ControlConnect1"), std::vector<CGLElement*>{a});
    Link(a, "ControlConnect2", d);
    EXPECT_EQ(Linked(a->GetControlLinks1(), "ControlConnect2"), (std::vector<CGLElement*>{b, d}));
    EXPECT_EQ(a->GetDefaultNextPoint(), e);
}

// ---- Record and defaults ------------------------------------------------------------------------

void AppendInt(Bytes& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
TEST_F(AnchorPointTest, TheRecordFollowsTheElementAndAModelAnswersTheSameAfterOpening) {
    {
        // The record (of a point without links, whose entries the element record cannot have
        // written already): the element's, then version 1, the flag and the entries as an object
        // array.
        CGLAnchorPoint lone;
        lone.GetEntries().Add(new CAnchorTable("k1", "X", 0));
        lone.GetEntries().Add(new CAnchorTable("k1", "C", 0));
        lone.GetEntries().Add(new CAnchorTable("k2", "終端", 1));
        lone.SetUseDefault(0);
        CArchive out;
        lone.Serialize(out);
        CArchive base;
        lone.CGLElement::Serialize(base);
        Bytes expected = base.GetBuffer();
        AppendInt(expected, 1);
        AppendInt(expected, 0);
        // The array as the entries' own archive form writes it (its bytes are pinned by the
        // entry's tests), continued in the same archive so the class index is the same.
        const size_t before = base.GetBuffer().size();
        SerializeAnchorTables(base, lone.GetEntries());
        const Bytes array(base.GetBuffer().begin() + long(before), base.GetBuffer().end());
        ASSERT_GT(array.size(), 2u);
        EXPECT_EQ(array[0], 3);
        expected.insert(expected.end(), array.begin(), array.end());
        EXPECT_EQ(out.GetBuffer(), expected);
    }
    Bytes file;
    {
        CKorvexDoc model;
        MakeChain(model);
        model.SetRunningNumber(4);
        file = model.SaveToBytes();
    }
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(file));
    auto* a = DynamicDownCast<CGLAnchorPoint>(back.FindElementByName("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ClearBrighten("k1"), back.FindElementByName("C"));
    EXPECT_EQ(a->ClearBrighten("k2"), nullptr);
    EXPECT_EQ(a->ClearBrighten("k3"), back.FindElementByName("D"));
    EXPECT_EQ(static_cast<CAnchorTable*>(a->GetEntries()[2])->m_bTerminal, 1);
    EXPECT_EQ(back.SaveToBytes(), file);
    // The document keeps its anchor points in a list of their own (the plain element is not one).
    EXPECT_EQ(back.GetAnchorList().GetCount(), 4);
    auto* plain = new CGLElement;
    back.AddElement(plain, TRUE);
    EXPECT_EQ(back.GetAnchorList().GetCount(), 4);
}

TEST_F(AnchorPointTest, ANewPointWritesItsDefaultsAndLaterOnesReadThem) {
    {
        CGLAnchorPoint first;
        EXPECT_FLOAT_EQ(first.GetLength(), 0.3f);
        EXPECT_FLOAT_EQ(first.GetWidth(), 0.3f);
        EXPECT_FLOAT_EQ(first.GetHeight(), 0.1f);
        EXPECT_FLOAT_EQ(first.GetColor1Red(), 0.1f);
        EXPECT_FLOAT_EQ(first.GetColor1Green(), 0.4f);
        EXPECT_FLOAT_EQ(first.GetColor1Blue(), 0.1f);
        EXPECT_EQ(first.GetPointLight(), 1);
    }
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[AnchorPoint]\r\nColor_1_Red=25\r\nColor_1_Green=102\r\nColor_1_Blue=25\r\nNextLight=TRUE\r\n");
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "AnchorPoint", "NextLight", "false"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "AnchorPoint", "Color_1_Red", "255"));
    CGLAnchorPoint second;
    EXPECT_EQ(second.GetPointLight(), 0);
    EXPECT_FLOAT_EQ(second.GetColor1Red(), 1.0f);

    // The grouped parameters: the common ones without size, colours 2 and 3, speed, bar code and
    // form, then "NextLight".
    CPtrList list;
    second.BuildGroupedParameterList(&list);
    for (const char* gone : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"})
        EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    ASSERT_NE(FindParameter(&list, "NextLight"), nullptr);
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(list.GetTail()), FindParameter(&list, "NextLight"));
    DeleteParameterList(&list);
}

// ---- Sheet and popup -----------------------------------------------------------------------------

TEST_F(AnchorPointTest, TheSheetShowsTheTablePagePurgesAndAppliesTheTableAndTheLight) {
    Chain ch = MakeChain(doc);
    ASSERT_EQ(ch.a->EditProperties(), 1);
    CGeneralDialog* sheet = ch.a->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    CAnchorTableDlg* page = FindAnchorTablePage(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 303u);
    EXPECT_EQ(page->m_strDefaultDestination, "D");
    EXPECT_EQ(page->m_bValid, 1);
    std::vector<CString> offered;
    for (POSITION pos = page->m_listDestinations.GetHeadPosition(); pos;)
        offered.push_back(page->m_listDestinations.GetNext(pos));
    EXPECT_EQ(offered, (std::vector<CString>{"B", "C", "終端"}));
    // The general page's check 1 is the point light.
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[1], "Point亮灯");
    EXPECT_EQ(sheet->m_colorFormPage.m_bFormCheck[1], 1);
    sheet->PressCancel();

    // C unlinked: opening purges both k1 entries, the terminal one stays.
    ch.a->RemoveControlLink1(ch.c);
    ch.c->RemoveControlLink2(ch.a);
    ASSERT_EQ(ch.a->EditProperties(), 1);
    ASSERT_EQ(ch.a->GetEntries().GetSize(), 1);
    EXPECT_EQ(static_cast<CAnchorTable*>(ch.a->GetEntries()[0])->m_strKey, "k2");

    // k4 -> B registered on the page and applied is answered by the next query.
    sheet = ch.a->GetPropertySheet();
    page = FindAnchorTablePage(sheet);
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
    ASSERT_TRUE(page->UserSetText(CAnchorTableDlg::IDC_NEW_KEY, "k4"));
    ASSERT_TRUE(page->UserSelect(CAnchorTableDlg::IDC_DESTINATION_LIST, 0));
    ASSERT_TRUE(page->UserClick(CAnchorTableDlg::IDC_REGISTER));
    // The point light switched off on the general page: applying clears A's own light.
    ch.a->SetBrighten(1);
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&sheet->m_colorFormPage)));
    ASSERT_TRUE(sheet->m_colorFormPage.UserClick(CGeneralDialogPage3List::kFormCheckIds[1]));
    EXPECT_TRUE(sheet->PressOK());
    EXPECT_EQ(ch.a->GetPointLight(), 0);
    EXPECT_EQ(ch.a->IsBrighten(), 0);
    EXPECT_EQ(ch.a->IsModified(), 1);
    EXPECT_EQ(ch.a->ClearBrighten("k4"), ch.b);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(AnchorPointTest, ThePopupOffersTheLinkCommandsAndTheCommonOnes) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLAnchorPoint* a = Point("A");
    a->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    const auto& shown = menus.PopupMenus().back();
    EXPECT_EQ(shown.ids, (std::vector<UINT>{33137, 33136, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
    const std::map<UINT, CString> texts = {{33137, "与AnchorPoint相连"}, {33136, "与默认AnchorPoint 相连(&D)"},
                                           {33000, "取消连接(&I)"},     {32778, "属性(&P)"},
                                           {32837, "重置 (&S)"},        {32777, "删除(&D)"}};
    for (size_t i = 0; i < shown.ids.size(); ++i) {
        if (texts.count(shown.ids[i])) {
            EXPECT_EQ(shown.texts[i], texts.at(shown.ids[i])) << shown.ids[i];
        }
    }
}

// ---- Drawing -------------------------------------------------------------------------------------

TEST_F(AnchorPointTest, TheConeAloneUnselectedAndTheLinkLinesInTheirColoursWhenSelected) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    // Positions on pixel centres: the line to D runs along a pixel row, the one to B along a column.
    const auto centre = [](int pixel) { return float((pixel + 0.5) / 64.0 - 1.0); };
    const float ax = centre(40), ay = centre(30);
    CGLAnchorPoint* a = Point("A");
    CGLAnchorPoint* d = Point("D");
    CGLAnchorPoint* b = Point("B");
    a->SetPosition(ax, ay, 0.0f);
    d->SetPosition(0.8f, ay, 0.0f);
    b->SetPosition(ax, 0.7f, 0.0f);
    Link(a, "ControlConnect1", d);
    Link(a, "ControlConnect2", b);
    using RGB = std::array<int, 3>;
    const auto rgb = [&](double x, double y) {
        const auto p = gl->ReadPixel(int((x + 1.0) * 64.0), int((y + 1.0) * 64.0));
        return RGB{p[0], p[1], p[2]};
    };
    const auto close = [](RGB got, RGB want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 2) return false;
        return true;
    };
    const RGB black{0, 0, 0};

    // Unselected: the cone only, radius = length across x, height = height up y.
    gl->Reset();
    a->Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_NE(rgb(ax, ay + 0.03), black);
    EXPECT_EQ(rgb(0.78, ay), black);
    EXPECT_EQ(rgb(ax, 0.68), black);
    gl->Reset();
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { a->Draw(nullptr, 0, 0); }))
        for (const auto& v : p.vertices) minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]), maxY = std::max(maxY, v[1]);
    EXPECT_NEAR(minX, (ax - 0.3 + 1.0) * 64.0, 0.01);
    EXPECT_NEAR(maxX, (ax + 0.3 + 1.0) * 64.0, 0.01);
    EXPECT_NEAR(maxY, (ay + 0.1 + 1.0) * 64.0, 0.01);

    // Selected: a line to D in (0.5, 0.9, 0.5) and one to B in (0.9, 0, 0), up to their positions.
    a->SetSelected(1);
    gl->Reset();
    a->Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_TRUE(close(rgb(0.78, ay), {128, 230, 128}));
    EXPECT_TRUE(close(rgb(ax, 0.68), {230, 0, 0}));
    EXPECT_EQ(rgb(0.83, ay), black);
    EXPECT_EQ(rgb(ax, 0.73), black);

    // The frame captured while drawing is the one computed without a view.
    CLocalMatrixCalculator computed;
    CCameraMatrices identity;
    for (int i = 0; i < 4; ++i) identity.m_dModelview[5 * i] = 1.0;
    for (int i = 0; i < 3; ++i) identity.m_dInverseRotation[4 * i] = 1.0;
    CaptureElementMatrix(computed, a, identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a->GetLocalMatrix().GetCapturedMatrix()[i], computed.GetCapturedMatrix()[i], 1e-6) << i;
}

}  // namespace
