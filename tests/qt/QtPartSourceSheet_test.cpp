// The part source's sheet in the desktop program: the 3DS offset typed in the row the planner
// sees as Y moves the figure along the model's z axis.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtPartSourceSheet, TheYOffsetRowMovesTheFigureAlongTheModelsZ) {
    App();
    ScratchDir scratch;
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // mm
    auto* source = new CGLPartSource;
    doc.AddElement(source, TRUE);
    source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
    WriteBytes("box.3ds", std::string("MM\x06\0\0\0", 6));  // a 3DS file of no meshes
    source->LoadFigure("box.3ds");

    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Part Source");
    QWidget* page = nullptr;
    for (int i = 0; i < w->Tabs()->count() && !page; ++i) {
        QWidget* tab = w->Tabs()->widget(i);
        if (!tab->findChild<QLineEdit*>(QString("IDC_%1").arg(CGeneralDialogPage2::kEditIds[11]))) continue;
        w->Tabs()->setCurrentIndex(i);
        page = tab;
    }
    ASSERT_NE(page, nullptr);
    auto* label = page->findChild<QLabel*>(QString("IDC_%1").arg(CGeneralDialogPage2::kLabelIds[11]));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "位置Y(3ds)");
    auto* edit = page->findChild<QLineEdit*>(QString("IDC_%1").arg(CGeneralDialogPage2::kEditIds[11]));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "0");
    ClearAndType(edit, "200");
    EXPECT_EQ(edit->text(), "200");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(source->GetFigure()->GetZ(), 0.2f);
    EXPECT_FLOAT_EQ(source->GetFigure()->GetY(), 0.0f);
    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(source->GetPropertySheet(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
