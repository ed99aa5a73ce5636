// The rack creation wizard in the desktop program: chosen from the Device menu it opens on its
// first page with the picture of the first layout and "下页" on its Next button; finished with its
// defaults it leaves the next click in the view a stock filled with its racks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <vector>
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "QtModelWindow.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/racks/RackCreationWizard.h"
#include "qt/QtDialogWindow.h"

namespace {

using W = RackCreationWizard;

template <class T>
T* Find(QWidget* window, UINT id) {
    return window->findChild<T*>(QString("IDC_%1").arg(id));
}

// How many pixels of the widget show pure red (the open faces of the racks in the picture).
int RedPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) ++red;
        }
    return red;
}

TEST(QtRackWizard, TheDeviceMenuOpensTheWizardAndItsRacksFillTheNextStock) {
    QtModelWindow model;
    ASSERT_TRUE(model.Open());
    QtMainWindow& window = *model.frameHost.MainWindow();
    window.UpdateCommands();
    QAction* wizard = window.Action(CKorvexDoc::ID_RACK_WIZARD);
    ASSERT_NE(wizard, nullptr);
    // It stands in the Device menu's racks pop-up.
    QMenu* racksMenu = nullptr;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->text() == "设备(&D)")
            for (QAction* sub : top->menu()->actions())
                if (sub->menu() && sub->text() == "堆垛机和货架(&R)") racksMenu = sub->menu();
    ASSERT_NE(racksMenu, nullptr);
    EXPECT_TRUE(racksMenu->actions().contains(wizard));
    EXPECT_TRUE(wizard->isEnabled());

    bool seen = false;
    QTimer::singleShot(50, &App(), [&] {
        auto* dialog = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "制作货架向导");
        auto* next = Find<QPushButton>(dialog, W::IDC_NEXT);
        auto* picture = Find<QLabel>(dialog, W::IDC_PICTURE1);
        ASSERT_TRUE(next && picture);
        EXPECT_EQ(next->text(), "下页");
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(Find<QWidget>(dialog, W::IDC_BACK)->isEnabled());
        EXPECT_FALSE(Find<QWidget>(dialog, W::IDC_BETWEEN)->isVisible());
        EXPECT_GT(RedPixels(picture), 100);
        // At the default font no visible control of the page overlaps another (group boxes frame
        // the controls inside them and are left out).
        std::vector<QWidget*> shown;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (w->isVisible() && w->objectName().startsWith("IDC_") && !w->inherits("QGroupBox") &&
                w != picture)
                shown.push_back(w);
        auto area = [dialog](QWidget* w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); };
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(area(shown[i]).intersects(area(shown[j])))
                    << shown[i]->objectName().toStdString() << " overlaps " << shown[j]->objectName().toStdString()
                    << " " << area(shown[i]).y() << "+" << area(shown[i]).height() << " " << area(shown[j]).y() << "+" << area(shown[j]).height();
        // Enter does not close the wizard.
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // Through the pages with the defaults: two by two racks.
        for (int page = 1; page <= 3; ++page) next->click();
        EXPECT_EQ(next->text(), "完成");
        EXPECT_EQ(Find<QLineEdit>(dialog, W::IDC_CELL_BANK + 4)->text(), "4");
        seen = true;
        next->click();
    });
    wizard->trigger();
    ASSERT_TRUE(seen);

    CKorvexDoc& doc = model.Document();
    ASSERT_TRUE(doc.IsPlacementPending());
    const QPoint p(model.gl->width() / 2, model.gl->height() / 2);
    QTest::mouseMove(model.gl, p);
    QTest::mouseClick(model.gl, Qt::LeftButton, Qt::NoModifier, p);
    int stocks = 0, racks = 0;
    for (CObject* o : doc.GetModelList()) {
        stocks += DynamicDownCast<CGLStock>(o) ? 1 : 0;
        racks += DynamicDownCast<CGLRack>(o) ? 1 : 0;
    }
    EXPECT_EQ(stocks, 1);
    EXPECT_EQ(racks, 4);
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);
}

}  // namespace
