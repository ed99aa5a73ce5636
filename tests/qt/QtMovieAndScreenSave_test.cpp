// Saving the picture and recording movies in the desktop program: the save-screen dialog shows its
// format pages inside its tabs, a movie size sizes the view's window, and a run of the first-flow
// example is recorded frame by frame into an AVI file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QtModelWindow.h"
#include "common/WorkingFolder.h"
#include "common/FileBytes.h"
#include "common/FirstFlowModel.h"
#include "fw/Archive.h"
#include "gfx/AviWriter.h"
#include "qt/QtDialogWindow.h"
#include "view/AviSettingsDialog.h"
#include "view/KorvexView.h"
#include "view/PersistentDialog.h"
#include "view/SaveScreenDialog.h"

namespace {

// Runs a step from the event loop (a modal dialog's own loop).
void Later(std::function<void()> fn) { QTimer::singleShot(50, &App(), std::move(fn)); }

template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// The modal dialog window now open and its model.
template <class D>
D* OpenDialog(QtDialogWindow*& window) {
    window = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
    return window ? dynamic_cast<D*>(window->Panel()->Dialog()) : nullptr;
}

// The dialog windows shown now that were not among `before` (a message box the opening showed may
// close at any time meanwhile, so windows are told apart, not counted).
std::vector<QWidget*> NewDialogWindows(const std::vector<QWidget*>& before = {}) {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<QtDialogWindow*>(w) && w->isVisible() &&
            std::find(before.begin(), before.end(), w) == before.end())
            shown.push_back(w);
    return shown;
}

class QtMovieTest : public ::testing::Test {
protected:
    QtMovieTest() { SetDialogDefaultsPath(program.scratch.file("DialogDefaults.ini").c_str()); }
    ~QtMovieTest() override { SetDialogDefaultsPath(""); }
    CKorvexView& View() { return *program.child->GetActiveView(); }
    bool Run(UINT id) { return program.child->GetCommands().Execute(id) != FALSE; }
    QMdiSubWindow* SubWindow() { return program.frameHost.SubWindowOf(*program.child); }

    QtModelWindow program;
};

TEST_F(QtMovieTest, TheSaveScreenDialogShowsItsFormatPagesInsideItsTabs) {
    ASSERT_TRUE(program.Open());
    const std::vector<QWidget*> windowsBefore = NewDialogWindows();
    bool checked = false;
    Later([&] {
        QtDialogWindow* w = nullptr;
        CSaveScreenDialog* dlg = OpenDialog<CSaveScreenDialog>(w);
        ASSERT_NE(dlg, nullptr);
        QtUiHost& host = program.ui;
        // Each page lives in its frame inside the dialog's window, not in a window of its own.
        EXPECT_EQ(NewDialogWindows(windowsBefore), std::vector<QWidget*>{w});
        for (CPersistentDialog* page : {static_cast<CPersistentDialog*>(&dlg->m_pageBmp),
                                        static_cast<CPersistentDialog*>(&dlg->m_pageJpeg)}) {
            EXPECT_EQ(host.WindowOf(*page), nullptr);
            ASSERT_NE(host.PanelOf(*page), nullptr);
            EXPECT_EQ(host.PanelOf(*page)->window(), w);
        }
        QWidget* bmpFrame = w->Panel()->Widget(CSaveScreenDialog::IDC_BMP_PAGE_FRAME);
        QWidget* jpegFrame = w->Panel()->Widget(CSaveScreenDialog::IDC_JPEG_PAGE_FRAME);
        QtControlPanel* bmp = host.PanelOf(dlg->m_pageBmp);
        QtControlPanel* jpeg = host.PanelOf(dlg->m_pageJpeg);
        EXPECT_TRUE(bmpFrame->isAncestorOf(bmp));
        EXPECT_TRUE(jpegFrame->isAncestorOf(jpeg));
        // The frame holds the whole page.
        EXPECT_TRUE(bmpFrame->rect().contains(bmp->geometry()));
        EXPECT_TRUE(jpegFrame->rect().contains(jpeg->geometry()));
        EXPECT_TRUE(bmp->isVisible());
        EXPECT_FALSE(jpeg->isVisible());

        // The page's controls work in place: RGB chosen on the BMP/DIB page.
        auto* encoding = Find<QComboBox>(bmp, CBitmapEncodingPage::IDC_ENCODING);
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(encoding->currentText(), "RLE 8");
        encoding->setCurrentIndex(0);
        emit encoding->activated(0);
        EXPECT_EQ(dlg->m_pageBmp.GetEncoding(), CBitmapEncodingPage::ENCODING_RGB);

        // The JPG/JFIF tab shows the other page in the same place, with a JPEG name.
        auto* tabs = Find<QTabBar>(w, CSaveScreenDialog::IDC_TAB);
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), "BMP/DIB");
        tabs->setCurrentIndex(1);
        EXPECT_FALSE(bmp->isVisible());
        EXPECT_TRUE(jpeg->isVisible());
        EXPECT_TRUE(dlg->GetDlgItemText(CSaveScreenDialog::IDC_FILE_NAME).Right(4) == ".jpg");
        auto* colorSpace = Find<QComboBox>(jpeg, CJpegOptionsPage::IDC_COLOR_SPACE);
        auto* sampling = Find<QComboBox>(jpeg, CJpegOptionsPage::IDC_SAMPLING);
        ASSERT_TRUE(colorSpace && sampling);
        EXPECT_FALSE(sampling->isEnabled());
        colorSpace->setCurrentIndex(1);
        emit colorSpace->activated(1);
        EXPECT_TRUE(sampling->isEnabled());
        // A click into the quality field selects its whole text, as entering it by Tab does.
        auto* quality = Find<QLineEdit>(jpeg, CJpegOptionsPage::IDC_QUALITY);
        ASSERT_NE(quality, nullptr);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_FALSE(quality->text().isEmpty());
        QTest::mouseClick(quality, Qt::LeftButton, Qt::NoModifier, QPoint(2, quality->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return quality->selectedText() == quality->text(); }, 2000))
            << quality->selectedText().toStdString();
        checked = true;
        Find<QPushButton>(w, IDCANCEL)->click();
    });
    ASSERT_TRUE(Run(CKorvexView::ID_SAVE_SCREEN));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(NewDialogWindows(windowsBefore).empty());
}

TEST_F(QtMovieTest, AMovieSizeSizesTheViewsWindowToExactlyThatClientArea) {
    ASSERT_TRUE(program.Open());
    program.frameHost.MainWindow()->resize(1200, 900);
    ASSERT_TRUE(SubWindow()->isMaximized());
    struct Case {
        UINT choice;
        int width, height;
    };
    for (const Case& c : {Case{CAviSettingsDialog::IDC_SIZE_320, 320, 240},
                          Case{CAviSettingsDialog::IDC_SIZE_720, 720, 480}}) {
        Later([&] {
            QtDialogWindow* w = nullptr;
            ASSERT_NE(OpenDialog<CAviSettingsDialog>(w), nullptr);
            Find<QRadioButton>(w, c.choice)->click();
            Find<QPushButton>(w, IDOK)->click();
        });
        ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
        QApplication::processEvents();
        EXPECT_FALSE(SubWindow()->isMaximized());
        EXPECT_EQ(program.gl->size(), QSize(c.width, c.height));
        EXPECT_EQ(View().GetWidth(), c.width);
        EXPECT_EQ(View().GetHeight(), c.height);
        ASSERT_TRUE(View().m_pAviWriter);
        EXPECT_EQ(View().m_pAviWriter->GetWidth(), c.width);
    }
    // The window's size is the view's client size: the next settings offer it as the current one.
    Later([&] {
        QtDialogWindow* w = nullptr;
        ASSERT_NE(OpenDialog<CAviSettingsDialog>(w), nullptr);
        EXPECT_TRUE(Find<QRadioButton>(w, CAviSettingsDialog::IDC_SIZE_720)->isChecked());
        Find<QPushButton>(w, IDCANCEL)->click();
    });
    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
}

// ---- The recorded file ----------------------------------------------------------------------------

uint32_t U32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct Movie {
    uint32_t frames = 0, width = 0, height = 0;
    std::string streamType, handler;
    uint32_t scale = 0, rate = 0, formatSize = 0, bitCount = 0;
    std::vector<std::string> samples;  // "00db" chunks in file order
    std::vector<uint32_t> indexFlags;
};

// Walks the RIFF form: the header list's chunks, the samples of "movi" and the index.
Movie ReadMovie(const std::string& b) {
    Movie m;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "AVI ") != 0) return m;
    std::function<void(size_t, size_t)> walk = [&](size_t at, size_t end) {
        while (at + 8 <= end) {
            const std::string id = b.substr(at, 4);
            const uint32_t size = U32At(b, at + 4);
            const size_t data = at + 8;
            if (id == "LIST") {
                walk(data + 4, std::min(end, data + size));
            } else if (id == "avih") {
                m.frames = U32At(b, data + 16);
                m.width = U32At(b, data + 32);
                m.height = U32At(b, data + 36);
            } else if (id == "strh") {
                m.streamType = b.substr(data, 4);
                m.handler = b.substr(data + 4, 4);
                m.scale = U32At(b, data + 20);
                m.rate = U32At(b, data + 24);
            } else if (id == "strf") {
                m.formatSize = size;
                m.bitCount = U32At(b, data + 14) & 0xFFFF;
            } else if (id == "00db") {
                m.samples.push_back(b.substr(data, size));
            } else if (id == "idx1") {
                for (size_t e = data; e + 16 <= data + size; e += 16) m.indexFlags.push_back(U32At(b, e + 4));
            }
            at = data + size + (size & 1);
        }
    };
    walk(12, std::min(b.size(), size_t(U32At(b, 4)) + 8));
    return m;
}

// Pixels (blue, green, red, rows padded to 4 bytes) that differ between two frames, and how many
// of those are the pallets' green in either frame.
struct FrameDifference {
    int pixels = 0, green = 0;
};
FrameDifference Compare(const std::string& a, const std::string& b, int width, int height) {
    FrameDifference d;
    const size_t row = size_t((width * 3 + 3) / 4 * 4);
    auto isGreen = [](const unsigned char* p) { return p[1] > p[2] + 40 && p[1] > p[0] + 40; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * row + size_t(x) * 3;
            const auto* p = reinterpret_cast<const unsigned char*>(a.data() + at);
            const auto* q = reinterpret_cast<const unsigned char*>(b.data() + at);
            if (std::memcmp(p, q, 3) == 0) continue;
            ++d.pixels;
            if (isGreen(p) || isGreen(q)) ++d.green;
        }
    return d;
}

TEST_F(QtMovieTest, ARunOfTheFirstFlowIsRecordedFrameByFrame) {
    const std::string model = program.scratch.file("first-flow.emu");
    ASSERT_TRUE(fw::WriteFileBytes(model, FirstFlowModelBytes()));
    ASSERT_TRUE(program.OpenModel(model));
    program.frameHost.MainWindow()->resize(1000, 800);
    QApplication::processEvents();
    ASSERT_TRUE(program.child->ResizeViewClient(160, 120));
    ASSERT_EQ(View().GetWidth(), 160);
    ASSERT_EQ(View().GetHeight(), 120);

    // 20 s of the run in fixed steps of 1/15 s, the pallets well on their way.
    CKorvexDoc& doc = program.Document();
    doc.OnFixedInterval();
    doc.OnStartStop();
    doc.SetFixedStep(1.0 / 15.0);
    for (int i = 0; i < 300; ++i) doc.Tick(0.0);

    // The settings: the window's own size at 15 frames per second.
    Later([&] {
        QtDialogWindow* w = nullptr;
        ASSERT_NE(OpenDialog<CAviSettingsDialog>(w), nullptr);
        Find<QRadioButton>(w, CAviSettingsDialog::IDC_SIZE_CURRENT)->click();
        auto* rate = Find<QComboBox>(w, CAviSettingsDialog::IDC_FRAME_RATE);
        rate->setCurrentIndex(2);
        emit rate->activated(2);
        Find<QPushButton>(w, IDOK)->click();
    });
    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
    ASSERT_TRUE(View().m_pAviWriter);
    EXPECT_EQ(View().m_pAviWriter->GetFrameRate(), 15);
    EXPECT_EQ(View().m_pAviWriter->GetWidth(), 160);

    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_START));
    for (int i = 0; i < 29; ++i) doc.Tick(0.0);
    EXPECT_EQ(View().m_pAviWriter->GetFrameCount(), 29);
    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_STOP));
    // The next frame closes the file and says so.
    QString said;
    Later([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    doc.Tick(0.0);
    doc.OnStartStop();
    EXPECT_EQ(said, "AVI file has been saved.");
    EXPECT_EQ(View().m_bRecording, 0);

    // The movie's default name is written beside the model, nothing where the program works.
    EXPECT_TRUE(WorkingFolderEntries().empty());
    const Movie m = ReadMovie(ReadBytes(program.scratch.file("videofile1.avi")));
    EXPECT_EQ(m.frames, 30u);
    EXPECT_EQ(m.width, 160u);
    EXPECT_EQ(m.height, 120u);
    EXPECT_EQ(m.streamType, "vids");
    EXPECT_EQ(m.handler, "DIB ");
    EXPECT_EQ(m.scale, 1u);
    EXPECT_EQ(m.rate, 15u);
    EXPECT_EQ(m.formatSize, 40u);
    EXPECT_EQ(m.bitCount, 24u);
    ASSERT_EQ(m.samples.size(), 30u);
    for (const std::string& s : m.samples) EXPECT_EQ(s.size(), 57600u);
    EXPECT_EQ(m.indexFlags, std::vector<uint32_t>(30, 0x10));
    // Two seconds of the run lie between the first frame and the last: a pallet moved.
    const FrameDifference d = Compare(m.samples.front(), m.samples.back(), 160, 120);
    EXPECT_GT(d.pixels, 0);
    EXPECT_GT(d.green, 0);
}

}  // namespace
