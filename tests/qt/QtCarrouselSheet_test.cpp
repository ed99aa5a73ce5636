// The carrousel's sheet in the desktop program: a typed speed and width are taken in their units
// and become the carrousel's defaults, a stratum count of 0 is taken as 1, and a second stratum
// comes with its own pair of arrows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <fstream>
#include <sstream>
#include <string>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Two rounds of typing and Apply are run on one open sheet: the first checks unit conversion, the
// lower limit of the strata and the defaults file, the second adds a stratum and checks its
// arrows.
TEST(QtCarrouselSheet, TypedSettingsAreTakenInTheirUnitsAndStrataComeWithTheirArrows) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* carrousel = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_00001", 1, &doc, nullptr);
    doc.AddElement(carrousel, TRUE);

    ASSERT_EQ(carrousel->EditProperties(), 1);
    CGeneralDialog* sheet = carrousel->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Carrousel Parameters");
    auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    auto* width = OnPage<QLineEdit>(w, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[1]);
    auto* strata = OnPage<QLineEdit>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kParamEditIds[3]);
    ASSERT_TRUE(speed && width && strata);
    EXPECT_EQ(speed->text(), "30");
    EXPECT_EQ(width->text(), "4000");
    EXPECT_EQ(strata->text(), "1");

    ClearAndType(speed, "15");
    ClearAndType(width, "5000");
    ClearAndType(strata, "0");
    w->ApplyButton()->click();
    // The device keeps metres per second and metres: 15 metres per minute is 15 / 60 = 0.25, and
    // 5000 millimetres is 5.
    EXPECT_NEAR(carrousel->GetSpeed(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(carrousel->GetWidth(), 5.0f);
    // A typed 0 is raised to 1, so the carrousel keeps at least one stratum.
    EXPECT_EQ(carrousel->GetStratumCount(), 1);
    // Must follow Apply, since the file is expected to hold the newly typed values and not the 30
    // and 4000 shown at first.
    carrousel->SyncDefaultParameters(1);
    std::ifstream in(GetDefaultParametersPath().str());
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const size_t section = file.find("[Carrousel]");
    ASSERT_NE(section, std::string::npos) << file;
    // The search starts at the section header, so an equal key in an earlier section cannot match.
    // Speed is written in metres per minute, 15 and not the stored 0.25, while width is written in
    // metres.
    EXPECT_NE(file.find("Speed=15.000000", section), std::string::npos) << file;
    EXPECT_NE(file.find("Width=5.000000", section), std::string::npos) << file;

    ClearAndType(strata, "2");
    w->ApplyButton()->click();
    EXPECT_EQ(carrousel->GetStratumCount(), 2);
    ASSERT_TRUE(carrousel->GetInArrow(2) && carrousel->GetOutArrow(2));
    // Strata count from 1. The arrow of stratum 2 must have a larger Y than that of stratum 1,
    // while the span position stays the same for both.
    EXPECT_GT(carrousel->GetInArrow(2)->GetY(), carrousel->GetInArrow(1)->GetY());
    EXPECT_FLOAT_EQ(carrousel->GetSpanPosition(1, 2), carrousel->GetSpanPosition(1, 1));

    // The sheet goes first, then its pending widget deletions, and the document is closed last, so
    // the sheet is taken down while the carrousel and its document are still there.
    carrousel->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
