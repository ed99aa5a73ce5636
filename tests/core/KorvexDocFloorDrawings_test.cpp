// A floor's imported drawing: read from its DXF file by the document, the reader's pairs freed at
// once, and the floor marked so that the views compile its list anew.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/PolygonListEntry.h"

TEST(KorvexDocFloorDrawings, ReadingAFloorsFileKeepsTheGroupsAndFreesThePairs) {
    CKorvexDoc doc;
    ASSERT_GE(doc.GetFloorCount(), 2);
    doc.MarkFloorDrawing(1, 0);
    const CString path = TestDataPath("fixtures/lineTest.dxf").c_str();
    ASSERT_TRUE(doc.ReadFloorDrawing(1, path));
    CDXFDataEntry* drawing = doc.GetFloorDrawing(1);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->m_listGroups.GetCount(), 1);
    EXPECT_EQ(drawing->m_listGroups.GetHead()->m_list3DFaces.GetCount(), 2);
    EXPECT_TRUE(doc.GetFloorDrawingFile(1)->m_listPairs.IsEmpty());
    EXPECT_EQ(doc.IsFloorDrawingMarked(1), 1);
    // A second read replaces the drawing; a missing file leaves the floor without one.
    ASSERT_TRUE(doc.ReadFloorDrawing(1, "no-such-plan.dxf"));
    EXPECT_TRUE(drawing->m_listGroups.IsEmpty());
    // Floors outside the list have no drawing.
    EXPECT_FALSE(doc.ReadFloorDrawing(doc.GetFloorCount(), path));
    EXPECT_FALSE(doc.ReadFloorDrawing(-1, path));
    EXPECT_EQ(doc.GetFloorDrawing(-1), nullptr);
    EXPECT_EQ(doc.IsFloorDrawingMarked(-1), 0);
    doc.OnCloseDocument();
}
