// The light dialog in the desktop program: opened from the environment menu's command on the
// active view, a value typed into a field and left is clamped and moves its slider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"
#include "view/LightDialog.h"

namespace {

template <class W>
W* On(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

TEST(QtLightDialog, MenuCommandOpensItAndALeftFieldIsClampedOntoItsSlider) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
    ui.SetMainWindow(frameHost.MainWindow());
    CDocumentWindows* windows = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    ASSERT_TRUE(korvex.GetMainFrame()->GetModel().commands.Execute(CKorvexView::ID_LIGHT_SETTINGS));
    auto* dialog = dynamic_cast<CLightDialog*>(static_cast<CLightSettingsSource*>(doc.GetLightDialog()));
    ASSERT_NE(dialog, nullptr);
    QtDialogWindow* window = ui.WindowOf(*dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    auto* red = On<QLineEdit>(window, CLightDialog::IDC_AMBIENT_RED);
    auto* slider = On<QSlider>(window, CLightDialog::IDC_AMBIENT_RED_SLIDER);
    ASSERT_TRUE(red && slider);
    EXPECT_EQ(slider->value(), 20);  // the view's ambient 0.2
    red->setFocus();
    red->selectAll();
    for (QChar ch : QString("1.5")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(red, &key);
    }
    emit red->editingFinished();  // the field is left
    EXPECT_FLOAT_EQ(dialog->m_fValues[0], 1.0f);
    EXPECT_EQ(red->text(), "1");
    EXPECT_EQ(slider->value(), 100);

    // Cancel closes the window; the document forgets the dialog.
    dialog->UserClick(IDCANCEL);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetLightDialog(), nullptr);
}

}  // namespace
