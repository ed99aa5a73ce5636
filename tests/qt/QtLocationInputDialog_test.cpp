// The location dialog a worker raises for the pallet it carries, in the desktop program: it shows
// the code and the pallet's products, the typed code reaches the worker and the run goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/LocationInputDlg.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/UiHost.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Looks a control up by object name, so id 1001 would be "IDC_1001". The result is null when no
// child has that name or when it is not a W.
template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// The timer can only fire once an event loop runs. Here that is the dialog's own loop, entered
// while the worker's instruction is still being carried out.
void Later(std::function<void()> fn) { QTimer::singleShot(50, &App(), std::move(fn)); }

// Selecting everything first makes the first character replace the old text. The events carry the
// character as text with key code 0, and sendEvent delivers them at once, so the field can be
// checked right after the call.
void TypeOver(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// Instructions go to the tail of the worker's list, so the order of the Queue calls is the order
// in which they are expected to run.
CMessage* Queue(CGLInstructionListMan* w, const char* keyword,
                std::initializer_list<std::pair<const char*, const char*>> args) {
    auto* m = new CMessage;
    m->SetCommand(keyword);
    for (const auto& [name, value] : args) m->SetString(name, value);
    w->GetInstructions().AddTail(m);
    return m;
}

TEST(QtLocationInputDialog, TheWorkersLocationDialogShowsThePalletAndTheTypedCodeGoesOn) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* w = new CGLInstructionListMan(0, 0, 0, "W1", 1, &doc);
    doc.AddElement(w, TRUE);
    w->SetEmployeeCode("E7");
    w->SetJobArea("A1");
    w->SetJobType("T1");
    w->SetJobProcess("P1");
    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    int n = 0;
    // The codes are loaded as A20 then A10, while the dialog is expected to show "A10 A20", so the
    // check would catch a list in loading order. The counter keeps the names apart: CA201 and
    // CA102.
    for (const char* code : {"A20", "A10"}) {
        auto* carton = new CGLBoxOfCarton;
        carton->SetDeviceNameEx(CString("C") + code + std::to_string(++n).c_str(), FALSE);
        carton->SetDocument(&doc);
        carton->SetProductCode(code);
        carton->SetQuantity(1);
        doc.AddElement(carton, TRUE);
        pallet->AcceptLoad(carton);
    }
    w->TakeIntoHand(pallet, 1);
    // This starting value is what the dialog's code field must show when it opens.
    w->GetParameters().SetString("@n", "00000000");
    Queue(w, "EDIT_LOCATION", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
    Queue(w, "WAIT", {{"Seconds", "5"}});

    bool shown = false;
    // The lambda writes to shown by reference, and the test checks it afterwards, so a dialog that
    // never came up cannot pass unnoticed.
    Later([&] {
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "Input FERROW Location") window = top;
        ASSERT_NE(window, nullptr);
        auto* code = Find<QLineEdit>(window, CLocationInputDlg::IDC_LOCATION);
        auto* products = Find<QLineEdit>(window, CLocationInputDlg::IDC_PRODUCT_INFO);
        ASSERT_NE(code, nullptr);
        ASSERT_NE(products, nullptr);
        EXPECT_EQ(code->text(), "00000000");
        EXPECT_EQ(products->text(), "A10 A20");
        EXPECT_TRUE(products->isReadOnly());
        // The worker's data in read-only fields; only the code takes typing. Placed as the
        // template lays them out: the four fields one under another, the code at the bottom.
        const char* const workerData[] = {"E7", "A1", "T1", "P1"};
        // Starting at -1 lets a first field at top 0 pass. Each later field must lie strictly
        // lower, and lastTop then holds the fourth field's top for the products check below.
        int i = 0, lastTop = -1;
        for (UINT id : {CLocationInputDlg::IDC_EMPLOYEE_CODE, CLocationInputDlg::IDC_JOB_AREA,
                        CLocationInputDlg::IDC_JOB_TYPE, CLocationInputDlg::IDC_JOB_PROCESS}) {
            auto* field = Find<QLineEdit>(window, id);
            ASSERT_NE(field, nullptr) << id;
            EXPECT_TRUE(field->isReadOnly()) << id;
            EXPECT_EQ(field->text(), workerData[i++]) << id;
            EXPECT_GT(field->geometry().top(), lastTop) << id;
            lastTop = field->geometry().top();
            const QString before = field->text();
            TypeOver(field, "X");
            EXPECT_EQ(field->text(), before) << id;
        }
        EXPECT_FALSE(code->isReadOnly());
        EXPECT_GT(code->geometry().top(), products->geometry().top());
        EXPECT_GT(products->geometry().top(), lastTop);
        shown = true;
        TypeOver(code, "01020304");
        // OK closes the dialog, which lets the DispatchNextInstruction call below return.
        Find<QPushButton>(window, IDOK)->click();
    });
    w->DispatchNextInstruction(1.0f);
    EXPECT_TRUE(shown);
    // The typed code replaces the zeros in @n, and @l gets its last three pairs: 01020304 becomes
    // 02-03-04.
    EXPECT_EQ(w->GetParameters().GetValue("@n"), "01020304");
    EXPECT_EQ(w->GetParameters().GetValue("@e"), "STOCK01");
    EXPECT_EQ(w->GetParameters().GetValue("@l"), "02-03-04");
    EXPECT_EQ(pallet->GetLocationCode(), "01020304");
    // The run goes on with the next instruction.
    w->m_strCommand.Empty();
    // The command was emptied just before, so WAIT can only have come from this second dispatch.
    w->DispatchNextInstruction(1.0f);
    EXPECT_EQ(w->m_strCommand, "WAIT");
    doc.OnCloseDocument();
}

}  // namespace
