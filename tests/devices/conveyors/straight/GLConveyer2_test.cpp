// The tray conveyor's chain and sections, its defaults in the settings file, its model-file record
// (current and older layouts), its parameter rows, sheet, menu, resizing and the add-device command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/ParameterNames.h"
#include "common/SettingsFile.h"
#include "Conveyer2TestSupport.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Returns the first tray conveyor in the model list, or null when there is none. Insert sections
// stand in the same list and fail the cast, so they are passed over. Callers that go on to use the
// result assert that it is not null first.
CGLConveyer2* FindConveyer2(CKorvexDoc& doc) {
    for (CObject* o : doc.GetModelList())
        if (auto* c = DynamicDownCast<CGLConveyer2>(o)) return c;
    return nullptr;
}

} // namespace

// ---- Chain and sections -------------------------------------------------------------------------

TEST_F(Conveyer2Test, ChainAndSectionsFollowLengthAndTrayLength) {
    // The tray count is the length over the tray length, rounded up, plus one: 10 / 0.8 = 12.5
    // gives 13 + 1 = 14. Sections number the length over four tray lengths, rounded up: 10 / 3.2 =
    // 3.125 gives 4. The first one stands two tray lengths after the start, measured from the
    // conveyor's middle (-5 + 1.6 = -3.4), and the next ones follow three tray lengths apart.
    struct Case {
        float length, blockLength;
        int trays;
        std::vector<float> sections;
    } cases[] = {
        {10.0f, 0.8f, 14, {-3.4f, -1.0f, 1.4f, 3.8f}},
        {12.0f, 0.8f, 16, {-4.4f, -2.0f, 0.4f, 2.8f}},
        {8.0f, 0.5f, 17, {-3.0f, -1.5f, 0.0f, 1.5f}},  // L/B and L/4B whole: no extra tray or section
        {2.0f, 0.8f, 4, {0.6f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        CGLConveyer2* c = AddConveyer2(k.length, k.blockLength);
        ExpectPositions(BlockPositions(c), Chain(k.trays, k.blockLength));
        std::vector<float> xs;
        // Section positions count from the conveyor's middle, tray positions from its entry. With
        // a length of 8 a section at -3.0 therefore lies at 1.0 in the trays' measure, and the two
        // lists can't be compared directly.
        for (CGLElement* s : Sections(c)) {
            xs.push_back(s->GetX());
            EXPECT_FLOAT_EQ(s->GetZ(), 0.5f);
            EXPECT_EQ(s->GetParent(), c);
            EXPECT_FALSE(s->IsDrawable());
            EXPECT_EQ(s->GetName(), FormatString("INSERT_SECTION_%05d", s->GetElementNumber()));
            EXPECT_EQ(m_doc.FindElementByName(s->GetName()), s);
        }
        ExpectPositions(xs, k.sections);
        for (CGLConveyerBlock* b : Blocks(c)) {
            EXPECT_EQ(b->GetParent(), c);
            EXPECT_FLOAT_EQ(b->GetLength(), k.blockLength);
            EXPECT_FLOAT_EQ(b->GetWidth(), 0.4f);
            // A tray's first colour is the conveyor's second: blue 0.9 here is the 229 that the
            // settings test finds under Color_2_Blue.
            EXPECT_FLOAT_EQ(b->GetColor1Blue(), 0.9f);
            // The trays name the conveyor as parent but hold no document, unlike the sections,
            // which can be found in the model by name.
            EXPECT_EQ(b->GetDocument(), nullptr);
        }
        // Rebuilding from a shuffled chain gives the same chain in order.
        Blocks(c)[2]->SetX(100.0f);
        // The tray moved to 100 is now the furthest along, so the list order no longer matches the
        // positions. The rebuild has to restore both, starting again at minus one tray length.
        c->RebuildBlocks();
        ExpectPositions(BlockPositions(c), Chain(k.trays, k.blockLength));
    }
}

TEST_F(Conveyer2Test, RebuildAddsOrDropsTraysFromTheLowestAndTheirLoadsLeaveTheModel) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f);
    TestLoad* low = AddLoad("LOW");
    // The load goes on the tray at the lowest position, because that is the end the rebuild takes
    // trays from when there are too many.
    ASSERT_TRUE(Blocks(c)[0]->AcceptLoad(low));
    c->SetBlockLength(1.0f);
    // 8 / 1.0 + 1 = 9 trays are wanted out of 17. LOW rides one of the eight that go, so it must
    // leave the model with its tray.
    c->RebuildBlocks();  // 9 trays: the 8 lowest go
    ExpectPositions(BlockPositions(c), Chain(9, 1.0f));
    EXPECT_EQ(m_doc.FindElementByName("LOW"), nullptr);
    c->SetBlockLength(0.4f);
    c->RebuildBlocks();
    // 8 / 0.4 + 1 = 21, so this time the rebuild adds 12 trays to the 9.
    ExpectPositions(BlockPositions(c), Chain(21, 0.4f));
}

// ---- Faults mended ------------------------------------------------------------------------------

TEST_F(Conveyer2Test, ATrayLengthOfZeroOrBelowIsRefusedEverywhere) {
    CGLConveyer2* c = AddConveyer2();
    // A tray length can be set in four ways: the setter, the plain parameter row, the Length_2 row
    // inside the size group and the resize call. Each is tried with zero and with a negative value
    // and must leave 0.8 in place, since the tray count is found by dividing by this length.
    for (float bad : {0.0f, -0.5f}) {
        c->SetBlockLength(bad);
        EXPECT_FLOAT_EQ(c->GetBlockLength(), 0.8f);
        CGLElementParamProperty* row = FindParameter(CElementParamCache::Instance().GetParameterList(c), "トレイの長さ");
        ASSERT_NE(row, nullptr);
        row->SetValueFromText(c, FormatString("%g", double(bad)), "");
        EXPECT_FLOAT_EQ(c->GetBlockLength(), 0.8f);
        // This list is built for the test and has to be freed with DeleteParameterList, which is
        // done before the check so that nothing uses its rows afterwards. The list taken from the
        // cache above is not freed here.
        CPtrList grouped(10);
        c->BuildGroupedParameterList(&grouped);
        CGLElementParamProperty* dims = FindParameter(&grouped, "Dimention");
        ASSERT_NE(dims, nullptr);
        CGLElementParamProperty* length2 = FindParameter(GetGroupMembers(dims), "Length_2");
        ASSERT_NE(length2, nullptr);
        length2->SetValueFromText(c, FormatString("%g", double(bad)), "");
        DeleteParameterList(&grouped);
        EXPECT_FLOAT_EQ(c->GetBlockLength(), 0.8f);
        c->GetDimensionForKind2(1, CGLConveyer2::kResizeBlockLength, bad);
        EXPECT_FLOAT_EQ(c->GetBlockLength(), 0.8f);
    }
    EXPECT_EQ(c->GetBlocks().GetCount(), 14);
}

TEST_F(Conveyer2Test, AConveyorWithNoTraysStepsResetsAndAnswersWithoutFailing) {
    CGLConveyer2* c = AddConveyer2();
    c->SetLength(0.0f);  // no tray fits: ceil(0) + 1 = 1 tray, then none once the chain is emptied
    // SetLength leaves the existing chain alone, so the trays have to be taken out by hand. The
    // list holds plain pointers: deleting the trays leaves its entries behind, and RemoveAll must
    // follow before the conveyor is used again.
    for (CObject* o : c->GetBlocks()) delete o;
    c->GetBlocks().RemoveAll();
    EXPECT_EQ(c->UpdateStep(10.0f, FALSE, nullptr), 1);
    EXPECT_EQ(c->Reset(), 1);
    CGLElement* section = Sections(c)[0];
    // An insert section needs an empty tray to put its load on, so without trays it is told 0. Any
    // other sender is normally offered the tray length and falls back to its own length here.
    EXPECT_FLOAT_EQ(c->GetEntrySpace(section, nullptr), 0.0f);
    TestLoad* feeder = AddLoad("FEEDER", 0.6f);
    EXPECT_FLOAT_EQ(c->GetEntrySpace(feeder, nullptr), 0.6f);  // no tray: the sender's own length
}

TEST_F(Conveyer2Test, DeletingTheConveyorRemovesTheLoadsOnItsTraysAndItsSections) {
    m_doc.SetUndoLimit(0);
    CGLConveyer2* c = AddConveyer2();
    TestLoad* load = AddLoad("ON_TRAY");
    ASSERT_TRUE(Blocks(c)[3]->AcceptLoad(load));
    EXPECT_EQ(load->GetParent(), Blocks(c)[3]);
    // The name is copied before the removal, so that the check afterwards does not have to touch a
    // section that may be gone.
    const CString section = Sections(c)[0]->GetName();
    m_doc.RemoveElement(c, 0);
    EXPECT_EQ(m_doc.FindElementByName("ON_TRAY"), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(section), nullptr);
    // Six elements stood in the model: the conveyor, its four sections and the load. The trays
    // were never in it.
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 0);
}

// ---- Defaults -----------------------------------------------------------------------------------

TEST_F(Conveyer2Test, WithoutASettingsFileTheDefaultsAreWrittenUnderConveyer2) {
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLConveyer2 c; }
    // The fallback "?" marks a key that is not in the file, which is how the Color_3_Red check
    // below shows that no third colour is written.
    auto key = [](const char* k) { return std::string(fw::ReadProfileString(SettingsFile(), "Conveyer2", k, "?").str()); };
    EXPECT_EQ(key("BlockLength"), "0.800000");
    EXPECT_EQ(key("Length"), "10.000000");
    // The file keeps the speed per minute: 0.8 m/s x 60 = 48.
    EXPECT_EQ(key("Speed"), "48.000000");
    EXPECT_EQ(key("Color_1_Red"), "204");
    EXPECT_EQ(key("Color_1_Green"), "153");
    EXPECT_EQ(key("Color_1_Blue"), "76");
    EXPECT_EQ(key("Color_2_Red"), "102");
    EXPECT_EQ(key("Color_2_Green"), "102");
    // Colours are stored as whole numbers up to 255 with the fraction cut off: 0.9 x 255 = 229.5
    // becomes 229.
    EXPECT_EQ(key("Color_2_Blue"), "229");
    EXPECT_EQ(key("Form_1"), "1");
    EXPECT_EQ(key("Color_3_Red"), "?");

    // Read back: the stored values apply and the chain is laid out for them.
    fw::WriteProfileString(SettingsFile(), "Conveyer2", "Length", "4.000000");
    fw::WriteProfileString(SettingsFile(), "Conveyer2", "Width", "0.600000");
    CGLConveyer2 c;
    EXPECT_FLOAT_EQ(c.GetLength(), 4.0f);
    EXPECT_FLOAT_EQ(c.GetBlockWidth(), 0.6f);
    // 4 / 0.8 + 1 = 6 trays, where the default length of 10 would give 14. The constructor must
    // therefore read the settings before it lays the chain.
    ExpectPositions(BlockPositions(&c), Chain(6, 0.8f));
}

// ---- Record -------------------------------------------------------------------------------------

TEST_F(Conveyer2Test, SavingAndReadingKeepsOneChainWithAndWithoutASettingsFile) {
    for (bool settings : {false, true}) {
        SCOPED_TRACE(settings);
        ScratchDir dir;
        // With Control held the constructor leaves the settings file alone; without it the
        // defaults are written and read. The two passes cover both ways in which an object can be
        // set up before its record is read.
        m_host.SetKeyHeld(UiKey::Control, !settings);
        if (settings) {
            CGLConveyer2 writer;  // creates the settings file
            ASSERT_EQ(fw::ReadProfileString(SettingsFile(), "Conveyer2", "BlockLength", ""), CString("0.800000"));
        }
        CKorvexDoc doc;
        CString name;
        const int number = doc.MakeUniqueName(CGLConveyer2::kNamePrefix, name);
        auto* c = new CGLConveyer2(0, 0, 0, name, number, &doc);
        doc.AddElement(c, TRUE);
        // The constructor made four sections for the default length. They are removed first,
        // otherwise the document would hold them beside the four made for 12 m. Sections returns a
        // copy of the list, so removing while looping is sound.
        for (CGLElement* s : Sections(c)) doc.RemoveElement(s, 1);
        c->SetLength(12.0f);
        c->CreateBlocks();
        c->CreateInsertSections();
        std::vector<uint8_t> bytes = doc.SaveToBytes();
        doc.OnCloseDocument();
        // Each round loads what the round before it saved. If reading added the stored trays to a
        // chain that was already built, instead of replacing it, the count would go past 16.
        for (int round = 0; round < 3; ++round) {
            CKorvexDoc back;
            ASSERT_TRUE(back.LoadFromBytes(bytes));
            CGLConveyer2* r = FindConveyer2(back);
            ASSERT_NE(r, nullptr);
            ExpectPositions(BlockPositions(r), Chain(16, 0.8f));
            ASSERT_EQ(r->GetInsertSections().GetCount(), 4);
            EXPECT_EQ(static_cast<CGLElement*>(r->GetInsertSections().GetHead())->GetParent(), r);
            // The trays are the conveyor's alone: none became an element of the model.
            EXPECT_EQ(back.GetModelList().GetCount(), 5);
            bytes = back.SaveToBytes();
            back.OnCloseDocument();
        }
    }
}

TEST_F(Conveyer2Test, TheRecordRoundTripsFieldsWaitingTrayAndLoads) {
    CGLConveyer2* c = AddConveyer2(4.0f, 0.5f);
    c->SetAuxFlag(3);
    TestLoad* load = AddLoad("CARRIED");
    // With a length of 4 and trays of 0.5 the last of the 9 trays stands at 3.5. The step moves it
    // 0.5 s x 0.8 = 0.4 to 3.9, its centre at 4.15 passes the exit at 4.0, and with a load and no
    // receiver it has to wait.
    ASSERT_TRUE(Blocks(c)[8]->AcceptLoad(load));
    c->UpdateStep(0.5f, FALSE, nullptr);  // no next device: the loaded tray at the exit waits
    ASSERT_EQ(c->GetWaitingBlock(), Blocks(c)[8]);

    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(m_doc.SaveToBytes()));
    CGLConveyer2* r = FindConveyer2(back);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetBlockRecordVersion(), 5);
    EXPECT_FLOAT_EQ(r->GetBlockLength(), 0.5f);
    EXPECT_EQ(r->GetAuxFlag(), 3);
    ExpectPositions(BlockPositions(r), BlockPositions(c));
    ASSERT_NE(r->GetWaitingBlock(), nullptr);
    // The waiting tray must be the very object in the chain that was read. A separate copy would
    // never be released when the tray in the chain hands over its load.
    EXPECT_EQ(r->GetWaitingBlock(), Blocks(r)[8]);
    CGLElement* carried = Blocks(r)[8]->GetBlockLoad();
    ASSERT_NE(carried, nullptr);
    // The same holds for the load: the tray and the model must share one object.
    EXPECT_EQ(carried, back.FindElementByName("CARRIED"));
    back.OnCloseDocument();
}

namespace {

// Writes the tray conveyor's own record of an older version: the trays as a count, their objects
// and then each one's record again, and no matrix record before version 4.
std::vector<uint8_t> OldBlockRecord(int v, CGLConveyer2& source) {
    CArchive ar;
    // After the version come the tray length 0.5, height 0.002 and width 0.3, which the test below
    // checks, and then three more floats. The order is the file layout and must not change.
    ar << int32_t(v) << 0.5f << 0.002f << 0.3f << 0.1f << 0.2f << 0.3f;
    ar.WriteObject(nullptr);  // no waiting tray
    if (v > 1) ar << int32_t(7);
    if (v > 3) CLocalMatrixCalculator(source.GetBlockFrame()).Serialize(ar);
    // The trays name the conveyor being read as their carrier; written apart here, they name none.
    for (CObject* o : source.GetBlocks()) static_cast<CGLElement*>(o)->SetParent(nullptr);
    ar << int32_t(source.GetBlocks().GetCount());
    for (CObject* o : source.GetBlocks()) ar.WriteObject(o);
    // This second pass is part of the old layout: the reader expects the records again after all
    // the objects, and leaving them out would shift everything that follows.
    for (CObject* o : source.GetBlocks()) o->Serialize(ar);
    ar.WriteCount(0);  // no sections
    return ar.TakeBuffer();
}

} // namespace

TEST_F(Conveyer2Test, OlderRecordsReadTheirFieldsAndReplaceTheChain) {
    // Version 2 has no matrix record and version 4 has one, so the pair covers both sides of that
    // change. The speed rule at the end also differs between them.
    for (int v : {2, 4}) {
        SCOPED_TRACE(v);
        CGLConveyer2 source;
        source.SetLength(2.0f);
        source.SetBlockLength(0.5f);
        source.CreateBlocks();  // 5 trays
        // In a regular chain this tray would stand at 0. The odd position shows that the stored
        // positions are taken over and not worked out again from the length.
        Blocks(&source)[1]->SetX(1.25f);
        source.SetSpeed(0.3f);
        const std::vector<uint8_t> bytes = OldBlockRecord(v, source);

        CGLConveyer2 c;
        c.SetSpeed(0.3f);
        c.CreateBlocks();  // 14 trays built before the record is read
        CArchive in{std::vector<uint8_t>(bytes)};
        c.SerializeBlockRecord(in);
        // Reading must use up the record exactly; bytes left over would mean that a field of this
        // version was skipped.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(c.GetBlockLength(), 0.5f);
        EXPECT_FLOAT_EQ(c.GetBlockHeight(), 0.002f);
        EXPECT_FLOAT_EQ(c.GetBlockWidth(), 0.3f);
        EXPECT_EQ(c.GetAuxFlag(), 7);
        // Below version 3 the speed is set back to 0.8 while reading, although it was 0.3 before.
        // From then on it is left as it was.
        EXPECT_FLOAT_EQ(c.GetSpeed(), v < 3 ? 0.8f : 0.3f);
        ExpectPositions(BlockPositions(&c), BlockPositions(&source));
        for (CGLConveyerBlock* b : Blocks(&c)) EXPECT_EQ(b->GetParent(), &c);
    }
}

// ---- Parameter rows -----------------------------------------------------------------------------

TEST_F(Conveyer2Test, RowsRepeatTheSharedOnesAfterTheStraightConveyorsAndTheFileGroupsTheSizes) {
    CGLConveyer2* c = AddConveyer2();
    const auto names = ParameterNames(CElementParamCache::Instance().GetParameterList(c));
    const std::vector<std::string> own = {"Form", "Legs", "Speed", "トレイの長さ", "Arrow", "InputRotation",
                                          "LogChildElementCount"};
    // Asserted because the next line counts back from the end of the list and would run off the
    // front of a shorter one.
    ASSERT_GT(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    // (The element's own "Form" row stays before the conveyor's, which reads the auxiliary flag.)
    for (const char* twice : {"Legs", "Speed", "Arrow", "InputRotation", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), twice), 2) << twice;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Color3R"), 0);

    CPtrList grouped(10);
    c->BuildGroupedParameterList(&grouped);
    const auto top = ParameterNames(&grouped);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), "Dimention");
    EXPECT_EQ(std::count(top.begin(), top.end(), "Dimention"), 1);
    EXPECT_EQ(std::count(top.begin(), top.end(), "BarCode"), 0);
    EXPECT_EQ(std::count(top.begin(), top.end(), "Color3"), 0);
    EXPECT_EQ(std::vector<std::string>(top.end() - 2, top.end()), (std::vector<std::string>{"Arrow", "Legs"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention"))),
              (std::vector<std::string>{"Length", "Length_2", "Height", "Width"}));
    FindParameter(GetGroupMembers(FindParameter(&grouped, "Dimention")), "Length_2")->SetValueFromText(c, "0.6", "");
    EXPECT_FLOAT_EQ(c->GetBlockLength(), 0.6f);
    DeleteParameterList(&grouped);
}

// ---- Sheet, resizing and menu -------------------------------------------------------------------

TEST_F(Conveyer2Test, TheSheetRebuildsReWidthsAndTurnsByTheInputChoice) {
    CGLConveyer2* c = AddConveyer2(12.0f, 0.8f);
    ASSERT_EQ(c->EditProperties(), 1);
    CGeneralDialog* sheet = c->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("Conveyer2 Parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Straight Conveyer");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "货盘长度");
    // The sheet shows millimetres while the conveyor keeps metres, so 0.8 appears as 800.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 800.0f);
    // A new tray length rebuilds the chain.
    sheet->m_dimensionPage.m_fDimension[4] = 1500.0f;
    sheet->m_parameterPage.m_nSelect[1] = 2;
    ASSERT_TRUE(sheet->PressApply());
    // 12 / 1.5 + 1 = 9 trays. The same Apply turns input choice 2 into a rotation of 90 degrees.
    ExpectPositions(BlockPositions(c), Chain(9, 1.5f));
    EXPECT_FLOAT_EQ(c->GetInputRotationAngle(), 90.0f);
    // A new width alone re-widths the trays where they stand.
    Blocks(c)[0]->SetX(0.3f);
    sheet->m_dimensionPage.m_fDimension[3] = 600.0f;
    ASSERT_TRUE(sheet->PressApply());
    // A rebuild would have put this tray back at -1.5. That it stays at 0.3 shows that a change of
    // width alone does not lay the chain again.
    EXPECT_FLOAT_EQ(Blocks(c)[0]->GetX(), 0.3f);
    for (CGLConveyerBlock* b : Blocks(c)) EXPECT_FLOAT_EQ(b->GetWidth(), 0.6f);
    c->DestroyProperties();
    EXPECT_TRUE(m_host.MessageBoxes().empty());
}

TEST_F(Conveyer2Test, MouseResizeOfTheTrayLengthRunsFromATenthToAQuarterOfTheLength) {
    CGLConveyer2* c = AddConveyer2(12.0f, 0.8f);
    // Kind 9 is the tray length. Its limits follow the conveyor's length, 12 / 10 = 1.2 and 12 / 4
    // = 3.0, while the kinds below have fixed ones. The present 0.8 lies under the lower limit and
    // is still reported unchanged.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(9, 0), 1.2f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(9, 1), 3.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(1, 0), 0.1f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(1, 1), 50.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(3, 1), 10.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(4, 1), -1.0f);
    // A first argument of 0 reads the value and 1 sets it. For a kind that this call does not
    // handle, such as 1 below, the answer is -1.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(0, 9, 0.0f), 0.8f);
    c->GetDimensionForKind2(1, 9, 2.0f);
    EXPECT_FLOAT_EQ(c->GetBlockLength(), 2.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(1, 1, 2.0f), -1.0f);
}

TEST_F(Conveyer2Test, ContextMenusShowTheirPopupsWithoutTheJobManagerItem) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLConveyer2* c = AddConveyer2();
    c->GetContextMenu(nullptr, 0, 0);
    Sections(c)[0]->GetContextMenu(nullptr, 0, 0);
    // The old host goes back before the first assertion, since a failed ASSERT leaves the test at
    // once and would leave the global pointer on a local object.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32782, 32783, 33000, 32778, 32793, 32794, 32830, 32781, 33235, 32777}));
    EXPECT_EQ(menus.PopupMenus()[1].ids, (std::vector<UINT>{32778, 32793, 32794, 32830, 32781, 32777}));
    const MenuItem popup = LoadElementPopup(CGLConveyer2::kContextMenuPopup);
    // The resize commands sit in a nested popup, so they are missing from the ids listed above and
    // are gathered one level down.
    std::vector<UINT> resize;
    for (const MenuItem& item : popup.items)
        if (item.kind == MenuItem::Kind::Popup)
            for (const MenuItem& sub : item.items) resize.push_back(sub.id);
    EXPECT_EQ(resize, (std::vector<UINT>{33740, 33741, 33742, 33745}));
}

// ---- Adding one ---------------------------------------------------------------------------------

TEST_F(Conveyer2Test, TheAddDeviceCommandPlacesOneWithItsSectionsAsOneUndoStep) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33237).m_bEnabled);
    commands.Execute(33237);
    // The command only starts the placing; the click puts the conveyor into the model.
    m_doc.OnPlacementClick();
    CGLConveyer2* c = FindConveyer2(m_doc);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), FormatString("CONVEYER2_%05d", c->GetElementNumber()));
    EXPECT_EQ(c->GetBlocks().GetCount(), 14);
    EXPECT_EQ(c->GetInsertSections().GetCount(), 4);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 5);
    EXPECT_FALSE(c->IsConveyorKind3());
    // These pointers stay usable across the undo, because the removed objects are kept for the
    // redo and the same ones come back. After the next placement they are no longer touched.
    const std::vector<CGLElement*> sections = Sections(c);
    m_doc.Undo();
    EXPECT_EQ(FindConveyer2(m_doc), nullptr);
    // The sections leave the model with their conveyor...
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 0);
    for (CGLElement* s : sections) EXPECT_EQ(m_doc.FindElementByName(s->GetName()), nullptr);
    // ...and come back with it, in their places.
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(FindConveyer2(m_doc), c);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 5);
    EXPECT_EQ(Sections(c), sections);
    for (CGLElement* s : sections) {
        EXPECT_EQ(s->GetParent(), c);
        EXPECT_EQ(m_doc.FindElementByName(s->GetName()), s);
    }
    // Undone again and then dropped by the next placement: nothing is left behind.
    m_doc.Undo();
    commands.Execute(33237);
    m_doc.OnPlacementClick();
    // Five again, not ten: only the new conveyor and its four sections are there, and the new step
    // has ended the chance to redo the old one.
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 5);
    EXPECT_FALSE(m_doc.CanRedo());
}

TEST_F(Conveyer2Test, TheSectionsSheetAndTheTraysHighlightFollowTheirConveyor) {
    CGLConveyer2* c = AddConveyer2();
    CGLElement* section = Sections(c)[0];
    ASSERT_EQ(section->EditProperties(), 1);
    CGeneralDialog* sheet = section->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("Insert Point"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Insert Point");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    sheet->m_dimensionPage.m_fDimension[1] = 300.0f;
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_FLOAT_EQ(section->GetLength(), 0.3f);
    // PressOK closes the sheet as well as applying it. After PressApply it stays open, and the
    // test has to call DestroyProperties.
    EXPECT_EQ(section->GetPropertySheet(), nullptr);
    EXPECT_TRUE(section->IsHighlighted());
    // The section's rows leave out the second and third colours, the form and the power.
    const auto names = ParameterNames(CElementParamCache::Instance().GetParameterList(section));
    for (const char* gone : {"Color2R", "Color3B", "Form", "Power"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;

    // A tray opens its conveyor's sheet and shows its conveyor's selection and highlights.
    CGLConveyerBlock* tray = Blocks(c)[0];
    ASSERT_EQ(tray->EditProperties(), 1);
    EXPECT_EQ(c->GetPropertySheet()->GetTitle(), CString("Conveyer2 Parameters"));
    // The sheet belongs to the conveyor even when a tray opened it, so it is closed there.
    c->DestroyProperties();
    EXPECT_EQ(tray->ApplySelectionColor(), 0);
    for (int code : {2, 3, 4}) {
        c->SetHighlightColor(code);
        EXPECT_EQ(tray->ApplySelectionColor(), code);
    }
    c->SetSelected(1);
    // Highlight 4 is still set from the loop, so the answer 1 shows that selection comes before a
    // highlight.
    EXPECT_EQ(tray->ApplySelectionColor(), 1);
    EXPECT_TRUE(m_host.MessageBoxes().empty());
}
