// A stacker crane line built in the desktop program as a planner builds it: File > New, the crane
// placed from the Device menu, an input and an output in/out section added from the crane's pop-up,
// a pallet source, conveyors and a sink placed and linked with 与下一个设备相连, a shipping
// controller placed and linked to the crane with its pop-up's 与自动立体仓库相连; saved, opened
// again and run: the pallets are stored and the controller's retrievals bring them to the sink.
#include "QtPlannerLine.h"

#include <filesystem>

#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "core/log/EventLog.h"

namespace {

constexpr UINT kCrane = 32832, kShippingController = 33039;

class QtPlannerStackerCrane : public QtPlannerLine {
protected:
    // The item of the element's pop-up chosen with the element selected.
    void FromPopup(CGLElement* e, const char* item) {
        Click(e);
        Choose({QString::fromUtf8(item)});
        RightClick(e);
        ASSERT_TRUE(QTest::qWaitFor([&] { return choices.empty(); }, 20000)) << item;
        chooser.stop();
        Frame();
    }
    // Where a click picks a section of the crane: its deck, in world coordinates.
    QPoint OnSection(CGLElement* section) {
        float x = 0, y = 0, z = 0;
        section->GetWorldPosition(&x, &y, &z);
        return At(x, y + section->GetHeight(), z);
    }
};

}  // namespace

TEST_F(QtPlannerStackerCrane, ABuiltCraneLineStoresAndShipsToTheSinkAfterSaveAndReopen) {
    CKorvexDoc& doc = w.Document();
    auto* crane = DynamicDownCast<CGLCrane>(Place(kCrane, 0.0f, -3.0f));
    ASSERT_NE(crane, nullptr);
    FromPopup(crane, "添加IO部件( In Mode )");
    FromPopup(crane, "添加IO部件( Out Mode )");
    ASSERT_EQ(crane->GetIOSections().GetCount(), 2);
    auto* input = static_cast<CGLIOSection2*>(crane->GetIOSections().GetHead());
    auto* output = static_cast<CGLIOSection2*>(crane->GetIOSections().GetTail());
    EXPECT_EQ(input->GetMode(), 0);
    EXPECT_EQ(output->GetMode(), 1);

    CGLElement* pallets = Place(kPalletSource, 6.0f, 3.0f);
    CGLElement* feed = Place(kStraightConveyor, 3.0f, 3.0f);
    CGLElement* away = Place(kStraightConveyor, -3.0f, 3.0f);
    CGLElement* partSink = Place(kPartSink, -6.0f, 3.0f);
    CGLElement* controller = Place(kShippingController, 0.0f, 4.5f);
    ASSERT_TRUE(pallets && feed && away && partSink && controller);
    static_cast<CGLPalletSource*>(pallets)->SetInterval(40.0f);

    ConnectByContextMenu(pallets, feed);
    EXPECT_EQ(pallets->GetNextDevice(), feed);
    // The conveyor into the input section: its link command, then a click on the section's deck.
    Click(feed);
    Choose({kConnectToNext});
    RightClick(feed);
    chooser.stop();
    ASSERT_EQ(view->m_bConnectMode, 1);
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, OnSection(input));
    Frame();
    QTest::keyClick(w.gl, Qt::Key_Escape);
    EXPECT_EQ(feed->GetNextDevice(), input);
    // The output section's own pop-up links it to the conveyor after it.
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, OnSection(output));
    Frame();
    ASSERT_TRUE(output->IsSelected());
    Choose({kConnectToNext});
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, OnSection(output));
    Frame();
    chooser.stop();
    ASSERT_EQ(view->m_bConnectMode, 1);
    Click(away);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    EXPECT_EQ(output->GetNextDevice(), away);
    ConnectByContextMenu(away, partSink);
    EXPECT_EQ(away->GetNextDevice(), partSink);
    // The shipping controller's pop-up links it to the crane.
    FromPopup(controller, "与自动立体仓库相连(&N)");
    EXPECT_EQ(view->m_bKindJobTarget, 1);
    Click(crane);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    EXPECT_TRUE(controller->GetLinkList1().Find(crane));
    EXPECT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 0);

    const std::string saved = w.scratch.file("stacker.emu"), copy = w.scratch.file("reopened.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(saved.c_str())));
    std::filesystem::copy_file(saved, copy);
    CDocumentWindows* reopened = w.korvex.OpenDocumentFile(CString(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    CKorvexDoc& other = reopened->GetDocument();
    auto* crane2 = DynamicDownCast<CGLCrane>(other.FindElementByName(crane->GetName()));
    ASSERT_TRUE(crane2 && other.FindElementByName(partSink->GetName()));
    int shipped = 0;
    CEventLog* log = other.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    const std::string arrival = (partSink->GetName() + ",").str();
    log->SetLineListener([&](const CString& line) {
        const std::string text = line.c_str();
        if (text.find(arrival) != std::string::npos && text.find(" arrived at here.") != std::string::npos) ++shipped;
    });
    other.OnFixedInterval();
    other.SetFixedStep(0.0625);
    other.OnStartStop();
    ASSERT_TRUE(other.IsRunning());
    int stored = 0;
    for (int i = 0; i < int(300.0 / 0.0625); ++i) {
        other.Tick(0.0);
        stored = std::max(stored, crane2->GetStoredLoadCount(1) + crane2->GetStoredLoadCount(2));
    }
    other.OnStartStop();
    log->SetLineListener(nullptr);
    EXPECT_GE(stored, 1);
    EXPECT_GE(shipped, 5);
}
