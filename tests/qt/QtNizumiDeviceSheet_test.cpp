// The loading device's sheet in the desktop program: the container and carton sizes and the
// working-area filter are typed by the user, and OK takes them with the new height's y offset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLNizumiDevice.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Drives one device's property sheet end to end: the device joins a document, its sheet opens
// through the Qt host, text is typed into the real edits, OK is clicked and the device is read
// back. Each row is found by page and control id, and the starting text is checked for the carton
// length and the working area before they are overtyped. The document must be set to millimetres
// before the sheet opens, because the typed numbers come back from the device in metres.
TEST(QtNizumiDeviceSheet, TypedSizesAndFilterAreTakenOnOk) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres
    auto* device = new CGLNizumiDevice;
    device->SetDeviceNameEx("NIZUMI_DEVICE_00001", FALSE);
    doc.AddElement(device, TRUE);

    // EditProperties returns while the sheet is still up, so the code below can act as the user on
    // the open window.
    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    const CPropertyPage* dims = &sheet->m_dimensionPage;
    const CPropertyPage* params = &sheet->m_parameterPage;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "NizumiDevice");
    // The label and the edit are taken at the same index, so the caption proves which row the
    // typing goes into.
    auto* caseLabel = OnPage<QLabel>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[4]);
    ASSERT_NE(caseLabel, nullptr);
    EXPECT_EQ(caseLabel->text(), "周转箱长度");
    auto* caseLength = OnPage<QLineEdit>(w, sheet, dims, CGeneralDialogPage2::kEditIds[4]);
    ASSERT_NE(caseLength, nullptr);
    EXPECT_EQ(caseLength->text(), "200");
    ClearAndType(caseLength, "350");
    auto* height = OnPage<QLineEdit>(w, sheet, dims, CGeneralDialogPage2::kEditIds[2]);
    ASSERT_NE(height, nullptr);
    ClearAndType(height, "800");
    auto* boxWidth = OnPage<QLineEdit>(w, sheet, dims, CGeneralDialogPage2::kEditIds[11]);
    ASSERT_NE(boxWidth, nullptr);
    ClearAndType(boxWidth, "120");
    auto* areaLabel = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[9]);
    ASSERT_NE(areaLabel, nullptr);
    EXPECT_EQ(areaLabel->text(), "作业区域");
    auto* area = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[9]);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->text(), "99");
    // The filter is text, not a number: the leading zero of 02 has to survive OK.
    ClearAndType(area, "02");

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    // Millimetres become metres: 350 gives 0.35, 120 gives 0.12 and 800 gives 0.8.
    EXPECT_FLOAT_EQ(device->GetOriconLength(), 0.35f);
    EXPECT_FLOAT_EQ(device->GetBoxWidth(), 0.12f);
    EXPECT_FLOAT_EQ(device->GetHeight(), 0.8f);
    // The offset is half the new height, 0.8 / 2 = 0.4. Subtracting GetY takes the device's own
    // position out of the comparison.
    EXPECT_FLOAT_EQ(device->GetOffsetY() - device->GetY(), 0.4f);
    EXPECT_EQ(device->GetJobArea(), "02");
    // No event loop runs here, so deletions put off with deleteLater are carried out by hand while
    // the host and document still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
