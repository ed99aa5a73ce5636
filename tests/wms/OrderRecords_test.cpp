// Order lines and the order lists of a section: the line's colour and the list attributes that the
// section keeps for each list.
#include <gtest/gtest.h>

#include <cmath>

#include "wms/OrderData.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

TEST(OrderData, AColourComponentOutsideZeroToOneBecomesOne) {
    struct Case {
        float r, g, b;
        float er, eg, eb;
    } cases[] = {{0.5f, 2.0f, -1.0f, 0.5f, 1.0f, 1.0f},
                 {0.0f, 1.0f, 0.25f, 0.0f, 1.0f, 0.25f},
                 {NAN, 0.3f, 0.3f, 1.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        COrderData line;
        float r = -1, g = -1, b = -1;
        EXPECT_FALSE(line.GetColor(r, g, b));
        line.SetColor(c.r, c.g, c.b);
        ASSERT_TRUE(line.GetColor(r, g, b));
        EXPECT_FLOAT_EQ(r, c.er);
        EXPECT_FLOAT_EQ(g, c.eg);
        EXPECT_FLOAT_EQ(b, c.eb);
    }
}

TEST(OrderSection, AListKeepsItsAttributesAndItsLinesPointAtThem) {
    COrderSection section;
    auto* lines = new CObList;
    auto* line = new COrderData;
    lines->AddTail(line);
    auto* attributes = new COrderListAttr("L1", "MANAGER", "03");
    ASSERT_TRUE(section.AddOrderList("L1", lines, attributes));
    EXPECT_EQ(section.GetListAttr("L1"), attributes);
    EXPECT_EQ(line->m_pListAttr, attributes);
    EXPECT_EQ(line->m_pSection, &section);
    EXPECT_EQ(section.GetListAttr("L1")->GetTo(), CString("MANAGER"));
    EXPECT_EQ(section.GetListAttr("L1")->GetFrom(), CString("03"));

    // A repeated ID takes nothing over: the caller keeps the list and the attributes.
    auto* again = new CObList;
    COrderListAttr other("L1", "X", "01");
    EXPECT_FALSE(section.AddOrderList("L1", again, &other));
    EXPECT_EQ(section.GetListAttr("L1"), attributes);
    delete again;

    // A list without attributes has none; the section deletes what it owns (leak-checked).
    ASSERT_TRUE(section.AddOrderList("L2", new CObList));
    EXPECT_EQ(section.GetListAttr("L2"), nullptr);
    EXPECT_EQ(section.GetOrderLineMap().GetCount(), 2);
}

} // namespace
