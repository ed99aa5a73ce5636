// The compact sorter pieces' sheets in the desktop program: opened from the piece's context menu,
// speeds typed in metres per minute, the attach side chosen and the curve's angle and radius typed
// in reach the piece when the sheet is confirmed; the curve's length follows and cannot be typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLDownCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLLeftCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLRightCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/conveyors/sorters/GLUpCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLVerticalCompactSorter.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

// One line edit to fill in on an open sheet: the page it sits on, its control id there and the
// text typed into it.
struct Field {
    int page;  // 1 general, 2 dimensions
    UINT id;
    const char* typed;
};

// One kind of piece with what is typed into its sheet and what the piece must hold afterwards. The
// single loop below runs every case, so differences between the sheets are carried as data here.
struct SheetCase {
    const char* what;
    std::function<CGLCompactSorter*()> make;
    const char* speedLabel;          // the label of the sorter speed's field
    // Its page number also decides where the speed label is looked up, and this field is typed
    // before those in typed.
    Field speed;                     // metres per minute
    std::vector<Field> typed;        // further fields typed in
    // An index into Dim: 2 for the left curve, whose sheet uses row 1 for the speed, and 1 for the
    // other pieces.
    int lengthRow;                   // the dimension row showing the length
    bool lengthTyped;                // whether the length can be typed
    // An index into kRadioIds. The checks tie slots 1, 2 and 3 to attach sides -1, 0 and 1.
    int sideSlot;                    // the attach-side radio to click, 0 when the sheet has none
    // Runs after the sheet has closed. It gets the base pointer, so a curve's check may cast down
    // only because the same case's make built a curve.
    std::function<void(CGLCompactSorter*)> check;
};

// Short name for the dimension page's edit ids; the typed fields and lengthRow index the same
// table.
const UINT* Dim = CGeneralDialogPage2::kEditIds;

TEST(QtCompactSorterSheets, ThePiecesSheetsTakeTypedSpeedsSideAngleAndRadius) {
    const SheetCase cases[] = {
        {"straight", [] { return new CGLCompactSorter; }, "转盘移动速度",
         {1, CGeneralDialogPage1::IDC_SPEED1, "90"},
         {{1, CGeneralDialogPage1::IDC_SPEED2, "48"}, {2, Dim[1], "6000"}},
         1, true, 3,
         [](CGLCompactSorter* p) {
             // Typed per minute, held per second: 90 / 60 = 1.5 m/s, and the putting speed 48 / 60
             // = 0.8 m/s.
             EXPECT_FLOAT_EQ(p->GetSpeed(), 1.5f);
             EXPECT_NEAR(p->GetPuttingSpeed(), 0.8, 1e-6);
             EXPECT_EQ(p->GetAttachSide(), 1);
             // Typed in millimetres, held in metres: 6000 / 1000 = 6.
             EXPECT_FLOAT_EQ(p->GetLength(), 6.0f);
         }},
        {"left curve",
         [] {
             // The angle and radius start at values other than those typed, so the check can't
             // pass on untouched ones. The putting speed and side are set because this sheet has
             // no field for them, and the check looks for exactly these values again.
             auto* c = new CGLLeftCurveCompactSorter;
             c->SetCurveAngle(60.0f);
             c->SetArcRadius(1.5f);
             c->SetLength(0.0f);
             c->SetPuttingSpeed(0.9f);
             c->SetAttachSide(-1);
             return c;
         },
         "Conveyer Speed", {2, Dim[1], "90"},
         {{2, Dim[5], "200"}, {2, Dim[6], "1000"}},
         2, false, 0,
         [](CGLCompactSorter* p) {
             auto* c = static_cast<CCurveCompactSorter*>(p);
             EXPECT_FLOAT_EQ(p->GetSpeed(), 1.5f);
             EXPECT_FLOAT_EQ(c->GetCurveAngle(), 180.0f);  // clamped
             EXPECT_FLOAT_EQ(c->GetArcRadius(), 1.0f);
             // The length follows the limited angle, 180, and not the 200 that was typed.
             EXPECT_FLOAT_EQ(p->GetLength(), CCurveCompactSorter::ArcLength(180.0f, 1.0f));
             // This sheet has neither the putting speed nor the side: both stay.
             EXPECT_NEAR(p->GetPuttingSpeed(), 0.9, 1e-6);
             EXPECT_EQ(p->GetAttachSide(), -1);
         }},
        {"right curve", [] { return new CGLRightCurveCompactSorter; }, "转盘移动速度",
         {1, CGeneralDialogPage1::IDC_SPEED1, "90"},
         {{1, CGeneralDialogPage1::IDC_SPEED2, "30"}, {2, Dim[4], "47"}, {2, Dim[5], "1500"}},
         1, false, 1,
         [](CGLCompactSorter* p) {
             auto* c = static_cast<CCurveCompactSorter*>(p);
             EXPECT_FLOAT_EQ(p->GetSpeed(), 1.5f);
             EXPECT_NEAR(p->GetPuttingSpeed(), 0.5, 1e-6);
             EXPECT_EQ(p->GetAttachSide(), -1);
             // 47 becomes 50, where rounding to the nearest multiple of 5 would give 45.
             EXPECT_FLOAT_EQ(c->GetCurveAngle(), 50.0f);  // rounded up to a multiple of 5
             EXPECT_FLOAT_EQ(p->GetLength(), CCurveCompactSorter::ArcLength(50.0f, 1.5f));
         }},
        {"down curve", [] { return new CGLDownCurveCompactSorter; }, "转盘移动速度",
         {1, CGeneralDialogPage1::IDC_SPEED1, "30"},
         {{2, Dim[4], "33"}},
         1, false, 2,
         [](CGLCompactSorter* p) {
             auto* c = static_cast<CCurveCompactSorter*>(p);
             EXPECT_FLOAT_EQ(p->GetSpeed(), 0.5f);
             EXPECT_EQ(p->GetAttachSide(), 0);
             EXPECT_FLOAT_EQ(c->GetCurveAngle(), 35.0f);
             // No radius is typed in this case, so 0.75 m is the one the new piece already has;
             // only the angle changes, from the typed 33 to 35.
             EXPECT_FLOAT_EQ(p->GetLength(), CCurveCompactSorter::ArcLength(35.0f, 0.75f));
         }},
        {"up curve", [] { return new CGLUpCurveCompactSorter; }, "转盘移动速度",
         {1, CGeneralDialogPage1::IDC_SPEED1, "60"},
         {{2, Dim[4], "7"}, {2, Dim[5], "1000"}},
         1, false, 3,
         [](CGLCompactSorter* p) {
             auto* c = static_cast<CCurveCompactSorter*>(p);
             EXPECT_FLOAT_EQ(p->GetSpeed(), 1.0f);
             EXPECT_EQ(p->GetAttachSide(), 1);
             // 7 goes up to 10, although 5 is nearer.
             EXPECT_FLOAT_EQ(c->GetCurveAngle(), 10.0f);
             EXPECT_FLOAT_EQ(c->GetArcRadius(), 1.0f);
             EXPECT_FLOAT_EQ(p->GetLength(), CCurveCompactSorter::ArcLength(10.0f, 1.0f));
         }},
        {"vertical", [] { return new CGLVerticalCompactSorter; }, "转盘移动速度",
         {1, CGeneralDialogPage1::IDC_SPEED1, "30"},
         {{2, Dim[1], "2500"}},
         1, true, 2,
         [](CGLCompactSorter* p) {
             EXPECT_FLOAT_EQ(p->GetSpeed(), 0.5f);
             EXPECT_FLOAT_EQ(p->GetLength(), 2.5f);
             EXPECT_EQ(p->GetAttachSide(), 0);
         }},
    };
    // Each case gets its own window and document, so the same device name can be used again. A
    // failed ASSERT ends the whole test, and the cases after it don't run.
    for (const SheetCase& k : cases) {
        SCOPED_TRACE(k.what);
        QtModelWindow w;
        ASSERT_TRUE(w.Open());
        CKorvexDoc& doc = w.Document();
        // Set before the sheet opens, because the typed numbers are meant in these units: 6000 is
        // 6 m and 90 is 1.5 m/s.
        doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
        CGLCompactSorter* piece = k.make();
        piece->SetDocument(&doc);
        piece->SetDeviceNameEx("COMPACT_SORTER_00001", FALSE);
        doc.AddElement(piece, TRUE);
        // The piece is made the selection first, as the right click below is expected to bring up
        // its pop-up.
        doc.SelectElement(piece);

        // Right-clicked, the piece's pop-up offers the sheet.
        const auto shown = w.RightClickAnswering(CKorvexView::ID_EDIT_PROPERTIES);
        // Exactly one menu must have appeared; the next check reads shown[0] and relies on it.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(std::find(shown[0].ids.begin(), shown[0].ids.end(), UINT(CKorvexView::ID_EDIT_PROPERTIES)),
                  shown[0].ids.end());

        // The sheet stays open while the test goes on, and the piece gives out its pointer until
        // the sheet is confirmed; after OK this same call must return null.
        CGeneralDialog* sheet = piece->GetPropertySheet();
        ASSERT_NE(sheet, nullptr) << "no sheet opened";
        QtSheetWindow* window = w.ui.WindowOf(*sheet);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), "CompactSorter Parameters");

        // Any number but 1 means the dimension page. The cast gives both branches of the
        // conditional one type, since the two pages are of different classes.
        auto page = [&](int n) -> const CPropertyPage* {
            return n == 1 ? static_cast<const CPropertyPage*>(&sheet->m_generalPage) : &sheet->m_dimensionPage;
        };
        const UINT labelId = k.speed.page == 1 ? UINT(CGeneralDialogPage1::IDC_SPEED1_LABEL) : CGeneralDialogPage2::kLabelIds[1];
        auto* label = OnPage<QLabel>(window, sheet, page(k.speed.page), labelId);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(k.speedLabel));

        auto* length = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, Dim[k.lengthRow]);
        ASSERT_NE(length, nullptr);
        // Read before anything is typed: the curves show their length in a disabled field, since
        // it follows from angle and radius.
        EXPECT_EQ(length->isEnabled(), k.lengthTyped);

        // A copy, because the cases are const. The speed goes in front, so the straight piece gets
        // 90, then 48, then 6000.
        std::vector<Field> fields = k.typed;
        fields.insert(fields.begin(), k.speed);
        for (const Field& f : fields) {
            auto* edit = OnPage<QLineEdit>(window, sheet, page(f.page), f.id);
            ASSERT_NE(edit, nullptr) << f.typed;
            // Stops here if a field is disabled, rather than failing later on a value that was
            // never entered.
            ASSERT_TRUE(edit->isEnabled()) << f.typed;
            ClearAndType(edit, f.typed);
        }
        if (k.sideSlot) {
            auto* side = OnPage<QRadioButton>(window, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kRadioIds[k.sideSlot]);
            ASSERT_NE(side, nullptr);
            side->click();
        } else {
            // Without a side to click, the test makes sure instead that the page's model does not
            // show that choice.
            EXPECT_EQ(sheet->m_parameterPage.m_bSelectShown[1], 0) << "no attach-side choice";
        }
        window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QApplication::processEvents();
        EXPECT_EQ(piece->GetPropertySheet(), nullptr);
        // The piece outlives its sheet, so its values are read only now, after OK has been
        // handled.
        k.check(piece);
        // processEvents leaves deferred deletions pending when called outside an event loop, so
        // they are carried out here, before this case's window goes out of scope.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The two sections' sheets: the input's angle typed beyond its limit comes back limited, its mode
// list turns it into a conveyor input; the output's length typed in millimetres.
TEST(QtCompactSorterSheets, TheSectionSheetsLimitTheAngleAndTakeTheMode) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    doc.SetUnitCodes(0, 0, 0);
    auto* piece = new CGLCompactSorter;
    piece->Init();
    piece->SetDocument(&doc);
    piece->SetDeviceNameEx("COMPACT_SORTER_00001", FALSE);
    doc.AddElement(piece, TRUE);
    auto* in = new CGLSorterInputSection(1.0f, 0.0f, 0.0f, "CMPCT_INPUT_00001", 2, &doc, piece);
    doc.AddNewElement(in);
    // The section is in the document already; this call ties it to the piece as well and returns 1
    // when it is taken.
    ASSERT_EQ(piece->AddInputSection(in), 1);
    auto* out = new CGLSorterOutputSection(2.0f, 0.0f, 0.0f, "CMPTCT_OUTPUT_00001", 3, &doc, piece);
    doc.AddNewElement(out);
    ASSERT_EQ(piece->AddOutputSection(out), 1);

    // Opened by a direct call here, not through the pop-up as in the test above.
    ASSERT_EQ(in->EditProperties(), 1);
    CGeneralDialog* sheet = in->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "SorterInputSection Parameters");
    auto* angle = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, Dim[4]);
    ASSERT_NE(angle, nullptr);
    ClearAndType(angle, "400");
    // The mode list: the second item, conveyor input.
    auto* modes = OnPage<QWidget>(window, sheet, &sheet->m_colorFormPage, CGeneralDialogPage3List::kFormListIds[1]);
    // Fetched as a plain QWidget because the list may be shown as a combo box or as a list widget.
    // qobject_cast gives null for the wrong kind, so one branch runs, and both pick index 1 of two
    // entries.
    ASSERT_NE(modes, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(modes)) {
        ASSERT_EQ(combo->count(), 2);
        combo->setCurrentIndex(1);
    } else if (auto* list = qobject_cast<QListWidget*>(modes)) {
        ASSERT_EQ(list->count(), 2);
        list->setCurrentRow(1);
    } else {
        FAIL() << "the mode list is no list";
    }
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    // The typed 400 is cut to the limit; wrapping it round the circle would have given 40.
    EXPECT_FLOAT_EQ(in->GetInputAngle(), 360.0f);
    EXPECT_EQ(in->GetInputMode(), CGLSorterInputSection::kConveyorInput);
    EXPECT_FLOAT_EQ(in->GetWidth(), 0.4f);
    // The input's closed window is deleted before the output's sheet opens and the sheet and
    // window pointers are used again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(out->EditProperties(), 1);
    sheet = out->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "SorterOutputSection Parameters");
    auto* length = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, Dim[1]);
    ASSERT_NE(length, nullptr);
    ClearAndType(length, "500");
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    // 500 mm typed, 0.5 m held.
    EXPECT_FLOAT_EQ(out->GetLength(), 0.5f);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
