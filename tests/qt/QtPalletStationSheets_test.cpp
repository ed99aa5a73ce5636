// The sheets of the stations with arrows and of the entry palletizing station in the desktop
// program: their titles, the depalletizing logic page, and the entry station's "Call JobManager"
// choice written back by OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/stations/GLPalletizingStation2.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Opens the sheets of three stations one after another, checks each window title and closes each
// with OK. The depalletizing sheet is also checked for its number of tabs, and the entry station's
// sheet has a radio choice changed and read back from the device. A single window pointer is
// reused, so it must be fetched again after each EditProperties and not used once that sheet's OK
// has been pressed.
QStringList TabTitles(QWidget* w) {
    QStringList titles;
    // A window without tabs gives an empty list, so the caller's size check fails instead of a
    // null pointer being followed.
    if (auto* tabs = w->findChild<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
}

void PressOk(QWidget* w) {
    auto* buttons = w->findChild<QDialogButtonBox*>();
    // ASSERT_NE returns from the function it stands in, which therefore has to be void. On failure
    // only this helper is left: the caller carries on, and its sheet stays open.
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
}

}  // namespace

TEST(QtPalletStationSheets, TitlesPagesAndTheCallJobManagerChoice) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto add = [&doc](CGLElement* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        // Called last, when the element already has its name and its document.
        e->AfterCreate();
        return e;
    };
    auto* depal = static_cast<CGLDePalletizingStation2*>(add(new CGLDePalletizingStation2, "DEPAL"));
    auto* pal = static_cast<CGLPalletizingStation2*>(add(new CGLPalletizingStation2, "PAL"));
    auto* entry = static_cast<CGLEntryPalletizeStation*>(add(new CGLEntryPalletizeStation, "ENTRY"));

    ASSERT_EQ(depal->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*depal->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "De-Palletizing Station");
    EXPECT_GE(TabTitles(w).size(), 2);
    PressOk(w);
    EXPECT_EQ(depal->GetPropertySheet(), nullptr);

    ASSERT_EQ(pal->EditProperties(), 1);
    w = host.WindowOf(*pal->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Palletizing Station");
    PressOk(w);

    ASSERT_EQ(entry->EditProperties(), 1);
    w = host.WindowOf(*entry->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Entry Palletize Station");
    // The first choice group: radios 1247 and 1249 beside their labels 1255 and 1256.
    auto* sheet = entry->GetPropertySheet();
    // The radios and their captions are separate widgets, so all four are looked up, and the texts
    // are read from the labels.
    auto* onBox = OnPage<QRadioButton>(w, sheet, &sheet->m_parameterPage, 1247);
    auto* boxEnd = OnPage<QRadioButton>(w, sheet, &sheet->m_parameterPage, 1249);
    auto* onBoxLabel = OnPage<QLabel>(w, sheet, &sheet->m_parameterPage, 1255);
    auto* boxEndLabel = OnPage<QLabel>(w, sheet, &sheet->m_parameterPage, 1256);
    ASSERT_NE(onBoxLabel, nullptr);
    ASSERT_NE(boxEndLabel, nullptr);
    EXPECT_EQ(onBoxLabel->text(), "On Box");
    EXPECT_EQ(boxEndLabel->text(), "Box End");
    ASSERT_NE(onBox, nullptr);
    ASSERT_NE(boxEnd, nullptr);
    // On Box must be the starting choice; otherwise the click on Box End would change nothing and
    // the result would prove little.
    EXPECT_TRUE(onBox->isChecked());
    boxEnd->click();
    PressOk(w);
    // Box End is stored as 0.
    EXPECT_EQ(entry->GetCallJM(), 0);
    // Put-off widget deletions are finished first, and only then is the document holding the
    // stations closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
