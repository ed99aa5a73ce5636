// The output section in the desktop program: seen from above its deck shows in the view, a right
// click on it opens its pop-up, and the pop-up's properties item opens the section's sheet. (An input
// section is always a part that its carrier draws.) The in/out section opens its sheet the same
// way, and a crane's pop-up adds in/out sections to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
// Mouse input goes to the window as the window system would deliver it, whatever other window
// happens to lie under the X pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <cmath>
#include <vector>

#include "QtModelWindow.h"
#include "QtPopupChooser.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtContextMenuHost.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

// The deck's colour 2 (0.4, 0.4, 0.9), lit: blue well above red and green.
bool IsDeckBlue(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }

class QtInOutputSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.Open());
        menus.SetOwner(w.frameHost.MainWindow());
        previousMenus = SetContextMenuHost(&menus);
        CKorvexDoc& doc = w.Document();
        for (int i = 0; i < doc.GetFloorCount(); ++i) {
            CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(i);
            plate.shown = 0;
            doc.SetFloorPlate(i, plate);
        }
        doc.SetDisplayValueB((doc.GetDisplayValueB() | 0x3) & ~0x100);
        view = w.child->GetActiveView();
        view->m_fElevation = 90.0f;
        view->m_fAzimuth = 0.0f;
        view->m_fDistance = 12.0f;
    }
    void TearDown() override {
        chooser.Stop();
        SetContextMenuHost(previousMenus);
    }
    QImage Frame() {
        w.gl->repaint();
        QCoreApplication::processEvents();
        return w.gl->grabFramebuffer();
    }
    QPoint At(float x, float y, float z) {
        Frame();
        double wx = 0, wy = 0;
        EXPECT_TRUE(view->ProjectWorldPoint(x, y, z, wx, wy));
        return QPoint(int(std::lround(wx)), int(std::lround(wy)));
    }
    template <class Section>
    Section* Place(const char* name, int number, float x) {
        CKorvexDoc& doc = w.Document();
        auto* section = new Section(x, 0.0f, 0.0f, name, number, &doc, nullptr);
        doc.AddElement(section, TRUE);
        return section;
    }

    QtModelWindow w;
    QtContextMenuHost menus;
    ContextMenuHost* previousMenus = nullptr;
    CKorvexView* view = nullptr;
    // Each coming pop-up is answered with its properties item; the items shown are kept.
    QtPopupChooser chooser{"属性(&P)"};
    std::vector<QStringList>& shown = chooser.shown;
};

}  // namespace

TEST_F(QtInOutputSectionTest, ARightClickOnASectionOffersItsPopupWhosePropertiesItemOpensTheSheet) {
    auto* output = Place<CGLOutputSection>("OUTPUT_00002", 2, 2.0f);
    const QImage frame = Frame();
    for (CGLElement* s : {static_cast<CGLElement*>(output)}) {
        // Beside the flow arrow, which runs from the centre along the section.
        const QPoint p = At(s->GetX() + 0.3f, s->GetHeight(), s->GetZ());
        const QRgb c = frame.pixel(p);
        EXPECT_TRUE(IsDeckBlue(c)) << s->GetName().c_str() << ": " << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
    }

    struct Case {
        CGLElement* section;
        const char* caption;
        const char* firstItem;
    } const cases[] = {{output, "OutputSection parameters", "与下一个设备相连(&N)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        shown.clear();
        const QPoint p = At(c.section->GetX() + 0.3f, c.section->GetHeight(), c.section->GetZ());
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.section->GetPropertySheet() != nullptr; }, 20000));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].front(), QString::fromUtf8(c.firstItem));
        CGeneralDialog* sheet = c.section->GetPropertySheet();
        QtSheetWindow* window = w.ui.WindowOf(*sheet);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        c.section->DestroyProperties();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClick(w.gl, Qt::Key_Escape);
    }
}

TEST_F(QtInOutputSectionTest, AnInOutSectionOpensItsSheetFromItsPopup) {
    CKorvexDoc& doc = w.Document();
    auto* section = new CGLIOSection2(2.0f, 0.0f, 0.0f, "IOSECTION_00002", 2, &doc);
    doc.AddElement(section, TRUE);
    const QPoint p = At(section->GetX() + 0.3f, section->GetHeight(), section->GetZ());
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->GetPropertySheet() != nullptr; }, 20000));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].front(), QString::fromUtf8("与下一个设备相连(&N)"));
    QtSheetWindow* window = w.ui.WindowOf(*section->GetPropertySheet());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("IOSection parameters"));
    section->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(w.gl, Qt::Key_Escape);
}

TEST_F(QtInOutputSectionTest, ACranesPopupAddsAnInAndAnOutSection) {
    CKorvexDoc& doc = w.Document();
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    const QPoint p = At(crane->GetX(), 0.1f, crane->GetZ());
    const struct { const char* item; int mode; } rows[] = {{"添加IO部件( In Mode )", 0}, {"添加IO部件( Out Mode )", 1}};
    int added = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        chooser.Choose(row.item);
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crane->GetIOSections().GetCount() == added + 1; }, 20000));
        auto* section = static_cast<CGLIOSection2*>(crane->GetIOSections().GetTail());
        EXPECT_EQ(section->GetName().Left(10), "IOSECTION_");
        EXPECT_EQ(section->GetMode(), row.mode);
        EXPECT_EQ(section->GetDirection(), row.mode);
        ++added;
    }
}
