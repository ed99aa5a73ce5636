// The stacker crane line a planner built by hand (crane.emu: a crane with its rack, an In and an
// Out section, a source feeding the In section, the Out section feeding a sink) stores every
// pallet and retrieves none until something asks for retrievals. The planner places a shipping
// controller from the device menu, chooses "与自动立体仓库相连(&N)" in its pop-up and clicks the
// crane; saved and run by korvex-run, the crane then brings pallets out to the sink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "QtPlannerLine.h"
#include "common/HostProgram.h"
#include "devices/cranes/GLCrane.h"
#include "wms/GLShippingController.h"

namespace {

constexpr UINT kShippingController = 33039;

// crane.emu has no shipping controller (the planner places one); crane2.emu has one placed beside
// the crane but not linked.
class QtCraneRetrievalByHandTest : public QtPlannerLine, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        std::filesystem::copy_file(TestDataPath(std::string("fixtures/built-by-hand/") + GetParam()), scratchModel());
        modelToOpen = scratchModel();
        QtPlannerLine::SetUp();
    }
    std::string scratchModel() { return w.scratch.file(GetParam()); }
};

TEST_P(QtCraneRetrievalByHandTest, AShippingControllerLinkedToTheCraneHasItRetrieve) {
    CKorvexDoc& doc = w.Document();
    CGLCrane* crane = nullptr;
    CGLShippingController* controller = nullptr;
    for (CObject* o : doc.GetModelList()) {
        if (auto* c = DynamicDownCast<CGLCrane>(o)) crane = c;
        if (auto* c = DynamicDownCast<CGLShippingController>(o)) controller = c;
    }
    ASSERT_NE(crane, nullptr);
    if (!controller)
        controller = DynamicDownCast<CGLShippingController>(Place(kShippingController, crane->GetX(), crane->GetZ() + 4.0f));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetLinkList1().GetCount(), 0);
    Click(controller);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    ASSERT_EQ(doc.GetCurrentElement(), controller);
    Choose({QString::fromUtf8("与自动立体仓库相连(&N)")});
    RightClick(controller);
    chooser.stop();
    ASSERT_TRUE(choices.empty()) << "no pop-up shown";
    ASSERT_FALSE(shownMenus.empty());
    EXPECT_TRUE(shownMenus.back().contains(QString::fromUtf8("属性(&P)"))) << shownMenus.back().join(" | ").toStdString();
    Click(crane);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    ASSERT_EQ(controller->GetLinkList1().GetCount(), 1);
    EXPECT_EQ(controller->GetLinkList1().GetHead(), crane);

    ASSERT_TRUE(doc.OnSaveDocument(CString(scratchModel().c_str())));
    int status = -1;
    const std::string summary = RunHostProgram(w.scratch, scratchModel() + " --seconds 300 --quiet", status);
    ASSERT_EQ(status, 0) << Slurp(w.scratch.file("err.txt"));
    const size_t made = summary.find("loads made, ");
    ASSERT_NE(made, std::string::npos) << summary;
    EXPECT_GE(std::atoi(summary.c_str() + made + 12), 1) << summary;
}

INSTANTIATE_TEST_SUITE_P(BuiltByHand, QtCraneRetrievalByHandTest, ::testing::Values("crane.emu", "crane2.emu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("PlacedNow") : std::string("PlacedBefore");
                         });

}  // namespace
