// The page set-up dialog (how the printed view lies on the paper, its sample, what it keeps and
// what cancelling puts back) and the print preview that reopens it from its own button.
#include <gtest/gtest.h>

#include "TestFrameHost.h"
#include "app/ChildFrame.h"
#include "app/KorvexApp.h"
#include "app/KorvexPageSetupDlg.h"
#include "app/KorvexPreviewView.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"
#include "view/PageSettings.h"
#include "view/PersistentDialog.h"
#include "view/WindowCapture.h"

namespace {

using D = CKorvexPageSetupDlg;

// Drives the page set-up dialog and the print preview with scripted input against a headless UI
// host, so no window or real printer takes part. The base fixture registers two printers with the
// same two papers, points the dialog's stored defaults at a scratch file and resets the page
// settings, which outlive any one dialog. A test queues a script, runs the dialog modally and then
// reads the dialog's static getters, the file or the printer request. The second fixture adds the
// whole application with one open model, so the dialog measures a real view and is reached through
// the preview's own command. Answers and scripts must be queued before the call that opens the
// dialog asking for them.
PageSetupRequest Printer(const char* name) {
    PageSetupRequest p;
    p.deviceName = name;
    p.papers = {{"Test", 8000, 10000}, {"Wide", 16000, 10000}};
    p.sources = {"Tray"};
    p.paper = 0;
    p.margins = {500, 500, 500, 500};
    return p;
}

// Members are built in the order they are declared, so the UI host must stay ahead of the scope
// that takes it. The page settings are reset both before and after a test because they are shared
// by the whole process, and a value left behind would become the next dialog's starting point.
class PageSetupTest : public ::testing::Test {
protected:
    PageSetupTest() : scope(ui) {
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
        GetPageSettings() = CPageSettings();
        ui.AddPrinter(Printer("Laser"));
        ui.AddPrinter(Printer("Ink"));
    }
    // The body of the destructor runs before the members go, so the defaults path is cleared while
    // the scratch folder still exists.
    ~PageSetupTest() override {
        SetDialogDefaultsPath("");
        GetPageSettings() = CPageSettings();
    }
    // Reads the file itself, not the settings in memory, so it shows what was written out. A
    // control that was never stored gives "(none)", which can't be confused with a stored "0" or
    // an empty text.
    CString Stored(UINT id) {
        return fw::ReadProfileString(scratch.file("DialogDefaults.ini").c_str(), "IDD385",
                                     FormatString("IDC%u", id), "(none)");
    }
    // Runs a dialog on the printer with the script; the dialog's result.
    int Run(D& dlg, std::function<void(D&)> script) {
        // The script is queued first because DoModal returns only when the dialog has ended. The
        // static cast is unchecked: the next modal dialog shown must really be the page set-up
        // dialog.
        ui.ScriptModal([script](CDialog& d) { script(static_cast<D&>(d)); });
        return dlg.DoModal();
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
};

// The fitting magnification is both the starting value and the upper limit. It is reckoned on the
// whole paper, without the margins: 8000 / 16000 gives 50 percent, whereas the 7000 left between
// the margins would give 43. The height would allow 10000 / 6000, so the width decides.
TEST_F(PageSetupTest, FitPutsInTheLargestFittingMagnificationAndATypedOneIsKeptWithinRange) {
    D dlg;
    dlg.SetViewSize(16000, 6000);  // twice as wide as the paper
    ASSERT_EQ(Run(dlg,
                  [](D& d) {
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_MAGNIFICATION), "50");
                      const DialogControl* spin = d.GetControl(D::IDC_MAGNIFICATION_SPIN);
                      EXPECT_EQ(spin->rangeMin, 10);
                      EXPECT_EQ(spin->rangeMax, 50);
                      EXPECT_FALSE(d.IsControlEnabled(D::IDC_MAGNIFICATION));
                      // Fit to page starts checked, which keeps the edit disabled. This click
                      // unchecks it, and only then can a magnification be typed.
                      d.UserClick(D::IDC_FIT_TO_PAGE);
                      ASSERT_TRUE(d.IsControlEnabled(D::IDC_MAGNIFICATION));
                      // Typed values are pulled to the nearer end of 10 to 50 at once, in the edit
                      // itself: 5 and 0 become 10, 80 becomes 50, and 30 is left as it is.
                      for (auto [typed, shown] : {std::pair{"5", "10"}, {"80", "50"}, {"0", "10"}, {"30", "30"}}) {
                          d.UserSetText(D::IDC_MAGNIFICATION, typed);
                          EXPECT_EQ(d.GetDlgItemText(D::IDC_MAGNIFICATION), shown) << typed;
                      }
                      // The spin writes into the edit.
                      d.UserSetPos(D::IDC_MAGNIFICATION_SPIN, 40);
                      EXPECT_EQ(d.GetMagnification(), 40);
                      d.UserClick(IDOK);
                  }),
              IDOK);
    // The static getters are read after OK, so they show what was kept and not what the controls
    // held.
    EXPECT_EQ(D::GetPrintFitToPage(), 0);
    EXPECT_EQ(D::GetPrintMagnification(), 40);
}

// At 50 percent the 16000 x 6000 view covers 8000 x 3000 of the 8000 x 10000 paper. In a part of
// 100 x 130 pixels that is the full width and 30 percent of the height, 39 pixels.
TEST_F(PageSetupTest, TheSampleShowsThePictureRedWherePositionAndSizePutIt) {
    struct Case {
        int horizontal, vertical;
        // The part is given with its last pixel included, the block with its right and bottom
        // edges one past the end: 10 to 109 is 100 pixels wide, and a full-width block ends at
        // 110. Centred, the 91 spare rows are halved and rounded down to 45. As the block fills
        // the width, the horizontal choice can't move it here.
        UiRect block;  // in the part {10, 20, 109, 149}: 100 x 130 pixels
    };
    const Case cases[] = {
        {1, 1, {10, 20 + 45, 110, 20 + 45 + 39}},
        {0, 0, {10, 20, 110, 20 + 39}},
        {2, 2, {10, 150 - 39, 110, 150}},
    };
    for (const Case& c : cases) {
        D dlg;
        dlg.SetViewSize(16000, 6000);
        // The script may capture the case by reference because it runs inside this call. Each case
        // ends in Cancel, so its position choices don't become the next dialog's starting values.
        Run(dlg, [&](D& d) {
            d.UserSelect(D::IDC_HORIZONTAL_POSITION, c.horizontal);
            d.UserSelect(D::IDC_VERTICAL_POSITION, c.vertical);
            EXPECT_EQ(d.SampleBlock({10, 20, 109, 149}), c.block) << c.horizontal << c.vertical;
            // The sample control shows the paper with the red block last.
            const std::vector<ControlFill>& fills = d.GetControl(D::IDC_SAMPLE)->fills;
            // Calling back() on an empty vector is undefined, so this has to stop the script
            // first. A fatal assertion in a lambda leaves only the lambda, not the test around it.
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills.back().color, RGB(255, 0, 0));
            d.UserClick(IDCANCEL);
        });
    }
}

// A width of zero gives no ratio to work out, so the magnification falls back to 100 even though
// the height is valid. The spin's range stays 0 to 100 instead of getting the lower limit of 10
// seen with a measurable view.
TEST_F(PageSetupTest, AViewWithoutExtentFitsAt100WithoutTouchingTheSpin) {
    D dlg;
    dlg.SetViewSize(0, 6000);
    Run(dlg, [](D& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_MAGNIFICATION), "100");
        EXPECT_EQ(d.GetControl(D::IDC_MAGNIFICATION_SPIN)->rangeMax, 100);
        EXPECT_EQ(d.GetControl(D::IDC_MAGNIFICATION_SPIN)->rangeMin, 0);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(D::GetPrintMagnification(), 100);
}

// The lists are stored by index: quality 0, 1, 2 is 高速, 通常, 精细, and 1 is the default for quality
// and for both positions. The 4000 x 4000 view fits at 8000 / 4000, which is 200 percent.
TEST_F(PageSetupTest, FirstUseStartsFromTheDefaultsAndOkKeepsTheChoicesForTheRunAndTheFile) {
    D first;
    first.SetViewSize(4000, 4000);  // fits at 200
    ASSERT_EQ(Run(first,
                  [](D& d) {
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_PRINT_QUALITY), "通常");
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_HORIZONTAL_POSITION), "左右正中");
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL_POSITION), "上下正中");
                      EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_FIT_TO_PAGE), 1);
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_MAGNIFICATION), "200");
                      EXPECT_EQ(d.GetItemText(D::IDC_PRINT_QUALITY, 0), "高速");
                      EXPECT_EQ(d.GetItemText(D::IDC_PRINT_QUALITY, 2), "精細");
                      EXPECT_EQ(d.GetItemText(D::IDC_VERTICAL_POSITION, 2), "靠下");
                      d.UserSelect(D::IDC_PRINT_QUALITY, 2);
                      d.UserSelect(D::IDC_HORIZONTAL_POSITION, 0);
                      // Fit to page has to be switched off before typing, as the edit is disabled
                      // while it is on.
                      d.UserClick(D::IDC_FIT_TO_PAGE);
                      d.UserSetText(D::IDC_MAGNIFICATION, "75");
                      d.UserClick(IDOK);
                  }),
              IDOK);
    EXPECT_EQ(D::GetPrintQuality(), 2);
    EXPECT_EQ(D::GetPrintHorizontalPosition(), 0);
    EXPECT_EQ(D::GetPrintVerticalPosition(), 1);
    EXPECT_EQ(D::GetPrintFitToPage(), 0);
    EXPECT_EQ(D::GetPrintMagnification(), 75);
    // Quality, position and magnification don't count as a change of printer settings, so the flag
    // stays 0 although all three were altered.
    EXPECT_EQ(D::GetPrintSettingsChanged(), 0);
    EXPECT_EQ(Stored(D::IDC_PRINT_QUALITY), "2");
    EXPECT_EQ(Stored(D::IDC_HORIZONTAL_POSITION), "0");
    // The vertical position was never touched in the script, yet OK writes it too.
    EXPECT_EQ(Stored(D::IDC_VERTICAL_POSITION), "1");
    EXPECT_EQ(Stored(D::IDC_FIT_TO_PAGE), "0");
    EXPECT_EQ(Stored(D::IDC_MAGNIFICATION), "75");

    // The next dialog opens on them; cancelling it changes nothing.
    D second;
    // The view has the same size as before, so fitting would show 200 again. The 75 appears
    // because the cleared fit box was kept along with the magnification.
    second.SetViewSize(4000, 4000);
    ASSERT_EQ(Run(second,
                  [](D& d) {
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_PRINT_QUALITY), "精細");
                      EXPECT_EQ(d.GetDlgItemText(D::IDC_MAGNIFICATION), "75");
                      d.UserSelect(D::IDC_PRINT_QUALITY, 0);
                      d.UserClick(IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(D::GetPrintQuality(), 2);
    EXPECT_EQ(Stored(D::IDC_PRINT_QUALITY), "2");
}

// The capture state is shared beyond this dialog, so it is reset before the test and again after
// it.
TEST_F(PageSetupTest, CtrlAltCAndTheClickGestureCaptureTheDialog) {
    ResetWindowCapture();
    D dlg;
    dlg.SetViewSize(4000, 4000);
    ASSERT_EQ(Run(dlg,
                  [this](D& d) {
                      // A known window size lets the clipboard image be recognised by its width of
                      // 320.
                      d.MoveWindow(UiRect{0, 0, 320, 240});
                      // Without Ctrl and Alt the key is the dialog's own.
                      EXPECT_FALSE(d.UserInput({DialogInput::KeyDown, UINT('C')}));
                      EXPECT_TRUE(ui.ClipboardImage().IsEmpty());
                      ui.SetKeyHeld(UiKey::Control, true);
                      ui.SetKeyHeld(UiKey::Alt, true);
                      EXPECT_TRUE(d.UserInput({DialogInput::KeyDown, UINT('C')}));
                      EXPECT_EQ(ui.ClipboardImage().width, 320);
                      // Ctrl and Alt are still held here, so the three presses belong to the
                      // gesture and its count reaches 3. The keys stay down in the host until they
                      // are released below.
                      for (int i = 0; i < 3; ++i) d.UserInput({DialogInput::LeftButtonDown});
                      EXPECT_EQ(GetCaptureGestureState().count, 3);
                      ui.SetKeyHeld(UiKey::Control, false);
                      ui.SetKeyHeld(UiKey::Alt, false);
                      d.UserClick(IDCANCEL);
                  }),
              IDCANCEL);
    ResetWindowCapture();
}

// Each case gives a script and the printer, paper and orientation expected afterwards, along with
// the changed flag. Cancel must restore the request as it was before the dialog; quality alone
// must leave the flag at 0.
TEST_F(PageSetupTest, CancelPutsBackThePaperAndOrientationAndOnlyAPrinterOrPaperChangeCounts) {
    struct Case {
        const char* name;
        std::function<void(D&)> script;
        CString printerAfter;
        int paperAfter, orientationAfter, changed;
    };
    const Case cases[] = {
        {"paper and orientation, cancelled",
         [](D& d) {
             d.UserSelect(D::IDC_PAPER_SIZE, 1);
             d.UserClick(D::IDC_LANDSCAPE);
             d.UserClick(IDCANCEL);
         },
         "Laser", 0, PageSetupRequest::DMORIENT_PORTRAIT, 0},
        {"paper confirmed",
         [](D& d) {
             d.UserSelect(D::IDC_PAPER_SIZE, 1);
             d.UserClick(IDOK);
         },
         "Laser", 1, PageSetupRequest::DMORIENT_PORTRAIT, 1},
        // Landscape on the wide paper would change the size; on the upright one it does.
        {"orientation confirmed",
         [](D& d) {
             d.UserClick(D::IDC_LANDSCAPE);
             d.UserClick(IDOK);
         },
         "Laser", 0, PageSetupRequest::DMORIENT_LANDSCAPE, 1},
        {"quality only",
         [](D& d) {
             d.UserSelect(D::IDC_PRINT_QUALITY, 0);
             d.UserClick(IDOK);
         },
         "Laser", 0, PageSetupRequest::DMORIENT_PORTRAIT, 0},
        {"another printer confirmed",
         [](D& d) {
             d.UserClick(D::IDC_PRINTER_BUTTON);
             d.UserClick(IDOK);
         },
         "Ink", 0, PageSetupRequest::DMORIENT_PORTRAIT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale 1 is planted so that the cases expecting 0 prove that the dialog clears the
        // flag; otherwise they could pass by the flag never being touched.
        GetPageSettings().settingsChanged = 1;  // the dialog starts it afresh
        // Set for every case, though only the script that presses the printer button asks for it.
        ui.AnswerPrinter(CString("Ink"));
        D dlg;
        dlg.m_printer.deviceName = "Laser";
        Run(dlg, c.script);
        EXPECT_EQ(dlg.m_printer.deviceName, c.printerAfter);
        EXPECT_EQ(dlg.m_printer.paper, c.paperAfter);
        EXPECT_EQ(dlg.m_printer.orientation, c.orientationAfter);
        EXPECT_EQ(D::GetPrintSettingsChanged(), c.changed);
        // The host's settings record holds what the request says.
        PageSetupRequest reloaded;
        // The request holds its choices twice, as plain fields and inside deviceMode. Loading a
        // new request from the name and deviceMode alone shows whether the two agree.
        reloaded.deviceName = dlg.m_printer.deviceName;
        reloaded.deviceMode = dlg.m_printer.deviceMode;
        ASSERT_EQ(ui.LoadPrinter(reloaded), IDOK);
        EXPECT_EQ(reloaded.paper, c.paperAfter);
        EXPECT_EQ(reloaded.orientation, c.orientationAfter);
        ui.RunPosted();
    }
}

// "Gone" was never added to the host, so loading it fails before a dialog is shown. That is why no
// script is queued: DoModal has to return by itself.
TEST_F(PageSetupTest, APrinterThatCannotBeUsedShowsNoDialog) {
    D dlg;
    dlg.m_printer.deviceName = "Gone";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetError(), PageSetupRequest::PDERR_PRINTERNOTFOUND);
    EXPECT_TRUE(ui.OpenDialogs().empty());
}

// ---- Through the program: the active view measured, the preview and its page set-up button ----

class PreviewTest : public PageSetupTest {
protected:
    // A fatal failure in SetUp skips the test body, so the tests can use the view without checking
    // it. 1536 x 576 pixels at 96 to the inch is 16 x 6 inches, the 16000 x 6000 that the dialog
    // is expected to measure.
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance(host, {}));
        ASSERT_NE(app.AddDocument(std::make_unique<CKorvexDoc>(), "m.emu"), nullptr);
        view = app.GetMainFrame()->MDIGetActive()->GetActiveView();
        view->OnSize(1536, 576);
    }
    const CCommandTable& Commands() { return app.GetMainFrame()->GetModel().commands; }
    // Gives null for no preview and also for more than one, so a window that should have been
    // replaced but stays open fails the test too.
    CKorvexPreviewView* OpenPreview() {
        std::vector<CPreviewView*> open = ui.OpenPreviews();
        return open.size() == 1 ? DynamicDownCast<CKorvexPreviewView>(open[0]) : nullptr;
    }

    TestFrameHost host;
    CKorvexApp app;
    CKorvexView* view = nullptr;
};

TEST_F(PreviewTest, TheDialogMeasuresTheActiveViewInThousandthsOfAnInch) {
    D dlg;
    EXPECT_EQ(dlg.GetViewWidth(), 16000);
    EXPECT_EQ(dlg.GetViewHeight(), 6000);
}

TEST_F(PreviewTest, PrintPreviewSitsInTheFileMenuAndShowsTheSetUpButton) {
    bool inMenu = false;
    for (const MenuItem& popup : app.GetMainFrame()->GetModel().menu.Popups())
        for (const MenuItem& item : popup.items) inMenu |= item.id == CKorvexApp::ID_FILE_PRINT_PREVIEW;
    EXPECT_TRUE(inMenu);
    ASSERT_TRUE(Commands().Update(CKorvexApp::ID_FILE_PRINT_PREVIEW).m_bEnabled);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW));
    CKorvexPreviewView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const std::vector<UINT>& buttons = preview->GetBarButtons();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), UINT(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP)),
              buttons.end());
    EXPECT_EQ(preview->GetCommands().Find(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP)->text, "设定(&S)");
    EXPECT_EQ(view->GetPrintPreview(), preview);
    // A second preview replaces the first.
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW));
    ui.RunPosted();
    ASSERT_EQ(ui.OpenPreviews().size(), 1u);
    // Closing the window lets the view go of it.
    ui.OpenPreviews()[0]->GetCommands().Execute(CPreviewView::ID_PREVIEW_CLOSE);
    ui.RunPosted();
    EXPECT_TRUE(ui.OpenPreviews().empty());
    EXPECT_EQ(view->GetPrintPreview(), nullptr);
}

TEST_F(PreviewTest, SetUpRedrawsThePreviewUnlessThePrinterOrPaperChangedThenOpensAFreshOne) {
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW));
    CKorvexPreviewView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetJob().printer.deviceName, "");

    // Fine quality only: the same window is drawn again.
    int draws = ui.PreviewDrawCount();
    ui.ScriptModal([](CDialog& d) {
        d.UserSelect(D::IDC_PRINT_QUALITY, 2);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(preview->GetCommands().Execute(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP));
    ui.RunPosted();
    EXPECT_EQ(OpenPreview(), preview);
    EXPECT_EQ(ui.PreviewDrawCount(), draws + 1);
    EXPECT_EQ(D::GetPrintQuality(), 2);

    // Cancelled: nothing happens to the preview.
    ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(preview->GetCommands().Execute(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP));
    EXPECT_EQ(OpenPreview(), preview);
    EXPECT_EQ(ui.PreviewDrawCount(), draws + 1);

    // Another printer: the preview closes and a fresh one opens on the new printer.
    ui.AnswerPrinter(CString("Ink"));
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(D::IDC_PRINTER_BUTTON);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(preview->GetCommands().Execute(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP));
    ui.RunPosted();
    CKorvexPreviewView* fresh = OpenPreview();
    ASSERT_NE(fresh, nullptr);
    // The printer name tells the fresh preview from the old one; comparing addresses would not, as
    // a new object may be placed where the old one was.
    EXPECT_EQ(fresh->GetJob().printer.deviceName, "Ink");
    EXPECT_EQ(app.GetPrinterSettings().deviceName, "Ink");
    EXPECT_EQ(view->GetPrintPreview(), fresh);
}

TEST_F(PreviewTest, ClosingTheViewClosesItsPreview) {
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW));
    ASSERT_EQ(ui.OpenPreviews().size(), 1u);
    // Closing the document takes its view with it, and the view its preview. Posted work is run
    // before the check so that closing steps put off until then are done.
    app.CloseDocument(app.GetDocuments().front().get());
    ui.RunPosted();
    EXPECT_TRUE(ui.OpenPreviews().empty());
}

}  // namespace
