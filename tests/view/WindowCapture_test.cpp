// The window capture through the headless host: the capture keys of persistent dialogs, the click
// gesture (which persistent dialogs leave alone) with its two-second window, the printed
// placement, the saved file and its folder.
#include "view/WindowCapture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/FileBytes.h"
#include "common/SampleSettingsDialog.h"
#include "common/ScratchDir.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Each test runs two persistent dialogs on a headless host with a clock it moves by hand. The
// defaults path, the capture clock and the gesture state are set through free functions and
// outlive a fixture, so the constructor sets them and the destructor puts them back; otherwise one
// test's clicks could count in the next.
class WindowCaptureTest : public ::testing::Test {
protected:
    WindowCaptureTest() {
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
        ResetWindowCapture();
        // The clock reads the member now at each call, so a test moves time just by adding to it.
        // The lambda holds this, which is why the destructor must take the clock away before the
        // fixture is gone.
        SetCaptureClock([this] { return now; });
        host.SetPrintPage(4800, 6000);
        for (SampleSettingsDialog* d : {&dlg, &other}) {
            d->Create(900);
            // Left, top, right and bottom: 410 - 10 by 310 - 10 gives the 400 x 300 image the
            // tests expect.
            d->MoveWindow(UiRect{10, 10, 410, 310});
        }
    }
    ~WindowCaptureTest() override {
        dlg.DestroyWindow();
        other.DestroyWindow();
        SetCaptureClock(nullptr);
        ResetWindowCapture();
        SetDialogDefaultsPath("");
    }
    void Hold(bool ctrl, bool alt) {
        host.SetKeyHeld(UiKey::Control, ctrl);
        host.SetKeyHeld(UiKey::Alt, alt);
    }
    BOOL Key(CDialog& d, char key) { return d.UserInput({DialogInput::KeyDown, UINT(key)}); }
    // A click as a dialog that takes the click gesture hands it on.
    BOOL Click(CDialog& d, DialogInput::Kind kind = DialogInput::LeftButtonDown) {
        // Calls the hook directly, because UserInput of these persistent dialogs does not pass
        // clicks on to the gesture.
        return CaptureMouseHook(&d, DialogInput{kind});
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    // Members are destroyed in reverse order, so the dialogs go first, then the scope, then the
    // host it refers to. Keep this order.
    ScopedUiHost scope{host};
    long long now = 1000;
    SampleSettingsDialog dlg, other;
};

TEST_F(WindowCaptureTest, CaptureKeysNeedCtrlAndAlt) {
    Hold(true, false);
    EXPECT_FALSE(Key(dlg, 'C'));
    Hold(false, true);
    EXPECT_FALSE(Key(dlg, 'C'));
    EXPECT_TRUE(host.ClipboardImage().IsEmpty());
    Hold(true, true);
    EXPECT_FALSE(Key(dlg, 'X'));
    EXPECT_TRUE(Key(dlg, 'C'));
    EXPECT_EQ(host.ClipboardImage().width, 400);
    EXPECT_EQ(host.ClipboardImage().height, 300);
    // Capture keys off: the dialog's own handling.
    dlg.m_bCaptureKeys = 0;
    // Ctrl and Alt are still held here, so only the cleared flag can stop the capture.
    EXPECT_FALSE(Key(dlg, 'P'));
    EXPECT_TRUE(host.PrintedImages().empty());
}

TEST_F(WindowCaptureTest, PersistentDialogsLeaveTheClickGestureAlone) {
    Hold(true, true);
    for (int i = 0; i < 3; ++i) {
        // P is down on the third click only, the same sequence that arms the printer when it
        // reaches the hook.
        host.SetLetterKeyHeld('P', i == 2);
        EXPECT_FALSE(dlg.UserInput({DialogInput::LeftButtonDown}));
    }
    EXPECT_FALSE(dlg.UserInput({DialogInput::RightButtonDown}));
    EXPECT_EQ(GetCaptureGestureState().count, 0);
    EXPECT_EQ(GetCaptureGestureState().mode, kCaptureNone);
    EXPECT_TRUE(host.PrintedImages().empty());
    // The keys still capture.
    EXPECT_TRUE(Key(dlg, 'P'));
    EXPECT_EQ(host.PrintedImages().size(), 1u);
}

TEST_F(WindowCaptureTest, ClickGesturePrintsOnTheSameWindowOnly) {
    Hold(true, true);
    EXPECT_FALSE(Click(dlg));
    // Windows sends a double-click message in place of the second button-down of a quick pair, so
    // it has to count as a click too.
    EXPECT_FALSE(Click(dlg, DialogInput::LeftButtonDblClk));
    host.SetLetterKeyHeld('P', true);
    // The third click looks at the letter held and arms the matching mode; it is the first one to
    // answer TRUE.
    EXPECT_TRUE(Click(dlg));
    host.SetLetterKeyHeld('P', false);
    EXPECT_EQ(GetCaptureGestureState().mode, kCapturePrinter);
    EXPECT_TRUE(Click(dlg, DialogInput::RightButtonDown));
    ASSERT_EQ(host.PrintedImages().size(), 1u);
    const auto& page = host.PrintedImages()[0];
    EXPECT_EQ(page.job, "Settings");
    EXPECT_EQ(page.imageWidth, 400);
    // The width sets the scale: 4800 / 400 = 12, so the height is 300 * 12 = 3600. The 2400 left
    // of the 6000 is split evenly, which puts the image from 1200 to 4800.
    EXPECT_EQ(page.target, (UiRect{0, 1200, 4800, 4800}));
    EXPECT_EQ(GetCaptureGestureState().mode, kCaptureNone);

    // Armed on one window, right click on another: disarmed, nothing printed.
    for (int i = 0; i < 3; ++i) {
        host.SetLetterKeyHeld('C', i == 2);
        Click(dlg);
    }
    EXPECT_EQ(GetCaptureGestureState().mode, kCaptureClipboard);
    EXPECT_FALSE(Click(other, DialogInput::RightButtonDown));
    EXPECT_EQ(GetCaptureGestureState().mode, kCaptureNone);
    EXPECT_FALSE(Click(dlg, DialogInput::RightButtonDown));
    EXPECT_TRUE(host.ClipboardImage().IsEmpty());

    // A click without Ctrl and Alt resets the sequence.
    Click(dlg);
    Click(dlg);
    Hold(true, false);
    Click(dlg);
    EXPECT_EQ(GetCaptureGestureState().count, 0);
}

TEST_F(WindowCaptureTest, ClicksTwoSecondsAfterTheFirstStartANewSequence) {
    Hold(true, true);
    host.SetLetterKeyHeld('F', true);
    Click(dlg);
    now += 1;
    Click(dlg);
    EXPECT_EQ(GetCaptureGestureState().count, 2);
    now += 1;
    // The clicks come at 1000, 1001 and 1002. A distance of 2 from the first is already too late,
    // so this one becomes click 1 of a new sequence and arms nothing although F is held.
    EXPECT_FALSE(Click(dlg));
    EXPECT_EQ(GetCaptureGestureState().count, 1);
    EXPECT_EQ(GetCaptureGestureState().firstClick, 1002);
    EXPECT_EQ(GetCaptureGestureState().mode, kCaptureNone);
}

TEST_F(WindowCaptureTest, SavedCaptureIsABitmapFileAndTheFolderIsOfferedAgain) {
    Hold(true, true);
    std::string first = scratch.file("first.bmp");
    host.AnswerFile(CString(first.c_str()));
    EXPECT_TRUE(Key(dlg, 'F'));
    ASSERT_EQ(host.FileRequests().size(), 1u);
    const FileDialogRequest& r = host.FileRequests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, "Settings.bmp");
    EXPECT_EQ(r.filter, "BMP/DIB Files (*.bmp;*.dib)|*.bmp;*.dib||");
    EXPECT_EQ(r.defaultExt, "bmp");
    EXPECT_TRUE(r.initialDir.IsEmpty());
    std::string bytes = ReadBytes(first);
    // A bitmap file opens with a 14-byte file header and a 40-byte info header, 54 bytes before
    // any palette or pixels.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    uint32_t offset;
    std::memcpy(&offset, bytes.data() + 10, 4);
    // The pixel offset is stored at byte 10: 54 + 256 palette entries of 4 bytes = 1078.
    EXPECT_EQ(offset, 1078u);  // one colour: RLE 8

    // The second save starts in the first one's folder; a file that cannot be created is
    // reported with its path and the capture fails.
    std::string bad = scratch.file("missing/second.bmp");
    host.AnswerFile(CString(bad.c_str()));
    // The key answers TRUE even though the save fails, since it was handled as a capture key; the
    // failure shows only in the message box.
    EXPECT_TRUE(Key(dlg, 'F'));
    ASSERT_EQ(host.FileRequests().size(), 2u);
    EXPECT_EQ(std::string(host.FileRequests()[1].initialDir.c_str()), scratch.path().string() + "/");
    ASSERT_FALSE(host.MessageBoxes().empty());
    // rfind with start position 0 can match only at the beginning, so this checks that the text
    // starts with the path and a blank line.
    EXPECT_EQ(std::string(host.MessageBoxes().back().text.c_str()).rfind(bad + "\n\n", 0), 0u);
    EXPECT_EQ(host.MessageBoxes().back().type & MB_ICONMASK, MB_ICONWARNING);
}

TEST_F(WindowCaptureTest, FailuresAnswerFalse) {
    host.AnswerFile(std::nullopt);
    EXPECT_FALSE(CaptureWindow(&dlg, kCaptureFile));
    host.AnswerPrint(false);
    EXPECT_FALSE(CaptureWindow(&dlg, kCapturePrinter));
    std::string bad = scratch.file("missing/x.bmp");
    host.AnswerFile(CString(bad.c_str()));
    EXPECT_FALSE(CaptureWindow(&dlg, kCaptureFile));
    SampleSettingsDialog closed;
    EXPECT_FALSE(CaptureWindow(&closed, kCaptureClipboard));
    // The expected text is exactly 40 characters long, so whatever follows it in the message is
    // left unchecked.
    EXPECT_EQ(host.MessageBoxes().back().text.Left(40), CString("CBitmap::CreateCompatibleBitmap() failed").Left(40));
    // The refused print answer was used up by the earlier call, so this print goes through.
    EXPECT_TRUE(CaptureWindow(&dlg, kCapturePrinter));
    EXPECT_EQ(FitImageOnPage(400, 300, 4800, 6000), (UiRect{0, 1200, 4800, 4800}));
}

}  // namespace
