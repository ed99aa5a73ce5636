// The placeholder box and pallet records: their bytes, what copies and clones keep, the mixed box
// list of a pallet, and the pallet's drawing of its current layer and of the layers below.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/GlTestContext.h"
#include "common/PradolPalletStack.h"
#include "core/CollectionRoutines.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A default-constructed archive stores and one built from bytes loads, so the same Serialize call
// writes here and reads back in the tests below.
std::vector<uint8_t> Store(CObject& record) {
    CArchive out;
    record.Serialize(out);
    return out.TakeBuffer();
}

TEST(PradolDummyBox, RecordHoldsTheStoredFieldsOnly) {
    // The arguments run position x, y, z, then name, then length 0.4, height 0.2, width 0.3, then
    // red, green, blue. Every number differs, so two swapped fields would show up in the byte
    // comparison.
    CPradolDummyBox box(1.0f, 2.0f, 3.0f, "BOX2_", 0.4f, 0.2f, 0.3f, 0.1f, 0.5f, 0.9f);
    box.SetCode("P1");
    box.SetProductName("Goods");
    box.SetCount(7);
    box.SetPerPallet(40);
    box.SetPerCage(5);
    box.SetPerCase(12);
    box.SetBatchNo("B");
    box.SetDenNo("D");
    box.SetRotationY(90.0f);

    // The stored order differs from the constructor's: colour goes out as red, blue, green, size
    // as height, length, width, and each position is followed by the rotation about the same axis,
    // which is why 90 sits between y = 2 and z = 3.
    CArchive expected;
    expected << int32_t(1) << int32_t(1) << CString("BOX2_") << 0.1f << 0.9f << 0.5f << 0.2f << 0.4f << 0.3f << 1.0f
             << 0.0f << 2.0f << 90.0f << 3.0f << 0.0f;
    // Per-case 12 comes straight after per-pallet 40. The per-cage 5, batch "B" and voucher "D"
    // set above have no place in the bytes.
    expected << int32_t(1) << CString("P1") << CString("Goods") << int32_t(7) << int32_t(40) << int32_t(12);
    const std::vector<uint8_t> bytes = Store(box);
    EXPECT_EQ(bytes, expected.GetBuffer());

    CPradolDummyBox back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetCode(), CString("P1"));
    EXPECT_EQ(back.GetProductName(), CString("Goods"));
    EXPECT_EQ(back.GetCount(), 7);
    EXPECT_EQ(back.GetPerPallet(), 40);
    EXPECT_EQ(back.GetPerCase(), 12);
    // The stream carries no per-cage count, so the reader keeps the 1 it was constructed with and
    // not the writer's 5.
    EXPECT_EQ(back.GetPerCage(), 1);
    for (const CString& order : {back.GetBatchNo(), back.GetAreaCode(), back.GetTrackCode(), back.GetStoreCode(),
                                 back.GetDenNo()})
        EXPECT_EQ(order, CString("UNKNOWN"));
    EXPECT_FLOAT_EQ(back.GetRotationY(), 90.0f);

    // A copy leaves the target's per-cage count and voucher number.
    CPradolDummyBox target;
    // Both values differ from the source's (5 and "D") and from a new box's (1 and "UNKNOWN"), so
    // an overwrite and a reset would both be noticed.
    target.SetPerCage(9);
    target.SetDenNo("MINE");
    box.CopyTo(&target);
    EXPECT_EQ(target.GetCode(), CString("P1"));
    EXPECT_EQ(target.GetCount(), 7);
    EXPECT_EQ(target.GetPerCase(), 12);
    EXPECT_EQ(target.GetBatchNo(), CString("B"));
    EXPECT_FLOAT_EQ(target.GetPositionY(), 2.0f);
    EXPECT_EQ(target.GetPerCage(), 9);
    EXPECT_EQ(target.GetDenNo(), CString("MINE"));
    // The name stays behind too: the source is called BOX2_, while the target still has its
    // default.
    EXPECT_EQ(target.GetName(), CString("UNKNOWN"));
}

TEST(PradolDummyPallet, CopyCloneAndTheMixedBoxList) {
    CPradolDummyPallet source(1.0f, 0.5f, 2.0f, "DUMMY_PALLET_", 1.1f, 0.15f, 1.0f, 0.2f, 0.3f, 0.4f);
    source.SetCode("P1");
    source.SetCount(30);
    // Twelve distinct values, in the order in which the pallet stores them. The array serves three
    // times: for the setters, for the check of the copy and for the expected bytes.
    const float floats[12] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.01f, 0.02f, 0.03f, 0.04f};
    source.SetLayerHeight(floats[0]), source.SetRowDepth(floats[1]), source.SetRemainX(floats[2]);
    source.SetRemainY(floats[3]), source.SetRemainZ(floats[4]), source.SetCursorX(floats[5]);
    source.SetLayerBaseY(floats[6]), source.SetCursorZ(floats[7]), source.SetXGap(floats[8]);
    source.SetZGap(floats[9]), source.SetXEdgeGap(floats[10]), source.SetZEdgeGap(floats[11]);
    source.SetLimit(1);
    source.SetLabelShown(1);
    source.SetWarehouseName("AUTO_WH_1");
    // The pallet takes over the raw pointer and deletes the box with itself, so the test must not
    // delete it.
    source.GetBoxList().AddTail(new CPradolDummyBox(0, 0, 0, "BOX2_", 0.3f, 0.2f, 0.3f, 1, 0, 0));

    // The copy takes the stacking state, the flags and the warehouse only.
    CPradolDummyPallet target(0, 0, 0, "OTHER", 2.0f, 0.2f, 1.5f, 0.9f, 0.9f, 0.9f);
    target.SetCode("MINE");
    target.GetBoxList().AddTail(new CPradolDummyBox);
    source.CopyTo(&target);
    const float got[12] = {target.GetLayerHeight(), target.GetRowDepth(), target.GetRemainX(), target.GetRemainY(),
                           target.GetRemainZ(),     target.GetCursorX(),  target.GetLayerBaseY(), target.GetCursorZ(),
                           target.GetXGap(),        target.GetZGap(),     target.GetXEdgeGap(), target.GetZEdgeGap()};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(got[i], floats[i]) << i;
    EXPECT_EQ(target.GetLimit(), 1);
    EXPECT_EQ(target.IsLabelShown(), 1);
    EXPECT_EQ(target.GetWarehouseName(), CString("AUTO_WH_1"));
    EXPECT_FLOAT_EQ(target.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(target.GetRed(), 0.9f);
    EXPECT_FLOAT_EQ(target.GetPositionX(), 0.0f);
    EXPECT_EQ(target.GetCode(), CString("MINE"));
    // The target had one box of its own before the copy. Appending the source's box would make
    // this 2.
    EXPECT_EQ(target.GetBoxList().GetCount(), 1);

    // A clone: the size, colour and name at the origin, everything else as made.
    std::unique_ptr<CGLDummyElement> clone(source.Clone());
    auto* pallet = DynamicDownCast<CPradolDummyPallet>(clone.get());
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName(), CString("DUMMY_PALLET_"));
    EXPECT_FLOAT_EQ(pallet->GetPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(pallet->GetPositionZ(), 0.0f);
    EXPECT_FLOAT_EQ(pallet->GetLength(), 1.1f);
    EXPECT_FLOAT_EQ(pallet->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(pallet->GetBlue(), 0.4f);
    EXPECT_EQ(pallet->GetCode(), CString("UNKNOWN"));
    EXPECT_EQ(pallet->GetCount(), 0);
    EXPECT_TRUE(pallet->GetBoxList().IsEmpty());
    EXPECT_FLOAT_EQ(pallet->GetLayerHeight(), 0.0f);
    // The temporary box is gone at the end of this statement, so the clone must stand on its own
    // when it is read below. Length 1, height 2 and width 3 tell the three sizes apart.
    std::unique_ptr<CGLDummyElement> boxClone(CPradolDummyBox(1, 1, 1, "B", 1, 2, 3, 0, 0, 0).Clone());
    EXPECT_EQ(DynamicDownCast<CPradolDummyPallet>(boxClone.get()), nullptr);
    EXPECT_FLOAT_EQ(boxClone->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(boxClone->GetPositionY(), 0.0f);

    // A box list of a box and a pallet (with its own box) reads back in order with its classes.
    auto* inner = new CPradolDummyPallet(0, 0, 0, "INNER", 1, 1, 1, 0, 0, 0);
    inner->GetBoxList().AddTail(new CPradolDummyBox(0, 0, 0, "DEEP", 1, 1, 1, 0, 0, 0));
    // From here the source owns the inner pallet, which in turn owns DEEP. The list now holds
    // BOX2_ followed by INNER.
    source.GetBoxList().AddTail(inner);
    const std::vector<uint8_t> bytes = Store(source);
    CArchive fields;
    fields << int32_t(1);
    for (float f : floats) fields << f;
    fields << int32_t(1) << int32_t(1) << CString("AUTO_WH_1");
    const std::vector<uint8_t>& own = fields.GetBuffer();
    // A pallet's bytes begin with what a plain box of the same values would store. Such a box is
    // therefore built and stored to get the expected prefix, with the pallet's own fields
    // following it.
    const std::vector<uint8_t> boxPart = [&] {
        CPradolDummyBox asBox(1.0f, 0.5f, 2.0f, "DUMMY_PALLET_", 1.1f, 0.15f, 1.0f, 0.2f, 0.3f, 0.4f);
        asBox.SetCode("P1");
        asBox.SetCount(30);
        return Store(asBox);
    }();
    // Strictly greater, because the box list follows these two parts. It has to be an ASSERT: the
    // comparisons below would otherwise read past the end of a short buffer.
    ASSERT_GT(bytes.size(), boxPart.size() + own.size());
    EXPECT_TRUE(std::equal(boxPart.begin(), boxPart.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(own.begin(), own.end(), bytes.begin() + boxPart.size()));

    CPradolDummyPallet back;
    back.GetBoxList().AddTail(new CPradolDummyBox);  // replaced, not kept
    CArchive in(bytes);
    back.Serialize(in);
    // Reaching the end shows that the nested list was consumed as well, down to the box inside the
    // inner pallet.
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_EQ(back.GetBoxList().GetCount(), 2);
    EXPECT_STREQ(back.GetBoxList().GetHead()->GetRuntimeClass()->m_lpszClassName, "CPradolDummyBox");
    auto* readInner = DynamicDownCast<CPradolDummyPallet>(back.GetBoxList().GetTail());
    ASSERT_NE(readInner, nullptr);
    EXPECT_EQ(readInner->GetName(), CString("INNER"));
    ASSERT_EQ(readInner->GetBoxList().GetCount(), 1);
    EXPECT_EQ(static_cast<CPradolDummyBox*>(readInner->GetBoxList().GetHead())->GetName(), CString("DEEP"));
    EXPECT_EQ(back.GetWarehouseName(), CString("AUTO_WH_1"));
    EXPECT_FLOAT_EQ(back.GetZEdgeGap(), 0.04f);
}

// Deleted through each object's class: a pallet record takes its boxes along (the sanitizer build
// reports anything left), and empty entries are passed over.
TEST(PradolDummyPallet, DeleteListObjectsDeletesAMixedList) {
    CObList list;
    DeleteListObjects(list);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(new CPradolDummyBox);
    // The cast gives the null a definite type: in MFC, AddTail also has an overload that takes a
    // list pointer.
    list.AddTail(static_cast<CObject*>(nullptr));
    list.AddTail(MakeStackedPalletRecord(1, 3));
    DeleteListObjects(list);
    EXPECT_TRUE(list.IsEmpty());
}

// ---- Drawing --------------------------------------------------------------------------------------

struct DrawnBox {
    // The limits start inside out, so the first vertex sets both low and high.
    std::array<double, 3> low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    std::array<float, 3> colour{};
};

// Runs the drawing in feedback mode under an oblique view and answers the boxes drawn, in object
// coordinates, with their colours: every floor box gives the same number of primitives.
std::vector<DrawnBox> RecordBoxes(const std::function<void()>& draw) {
    GlTestContext::Get()->Reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Feedback mode still clips, so whatever is drawn must stay inside this volume or polygons
    // would go missing and the extents would shrink.
    glOrtho(-3, 3, -3, 3, -6, 6);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // After both turns the view direction has a part along each object axis, about (-0.52, 0.42,
    // 0.74). No face of an axis-aligned box is seen edge-on and collapses to a line.
    glRotated(25.0, 1.0, 0.0, 0.0);
    glRotated(35.0, 0.0, 1.0, 0.0);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    // Saved before anything is drawn. Unprojecting with these matrices leaves the drawing's own
    // translations in the result, so a box comes back where the pallet placed it.
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    struct Polygon {
        // Window x, y, z followed by red, green, blue, alpha, the layout of GL_3D_COLOR in RGBA
        // mode.
        std::vector<std::array<float, 7>> vertices;
    };
    auto capture = [](const std::function<void()>& f) {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        f();
        // Leaving feedback mode returns the number of floats written. It is negative if the buffer
        // overflowed, in which case the loop does not run and the result is empty.
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<Polygon> polygons;
        // The index advances inside the body: token, vertex count, then seven floats a vertex. A
        // quad takes 2 + 4 * 7 = 30 floats.
        for (GLint i = 0; i < n;) {
            const GLint token = GLint(buffer[size_t(i++)]);
            if (token != GL_POLYGON_TOKEN) {
                // Other tokens have other lengths, so parsing cannot go on after one. ADD_FAILURE
                // is used because ASSERT macros need a function that returns void.
                ADD_FAILURE() << "unexpected token " << token;
                break;
            }
            Polygon p;
            const int count = int(buffer[size_t(i++)]);
            for (int k = 0; k < count; ++k, i += 7) {
                std::array<float, 7> v;
                for (int j = 0; j < 7; ++j) v[size_t(j)] = buffer[size_t(i + j)];
                p.vertices.push_back(v);
            }
            polygons.push_back(p);
        }
        return polygons;
    };
    // One reference box under the same view gives the number of polygons that make up a box,
    // whether or not hidden faces are culled.
    const size_t perBox = capture([] { DrawFloorBox(1.0, 1.0, 1.0, 1); }).size();
    const std::vector<Polygon> polygons = capture(draw);
    EXPECT_GT(perBox, 0u);
    EXPECT_EQ(polygons.size() % perBox, 0u);
    std::vector<DrawnBox> boxes;
    for (size_t i = 0; perBox && i < polygons.size(); ++i) {
        // Polygons arrive in drawing order. If a box gives 6 of them, polygons 6 to 11 become
        // boxes[1].
        if (i % perBox == 0) boxes.emplace_back();
        DrawnBox& box = boxes.back();
        for (const auto& v : polygons[i].vertices) {
            std::array<double, 3> o{};
            gluUnProject(v[0], v[1], v[2], model, projection, viewport, &o[0], &o[1], &o[2]);
            for (int j = 0; j < 3; ++j) {
                box.low[size_t(j)] = std::min(box.low[size_t(j)], o[size_t(j)]);
                box.high[size_t(j)] = std::max(box.high[size_t(j)], o[size_t(j)]);
            }
            box.colour = {v[3], v[4], v[5]};
        }
    }
    return boxes;
}

TEST(PradolDummyPalletDraw, TheCurrentLayerOneByOneAndOneBlockForTheLayersBelow) {
    KX_REQUIRE_GL();
    // This is 0.01, the height at which the lowest layer starts. It lies within the pallet body,
    // whose top is at 0.15.
    constexpr double kDeck = 0.15 * 0.0666667;
    // A layer is 0.2 high, so two full layers make a block of 0.4 and three make 0.6. With no box
    // in the current layer, nothing is drawn singly.
    const struct Case {
        const char* what;
        int fullLayers, current;
        int single;     // boxes drawn one by one
        double block;   // height of the block (0: none)
    } cases[] = {
        {"a layer started on two full ones", 2, 4, 4, 0.4},
        {"a full top layer joins the block", 3, 0, 0, 0.6},
        {"the first layer", 0, 7, 7, 0.0},
        {"a full first layer", 1, 0, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CPradolDummyPallet> pallet(MakeStackedPalletRecord(c.fullLayers, c.current));
        const std::vector<DrawnBox> boxes = RecordBoxes([&] { pallet->Draw(0, 1, 1); });
        // The 5 are the parts of the pallet body. The first case gives 4 + 1 + 5 = 10 boxes, the
        // third 7 + 0 + 5 = 12.
        const size_t expected = size_t(c.single) + (c.block > 0 ? 1 : 0) + 5;
        ASSERT_EQ(boxes.size(), expected);
        for (int i = 0; i < c.single; ++i) {
            EXPECT_NEAR(boxes[size_t(i)].high[1] - boxes[size_t(i)].low[1], 0.2, 1e-4);
            // With two full layers below, the single boxes stand at 0.01 + 0.4 = 0.41.
            EXPECT_NEAR(boxes[size_t(i)].low[1], kDeck + 0.2 * c.fullLayers, 1e-4) << "a box of the top layer";
        }
        if (c.single > 0) {
            EXPECT_FLOAT_EQ(boxes[0].colour[0], 1.0f) << "the top box in its own colour";
        }
        if (c.block > 0) {
            // The drawing order is fixed: single boxes, then the block if there is one, then the
            // five body parts. The indexes here and below depend on it.
            const DrawnBox& block = boxes[size_t(c.single)];
            EXPECT_NEAR(block.low[1], kDeck, 1e-4);
            EXPECT_NEAR(block.high[1] - block.low[1], c.block, 1e-4);
            // The block is 0.1 smaller than the pallet in both directions: 1.5 by 0.6 on a body of
            // 1.6 by 0.7.
            EXPECT_NEAR(block.high[0] - block.low[0], 1.6 - 0.1, 1e-4);
            EXPECT_NEAR(block.high[2] - block.low[2], 0.7 - 0.1, 1e-4);
            EXPECT_FLOAT_EQ(block.colour[0], 1.0f) << "the block takes the top box's colour";
            EXPECT_FLOAT_EQ(block.colour[1], 0.0f);
        }
        // The body: two side panels, two end panels and the block, in the pallet's colour.
        const DrawnBox& body = boxes.back();
        EXPECT_NEAR(body.low[1], 0.0, 1e-4);
        EXPECT_NEAR(body.high[1], 0.15, 1e-4);
        EXPECT_NEAR(body.high[0] - body.low[0], 1.6, 1e-4);
        EXPECT_FLOAT_EQ(body.colour[0], 0.5f);
        // The first of the five body parts is a side panel, index 5 in the first case. It is 0.014
        // thick and centred on the edge at z = -0.35, so it reaches from -0.357 to -0.343.
        const DrawnBox& side = boxes[boxes.size() - 5];
        EXPECT_NEAR(side.high[2] - side.low[2], 0.7 * 0.02, 1e-4);
        EXPECT_NEAR((side.high[2] + side.low[2]) / 2, -0.35, 1e-4);
    }

    // An invisible record draws only when forced.
    std::unique_ptr<CPradolDummyPallet> hidden(MakeStackedPalletRecord(0, 1));
    hidden->SetVisible(0);
    EXPECT_TRUE(RecordBoxes([&] { hidden->Draw(0, 1, 1); }).empty());
    // The first argument forces the drawing. One single box and five body parts make 6, with no
    // block since there is no full layer.
    EXPECT_EQ(RecordBoxes([&] { hidden->Draw(1, 1, 1); }).size(), 6u);
}

}  // namespace
