// The trucks: the lorry body on screen, the arrival truck's sheet, defaults, lists and records,
// and the shipping truck that keeps what it is given.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/FileBytes.h"
#include "common/DrawProbe.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/GLNykaTrack.h"
#include "devices/vehicles/GLShkaTrack.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// `scope` is built from `host`, so it stands after it: members are made in this order and
// destroyed in reverse, which keeps the host alive for as long as the scope refers to it.
class TruckTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

// ---- The body on screen ---------------------------------------------------------------------------

class TruckBodyTest : public TruckTest {
protected:
    void SetUp() override { KX_REQUIRE_GL(); }
    // GoogleTest runs TearDown even when SetUp skipped or failed, so the context is asked for
    // again and may be null here.
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // The colour (0..255) at the world point after the truck was drawn in the current view.
    std::array<int, 3> At(double x, double y, double z) {
        // The point goes through the matrices in force when this is called, so the view must not
        // change between drawing and sampling. The cast drops the fraction of the window position
        // and picks the pixel the point lies in.
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(x, y, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
    // Rounds to the nearest step: 0.4 gives 102, and 0.5 gives 127.5, which becomes 128.
    static std::array<int, 3> Rgb(float r, float g, float b) { return {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)}; }
    static void ExpectColour(std::array<int, 3> got, std::array<int, 3> want, const char* where) {
        // Two steps of slack per channel absorb the difference between rounding and truncating a
        // colour; 0.5 may come back as 127 or 128.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2) << where;
    }
    // Sets a fresh plan view before drawing, and the At calls that follow project through that
    // same view. glFinish makes sure the drawing is complete before a pixel is read.
    void DrawPlan(CGLElement& truck, int solid) {
        GlTestContext::Get()->ResetToPlanView(6.0);
        truck.Draw(nullptr, 1, solid);
        glFinish();
    }

    // The base class's members are constructed first, so the host is already in place when this
    // truck's constructor runs.
    CGLNykaTrack truck;
};

TEST_F(TruckBodyTest, ThePlanShowsTheCabRoofTheBoxBodyAndTheBackgroundBehind) {
    const auto cab = Rgb(0.4f, 0.5f, 0.8f), box = Rgb(0.1f, 0.8f, 0.8f), background = std::array<int, 3>{0, 0, 0};
    DrawPlan(truck, 1);
    ExpectColour(At(2.5, 3, 0), cab, "cab roof");
    ExpectColour(At(-1.0, 3, 0), box, "box body");
    ExpectColour(At(-3.0, 3, 0), background, "behind the box");

    // Doubling the scale moves the sample points within the body: -3.0 now falls where -1.5 was,
    // inside the box, and 4.0 where 2.0 was, in the cab. The point that showed background before
    // must therefore show the box.
    truck.SetUniformScale(2.0f);
    DrawPlan(truck, 1);
    ExpectColour(At(-3.0, 5, 0), box, "box body at scale 2");
    ExpectColour(At(4.0, 5, 0), cab, "cab roof at scale 2");

    // Without the solid flag the boxes are wire frames; the cab stays filled.
    truck.SetUniformScale(1.0f);
    DrawPlan(truck, 0);
    // The sample lies away from the box's edges, so with only lines drawn the background shows
    // through.
    ExpectColour(At(-1.0, 3, 0), background, "wire box");
    ExpectColour(At(2.5, 3, 0), cab, "cab roof, wire");
}

TEST_F(TruckBodyTest, TheHubCapStaysLightGreyOnASelectedTruckAndTheTyreIsColourTwo) {
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        GlTestContext* gl = GlTestContext::Get();
        // glOrtho multiplies into the current matrix instead of replacing it, so each pass has to
        // start from a reset state or the second projection would stack on the first.
        gl->Reset();
        // The hub cap, the tyre and the body overlap when seen from the side; the depth test lets
        // the surface nearest the viewer win whatever the drawing order.
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-3.0, 3.0, -1.0, 5.0, -10.0, 10.0);  // the side seen from +z
        glMatrixMode(GL_MODELVIEW);
        truck.SetSelected(selected);
        truck.Draw(nullptr, 1, 1);
        glFinish();
        // This view looks along z, so the z given here does not move the sample on screen. The
        // tyre's sample is 0.25 higher on the same wheel, outside the cap.
        ExpectColour(At(1.7, 0.275, 2.0), Rgb(0.8f, 0.8f, 0.8f), "hub cap");
        // An unselected tyre must match its colour closely. For a selected one a difference in a
        // single channel is enough, so the exact tint is left open.
        if (!selected) ExpectColour(At(1.7, 0.525, 2.0), Rgb(0.2f, 0.2f, 0.2f), "tyre");
        else EXPECT_NE(At(1.7, 0.525, 2.0), Rgb(0.2f, 0.2f, 0.2f)) << "a selected tyre is tinted";
    }
    truck.SetSelected(false);
}

TEST_F(TruckBodyTest, LoadsAreDrawnOnTheBoxFloorOneAfterAnotherWithoutTheBodysScale) {
    // This local truck hides the fixture's one. Its position, turn and scale all differ from the
    // neutral values, so leaving out one of them shifts the expected points.
    CGLShkaTrack truck(1.0f, 0.0f, 2.0f, "SHKA_TRACK_00001", 1, nullptr);
    truck.SetYRotation(90.0f);
    truck.SetUniformScale(2.0f);
    DrawProbe a, b;
    a.SetDimensions(0.5f, 0.3f, 0.4f);
    b.SetDimensions(1.0f, 0.3f, 0.4f);
    // Only this probe gets a position of its own; the other keeps its default. Both must land by
    // their order on the truck, which shows that the load's own position is cancelled out.
    a.SetPosition(7.0f, 1.0f, -2.0f);
    for (DrawProbe* p : {&a, &b}) truck.AcceptLoad(p);
    GlTestContext::Get()->Reset();
    truck.Draw(nullptr, 1, 1);
    // The load's own position goes to its place on the truck: x from the rear end (-1.3 L S), y
    // the box floor (6.25 H S), centred across; then the truck's turn and position.
    auto world = [](const std::array<double, 16>& m, double x, double y, double z) {
        // The matrix is in OpenGL's column order: elements 12 to 14 hold the translation and each
        // group of four before them is one axis. The fourth row is left out, as these transforms
        // have no perspective.
        return std::array<double, 3>{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                     m[2] * x + m[6] * y + m[10] * z + m[14]};
    };
    // With length 2 and scale 2 the rear end is at -1.3 * 2 * 2 = -5.2. The first load is 0.5
    // long, so its centre is at -4.95; the second starts where the first ends and is 1.0 long, so
    // its centre is at -4.2. The loads' lengths are not doubled by the truck's scale.
    const struct { DrawProbe* probe; double along; } cases[] = {{&a, -5.2 + 0.25}, {&b, -5.2 + 0.5 + 0.5}};
    for (const auto& c : cases) {
        // One draw per load, no more; the assertion also guards the index below.
        ASSERT_EQ(c.probe->draws.size(), 1u);
        const auto p = world(c.probe->draws[0], c.probe->GetX(), c.probe->GetY(), c.probe->GetZ());
        // Turned 90 degrees about y: truck x runs along world -z.
        EXPECT_NEAR(p[0], 1.0, 1e-5);
        // The floor height is 6.25 * 0.1 * 2 = 1.25.
        EXPECT_NEAR(p[1], 1.25, 1e-5);
        // The truck stands at z = 2, so the centres at -4.95 and -4.2 come out at z = 6.95 and
        // 6.2.
        EXPECT_NEAR(p[2], 2.0 - c.along, 1e-5);
    }
    // The probes are locals declared after the truck and are destroyed before it. Emptying the
    // list first leaves the truck without pointers to them.
    truck.GetChildList()->RemoveAll();
}

// ---- Arrival truck ------------------------------------------------------------------------------

TEST_F(TruckTest, ANewArrivalTruckWritesItsSectionAndCtrlLeavesTheFileAlone) {
    // The constructor itself writes the section, so the file can be read straight after it.
    CGLNykaTrack first(0.0f, 0.0f, 0.0f, "TRACK_00001", 1, nullptr);
    EXPECT_EQ(first.GetBarcode(), CString("barcode001"));
    // The whole file is compared, so the order of the keys, the six decimals and the line ends
    // count too. Colours are stored as truncated steps of 255: 0.1 gives 25.5 and is written as
    // 25, 0.5 gives 127.5 and is written as 127.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Track]\r\nLength=2.000000\r\nHeight=0.100000\r\nWidth=1.000000\r\nScale=1.000000\r\n"
              "Color_1_Red=25\r\nColor_1_Green=204\r\nColor_1_Blue=204\r\n"
              "Color_2_Red=51\r\nColor_2_Green=51\r\nColor_2_Blue=51\r\n"
              "Color_3_Red=102\r\nColor_3_Green=127\r\nColor_3_Blue=204\r\n");
    // Once the section exists, a new truck takes its defaults from it instead of writing it again;
    // the changed scale proves which way the values went.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Track", "Scale", "1.5"));
    EXPECT_FLOAT_EQ(CGLNykaTrack().GetUniformScale(), 1.5f);
    const std::string before = ReadBytes(SettingsFile());
    // With Control held the constructor passes over the stored 1.5 and keeps the built-in scale of
    // 1. The key stays down for the rest of the test.
    host.SetKeyHeld(UiKey::Control, true);
    CGLNykaTrack held;
    EXPECT_FLOAT_EQ(held.GetUniformScale(), 1.0f);
    // Changing a dimension touches only this truck; the file must stay the same byte for byte.
    held.SetHeight(0.2f);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    // The make-default path writes the factors, not the sheet's metres.
    held.SyncDefaultParameters(TRUE);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Track", "Height", ""), CString("0.200000"));
}

TEST_F(TruckTest, TheArrivalTrucksSheetShowsMetresAndApplyTurnsThemBackIntoFactors) {
    // Control keeps the settings file out of the construction, so the expected numbers rest on the
    // built-in defaults alone.
    host.SetKeyHeld(UiKey::Control, true);
    CGLNykaTrack truck;
    // The sheet exists only after this call, so it comes before everything that reads or changes
    // shown values.
    ASSERT_EQ(truck.EditProperties(), 1);
    CGeneralDialog* sheet = truck.GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Track Parameters");
    // The shown metres are the factors times a fixed size per axis: 2.68 * 2 = 5.36 long, 22 * 0.1
    // = 2.2 high and 1.75 * 1 = 1.75 wide.
    EXPECT_FLOAT_EQ(truck.GetShownLength(), 5.36f);
    EXPECT_FLOAT_EQ(truck.GetShownHeight(), 2.2f);
    EXPECT_FLOAT_EQ(truck.GetShownWidth(), 1.75f);
    // These are metres, and they reach the factors only on apply: 2.68 / 2.68 = 1 and 4.4 / 22 =
    // 0.2. The width is left as it was and must come back as 1.
    truck.SetShownSize(2.68f, 4.4f, 1.75f);
    truck.SetReserved(0.5f);
    EXPECT_EQ(truck.ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(truck.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(truck.GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(truck.GetWidth(), 1.0f);
    // Applying puts the reserved value back to 1, whatever was set before.
    EXPECT_FLOAT_EQ(truck.GetReserved(), 1.0f);
    truck.DestroyProperties();

    // Loads are refused.
    CGLBox box;
    EXPECT_EQ(truck.AcceptLoad(&box), 0);
}

TEST_F(TruckTest, TheArrivalTrucksListsGroupMetresAndKeepFactorsFlat) {
    host.SetKeyHeld(UiKey::Control, true);
    CGLNykaTrack truck;
    CPtrList grouped;
    // The list is filled with parameter objects that the caller must release, hence the
    // DeleteParameterList call once the checks are done.
    truck.BuildGroupedParameterList(&grouped);
    ASSERT_FALSE(grouped.IsEmpty());
    auto* first = static_cast<CGLElementParamProperty*>(grouped.GetHead());
    EXPECT_EQ(first->GetName(), CString("Dimention"));
    std::vector<CString> names;
    // The first entry is a group and its members hang below it in a list of their own. Comparing
    // whole vectors checks their order as well as their names.
    for (void* p : *GetGroupMembers(first)) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    EXPECT_EQ(names, (std::vector<CString>{"Scale", "Length", "Height", "Width"}));
    // BarCode is absent from the grouped list but present in the flat one below, while Form is in
    // neither.
    for (const char* gone : {"Speed", "BarCode", "Form"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    DeleteParameterList(&grouped);

    CPtrList flat;
    truck.BuildParameterList(&flat);
    for (const char* kept : {"Length", "Height", "Width", "BarCode", "Destination"})
        EXPECT_NE(FindParameter(&flat, kept), nullptr) << kept;
    EXPECT_EQ(FindParameter(&flat, "Form"), nullptr);
    DeleteParameterList(&flat);
}

TEST_F(TruckTest, ArrivalTruckRecordsOfEachVersionRead) {
    host.SetKeyHeld(UiKey::Control, true);
    CGLNykaTrack truck;
    truck.SetReserved(3.5f);
    CArchive out;
    truck.Serialize(out);
    CArchive base;
    // The base class's part is written on its own to learn its length; the truck's own fields
    // start right behind it.
    truck.CGLElement::Serialize(base);
    const std::vector<uint8_t> bytes = out.GetBuffer(), head = base.GetBuffer();
    // The truck adds eight bytes: a 32-bit version and one float.
    ASSERT_EQ(bytes.size(), head.size() + 8);
    // Both values are little-endian: version 3, then 3.5, whose float pattern is 0x40600000.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(head.size()), bytes.end()),
              (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0x60, 0x40}));
    CGLNykaTrack back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetReserved(), 3.5f);

    // Version 1 skips six values; version 2 ends after its number. The reserved value stays.
    const struct { int version, trailing; } olds[] = {{1, 6}, {2, 0}};
    for (const auto& o : olds) {
        std::vector<uint8_t> old = head;
        // Only the low byte is filled in, which is enough for version numbers below 256.
        for (int32_t v : {o.version}) old.insert(old.end(), {uint8_t(v), 0, 0, 0});
        // The filler is not zero, so a reader that took one of these values for the reserved
        // number would fail the check below. Version 1 carries 6 * 4 = 24 such bytes.
        for (int i = 0; i < o.trailing; ++i) old.insert(old.end(), {9, 9, 9, 9});
        CGLNykaTrack read;
        CArchive inOld(old);
        read.Serialize(inOld);
        // Being at the end proves that the old fields were skipped in full, so an object stored
        // behind this one would still be read from the right place.
        EXPECT_TRUE(inOld.IsAtEnd()) << o.version;
        EXPECT_FLOAT_EQ(read.GetReserved(), 1.0f) << o.version;
    }
}

// ---- Shipping truck -----------------------------------------------------------------------------

TEST_F(TruckTest, TheShippingTruckKeepsEveryLoadInArrivalOrderAndDrawsThemOnItsFloor) {
    CKorvexDoc doc;
    auto* truck = new CGLShkaTrack(3.0f, 0.0f, 4.0f, "SHKA_TRACK_00001", 1, &doc);
    doc.AddElement(truck, TRUE);
    EXPECT_EQ(truck->AcceptLoad(nullptr), 0);
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* box = new CGLBox;
        box->SetDocument(&doc);
        // The lengths are 0.5, 0.75 and 1.0. They differ so that a wrong order or a wrong running
        // sum shows up in the places checked below.
        box->SetDimensions(0.5f + 0.25f * float(i), 0.3f, 0.4f);
        box->SetPosition(7.0f, 1.0f, -2.0f);
        doc.AddElement(box, TRUE);
        ASSERT_EQ(truck->AcceptLoad(box), 1);
        boxes.push_back(box);
    }
    ASSERT_EQ(truck->GetChildList()->GetCount(), 3);
    int i = 0;
    for (CObject* o : *truck->GetChildList()) {
        EXPECT_EQ(o, boxes[size_t(i)]);
        EXPECT_EQ(boxes[size_t(i)]->GetParent(), truck);
        // Once accepted, a load is no longer drawable by itself; the truck draws it as part of its
        // own drawing.
        EXPECT_FALSE(boxes[size_t(i)]->IsDrawable());
        ++i;
    }
    // Each load stands on the box floor (6.25 H S) from the rear end (-1.3 L S) forward, centred
    // across, in the truck's frame without the body's scale.
    truck->SetUniformScale(2.0f);
    float rear = 0.0f;
    // Running sums of the lengths before each load: 0, then 0.5, then 0.5 + 0.75.
    const float starts[] = {0.0f, 0.5f, 1.25f};
    for (int k = 0; k < 3; ++k) {
        float dx = 0, dy = 0, dz = 0;
        // The result is a shift to add to the load's own position, not a place. For the last load
        // the centre is -5.2 + 1.25 + 0.5 = -3.45, so from x = 7 the shift is -10.45.
        truck->GetLoadDrawOffset(boxes[size_t(k)], rear, dx, dy, dz);
        EXPECT_FLOAT_EQ(7.0f + dx, -5.2f + starts[k] + boxes[size_t(k)]->GetLength() / 2) << k;
        EXPECT_FLOAT_EQ(1.0f + dy, 1.25f) << k;
        EXPECT_FLOAT_EQ(-2.0f + dz, 0.0f) << k;
        // The method is told how much of the floor is taken, so the caller has to advance this by
        // each load in list order.
        rear += boxes[size_t(k)]->GetLength();
    }
    // A reset leaves the loads on the truck; a deleted load leaves its list.
    EXPECT_EQ(truck->Reset(), 1);
    EXPECT_EQ(truck->GetChildList()->GetCount(), 3);
    doc.RemoveElement(boxes[1], 1);
    EXPECT_EQ(truck->GetChildList()->GetCount(), 2);
    doc.OnCloseDocument();
}

TEST_F(TruckTest, ShippingTruckRecordsOfEachVersionAndTheLegacyForm) {
    CGLShkaTrack truck;
    truck.SetChildSize(3.0f, 1.5f, 0.25f);
    truck.SetColor2(0.1f, 0.2f, 0.3f);
    truck.SetUniformScale(1.5f);
    CArchive out;
    truck.Serialize(out);
    CArchive base;
    truck.CGLElement::Serialize(base);
    const std::vector<uint8_t> bytes = out.GetBuffer(), head = base.GetBuffer();
    // One 32-bit version and thirteen floats follow the base record.
    ASSERT_EQ(bytes.size(), head.size() + 14 * 4);
    CArchive own(std::vector<uint8_t>(bytes.begin() + long(head.size()), bytes.end()));
    int32_t version = 0;
    float f[13];
    own >> version;
    for (float& v : f) own >> v;
    EXPECT_EQ(version, 3);
    // The size goes in as length, width, height but is stored as height, length, width. Colours
    // are stored blue first, so colour 2, set as 0.1, 0.2, 0.3, appears as 0.3, 0.2, 0.1. The
    // scale comes last.
    const float want[13] = {0.25f, 3.0f, 1.5f, 0.8f, 0.3f, 0.3f, 0.3f, 0.2f, 0.1f, 0.8f, 0.5f, 0.4f, 1.5f};
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(f[i], want[i]) << i;
    CGLShkaTrack back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetChildLength(), 3.0f);
    EXPECT_FLOAT_EQ(back.GetColor2Red(), 0.1f);
    EXPECT_FLOAT_EQ(back.GetUniformScale(), 1.5f);

    // Version 1 and 2: factors and colour 1 from the old fields; version 2 also colours 2, 3 and
    // the scale.
    for (int v : {1, 2}) {
        SCOPED_TRACE(v);
        std::vector<uint8_t> old = head;
        CArchive tail;
        // In these versions the first three floats are the truck's own factors, where version 3
        // keeps the child size. The f suffixes matter: a double would be written as eight bytes
        // and shift everything behind it.
        tail << int32_t(v) << 0.2f << 4.0f << 2.0f << 0.6f << 0.5f << 0.4f;  // H L W, colour 1 b g r
        // Seven more floats: colour 2 and colour 3, each blue first, then the scale. The red of
        // colour 2 is therefore the third one, 0.7.
        if (v == 2) tail << 0.9f << 0.8f << 0.7f << 0.3f << 0.2f << 0.1f << 2.5f;
        old.insert(old.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
        CGLShkaTrack read;
        CArchive inOld(old);
        read.Serialize(inOld);
        EXPECT_TRUE(inOld.IsAtEnd());
        EXPECT_FLOAT_EQ(read.GetHeight(), 0.2f);
        EXPECT_FLOAT_EQ(read.GetLength(), 4.0f);
        EXPECT_FLOAT_EQ(read.GetColor1Red(), 0.4f);
        EXPECT_FLOAT_EQ(read.GetColor1Blue(), 0.6f);
        EXPECT_FLOAT_EQ(read.GetChildLength(), 2.0f);  // the default: old records hold none
        // A version 1 tail has no colour 2 and no scale, so 0.1 and 1.5 are expected, the values
        // of the truck whose base record was used as the head.
        EXPECT_FLOAT_EQ(read.GetColor2Red(), v == 2 ? 0.7f : 0.1f);
        EXPECT_FLOAT_EQ(read.GetUniformScale(), v == 2 ? 2.5f : 1.5f);
    }

    // Without the version header only the element's legacy record is written and read.
    CArchive legacy;
    // The flag decides which form is written, so it is set before the first write.
    legacy.m_bVersionHeader = false;
    truck.Serialize(legacy);
    CArchive legacyBase;
    legacyBase.m_bVersionHeader = false;
    truck.CGLElement::Serialize(legacyBase);
    EXPECT_EQ(legacy.GetBuffer(), legacyBase.GetBuffer());
}

TEST_F(TruckTest, CopiesOfTheShippingTruckAreNamedByCountUnlessTheModelHasTheName) {
    // The counters outlast a single test, and trucks made earlier would shift the numbers. They
    // are reset here so that the first copy gets number 1, and again at the end for the tests that
    // follow.
    ResetInstanceCounters();
    CKorvexDoc doc;
    auto* truck = new CGLShkaTrack(0.0f, 0.0f, 0.0f, "SHKA_TRACK_00002", 2, &doc);
    doc.AddElement(truck, TRUE);
    truck->SetOldColor(0.1f, 0.2f, 0.3f);
    truck->SetChildSize(9.0f, 9.0f, 9.0f);
    CGLElement* first = truck->CreateInstance();
    EXPECT_EQ(first->GetName(), CString("SHKA_TRACK_00001"));
    EXPECT_EQ(first->GetElementNumber(), 1);
    // The counter's next name is taken: the document gives a free one.
    CGLElement* second = truck->CreateInstance();
    EXPECT_NE(second->GetName(), CString("SHKA_TRACK_00002"));
    // The exact name is left open; it only has to be one that no element of the document has.
    EXPECT_EQ(doc.FindElementByName(second->GetName()), nullptr);
    // Copies from the truck into its argument. The old colour goes over, but the child size of 9
    // does not: the copy keeps the default length of 2.
    truck->Copy(first);
    float r = 0, g = 0, b = 0;
    static_cast<CGLShkaTrack*>(first)->GetOldColor(r, g, b);
    EXPECT_FLOAT_EQ(g, 0.2f);
    EXPECT_FLOAT_EQ(first->GetChildLength(), 2.0f);
    // The copies were not added to the document, so the test deletes them itself.
    delete first;
    delete second;
    doc.OnCloseDocument();
    ResetInstanceCounters();
}

TEST_F(TruckTest, EachTruckShowsItsOwnPopup) {
    host.SetKeyHeld(UiKey::Control, true);
    auto ids = [](int index) {
        std::vector<UINT> out;
        for (const MenuItem& item : LoadElementPopup(index).items)
            out.push_back(item.kind == MenuItem::Kind::Command ? item.id : 0u);
        return out;
    };
    EXPECT_EQ(ids(kShippingTruckPopup), (std::vector<UINT>{33213, 0, 33136, 33000, 0, 32778, 0, 32793, 32794, 32830,
                                                           32781, 0, 32837, 32777}));
    EXPECT_EQ(ids(kArrivalTruckPopup), (std::vector<UINT>{32778, 0, 32793, 32794, 32830, 32781, 0, 32777}));
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLShkaTrack().GetContextMenu(nullptr, 0, 0);
    CGLNykaTrack().GetContextMenu(nullptr, 0, 0);
    // The recording host is a local, so the former one is put back before it goes out of scope.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].title, CString("shipping truck"));
    EXPECT_EQ(menus.PopupMenus()[1].title, CString("arrival truck"));
}

}  // namespace
