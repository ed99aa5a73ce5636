// The in-track's arrival dialog and the order scheduler's plan dialog in the desktop program: the
// pager's buttons and label, the rows, and the plan's date and time pickers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/DateTime.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/PlanScheduleDlg.h"
#include "qt/QtUiHost.h"
#include "view/ViewElementOperation.h"
#include "wms/ArrivalScheduleDlg.h"
#include "wms/GLInTrack.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

// Drives two modal schedule dialogs from inside their own event loops. The menu command does not
// return until its dialog is closed, so each test first queues a timer whose function finds the
// open window by title, checks its controls and clicks OK. The flag shown tells the code after the
// command that this function found its controls, and the schedule is then read back from the
// device. The helpers supply the linked element that the schedule entries name.
template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// Hidden windows are skipped because a closed one may still be in Qt's list. The title must match
// exactly; null means no such window is open.
QWidget* OpenWindow(const char* title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8(title)) return top;
    return nullptr;
}

// A bare element that serves only as the far end of a link and reports that it is not steppable.
class Berth : public CGLElement {
public:
    bool IsSteppable() override { return false; }
};

// Ties the owner and a new berth together from both sides, under the same connection name. The
// berth's name is what the schedule entries later refer to.
void Link(CGLElement* owner, CKorvexDoc& doc, const char* name) {
    auto* berth = new Berth;
    berth->SetDeviceNameEx(name, FALSE);
    doc.AddElement(berth, TRUE);
    owner->AddControlLink1("ControlConnect1", berth);
    berth->AddControlLink2("ControlConnect1", owner);
}

TEST(QtScheduleDialogs, TheArrivalDialogPagesTwelveEntries) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* track = new CGLInTrack(0, 0, 0, "IN_TRACK_1", 1, &doc);
    doc.AddElement(track, TRUE);
    Link(track, doc, "B");
    // Twelve entries one minute apart, 08:00 to 08:11. At five rows a page they need three pages,
    // the last one only partly filled.
    for (int i = 0; i < 12; ++i) track->AddScheduleEntry(COleDateTime(1998, 3, 2, 8, i, 0), "F\\T.csv", "B");

    bool shown = false;
    // Must be queued before the command runs, as nothing after that call executes while the dialog
    // is open. A failed ASSERT in here leaves only this function, which is why the flag is set
    // after the checks and tested outside.
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = OpenWindow("到车日程");
        ASSERT_NE(window, nullptr);
        auto* page = Find<QLabel>(window, CArrivalScheduleDlg::IDC_PAGE_LABEL);
        auto* next = Find<QPushButton>(window, CArrivalScheduleDlg::IDC_NEXT);
        auto* previous = Find<QPushButton>(window, CArrivalScheduleDlg::IDC_PREVIOUS);
        auto* lastLabel = Find<QLabel>(window, CArrivalScheduleDlg::kLabelIds[4]);
        auto* time = Find<QLineEdit>(window, CArrivalScheduleDlg::kTimeIds[0]);
        auto* ok = Find<QPushButton>(window, IDOK);
        ASSERT_TRUE(page && next && previous && lastLabel && time && ok);
        shown = true;
        EXPECT_EQ(page->text().toStdString(), "1/3");
        EXPECT_EQ(lastLabel->text().toStdString(), "5番目");
        EXPECT_EQ(time->text().toStdString(), "08:00:00");
        EXPECT_FALSE(previous->isEnabled());
        // Two clicks go from page 1 to page 3, which holds entries 11 and 12. Its fifth row would
        // be entry 15, so its label reads as undefined and Next is disabled.
        next->click();
        next->click();
        EXPECT_EQ(page->text().toStdString(), "3/3");
        EXPECT_EQ(lastLabel->text().toStdString(), "未定义");
        EXPECT_FALSE(next->isEnabled());
        EXPECT_TRUE(previous->isEnabled());
        ok->click();
    });
    ViewElementOperation::Run(33112, track);
    EXPECT_TRUE(shown);
    // Paging past the blank rows and pressing OK must neither add entries for them nor drop any of
    // the twelve.
    EXPECT_EQ(track->GetSchedule("B")->GetSize(), 12);
    doc.OnCloseDocument();
}

TEST(QtScheduleDialogs, ThePlanDialogsPickersShowAndSetTheDateTime) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* scheduler = new CGLOrderScheduler;
    scheduler->SetDeviceNameEx("XML_SCHEDULER_00001", FALSE);
    doc.AddElement(scheduler, TRUE);
    Link(scheduler, doc, "T");
    scheduler->AddScheduleEntry(COleDateTime(1998, 1, 2, 8, 0, 30), "orders\\A.xml", "T");

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = OpenWindow("区域计划");
        ASSERT_NE(window, nullptr);
        auto* date = Find<QDateTimeEdit>(window, CPlanScheduleDlg::kDateIds[0]);
        auto* time = Find<QDateTimeEdit>(window, CPlanScheduleDlg::kTimeIds[0]);
        // Only row 0 has an entry. Row 1 shows how an unused row looks: a disabled picker resting
        // on 1 January 1998.
        auto* emptyDate = Find<QDateTimeEdit>(window, CPlanScheduleDlg::kDateIds[1]);
        auto* ok = Find<QPushButton>(window, IDOK);
        ASSERT_TRUE(date && time && emptyDate && ok);
        shown = true;
        EXPECT_EQ(date->date(), QDate(1998, 1, 2));
        EXPECT_EQ(time->time(), QTime(8, 0, 30));
        EXPECT_EQ(time->displayFormat().toStdString(), "HH:mm:ss");
        EXPECT_EQ(emptyDate->date(), QDate(1998, 1, 1));
        EXPECT_FALSE(emptyDate->isEnabled());
        // Date and time are separate pickers for one release time; OK must join them into
        // 1999-04-05 09:10:11.
        date->setDate(QDate(1999, 4, 5));
        time->setTime(QTime(9, 10, 11));
        ok->click();
    });
    ViewElementOperation::Run(33112, scheduler);
    EXPECT_TRUE(shown);
    // The entry is fetched anew after the dialog has closed, so the check sees what the scheduler
    // now holds.
    ASSERT_NE(scheduler->GetEntry("T", 0), nullptr);
    EXPECT_EQ(scheduler->GetEntry("T", 0)->m_dtRelease, COleDateTime(1999, 4, 5, 9, 10, 11));
    doc.OnCloseDocument();
}

}  // namespace
