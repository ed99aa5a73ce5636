// The place arrangement of the temporary-placement area: the corners and directions, the row,
// row-change and layer rules, probes, the height limit, the take-over of reservations and free
// places, and its 44-byte record.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/ScratchDir.h"
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/buffers/KariokiArrange.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

class KariokiArrangeTest : public ::testing::Test {
protected:
    KariokiArrangeTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 1, &doc);
        doc.AddElement(area, TRUE);
    }
    ~KariokiArrangeTest() override { doc.OnCloseDocument(); }

    // The area of the examples: 2.0 x 1.0, margins length/30 and width/30, gaps 0.02 along x and z.
    CKariokiArrange& Arrange(int direction, int limit = 0, float height = 1.0f, float gapY = 0.0f) {
        area->SetDimensions(2.0f, 1.0f, height);
        CKariokiArrange& a = area->GetArrange();
        a.Setup(area, area->GetChildList(), 2.0f, 1.0f, height, 0.02f, gapY, 0.02f, direction, 2.0f / 30.0f,
                1.0f / 30.0f, limit);
        return a;
    }
    CGLElement* Load(float length, float width, float height, const char* barcode = "") {
        auto* load = new CGLElement;
        load->SetDimensions(length, width, height);
        load->SetBarcode(barcode);
        load->SetDocument(&doc);
        doc.AddElement(load, TRUE);
        return load;
    }
    CDummyBox* Holder(float length, float width, float height, const char* barcode, bool reservation, bool freePlace,
                      bool probe = false) {
        auto* box = new CDummyBox;
        box->SetDimensions(length, width, height);
        box->SetBarcode(barcode);
        box->SetMarkFlag(reservation ? 1 : 0);
        box->SetGapFlag(freePlace ? 1 : 0);
        box->SetMarkValue(probe ? 1 : 0);
        return box;
    }
    std::vector<CGLElement*> List() {
        std::vector<CGLElement*> out;
        for (CObject* o : *area->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CGLKarioki* area = nullptr;
};

TEST_F(KariokiArrangeTest, EachDirectionStartsAtItsCornerAndFillsItsRowsInTurn) {
    struct Case {
        int direction;
        std::vector<std::array<float, 2>> xz;  // local x, z of the loads in placing order
    };
    const Case cases[] = {
        {4, {{0.6833f, 0.3167f}, {0.1633f, 0.3167f}, {-0.3567f, 0.3167f}}},
        {1, {{-0.6833f, -0.3167f}, {-0.6833f, 0.0033f}, {-0.6833f, 0.3233f}, {-0.1633f, -0.3167f}}},
        {0, {{-0.6833f, -0.3167f}, {-0.1633f, -0.3167f}, {0.3567f, -0.3167f}, {-0.6833f, 0.0033f}}},
        {6, {{0.6833f, -0.3167f}, {0.6833f, 0.0033f}, {0.6833f, 0.3233f}, {0.1633f, -0.3167f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        area->ClearLoads();
        CKariokiArrange& a = Arrange(c.direction);
        for (const auto& expected : c.xz) {
            CGLElement* load = Load(0.5f, 0.3f, 0.2f);
            ASSERT_EQ(a.Place(load, 0.2f), 1);
            EXPECT_NEAR(load->GetX(), expected[0], 1e-4);
            EXPECT_NEAR(load->GetY(), 0.0f, 1e-6);
            EXPECT_NEAR(load->GetZ(), expected[1], 1e-4);
            EXPECT_EQ(load->GetParent(), area);
            EXPECT_EQ(List().back(), load);
        }
    }
}

TEST_F(KariokiArrangeTest, AnItemThatExactlyFillsWhatRemainsOfItsRowGoesToTheNextRow) {
    // Margins 0.5 and gap 0.25 keep every sum exact: 1.5 remain along x, a load takes 0.75.
    area->SetDimensions(2.0f, 4.0f, 1.0f);
    CKariokiArrange& a = area->GetArrange();
    a.Setup(area, area->GetChildList(), 2.0f, 4.0f, 1.0f, 0.25f, 0.0f, 0.25f, 0, 0.5f, 0.5f, 0);
    CGLElement* first = Load(0.5f, 0.5f, 0.2f);
    CGLElement* second = Load(0.5f, 0.5f, 0.2f);
    ASSERT_EQ(a.Place(first, 0.2f), 1);
    EXPECT_FLOAT_EQ(a.GetRestX(), 0.75f);
    ASSERT_EQ(a.Place(second, 0.2f), 1);
    EXPECT_FLOAT_EQ(second->GetX(), first->GetX());
    EXPECT_FLOAT_EQ(second->GetZ(), first->GetZ() + 0.75f);
}

TEST_F(KariokiArrangeTest, AProbeIsPositionedButLeavesTheStateAndTheListAlone) {
    CKariokiArrange& a = Arrange(0);
    // In the row, at a row change and at a layer change.
    for (int placed : {1, 3, 9}) {
        SCOPED_TRACE(placed);
        area->ClearLoads();
        for (int i = 0; i < placed; ++i) ASSERT_EQ(a.Place(Load(0.5f, 0.3f, 0.2f), 0.2f), 1);
        const CKariokiArrange::State before = a.GetState();
        const size_t count = List().size();
        CDummyBox* probe = Holder(0.5f, 0.3f, 0.2f, "", true, false, true);
        ASSERT_EQ(a.Place(probe, 0.2f), 1);
        const CKariokiArrange::State after = a.GetState();
        EXPECT_EQ(List().size(), count);
        EXPECT_EQ(probe->GetParent(), nullptr);
        for (auto [x, y] : {std::pair{before.cursorX, after.cursorX}, {before.cursorY, after.cursorY},
                            {before.cursorZ, after.cursorZ}, {before.restX, after.restX}, {before.restY, after.restY},
                            {before.restZ, after.restZ}})
            EXPECT_FLOAT_EQ(x, y);
        // The next real load goes where the probe was put.
        CGLElement* next = Load(0.5f, 0.3f, 0.2f);
        ASSERT_EQ(a.Place(next, 0.2f), 1);
        EXPECT_FLOAT_EQ(next->GetX(), probe->GetX());
        EXPECT_FLOAT_EQ(next->GetY(), probe->GetY());
        EXPECT_FLOAT_EQ(next->GetZ(), probe->GetZ());
        delete probe;
    }
}

TEST_F(KariokiArrangeTest, TheHeightLimitRefusesATallItemInTheNewLayerAndLayersKeepTheirHeight) {
    for (int limit : {1, 0}) {
        SCOPED_TRACE(limit);
        area->ClearLoads();
        CKariokiArrange& a = Arrange(0, limit, 1.5f, 0.05f);
        // A full first layer of 1.0 m loads (two rows of three).
        for (int i = 0; i < 6; ++i) ASSERT_EQ(a.Place(Load(0.5f, 0.45f, 1.0f), 1.0f), 1);
        CGLElement* tall = Load(0.5f, 0.45f, 0.6f);
        EXPECT_EQ(a.Place(tall, 0.6f), limit ? 0 : 1);
        // Either way the cursor is in the new layer, 1.0 m plus the gap up.
        EXPECT_FLOAT_EQ(a.GetCursorY(), 1.05f);
        if (limit) {
            EXPECT_EQ(tall->GetParent(), nullptr);
            // Shorter loads still fit there; the layer's height stays 1.0 m for the next layer.
            CGLElement* low = Load(0.5f, 0.45f, 0.3f);
            ASSERT_EQ(a.Place(low, 0.3f), 1);
            EXPECT_FLOAT_EQ(low->GetY(), 1.05f);
        } else {
            EXPECT_FLOAT_EQ(tall->GetY(), 1.05f);
        }
    }
    // With no limit, a third layer of 0.3 m loads starts 1.0 m plus the gap above the second.
    area->ClearLoads();
    CKariokiArrange& a = Arrange(0, 0, 3.0f, 0.05f);
    for (int i = 0; i < 6; ++i) a.Place(Load(0.5f, 0.45f, 1.0f), 1.0f);
    for (int i = 0; i < 6; ++i) a.Place(Load(0.5f, 0.45f, 0.3f), 0.3f);
    CGLElement* third = Load(0.5f, 0.45f, 0.3f);
    ASSERT_EQ(a.Place(third, 0.3f), 1);
    EXPECT_FLOAT_EQ(third->GetY(), 2.1f);
}

TEST_F(KariokiArrangeTest, ALoadTakesTheReservationOfItsBarcodeBeforeAnyFreePlace) {
    CKariokiArrange& a = Arrange(0);
    // (A reservation placed after a free place would take it over: the free place comes last.)
    CDummyBox* other = Holder(0.6f, 0.4f, 0.3f, "B2", true, false);
    CDummyBox* mine = Holder(0.6f, 0.4f, 0.3f, "B1", true, false);
    CDummyBox* freePlace = Holder(0.6f, 0.4f, 0.3f, "", false, true);
    for (CDummyBox* h : {other, mine, freePlace}) ASSERT_EQ(a.Place(h, 0.3f), 1);
    area->m_nFreePlaceCount = 1;
    const float x = mine->GetX(), z = mine->GetZ();

    CGLElement* load = Load(0.5f, 0.3f, 0.2f, "B1");
    ASSERT_EQ(a.Place(load, 0.2f), 1);
    EXPECT_FLOAT_EQ(load->GetX(), x);
    EXPECT_FLOAT_EQ(load->GetZ(), z);
    EXPECT_EQ(List(), (std::vector<CGLElement*>{other, load, freePlace}));
    EXPECT_EQ(area->m_nFreePlaceCount, 1);

    // "UNKNOWN" never takes a reservation with a real barcode: it takes the free place, which is
    // counted off at the area.
    const float fx = freePlace->GetX();
    CGLElement* unknown = Load(0.5f, 0.3f, 0.2f, "UNKNOWN");
    ASSERT_EQ(a.Place(unknown, 0.2f), 1);
    EXPECT_FLOAT_EQ(unknown->GetX(), fx);
    EXPECT_EQ(List(), (std::vector<CGLElement*>{other, load, unknown}));
    EXPECT_EQ(area->m_nFreePlaceCount, 0);

    // With no free place left it gets a new place; a load larger than a holder never takes it.
    CGLElement* next = Load(0.5f, 0.3f, 0.2f, "UNKNOWN");
    CGLElement* large = Load(0.7f, 0.3f, 0.2f, "B2");
    ASSERT_EQ(a.Place(next, 0.2f), 1);
    ASSERT_EQ(a.Place(large, 0.2f), 1);
    EXPECT_EQ(List(), (std::vector<CGLElement*>{other, load, unknown, next, large}));
}

TEST_F(KariokiArrangeTest, AReservationTakingAFreePlaceKeepsItAsItsPartner) {
    CKariokiArrange& a = Arrange(0);
    CDummyBox* freePlace = Holder(0.6f, 0.4f, 0.3f, "", false, true);
    ASSERT_EQ(a.Place(freePlace, 0.3f), 1);
    CDummyBox* reservation = Holder(0.5f, 0.3f, 0.2f, "B1", true, false);
    ASSERT_EQ(a.Place(reservation, 0.2f), 1);
    EXPECT_EQ(List(), (std::vector<CGLElement*>{reservation}));
    EXPECT_EQ(reservation->GetLinkedBox(), freePlace);
    // The load of the reservation takes it over; holder and partner go (the sanitizer build sees
    // a leak otherwise).
    CGLElement* load = Load(0.5f, 0.3f, 0.2f, "B1");
    ASSERT_EQ(a.Place(load, 0.2f), 1);
    EXPECT_EQ(List(), (std::vector<CGLElement*>{load}));
}

TEST_F(KariokiArrangeTest, TheRecordIsFortyFourBytesAndRestoresTheRunningState) {
    CKariokiArrange& a = Arrange(1);
    for (int i = 0; i < 5; ++i) a.Place(Load(0.5f, 0.3f, 0.2f), 0.2f);
    CArchive out;
    a.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(bytes[0], 1);  // the version

    CKariokiArrange copy;
    CArchive in(bytes);
    copy.Serialize(in);
    const CKariokiArrange::State s = a.GetState(), c = copy.GetState();
    EXPECT_EQ(c.cursorX, s.cursorX);
    EXPECT_EQ(c.cursorZ, s.cursorZ);
    EXPECT_EQ(c.restX, s.restX);
    EXPECT_EQ(c.rowLength, s.rowLength);
    EXPECT_EQ(c.layerHeight, s.layerHeight);
    CArchive again;
    copy.Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);
}

}  // namespace
