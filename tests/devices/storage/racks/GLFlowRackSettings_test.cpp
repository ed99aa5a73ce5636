// The flow rack's settings side: the sheet and what applying it lays out or rebuilds (keeping the
// loads that still have a lane), the parameter lists, the "FlowRack" section of the settings file,
// the model-file record and the drawing of the inclined lanes.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FlowRackFixture.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

using FlowRackSettingsTest = FlowRackFixture;

// The pointer goes to Find without being read here, so a test can ask about a load that the rack
// has already removed from the model.
bool InModel(CKorvexDoc& doc, CGLElement* element) { return doc.GetModelList().Find(element) != nullptr; }

// Copies the lane's pointers from head to tail, the head being the load nearest the exit. The copy
// outlives a rebuild of the rack, so a test can compare the lane before and after. A cell that has
// no list yet gives an empty vector.
std::vector<CGLElement*> Loads(CGLFlowRack* rack, int bay, int level) {
    std::vector<CGLElement*> out;
    if (CObList* list = rack->GetCellList(bay, level))
        for (CObject* o : *list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

// The sheet's label and value arrays are read from index 1, while the expected texts start at 0,
// hence the row - 1 in the loops. The rack has depth 4 and slope 0.5, and both must turn up in
// their rows.
TEST_F(FlowRackSettingsTest, TheSheetShowsTheFlowRacksRows) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f, 0.5f);
    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), "Flow rack parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Flow rack");
    const char* dimensions[] = {"货格长度", "货格高度", "货格宽度", "货架间隔", "柱子的直径", "货架前后高度差",
                                "第1层货架的高度", "货架投放位置"};
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row - 1]) << row;
    // Row 6 is the height difference between front and back: the slope of 0.5 m is shown as 500.
    EXPECT_NEAR(sheet->m_dimensionPage.m_fDimension[6], 500.0f, 1e-3f);  // shown in millimetres
    const char* parameters[] = {"档数", "档中的格数", "层数", "列数", "排ID", "列的开始数", "货架纵向货位数"};
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[row], parameters[row - 1]) << row;
    // Row 7 is the lane depth. It is read from the float array, whereas the bay count of row 4
    // sits in m_nParam.
    EXPECT_EQ(sheet->m_parameterPage.m_fParam[7], 4.0f);
    const char* selects[] = {"滑移式货架模式", "自动生成托盘", "托盘的自动删除"};
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[g], selects[g - 1]) << g;
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 0);
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[4], "货架顶层保持水平");
    // A second call while the sheet is open succeeds but builds nothing new: the next check finds
    // the same sheet pointer.
    EXPECT_EQ(rack->EditProperties(), 1);  // brought to the front
    EXPECT_EQ(rack->GetPropertySheet(), sheet);
    rack->DestroyProperties();
}

// Starts from gravity lanes, whose loads stand closer together than the slots, and changes nothing
// on the sheet but the mode. That alone must lay out each filled lane again, including the single
// load in bay 3, level 2.
TEST_F(FlowRackSettingsTest, ChangingOnlyTheModeLaysEveryLaneOutAtOnce) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 3), 3);
    ASSERT_EQ(Fill(rack, 3, 2, 1), 1);
    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    sheet->m_parameterPage.m_nSelect[1] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(rack->GetFlowRackMode(), 1);
    // Slot centres are (i + 0.5) x 1.2, so slots 0, 1 and 2 give 0.6, 1.8 and 3.0.
    const std::vector<float> slots{0.6f, 1.8f, 3.0f};
    const std::vector<float> xs = Positions(rack, 1, 1);
    ASSERT_EQ(xs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(xs[i], slots[i], 1e-5f) << i;
    EXPECT_NEAR(Positions(rack, 3, 2)[0], 0.6f, 1e-5f);
    // The loads are placed straight into their slots, so applying the mode must not leave the lane
    // marked as moving.
    EXPECT_FALSE(Moving(rack, 1, 1));
    rack->DestroyProperties();
}

// Rebuilds the rack twice, first smaller through the sheet and then deeper by setters, and follows
// the same load pointers through both. Loads are kept from the head of the lane, and those without
// room or without a bay leave the model.
TEST_F(FlowRackSettingsTest, NewCountsKeepTheLoadsThatStillHaveALaneAndRemoveTheOthers) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 5), 5);
    ASSERT_EQ(Fill(rack, 4, 1, 1), 1);
    // The pointers are saved before the rebuild, because afterwards the rack can no longer name
    // the loads it dropped.
    const std::vector<CGLElement*> lane1 = Loads(rack, 1, 1);
    CGLElement* bay4 = Loads(rack, 4, 1)[0];
    // Through the sheet: 2 bays, lanes 2 deep. Bay 1 keeps the two loads a lane of 2 holds.
    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    // Integer row 4 is the bay count and float row 7 the lane depth. Two bays of two levels give
    // the four cells expected below.
    sheet->m_parameterPage.m_nParam[4] = 2;
    sheet->m_parameterPage.m_fParam[7] = 2.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    rack->DestroyProperties();
    EXPECT_EQ(rack->GetCellCount(), 4);
    // A gravity lane takes another load while the last rear is within (depth - 1) x 1.2. With
    // depth 2 that is 1.2: the first rear at 0.832 lets a second in, the second at 1.664 keeps a
    // third out.
    EXPECT_EQ(Loads(rack, 1, 1), (std::vector<CGLElement*>{lane1[0], lane1[1]}));
    EXPECT_NEAR(lane1[1]->GetX(), 1.248f, 1e-5f);
    for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(InModel(doc, lane1[i])) << i;
    EXPECT_FALSE(InModel(doc, bay4));
    // The rack's own list of stored loads must shrink together with the lane lists; otherwise it
    // would still hold the dropped loads.
    EXPECT_EQ(rack->GetStoredLoads().GetCount(), 2);
    // Without the sheet: a deeper lane takes more again; the kept loads are laid out afresh.
    rack->SetFlowRackMode(1);
    // The setters alone do not lay the loads out again; ApplyProperties does. With mode 1 the
    // second load then moves from 1.248 to the centre of slot 1, 1.5 x 1.2 = 1.8.
    rack->SetRackDepthCount(3);
    EXPECT_EQ(rack->ApplyProperties(), 1);
    EXPECT_EQ(Loads(rack, 1, 1), (std::vector<CGLElement*>{lane1[0], lane1[1]}));
    EXPECT_NEAR(lane1[1]->GetX(), 1.8f, 1e-5f);
    // Two are offered to three slots that already hold two loads, so one goes in.
    EXPECT_EQ(Fill(rack, 1, 1, 2), 1);
}

// Checks the flat list by its tail and the grouped list by its head, its tail and the neighbour of
// Color2, so rows elsewhere may change without breaking the test. Rows that must not appear are
// looked up by name.
TEST_F(FlowRackSettingsTest, TheParameterListsNameTheFlowRacksSettings) {
    CGLFlowRack* rack = AddFlowRack(1, 4, 1.2f);
    CPtrList flat, grouped;
    rack->BuildParameterList(&flat);
    rack->BuildGroupedParameterList(&grouped);
    const std::vector<std::string> names = ParameterNames(&flat);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"Speed", "RackSlopeHeight", "FlowRackMode", "RackDepthCount"}));
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    const std::vector<std::string> groups = ParameterNames(&grouped);
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0], "Dimention");
    EXPECT_EQ(groups[1], "Dimention-RackCell");
    auto color2 = std::find(groups.begin(), groups.end(), "Color2");
    ASSERT_NE(color2, groups.end());
    EXPECT_EQ(*(color2 + 1), "Speed");
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Speed"), 1);
    EXPECT_EQ(std::vector<std::string>(groups.end() - 4, groups.end()),
              (std::vector<std::string>{"Location", "Barrier", "DisableMaxLevel", "ReverseCellOrder"}));
    for (const char* gone : {"Color3", "BarCode", "Layer"})
        EXPECT_EQ(std::find(groups.begin(), groups.end(), gone), groups.end()) << gone;
    // The list stores untyped pointers, so the cast relies on the first entry being the group
    // checked above as "Dimention". Its members hang below it and are not part of the top-level
    // names.
    auto* dimension = static_cast<CGLElementParamProperty*>(grouped.GetHead());
    EXPECT_EQ(ParameterNames(GetGroupMembers(dimension)),
              (std::vector<std::string>{"RackSeparation", "BarDiameter", "RackSlopeHeight", "Rack1stLevelHeight",
                                        "RackInputPosition"}));
    // Clearing a pointer list would not free its entries, so both lists are handed to
    // DeleteParameterList.
    DeleteParameterList(&flat);
    DeleteParameterList(&grouped);
}

// Sets three values, writes them out, reads the section back as plain text and finally lets a
// fresh rack pick them up. The key order is compared as well as the values.
TEST_F(FlowRackSettingsTest, TheFlowRackSectionHoldsItsKeysInOrder) {
    CGLFlowRack* rack = AddFlowRack(1, 4, 1.2f);
    rack->SetBarrier(0);
    rack->SetReverseCellOrder(1);
    rack->SetForm(1);
    EXPECT_EQ(rack->HasDefaultParameters(), 1);
    rack->SyncDefaultParameters(1);
    std::ifstream in(GetDefaultParametersPath().str());
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const size_t section = file.find("[FlowRack]");
    ASSERT_NE(section, std::string::npos) << file;
    std::vector<std::string> keys;
    std::istringstream lines(file.substr(section));
    std::string line;
    std::getline(lines, line);
    // The header line has been skipped above. The section ends at an empty line, at the next "["
    // or at the end of the file, and lines without "=" are passed over.
    while (std::getline(lines, line) && !line.empty() && line[0] != '[')
        if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ(keys, (std::vector<std::string>{"Barrier", "Rack1stLevelHeight", "RackInputPosition", "Color_1_Red",
                                              "Color_1_Green", "Color_1_Blue", "Color_2_Red", "Color_2_Green",
                                              "Color_2_Blue", "Form_1", "ReverseCellOrder", "DisableMaxLevel"}));
    // The form is written one higher than it is held: form 1 becomes Form_1=2 and is read back as
    // 1 below. The two switches are written as words, not as 0 and 1.
    for (const char* entry : {"Barrier=FALSE", "Form_1=2", "ReverseCellOrder=TRUE", "Color_2_Blue=229"})
        EXPECT_NE(file.find(entry, section), std::string::npos) << entry;
    // A new flow rack reads them.
    auto* read = new CGLFlowRack;
    doc.AddElement(read, TRUE);
    EXPECT_EQ(read->GetBarrier(), 0);
    EXPECT_EQ(read->GetReverseCellOrder(), 1);
    EXPECT_EQ(read->GetForm(), 1);
}

// The record of a flow rack: the rack's record, then the flow values as the record table lists them.
std::vector<uint8_t> FlowTail(int version, int depth, int takeAtEntry, float slope, int mode, int autoDelete) {
    // Each version adds values at the end and never reorders them. Version 3 writes three 4-byte
    // values, version 4 adds slope and mode, and version 5 adds auto-delete, six values in all.
    CArchive ar;
    ar << int32_t(version) << int32_t(depth);
    if (version > 2) ar << int32_t(takeAtEntry);
    if (version > 3) ar << slope << int32_t(mode);
    if (version > 4) ar << int32_t(autoDelete);
    return ar.GetBuffer();
}

std::vector<uint8_t> RackPart(CGLFlowRack& rack) {
    CArchive ar;
    // The qualified call bypasses the flow rack's override, so only the base rack's bytes are
    // written.
    rack.CGLRack::Serialize(ar);
    return ar.GetBuffer();
}

// Builds the expected bytes from the two helpers, compares them with what the rack writes, then
// loads them and writes them once more. The second output must match byte for byte.
TEST_F(FlowRackSettingsTest, TheRecordIsTheRacksThenVersionFiveAndRoundTrips) {
    CGLFlowRack* model = AddFlowRack(2, 3, 1.2f, 0.4f, 4, 2, false);
    model->SetAutoDeletePallet(1);
    model->SetKeepTopLevelFlat(1);
    ASSERT_EQ(Fill(model, 2, 1, 2), 2);
    for (CGLElement* load : Loads(model, 2, 1)) load->SetParent(nullptr);  // the record carries the loads
    CArchive out;
    model->Serialize(out);
    std::vector<uint8_t> expected = RackPart(*model);
    const std::vector<uint8_t> tail = FlowTail(5, 3, 1, 0.4f, 2, 1);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(out.GetBuffer(), expected);

    CGLFlowRack loaded;
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    // Reading must use up exactly the bytes written; a value too few or too many would shift
    // everything that follows in a larger file.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetFlowRackVersion(), 5);
    EXPECT_EQ(loaded.GetRackDepthCount(), 3);
    EXPECT_EQ(loaded.GetFlowRackMode(), 2);
    EXPECT_EQ(loaded.IsTakeAtEntry(), 1);
    EXPECT_NEAR(loaded.GetRackSlopeHeight(), 0.4f, 1e-7f);
    EXPECT_EQ(loaded.GetAutoDeletePallet(), 1);
    EXPECT_EQ(loaded.GetKeepTopLevelFlat(), 0);  // not part of the record
    EXPECT_NEAR(loaded.GetSlotPitch(), model->GetSlotPitch(), 1e-7f);
    const std::vector<CGLElement*> lane = Loads(&loaded, 2, 1);
    ASSERT_EQ(lane.size(), 2u);
    // Centres are taken along the incline, so they use the slot pitch, which is a little longer
    // than the cell width when the rack slopes.
    EXPECT_NEAR(lane[0]->GetX(), 0.5f * model->GetSlotPitch(), 1e-5f);
    EXPECT_NEAR(lane[1]->GetX(), 1.5f * model->GetSlotPitch(), 1e-5f);
    CArchive again;
    loaded.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
    // The loads belong to the test here. Both lists are emptied first, so loaded holds no pointer
    // to a deleted load when it goes out of scope.
    loaded.GetCellList(2, 1)->RemoveAll();
    loaded.GetStoredLoads().RemoveAll();
    for (CGLElement* load : lane) delete load;
}

// Gives the target rack its own slope, mode and auto-delete before reading a version 3 record.
// Values the record lacks must survive, while version and depth are taken from it.
TEST_F(FlowRackSettingsTest, AnOlderRecordKeepsWhatItLacks) {
    CGLFlowRack* model = AddFlowRack(1, 2, 1.2f, 0.0f, 4, 2, false);
    std::vector<uint8_t> bytes = RackPart(*model);
    const std::vector<uint8_t> tail = FlowTail(3, 4, 1, 0.0f, 0, 0);
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    CGLFlowRack loaded;
    loaded.SetRackSlopeHeight(0.7f);
    loaded.SetFlowRackMode(0);
    loaded.SetAutoDeletePallet(1);
    CArchive in(bytes);
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetFlowRackVersion(), 3);
    EXPECT_EQ(loaded.GetRackDepthCount(), 4);
    EXPECT_NEAR(loaded.GetRackSlopeHeight(), 0.7f, 1e-7f);
    EXPECT_EQ(loaded.GetFlowRackMode(), 0);
    EXPECT_EQ(loaded.GetAutoDeletePallet(), 1);
    // The record says 1, but mode 0 takes at the exit, so the value read is overruled.
    EXPECT_EQ(loaded.IsTakeAtEntry(), 0);  // validation follows the mode again
    // The length is worked out again from the depth in the tail: 4 x 1.2 = 4.8, although the model
    // was built 2 deep.
    EXPECT_NEAR(loaded.GetLength(), 4.8f, 1e-5f);
}

// ---- Drawing -------------------------------------------------------------------------------------

using Rgb = std::array<int, 3>;

// Looking along -z at the rack's side: x across the lanes, y up.
Rgb SideColourAt(float x, float y) {
    // The pixel comes from the frame last drawn, so SideView and Draw must run first.
    GlTestContext* gl = GlTestContext::Get();
    const auto w = gl->Project(x, y, 0.0);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    return {p[0], p[1], p[2]};
}

void SideView() {
    GlTestContext* gl = GlTestContext::Get();
    // glOrtho multiplies the matrix already there, so the reset has to come before it. Model view
    // is left current for the rack's drawing.
    gl->Reset();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-0.5, 5.5, -0.5, 5.5, -20.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Allows each channel to be off by one, which absorbs rounding between float colours and 8-bit
// pixels.
bool Near(const Rgb& a, const Rgb& b) {
    for (int c = 0; c < 3; ++c)
        if (a[c] - b[c] > 1 || b[c] - a[c] > 1) return false;
    return true;
}

TEST_F(FlowRackSettingsTest, TheEntryFacePostsAreRaisedAndTheTopLevelCanBeKeptFlat) {
    KX_REQUIRE_GL();
    const Rgb colour1{51, 102, 204}, colour2{153, 153, 230}, black{0, 0, 0};
    // Bars 0.3 thick, 2 levels 1.1 apart from 0.5; lanes 4 x 1.2 falling by 0.5.
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f, 0.5f);
    rack->SetRackBarDiameter(0.3f);
    rack->SetRack1stLevelHeight(0.5f);
    rack->ApplyProperties();
    // With an inclined top the entry post goes on above 1.6 and the beam is met higher up; with a
    // flat top both of those points are background and the beam is met at its level height.
    const struct {
        int flat;
        Rgb entryAboveTop, topLevelAtEntry, topLevelFlat;
    } cases[] = {
        {0, colour2, colour1, black},
        {1, black, black, colour1},
    };
    for (const auto& c : cases) {
        // No apply is needed in between: the drawing itself follows the setting.
        rack->SetKeepTopLevelFlat(c.flat);
        SideView();
        rack->Draw(nullptr, 1, 1);
        EXPECT_TRUE(Near(SideColourAt(0.15f, 1.0f), colour1)) << c.flat;  // exit-face post
        EXPECT_TRUE(Near(SideColourAt(4.65f, 1.0f), colour2)) << c.flat;  // entry-face post
        // The entry post reaches the slope above the top level (1.6) unless the top is flat.
        EXPECT_TRUE(Near(SideColourAt(4.65f, 1.7f), c.entryAboveTop)) << c.flat;
        // At x 4.3 the incline adds 0.5 x 4.3 / 4.8 = 0.45, so the beam found at 1.45 when flat is
        // found at 1.9 when inclined.
        EXPECT_TRUE(Near(SideColourAt(4.3f, 1.9f), c.topLevelAtEntry)) << c.flat;
        EXPECT_TRUE(Near(SideColourAt(4.3f, 1.45f), c.topLevelFlat)) << c.flat;
    }
    // The context is shared, so its state is put back before another test draws.
    GlTestContext::Get()->Reset();
}

} // namespace
