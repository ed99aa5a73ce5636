// A model whose stock stands on an upper floor: the desktop program, drawing it before it ever
// runs, plans a walk across that floor round the stock exactly as a headless run does.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtModelWindow.h"
#include "common/ScratchDir.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/HeadlessUiHost.h"
#include "worker/motion/RoutePlanner.h"

namespace {

using Route = CGotoAction::Route;

Route PlanAcross(CKorvexDoc& doc, int floor) {
    Route route;
    CRoutePlanner* planner = GetFloorPlanner(&doc, floor);
    if (!planner) return route;
    planner->SetClearance(0.5f);
    planner->SelectNamedParts(-20.0f, 0.0f, 20.0f, 0.0f, 0, "", "", "", "", 0);
    planner->PlanRoute(-20.0f, 0.0f, 20.0f, 0.0f, route);
    return route;
}

// Six floors, one stock on floor 1, saved as a planner saves a model.
void WriteModel(const std::string& path) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetFloorCount(6);
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetFloor(1);
    ASSERT_TRUE(doc.OnSaveDocument(CString(path.c_str())));
}

Route HeadlessRoute(const std::string& path) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(CString(path.c_str())));
    doc.SetMaxStep(0.1);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 1);
    Route route = PlanAcross(doc, 1);
    doc.OnStartStop();
    return route;
}

TEST(FloorPlannerView, TheDrawnModelPlansTheRouteOfTheHeadlessRun) {
    ScratchDir scratch;
    const std::string path = scratch.file("floors.emu");
    WriteModel(path);
    const Route headless = HeadlessRoute(path);
    ASSERT_GT(headless.size(), 1u);  // round the stock, not straight across

    QtModelWindow model;
    ASSERT_TRUE(model.OpenModel(path));
    CKorvexDoc& doc = model.Document();
    // Drawing alone registers the obstacles: the model has not run.
    model.gl->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetRoutePlannerCount(), 6);
    ASSERT_NE(GetFloorPlanner(&doc, 1), nullptr);
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 1);
    EXPECT_EQ(GetFloorPlanner(&doc, 0)->GetObstacleCount(), 0);
    const Route drawn = PlanAcross(doc, 1);
    ASSERT_EQ(drawn.size(), headless.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_DOUBLE_EQ(drawn[i].x, headless[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(drawn[i].z, headless[i].z) << "point " << i;
    }
}

}  // namespace
