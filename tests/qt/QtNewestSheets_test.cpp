// The sheets of the newest devices (and of a carton standing in the model) in the desktop program,
// as a planner uses them: the device placed from its menu row, its sheet opened from its pop-up menu, a field typed and applied, the model
// saved and opened again, and the reopened device's sheet showing the value typed. Then the
// master-data exports run from the environment menu, before and after the model is reopened.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "QtPlannerLine.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "core/doc/MasterDataExport.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "qt/QtDialogWindow.h"

namespace {

const QString kProperties = QString::fromUtf8("属性(&P)");

struct SheetCase {
    const char* name;
    UINT command;                                  // the menu row that places the device; 0: made
    std::function<CGLElement*(CKorvexDoc&)> make;  // when there is no row
    std::function<void(CGLElement*)> prepare;      // before the sheet opens (a form chosen, say)
    const char* label;                             // the field's label on the sheet
    const char* value;                             // what is typed there
    bool modal = false;                            // the sheet is modal (OK ends it)
    bool doubleClick = false;                      // its pop-up has no sheet item: a double click opens it
};

std::ostream& operator<<(std::ostream& os, const SheetCase& c) { return os << c.name; }

// The field that follows the shown label of that text on one of the sheet's tabs (labels stand
// before their fields in the page's control order), its tab made current.
QLineEdit* FieldLabelled(QtSheetWindow* w, const QString& label) {
    for (int i = 0; i < w->Tabs()->count(); ++i) {
        // A page fills its labels when it is first shown.
        w->Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget* page = w->Tabs()->widget(i);
        bool after = false;
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<QLabel*>(child); l && l->text() == label && !l->objectName().isEmpty()) {
                after = true;
                continue;
            }
            if (!after) continue;
            if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !edit->objectName().isEmpty()) {
                w->Tabs()->setCurrentIndex(i);
                QApplication::processEvents();
                return edit;
            }
        }
    }
    return nullptr;
}

// Every label text of the sheet, for a message when a field is not found.
std::string Labels(QtSheetWindow* w) {
    std::string all;
    for (int i = 0; i < w->Tabs()->count(); ++i) {
        w->Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        all += "[" + w->Tabs()->tabText(i).toStdString() + "]";
        for (QLabel* l : w->Tabs()->widget(i)->findChildren<QLabel*>())
            if (!l->text().isEmpty()) all += " '" + l->text().toStdString() + "'";
        all += "\n";
    }
    return all;
}

QtSheetWindow* ModalSheet() { return dynamic_cast<QtSheetWindow*>(QApplication::activeModalWidget()); }

QPushButton* OkButton(QtSheetWindow* w) {
    auto* box = w->findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

// The same number, or the same text.
bool SameValue(const QString& shown, const QString& typed) {
    bool a = false, b = false;
    const double x = shown.toDouble(&a), y = typed.toDouble(&b);
    return (a && b) ? std::abs(x - y) < 1e-4 : shown == typed;
}

class QtNewestSheetsTest : public QtPlannerLine, public ::testing::WithParamInterface<SheetCase> {
protected:
    CGLElement* Make(const SheetCase& c) {
        CGLElement* e = nullptr;
        if (c.command) {
            e = Place(c.command, 0.0f);
        } else {
            e = c.make(w.Document());
            w.Document().AddElement(e, TRUE);
        }
        if (e && c.prepare) c.prepare(e);
        return e;
    }
    // Opens the element's sheet through its pop-up menu and runs the action on its window; a modal
    // sheet is worked while it runs.
    void WithSheetFromMenu(CGLElement* e, const SheetCase& c, const std::function<void(QtSheetWindow*)>& action) {
        // The device is picked where it shows: a click at a few heights over its place.
        QPoint at;
        for (float y : {0.5f, 0.05f, 1.0f}) {
            for (float dx : {0.0f, -0.25f, 0.25f})
                for (float dz : {0.0f, -0.25f, 0.25f}) {
                    if (e->IsSelected()) break;
                    at = At(e->GetX() + dx * e->GetLength(), y, e->GetZ() + dz * e->GetWidth());
                    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, at);
                    Frame();
                }
        }
        ASSERT_TRUE(e->IsSelected() && w.Document().GetSelectedCount() == 1) << c.name;
        bool acted = false;
        if (c.modal) {
            QTimer::singleShot(0, [&] {
                if (!QTest::qWaitFor([] { return ModalSheet() != nullptr; }, 10000)) return;
                if (QtSheetWindow* sheet = ModalSheet()) {
                    action(sheet);
                    acted = true;
                    // An action that failed half way leaves the sheet open: it is cancelled.
                    if (ModalSheet() == sheet) sheet->reject();
                }
            });
        }
        if (c.doubleClick) {
            QTest::mouseDClick(w.gl, Qt::LeftButton, Qt::NoModifier, at);
            Frame();
            if (c.modal) {
                EXPECT_TRUE(acted) << c.name << ": no modal sheet";
                return;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return e->GetPropertySheet() != nullptr; }, 5000)) << c.name;
            action(w.ui.WindowOf(*e->GetPropertySheet()));
            return;
        }
        Choose({kProperties});
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, at);
        Frame();
        chooser.stop();
        ASSERT_TRUE(choices.empty()) << c.name << ": no pop-up menu";
        ASSERT_FALSE(shownMenus.empty());
        EXPECT_TRUE(shownMenus.back().contains(kProperties)) << shownMenus.back().join('|').toStdString();
        if (c.modal) {
            EXPECT_TRUE(acted) << c.name << ": no modal sheet";
            return;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return e->GetPropertySheet() != nullptr; }, 5000)) << c.name;
        QtSheetWindow* sheet = w.ui.WindowOf(*e->GetPropertySheet());
        ASSERT_NE(sheet, nullptr);
        action(sheet);
    }
};

TEST_P(QtNewestSheetsTest, AValueTypedAndAppliedIsKeptThroughSaveAndReopen) {
    const SheetCase& c = GetParam();
    CGLElement* e = Make(c);
    ASSERT_NE(e, nullptr) << c.name;
    const CString name = e->GetName();

    WithSheetFromMenu(e, c, [&](QtSheetWindow* sheet) {
        QLineEdit* field = FieldLabelled(sheet, QString::fromUtf8(c.label));
        ASSERT_NE(field, nullptr) << c.label << " not on\n" << Labels(sheet);
        ASSERT_TRUE(field->isEnabled()) << c.label;
        ClearAndType(field, QString::fromUtf8(c.value));
        // KORVEX_KEEP_FRAMES=<folder> keeps a picture of the tab with the field there for a look.
        if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES"))
            sheet->grab().save(QString::fromUtf8(keep) + "/sheet-" + c.name + ".png");
        if (c.modal) {
            ASSERT_NE(OkButton(sheet), nullptr);
            OkButton(sheet)->click();
            return;
        }
        sheet->ApplyButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(SameValue(field->text(), QString::fromUtf8(c.value))) << field->text().toStdString();
        ASSERT_NE(OkButton(sheet), nullptr);
        OkButton(sheet)->click();
    });
    QApplication::processEvents();
    EXPECT_EQ(e->GetPropertySheet(), nullptr) << c.name;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const std::string saved = w.scratch.file("sheets.emu"), copy = w.scratch.file("reopened.emu");
    ASSERT_TRUE(w.Document().OnSaveDocument(CString(saved.c_str())));
    std::filesystem::copy_file(saved, copy);
    CDocumentWindows* reopened = w.korvex.OpenDocumentFile(CString(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    CGLElement* again = reopened->GetDocument().FindElementByName(name);
    ASSERT_NE(again, nullptr) << name.c_str();
    QString shown;
    auto read = [&](QtSheetWindow* sheet) {
        QLineEdit* field = FieldLabelled(sheet, QString::fromUtf8(c.label));
        ASSERT_NE(field, nullptr) << c.label;
        shown = field->text();
        if (c.modal) sheet->reject();
    };
    if (c.modal) {
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return ModalSheet() != nullptr; }, 10000)) return;
            if (QtSheetWindow* sheet = ModalSheet()) {
                read(sheet);
                if (ModalSheet() == sheet) sheet->reject();
            }
        });
        again->EditProperties();
    } else {
        ASSERT_EQ(again->EditProperties(), 1);
        ASSERT_NE(again->GetPropertySheet(), nullptr);
        read(w.ui.WindowOf(*again->GetPropertySheet()));
        again->DestroyProperties();
    }
    EXPECT_TRUE(SameValue(shown, QString::fromUtf8(c.value))) << c.name << ": " << shown.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SetPalletForm(CGLElement* e, int form) { static_cast<CPradolPallet*>(e)->SetForm(form); }

const SheetCase kCases[] = {
    {"StackerCraneElementPage", 32832, {}, {}, "作业区域", "A3"},
    {"Elevator3", 33228, {}, {}, "支柱粗细", "80"},
    {"Elevator4", 33617, {}, {}, "深度", "900"},
    {"SlideRackPage", 33629, {}, {}, "滑移式货架的倾斜", "7.5"},
    {"FRWSortingArea", 33692, {}, {}, "已分配的路径", "D7"},
    {"FerrowStorageArea", 33125, {}, {}, "档数", "3", true, true},
    {"PickingHojyuuJM", 33323, {}, {}, "ZOON", "Z2"},
    {"PradolController", 33044, {}, {}, "高度", "1200"},
    {"PradolStockController", 33048, {}, {}, "高度", "1700"},
    {"PradolPickingController", 33067, {}, {}, "picking limit", "12"},
    {"PradolMan", 33062, {}, {}, "层面ID", "3"},
    {"PradolStock", 0, [](CKorvexDoc&) -> CGLElement* { return new CPradolStock; }, {}, "档数", "4"},
    {"PradolPalletForm0", 33064, {}, [](CGLElement* e) { SetPalletForm(e, 0); }, "Code", "P-9"},
    {"PradolPalletForm2", 33064, {}, [](CGLElement* e) { SetPalletForm(e, 2); }, "Code", "P-7"},
    {"LindqorForklift", 33074, {}, {}, "ForkSpeed", "20"},
    {"BoxOfCarton", 0,
     [](CKorvexDoc&) -> CGLElement* {
         return new CGLBoxOfCarton(0, 0, 0, "BOX_OF_CARTON_00001", "barcode001", 1, 0.6f, 0.4f, 0.6f, 0.8f, 0.5f,
                                   0.2f, nullptr);
     },
     {}, "目的地", "D-9"},
};

INSTANTIATE_TEST_SUITE_P(Devices, QtNewestSheetsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// The master-data exports from the environment menu: each asks for its file and writes it; a
// cancelled one writes nothing; the device master lists the model's crane, and the reopened model
// gives the same rows.
class QtMasterDataExportTest : public QtPlannerLine {
protected:
    // Runs the menu command, answering its save dialog with the file (empty: cancelled); the file's
    // lines, time stamps left out.
    std::vector<std::string> Export(UINT command, const std::string& file) {
        QAction* action = w.frameHost.MainWindow()->Action(command);
        EXPECT_NE(action, nullptr) << command;
        if (!action) return {};
        w.frameHost.MainWindow()->UpdateCommands();
        EXPECT_TRUE(action->isEnabled()) << command;
        bool asked = false;
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 10000))
                return;
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            asked = true;
            if (file.empty()) {
                picker->reject();
                return;
            }
            picker->setDirectory(QString::fromStdString(w.scratch.path().string()));
            if (auto* name = picker->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(file));
            static_cast<QDialog*>(picker)->accept();
        });
        action->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(asked) << command;
        std::vector<std::string> lines;
        if (file.empty()) return lines;
        std::ifstream in(w.scratch.file(file), std::ios::binary);
        EXPECT_TRUE(in.good()) << file;
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << file << ": " << line;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Each row ends in its two time stamps.
            const size_t stamps = line.find(':') == std::string::npos ? std::string::npos : line.rfind(',', line.rfind(',') - 1);
            lines.push_back(stamps == std::string::npos ? line : line.substr(0, stamps));
        }
        return lines;
    }
};

TEST_F(QtMasterDataExportTest, EachExportWritesItsFileAndTheDeviceMasterListsTheCraneAfterReopening) {
    CGLElement* crane = Place(32832, 0.0f);
    ASSERT_NE(crane, nullptr);
    const std::string name = crane->GetName().c_str();

    // Cancelled, nothing is written.
    const auto before = std::filesystem::directory_iterator(w.scratch.path());
    const size_t files = std::distance(before, std::filesystem::directory_iterator{});
    EXPECT_TRUE(Export(ID_EXPORT_DEVICE_MASTER, "").empty());
    EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(w.scratch.path()),
                                   std::filesystem::directory_iterator{})),
              files);

    // No orders and no products: the masters with their headers alone, the totals empty.
    EXPECT_TRUE(Export(ID_EXPORT_PRODUCT_TOTALS, "totals.txt").empty());
    for (UINT command : {ID_EXPORT_PRODUCT_MASTER, ID_EXPORT_DESTINATION_MASTER, ID_EXPORT_CATEGORY_MASTER}) {
        const auto lines = Export(command, "master" + std::to_string(command) + ".txt");
        EXPECT_EQ(lines.size(), 1u) << command;
    }
    const auto devices = Export(ID_EXPORT_DEVICE_MASTER, "devices.txt");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], kDeviceMasterHeader);
    EXPECT_NE(devices[1].find(",0001,01," + name + "," + name + "," + name + ","), std::string::npos) << devices[1];

    const std::string saved = w.scratch.file("exports.emu"), copy = w.scratch.file("exports-reopened.emu");
    ASSERT_TRUE(w.Document().OnSaveDocument(CString(saved.c_str())));
    std::filesystem::copy_file(saved, copy);
    ASSERT_NE(w.korvex.OpenDocumentFile(CString(copy.c_str())), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Export(ID_EXPORT_DEVICE_MASTER, "devices-reopened.txt"), devices);
}

}  // namespace
