// The job request router in the desktop program: a new router writes its type defaults, and its
// sheet's forced-routing radio sets the parameter on apply and leaves the batch test alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <sstream>
#include <string>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtJobRequestRouterSheet, ForcedRoutingIsSetOnApplyAndTheDefaultsAreWritten) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* router = new CGLJobRequestRouter;  // Ctrl is not held: the defaults are written
    router->SetDeviceNameEx("JOBREQUEST_ROUTER_00001", FALSE);
    doc.AddElement(router, TRUE);
    {
        std::ifstream in(GetDefaultParametersPath().str());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("[JobRequestRouter]\r\nLength=0.500000\r\nHeight=0.200000\r\nWidth=0.500000\r\n"
                                  "Color_1_Red=76\r\n"),
                  std::string::npos)
            << text.str();
    }

    router->SetCompareBatchID(1);
    ASSERT_EQ(router->EditProperties(), 1);
    CGeneralDialog* sheet = router->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "JobRequest Router parameters");
    // Group 2 (choices 4 to 6): the forced routing, "不可" then "可".
    auto* enable = OnPage<QRadioButton>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kRadioIds[5]);
    ASSERT_NE(enable, nullptr);
    enable->click();
    w->ApplyButton()->click();
    EXPECT_EQ(router->GetForceRoutingMode(), 1);
    EXPECT_EQ(router->GetCompareBatchID(), 1);

    router->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
