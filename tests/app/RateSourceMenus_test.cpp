// The carton source and the file-driven part source reached from the main frame's device menu:
// the carton source at once at the first view's target, the file-driven source by a click.
#include <gtest/gtest.h>

#include <memory>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

class RateSourceMenusTest : public ::testing::Test {
protected:
    RateSourceMenusTest() : scope(ui) {
        ui.SetKeyHeld(UiKey::Control, true);
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    ~RateSourceMenusTest() override { app.ExitInstance(); }
    FrameModel& Model() { return app.GetMainFrame()->GetModel(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(RateSourceMenusTest, TheDeviceMenuPlacesBothSources) {
    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    const CCommandTable& commands = Model().commands;
    for (UINT id : {33078u, 32963u}) EXPECT_TRUE(commands.Update(id).m_bEnabled) << id;

    CKorvexView* view = windows->GetViews().front();
    view->m_fTargetX = 3.5f, view->m_fTargetZ = -1.25f;
    ResetStaggerOffsets();
    ASSERT_TRUE(commands.Execute(33078));
    auto* cartons = DynamicDownCast<CGLCartonSource>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(cartons, nullptr);
    EXPECT_EQ(cartons->GetName(), CString("CARTONSOURCE_00001"));
    EXPECT_FLOAT_EQ(cartons->GetX(), 3.5f + 1.1f);  // the carton source's first stagger offset
    EXPECT_FLOAT_EQ(cartons->GetZ(), -1.25f + 1.1f);

    ASSERT_TRUE(commands.Execute(32963));
    EXPECT_TRUE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
}

}  // namespace
