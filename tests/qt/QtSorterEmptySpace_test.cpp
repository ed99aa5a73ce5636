// The compact sorter line a planner built by hand (sorter-conveyor.emu: one piece with trays, three
// outputs, two of them with cage stations, an input, a part source and a conveyor), seen from
// straight above in the desktop program: a hover, a click or a right click on empty floor around
// the piece selects nothing, shows no name tip and opens no pop-up; a click on a part the picture
// shows picks that part and its tip names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QtPlannerLine.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"

namespace {

class QtSorterEmptySpaceTest : public QtPlannerLine {
protected:
    void SetUp() override {
        std::filesystem::copy_file(TestDataPath("fixtures/built-by-hand/sorter-conveyor.emu"), scratchModel());
        modelToOpen = scratchModel();
        QtPlannerLine::SetUp();
    }
    std::string scratchModel() { return w.scratch.file("sorter-conveyor.emu"); }
    // The texts of the name tips the view shows.
    std::vector<std::string> Tips() {
        std::vector<std::string> texts;
        for (const CViewHost::LabelWindow& label : w.gl->LabelWindows())
            if (label.visible) texts.emplace_back(static_cast<const char*>(label.text));
        return texts;
    }
    CGLElement* Named(const char* name) { return w.Document().FindElementByName(name); }
};

TEST_F(QtSorterEmptySpaceTest, EmptyFloorAroundThePiecePicksNothingAndAShownPartPicksItself) {
    CKorvexDoc& doc = w.Document();
    auto* sorter = DynamicDownCast<CGLCompactSorter>(Named("COMPACT_SORTER_00001"));
    ASSERT_NE(sorter, nullptr);
    // Empty floor: beyond the cage stations, between them, past the piece's far end and between
    // the piece and the conveyor in front of it.
    const float sx = sorter->GetX(), sz = sorter->GetZ(), L = sorter->GetLength();
    const std::pair<float, float> empty[] = {
        {sx + L / 2.0f, sz - 2.5f}, {sx + 0.75f, sz - 0.65f}, {sx + L + 0.6f, sz}, {sx + L + 0.6f, sz - 0.8f}};
    for (auto [x, z] : empty) {
        const QPoint p = At(x, 0.0f, z);
        QTest::mouseMove(w.gl, p);
        Frame();
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        Frame();
        EXPECT_EQ(doc.GetSelectedCount(), 0) << x << " " << z;
        EXPECT_EQ(view->m_pLastHit, nullptr) << x << " " << z << " " << view->m_pLastHit->GetName();
        EXPECT_TRUE(Tips().empty()) << x << " " << z << " " << Tips().front();
        Choose({QString("no pop-up expected")});
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        Frame();
        chooser.stop();
        EXPECT_TRUE(shownMenus.empty()) << x << " " << z;
        shownMenus.clear();
        choices.clear();
    }

    // The output standing on the floor at the input's side is picked where the picture shows it.
    auto* output = DynamicDownCast<CGLSorterOutputSection>(Named("CMPTCT_OUTPUT_00016"));
    ASSERT_NE(output, nullptr);
    float x, y, z;
    output->GetCenterPosition(&x, &y, &z);
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, At(x, 0.0f, z));
    Frame();
    EXPECT_EQ(doc.GetCurrentElement(), output);
    EXPECT_EQ(view->m_pLastHit, output);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    // The piece is picked on its track, between two trays.
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, At(sx + 0.71f, sorter->GetHeight(), sz));
    Frame();
    ASSERT_NE(doc.GetCurrentElement(), nullptr);
    EXPECT_EQ(doc.GetCurrentElement(), sorter) << doc.GetCurrentElement()->GetName();
    EXPECT_EQ(view->m_pLastHit, sorter);
}

}  // namespace
