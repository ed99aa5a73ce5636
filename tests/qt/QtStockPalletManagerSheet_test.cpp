// The stock pallet manager's sheet in the desktop program: picking a data file in the file dialog
// fills the stock linked to the manager at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Links a manager to a stock with one rack, writes a one-record data file and picks that file
// through the sheet's button. The button opens a modal file dialog, so a timer set beforehand has
// to answer it from inside the dialog's own event loop. The result is then read from two places:
// the file name kept by the manager and the load count of the rack's cell.
TEST(QtStockPalletManagerSheet, PickingTheDataFileFillsTheLinkedStock) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_03", 1, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_03", FALSE);
    rack->SetDocument(&doc);
    // The bay and level counts and the first bay number are set before BuildCells, and they leave
    // room for cell 5, 2, which the record fills: 6 bays from number 1, and 3 levels.
    rack->SetBayCount(6);
    rack->SetLevelCount(3);
    rack->SetFirstBayNumber(1);
    rack->BuildCells();
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    rack->SetBank(2);
    auto* manager = new CGLStockPalletManager;
    manager->SetDeviceNameEx("STOCK_PALLET_MANAGER_00001", FALSE);
    manager->SetDocument(&doc);
    doc.AddElement(manager, TRUE);
    manager->AddControlLink1("ControlConnect1", stock);
    const std::string path = scratch.file("stock.dat");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the manager reads it.
    std::ofstream(path) << "03-02-05-02,PB9,1,X,Y,,,,,24,,,\n";

    ASSERT_EQ(manager->EditProperties(), 1);
    CGeneralDialog* sheet = manager->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    auto* button =
        OnPage<QPushButton>(w, sheet, &sheet->m_generalPage, CGeneralDialogPage1::IDC_DATA_FILE);
    ASSERT_NE(button, nullptr);
    bool answered = false;
    // This must be set before the click, which does not return until the dialog closes. Capturing
    // locals by reference works because the lambda runs during that click.
    QTimer::singleShot(100, &App(), [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt's own file dialog has a line edit of this name, which takes the full path directly;
        // selectFile serves when it is not found.
        if (auto* name = box->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(path));
        else box->selectFile(QString::fromStdString(path));
        answered = true;
        // accept is protected in QFileDialog but public in QDialog, hence the cast; being virtual,
        // it still runs the file dialog's version.
        static_cast<QDialog*>(box)->accept();
    });
    button->click();
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells the test body
    // whether the dialog was really answered.
    EXPECT_TRUE(answered);
    EXPECT_EQ(manager->GetStockDataFile(), CString(path.c_str()));
    // Apply has not been pressed: choosing the file alone has already put the load into the cell.
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 1);
    w->close();
    doc.OnCloseDocument();
}
