// A planner fills stocks and limits a line's flow through the right-click menus of the desktop
// program: a stock placed from the Device menu gets a rack, a flow rack and a carrousel from its
// menu, takes the pallets a crane beside it brings out of its own racks, is saved, opened again
// from another start folder and run, and stores those pallets in its racks; a
// floor-stacking stock gets a stacking area; a flow controller placed in a line and linked from
// its menu to the conveyor that ends its stretch keeps opening as loads leave it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "QtPlannerLine.h"
#include "common/HostProgram.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/general/GLFlowController.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "wms/GLShippingController.h"

namespace {

constexpr UINT kStock = 33124, kStackingStock = 33288, kCrane = 32832, kFlowController = 33244,
               kShippingController = 33039;

// The number of loads the headless run's summary says reached a sink (-1 without a summary).
int ReachedSink(const std::string& summary) {
    const size_t at = summary.find("loads made, ");
    return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + 12);
}

class QtStockAndFlowMenusTest : public QtPlannerLine {
protected:
    // Picks the element at the point and chooses the item of that text in its menu, which shows it.
    void ChooseInMenuAt(CGLElement* e, QPoint p, const char* item) {
        ASSERT_NO_FATAL_FAILURE(ChooseAt(e, p, QString::fromUtf8(item)));
        ASSERT_FALSE(shownMenus.empty());
        ASSERT_TRUE(shownMenus.back().contains(QString::fromUtf8(item))) << shownMenus.back().join(" | ").toStdString();
        Frame();
    }
    void ChooseInMenu(CGLElement* e, const char* item) { ChooseInMenuAt(e, On(e), item); }
    // Where a click picks a stock and none of its racks: the far corner of its floor plate.
    QPoint OnStock(CGLStock* stock) {
        return At(stock->GetX() + stock->GetStockLength() / 2, 0.0f, stock->GetZ() + stock->GetStockWidth() / 2);
    }
    void ChooseInStockMenu(CGLStock* stock, const char* item) { ChooseInMenuAt(stock, OnStock(stock), item); }
    // The element the pop-up item of that text added to the element: the model's newest.
    CGLElement* AddFromMenu(CGLElement* e, const char* item) {
        CKorvexDoc& doc = w.Document();
        const int before = doc.GetModelList().GetCount();
        ChooseInMenu(e, item);
        if (doc.GetModelList().GetCount() != before + 1) return nullptr;
        QTest::keyClick(w.gl, Qt::Key_Escape);
        return static_cast<CGLElement*>(doc.GetModelList().GetTail());
    }
    // Where a click picks a section the crane holds: just inside its end, given in the crane's frame.
    QPoint OnCranePart(CGLElement* crane, CGLElement* part) {
        const bool held = part->GetParent() == crane;
        return At(part->GetX() - 0.3f + (held ? crane->GetX() : 0.0f), 0.3f, part->GetZ() + (held ? crane->GetZ() : 0.0f));
    }
    // Picks the element at the first point, chooses "与下一个设备相连" in its menu and clicks the second.
    void ConnectToNextAt(CGLElement* from, QPoint fromAt, QPoint toAt) {
        ChooseAt(from, fromAt, kConnectToNext);
        ASSERT_EQ(view->m_bConnectMode, 1);
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, toAt);
        Frame();
        QTest::keyClick(w.gl, Qt::Key_Escape);
    }
    static int CountRacks(CGLStock* stock, const CRuntimeClass* kind) {
        int n = 0;
        for (CObject* o : stock->GetRackList())
            if (o->GetRuntimeClass() == kind) ++n;
        return n;
    }
    static int CountStored(CGLStock* stock) {
        int n = 0;
        for (CObject* o : stock->GetRackList())
            if (auto* rack = DynamicDownCast<CGLRack>(o)) n += rack->GetStoredLoads().GetCount();
        return n;
    }
};

TEST_F(QtStockAndFlowMenusTest, AStockGetsARackAFlowRackAndACarrouselFromItsMenuAndRunsAfterReopening) {
    auto* stock = DynamicDownCast<CGLStock>(Place(kStock, -7.5f, -2.0f));
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->GetRackList().GetCount(), 0);
    // The crane stands off the stock's plate.
    auto* crane = DynamicDownCast<CGLCrane>(Place(kCrane, 3.0f, 3.0f));
    ASSERT_NE(crane, nullptr);

    ChooseInStockMenu(stock, "添加货架");
    ChooseInStockMenu(stock, "添加流动货架");
    ChooseInStockMenu(stock, "添加旋转货架");
    EXPECT_EQ(CountRacks(stock, RUNTIME_CLASS(CGLRack)), 1);
    EXPECT_EQ(CountRacks(stock, RUNTIME_CLASS(CGLFlowRack)), 1);
    EXPECT_EQ(CountRacks(stock, RUNTIME_CLASS(CGLCarrousel)), 1);
    // The menu sizes the stock with the mouse too.
    EXPECT_TRUE(shownMenus.back().contains(QString::fromUtf8("用鼠标改变尺寸")));
    const CString stockName = stock->GetName();

    // The crane gets its In and Out sections from its menu; a pallet source feeds the In section,
    // the Out section hands what the crane brings out to the stock, and a shipping controller
    // linked to the crane asks for retrievals.
    CGLElement* input = AddFromMenu(crane, "添加IO部件( In Mode )");
    ASSERT_NE(input, nullptr);
    CGLElement* output = AddFromMenu(crane, "添加IO部件( Out Mode )");
    ASSERT_NE(output, nullptr);
    const QPoint atInput = OnCranePart(crane, input), atOutput = OnCranePart(crane, output);
    CGLElement* pallets = Place(kPalletSource, crane->GetX() + input->GetX() + 3.0f, crane->GetZ() + input->GetZ());
    ASSERT_NE(pallets, nullptr);
    ConnectToNextAt(pallets, On(pallets), atInput);
    ASSERT_EQ(pallets->GetNextDevice(), input) << (pallets->GetNextDevice() ? pallets->GetNextDevice()->GetName().c_str() : "");
    ConnectToNextAt(output, atOutput, OnStock(stock));
    ASSERT_EQ(output->GetNextDevice(), stock);
    auto* controller = DynamicDownCast<CGLShippingController>(Place(kShippingController, 7.5f, -3.0f));
    ASSERT_NE(controller, nullptr);
    ChooseInMenu(controller, "与自动立体仓库相连(&N)");
    Click(crane);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    ASSERT_EQ(controller->GetLinkList1().GetCount(), 1);
    EXPECT_EQ(controller->GetLinkList1().GetHead(), crane);
    EXPECT_EQ(CountStored(stock), 0);

    const std::string model = w.scratch.file("stock.emu");
    ASSERT_TRUE(w.Document().OnSaveDocument(CString(model.c_str())));

    // Opened again from another start folder, the stock holds its three racks.
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path elsewhere = w.scratch.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::current_path(elsewhere);
    {
        CKorvexDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(CString(model.c_str())));
        auto* again = DynamicDownCast<CGLStock>(reopened.FindElementByName(stockName));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(CountRacks(again, RUNTIME_CLASS(CGLRack)), 1);
        EXPECT_EQ(CountRacks(again, RUNTIME_CLASS(CGLFlowRack)), 1);
        EXPECT_EQ(CountRacks(again, RUNTIME_CLASS(CGLCarrousel)), 1);
    }
    int status = -1;
    const std::string after = w.scratch.file("after.emu");
    const std::string summary = RunHostProgram(w.scratch, model + " --seconds 900 --quiet --save " + after, status);
    EXPECT_EQ(status, 0) << Slurp(w.scratch.file("err.txt"));
    EXPECT_NE(summary.find("simulated seconds"), std::string::npos) << summary;
    // The run stored the pallets the crane brought out in the stock's racks.
    {
        CKorvexDoc run;
        ASSERT_TRUE(run.OnOpenDocument(CString(after.c_str())));
        auto* again = DynamicDownCast<CGLStock>(run.FindElementByName(stockName));
        ASSERT_NE(again, nullptr);
        EXPECT_GE(CountStored(again), 2) << summary;
    }
    std::filesystem::current_path(here);
}

TEST_F(QtStockAndFlowMenusTest, AFloorStackingStockGetsAStackingAreaFromItsMenu) {
    auto* stock = DynamicDownCast<CGLDandumiStock>(Place(kStackingStock, -2.0f, -2.0f));
    ASSERT_NE(stock, nullptr);
    ChooseInStockMenu(stock, "添加堆叠区");
    EXPECT_EQ(CountRacks(stock, RUNTIME_CLASS(CGLDandumiVirtualRack)), 1);
    // A stacking stock holds no carrousels or flow racks: its menu does not offer them.
    EXPECT_FALSE(shownMenus.back().contains(QString::fromUtf8("添加旋转货架")));
    EXPECT_FALSE(shownMenus.back().contains(QString::fromUtf8("添加流动货架")));
}

TEST_F(QtStockAndFlowMenusTest, AFlowControllerLinkedToTheEndOfItsStretchKeepsOpening) {
    // Source -> first conveyor -> flow controller -> second conveyor -> sink, linked through their
    // menus; the controller stands beside the line.
    Build();
    auto* controller = DynamicDownCast<CGLFlowController>(Place(kFlowController, -0.75f, 3.0f));
    ASSERT_NE(controller, nullptr);
    ConnectByContextMenu(source, first);
    ConnectByContextMenu(first, controller);
    ConnectByContextMenu(controller, second);
    ConnectByContextMenu(second, sink);
    ASSERT_EQ(first->GetNextDevice(), controller);
    ASSERT_EQ(controller->GetNextDevice(), second);
    CKorvexDoc& doc = w.Document();
    const std::string unlinked = w.scratch.file("unlinked.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(unlinked.c_str())));

    // The controller's menu links it to the second conveyor, which then counts every load that
    // arrives on it back off the controller.
    ChooseInMenu(controller, "与到达时计数的传送带相连(&K)");
    EXPECT_EQ(view->m_strConnectName, CString("ControlConnect1"));
    Click(second);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    bool linked = false;
    for (CObject* o : controller->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        linked = linked || (link->m_strConnectionName == "ControlConnect1" && link->m_pElement == second);
    }
    ASSERT_TRUE(linked);
    const std::string model = w.scratch.file("linked.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(model.c_str())));

    // Unlinked, the controller closes at its twentieth load for good; linked, loads keep passing.
    int status = -1;
    const int before = ReachedSink(RunHostProgram(w.scratch, unlinked + " --seconds 1800 --quiet", status));
    ASSERT_EQ(status, 0) << Slurp(w.scratch.file("err.txt"));
    const int after = ReachedSink(RunHostProgram(w.scratch, model + " --seconds 1800 --quiet", status));
    ASSERT_EQ(status, 0) << Slurp(w.scratch.file("err.txt"));
    EXPECT_LE(before, controller->GetHighFlow());
    EXPECT_GT(after, controller->GetHighFlow());
}

}  // namespace
