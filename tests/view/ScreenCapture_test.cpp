// Saving the view's picture and recording movies: the off-screen render at a scale or an exact
// size, the save-screen dialog (proposed names, magnification, formats, what it remembers, the
// files it writes), the movie settings dialog and the frames a recording takes from the render.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/FboOffscreenContext.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/WorkingFolder.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/AviWriter.h"
#include "gfx/BoxPrimitives.h"
#include "view/AviSettingsDialog.h"
#include "view/KorvexView.h"
#include "fw/ui/WaitCursor.h"
#include "view/SaveScreenDialog.h"
#include "view/ScreenSaveNames.h"

// After the program's headers: the library defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace {

// A green box in the middle of the picture; it notes the print scale of every render.
class ScaleProbeBox : public CGLElement {
public:
    // Lighting is off while the box is drawn, so its pixels come out as exactly (0, 255, 0) and
    // the tests can compare them without a tolerance. It is switched on again for whatever is
    // drawn next.
    void Draw(DrawingView* view, int, int solid) override {
        if (auto* v = dynamic_cast<CKorvexView*>(view)) scales.push_back(v->m_dPrintScale);
        glDisable(GL_LIGHTING);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawBox(0.05, 0.05, 0.05, solid);
        glEnable(GL_LIGHTING);
    }
    // Holds one entry per draw, in drawing order. A test that clears it before a call finds the
    // off-screen render's scale at the front and the following screen render's scale at the back.
    std::vector<double> scales;
};


// A view of 128 x 96 pixels on the test program's context showing the box.
class ScreenCaptureTest : public ::testing::Test {
protected:
    // The dialog defaults go to a scratch file and the proposed names start afresh before a view
    // exists, so no test sees choices or numbers left by another. The view gets its document
    // before it is created and sized.
    void SetUp() override {
        KX_REQUIRE_GL();
        GlTestContext::Get()->Reset();
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
        ResetScreenSaveNames();
        box = new ScaleProbeBox;
        doc.SetCurrentFloor(-1);
        doc.AddElement(box, TRUE);
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(kW, kH);
    }
    void TearDown() override {
        SetDialogDefaultsPath("");
        ResetScreenSaveNames();
    }
    // Reads the current frame as tightly packed RGBA, 128 * 96 * 4 = 49152 bytes. Comparing two of
    // these buffers shows whether the picture on the screen changed at all.
    static std::vector<BYTE> Screen() {
        std::vector<BYTE> rgba(size_t(kW) * kH * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    static constexpr int kW = 128, kH = 96;
    // The order of these members matters: scope is built from ui, and the view is destroyed first,
    // while the document, the host and the dialog host it works with still exist.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    OffscreenTestViewHost host;
    CKorvexDoc doc;
    ScaleProbeBox* box = nullptr;
    CKorvexView view;
};

// With a positive scale, w and h are only results: 2.0 on a view of 128 x 96 gives 256 x 192. With
// a negative one they are read as the wanted size.
TEST_F(ScreenCaptureTest, RendersOffScreenAtAScaleOrAnExactSizeAndRestoresTheScreen) {
    const std::vector<BYTE> before = Screen();
    int w = 0, h = 0;
    std::unique_ptr<BYTE[]> buffer = view.RenderToBuffer(2.0, &w, &h);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 192);
    // Row 96, column 128 of a picture 256 wide: (96 * 256 + 128) * 4 = byte 98816, the red value
    // of the middle pixel, with green in the next byte.
    const BYTE* centre = buffer.get() + (size_t(96) * 256 + 128) * 4;
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(buffer[1], 0);  // a corner shows the background
    // The larger render must leave no trace in the view: its read size, printing flag and print
    // scale are back at the screen's values, and the screen's pixels are unchanged.
    EXPECT_EQ(view.m_nReadWidth, kW);
    EXPECT_EQ(view.m_nReadHeight, kH);
    EXPECT_EQ(view.m_bPrinting, 0);
    EXPECT_EQ(view.m_dPrintScale, 1.0);
    EXPECT_EQ(Screen(), before);

    // An exact size: the smaller ratio sets the field of view.
    box->scales.clear();
    w = 256, h = 256;
    // The ratios are 256 / 128 = 2 and 256 / 96 = 2.67, so the print scale recorded by the box
    // must be 2.0. The larger one would cut off the sides of the view.
    buffer = view.RenderToBuffer(-1.0, &w, &h);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(host.sizes.back(), (std::pair<int, int>{256, 256}));
    ASSERT_FALSE(box->scales.empty());
    EXPECT_EQ(box->scales.front(), 2.0);
    EXPECT_EQ(box->scales.back(), 1.0);  // the screen render after it
    EXPECT_EQ(Screen(), before);
}

// The dialogs run one after another on the same view, and each step builds on what the earlier
// ones left: the name counter advances with every opening, while the choices come from the one
// dialog closed with OK.
TEST_F(ScreenCaptureTest, TheDialogProposesNamesAndKeepsItsRulesAndChoices) {
    using D = CSaveScreenDialog;
    const std::filesystem::path models = scratch.path() / "models";
    std::filesystem::create_directories(models);
    doc.SetPathName((models / "plant.emu").string().c_str());
    std::vector<CString> proposed;
    // Queues a script and then opens the dialog, which runs it. The body is captured by value, and
    // the proposed name is noted before the body can type over it.
    auto open = [&](auto body) {
        ui.ScriptModal([&, body](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            proposed.push_back(dlg.GetDlgItemText(D::IDC_FILE_NAME));
            body(dlg);
        });
        view.OnSaveScreen();
    };
    // The first dialog of the run shows the model's folder and the view at its own size.
    open([&](D& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_FOLDER), CString(models.string()));
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_MAGNIFICATION), "100");
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_OUTPUT_WIDTH), "128");
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_OUTPUT_HEIGHT), "96");
        dlg.UserClick(IDCANCEL);
    });
    open([&](D& dlg) {
        // The magnification keeps to 50..500 when the combo is left.
        for (auto [typed, kept] : {std::pair{"5", "50"}, {"", "50"}, {"900", "500"}, {"x7", "50"}}) {
            // Typing alone does not correct the value; leaving the combo does. Empty text and text
            // that is no number, such as x7, end at the lower bound of 50.
            dlg.UserSetText(D::IDC_MAGNIFICATION, typed);
            dlg.UserLeaveControl(D::IDC_MAGNIFICATION);
            EXPECT_EQ(dlg.GetDlgItemText(D::IDC_MAGNIFICATION), kept) << typed;
        }
        // The output size follows the typing at once, without leaving the combo: 200 percent of
        // 128 x 96 is 256 x 192.
        dlg.UserSetText(D::IDC_MAGNIFICATION, "200");
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_OUTPUT_WIDTH), "256");
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_OUTPUT_HEIGHT), "192");
        // The extension follows the tab.
        dlg.UserSetText(D::IDC_FILE_NAME, "shot.DIB");
        // The result tells whether the name was changed. On the bitmap tab .DIB is accepted as it
        // stands, in capitals too, whereas .png is replaced by .bmp.
        EXPECT_FALSE(dlg.ApplyFormatExtension());
        dlg.UserSetText(D::IDC_FILE_NAME, "shot.png");
        EXPECT_TRUE(dlg.ApplyFormatExtension());
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_FILE_NAME), "shot.bmp");
        dlg.UserSelect(D::IDC_TAB, D::TAB_JPEG);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_FILE_NAME), "shot.jpg");
        // RGB fixes the sampling at 1; the quality keeps to 10..100.
        CJpegOptionsPage& jpeg = dlg.m_pageJpeg;
        // The sampling list counts from 0, so its item 1 means a sampling of 2. It has to be set
        // after the colour space, because choosing item 0 there forces the sampling to 1 and
        // disables the list.
        jpeg.UserSelect(CJpegOptionsPage::IDC_COLOR_SPACE, 1);
        jpeg.UserSelect(CJpegOptionsPage::IDC_SAMPLING, 1);
        EXPECT_EQ(jpeg.GetSampling(), 2);
        jpeg.UserSelect(CJpegOptionsPage::IDC_COLOR_SPACE, 0);
        EXPECT_EQ(jpeg.GetDlgItemText(CJpegOptionsPage::IDC_SAMPLING), "1");
        EXPECT_FALSE(jpeg.GetControl(CJpegOptionsPage::IDC_SAMPLING)->enabled);
        jpeg.UserSetText(CJpegOptionsPage::IDC_QUALITY, "5");
        jpeg.UserLeaveControl(CJpegOptionsPage::IDC_QUALITY);
        EXPECT_EQ(jpeg.GetQuality(), 10);
        // Leaves values that differ from the forced ones (sampling 2, quality 75), so that the
        // next dialog can show that they were remembered and not just defaulted.
        jpeg.UserSelect(CJpegOptionsPage::IDC_COLOR_SPACE, 1);
        jpeg.UserSelect(CJpegOptionsPage::IDC_SAMPLING, 1);
        jpeg.UserSetText(CJpegOptionsPage::IDC_QUALITY, "75");
        dlg.UserClick(IDOK);
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    // A bare file name is placed in the model's folder. The working folder must stay empty, which
    // shows that the name was not resolved against it.
    EXPECT_TRUE(std::filesystem::exists(models / "shot.jpg"));
    EXPECT_TRUE(WorkingFolderEntries().empty());
    // A new dialog restores what the saved one chose.
    open([](D& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_MAGNIFICATION), "200");
        EXPECT_EQ(dlg.GetCurrentTab(), D::TAB_JPEG);
        EXPECT_EQ(dlg.m_pageJpeg.GetColorSpace(), 3);
        EXPECT_EQ(dlg.m_pageJpeg.GetSampling(), 2);
        EXPECT_EQ(dlg.m_pageJpeg.GetQuality(), 75);
        dlg.UserClick(IDCANCEL);
    });
    doc.SetPathName("/models/line.emu");
    open([](D& dlg) { dlg.UserClick(IDCANCEL); });
    doc.SetPathName("");
    open([](D& dlg) { dlg.UserClick(IDCANCEL); });
    // The number advances with each opened dialog, cancelled ones included, hence plant001 to
    // plant003. A new model name starts at 001 again, and a model without a path gives the bare
    // number. The extension turns to .jpg once a JPEG has been saved.
    EXPECT_EQ(proposed, (std::vector<CString>{"plant001.bmp", "plant002.bmp", "plant003.jpg", "line001.jpg", "001.jpg"}));
}

// The size and the centre pixel (red, green, blue) of a written .bmp or .jpg file.
struct Picture {
    int width = 0, height = 0;
    // Stays -1 when no bitmap header was read, which no expected compression for a bitmap equals.
    // A JPEG leaves it untouched.
    int compression = -1;
};

Picture ReadBmpHeader(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    Picture p;
    // 54 bytes are the 14 of the file header and the 40 of the info header, so the offsets 18, 22
    // and 30 read below are inside the data. A shorter or foreign file gives 0 x 0 and fails the
    // size checks.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return p;
    std::memcpy(&p.width, bytes.data() + 18, 4);
    std::memcpy(&p.height, bytes.data() + 22, 4);
    std::memcpy(&p.compression, bytes.data() + 30, 4);
    return p;
}

// Decodes the whole file into rgb, three bytes a pixel with the top row first. A file that cannot
// be opened gives 0 x 0 and leaves rgb alone.
Picture DecodeJpeg(const std::string& path, std::vector<BYTE>& rgb) {
    Picture p;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return p;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error manager has to be in place before the decompressor is created, since creating it
    // can already report an error. The library's standard manager ends the process on a fatal one.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // The output colour space must be chosen between reading the header, which sets a default, and
    // starting the decompression, which fixes the output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    p.width = int(info.output_width);
    p.height = int(info.output_height);
    rgb.resize(size_t(p.width) * p.height * 3);
    // The library advances output_scanline by the rows it delivers, so it serves both as the loop
    // counter and as the index of the row to fill.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * p.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The file is closed last, because the decompressor reads from it until it is finished.
    std::fclose(f);
    return p;
}

TEST_F(ScreenCaptureTest, OkWritesTheViewAtTheMagnificationInTheChosenFormat) {
    using D = CSaveScreenDialog;
    struct Case {
        const char* name;
        // An encoding of -1 means that the bitmap page is left alone. The compression is the value
        // expected in the header: 1 for run-length encoding, 0 for plain pixels.
        int tab, encoding, compression;
    };
    for (const Case& c : {Case{"rle.bmp", D::TAB_BMP, 1, 1}, Case{"rgb.bmp", D::TAB_BMP, 0, 0},
                          Case{"shot.jpg", D::TAB_JPEG, -1, -1}}) {
        ui.ScriptModal([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            dlg.UserSelect(D::IDC_TAB, c.tab);
            if (c.encoding >= 0) dlg.m_pageBmp.UserSelect(CBitmapEncodingPage::IDC_ENCODING, c.encoding);
            dlg.UserSetText(D::IDC_FILE_NAME, c.name);
            dlg.UserSetText(D::IDC_MAGNIFICATION, "200");
            dlg.UserClick(IDOK);
        });
        // The image is made under the wait cursor, which is off again afterwards.
        int on = 0, off = 0;
        // The host adds an entry to sizes for each off-screen render. The growth between showing
        // and hiding the cursor therefore counts the renders made under it, and it must not be
        // zero.
        size_t rendersBefore = 0, rendersUnder = 0;
        auto previous = SetWaitCursorShower([&](bool show) {
            if (show) {
                ++on;
                rendersBefore = host.sizes.size();
            } else {
                ++off;
                rendersUnder = host.sizes.size() - rendersBefore;
            }
        });
        view.OnSaveScreen();
        // The previous shower goes back before the loop body ends, because the one installed above
        // refers to counters that live only for this round.
        SetWaitCursorShower(previous);
        EXPECT_EQ(on, 1) << c.name;
        EXPECT_EQ(off, 1) << c.name;
        EXPECT_GT(rendersUnder, 0u) << c.name;
        const std::string path = fw::JoinPath(GetScreenSaveFolder(), c.name).c_str();
        if (c.tab == D::TAB_BMP) {
            const Picture p = ReadBmpHeader(path);
            EXPECT_EQ(p.width, 256) << c.name;
            EXPECT_EQ(p.height, 192) << c.name;
            EXPECT_EQ(p.compression, c.compression) << c.name;
        } else {
            std::vector<BYTE> rgb;
            const Picture p = DecodeJpeg(path, rgb);
            ASSERT_EQ(p.width, 256);
            ASSERT_EQ(p.height, 192);
            // Row 96, column 128 with three bytes a pixel: byte 74112. JPEG is lossy, so the green
            // is checked with a margin and not for exactly 0 and 255.
            const BYTE* centre = rgb.data() + (size_t(96) * 256 + 128) * 3;
            EXPECT_LT(centre[0], 40);
            EXPECT_GT(centre[1], 215);
        }
    }
}

// A bitmap that cannot be written (here into a folder that does not exist) is reported with the
// file's name, and the dialog stays open for another name.
TEST_F(ScreenCaptureTest, ABitmapThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    using D = CSaveScreenDialog;
    bool stayedOpen = false;
    ui.ScriptModal([&](CDialog& d) {
        auto& dlg = static_cast<D&>(d);
        dlg.UserSelect(D::IDC_TAB, D::TAB_BMP);
        dlg.UserSetText(D::IDC_FILE_NAME, "no-such-folder/shot.bmp");
        dlg.UserClick(IDOK);
        // OK has been pressed, but the result must not be IDOK yet. The cancel after it is what
        // ends the modal run.
        stayedOpen = dlg.GetResult() != IDOK;
        dlg.UserClick(IDCANCEL);
    });
    const size_t boxes = ui.MessageBoxes().size();
    view.OnSaveScreen();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
    const std::string shown = ui.MessageBoxes().back().text.str();
    EXPECT_NE(shown.find("no-such-folder/shot.bmp"), std::string::npos) << shown;
    // The failed save must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(fw::JoinPath(GetScreenSaveFolder(), "no-such-folder").c_str()));
}

TEST_F(ScreenCaptureTest, MovieSettingsReadTheTablesAndFallBack) {
    using A = CAviSettingsDialog;
    struct Case {
        // An item of -1 means that the text is typed instead of an entry being picked. Typed rates
        // of 0 and 75 fall back to 15 and a speed of 61 to 1.0, while 33 and 1.5 are taken as
        // typed.
        int rateItem;
        const char* rateText;
        int speedItem;
        const char* speedText;
        int rate;
        double speed;
    };
    for (const Case& c : {Case{7, nullptr, 3, nullptr, 50, 1.0}, Case{-1, "0", -1, "61", 15, 1.0},
                          Case{-1, "75", 0, nullptr, 15, 0.25}, Case{-1, "33", -1, "1.5", 33, 1.5}}) {
        ui.ScriptModal([&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(A::IDC_FILE), "videofile1.avi");
            EXPECT_EQ(d.GetDlgItemText(A::IDC_COMPRESSOR), "全帧(非压缩的)");
            d.UserClick(A::IDC_SIZE_CURRENT);
            if (c.rateItem >= 0) d.UserSelect(A::IDC_FRAME_RATE, c.rateItem);
            else d.UserSetText(A::IDC_FRAME_RATE, c.rateText);
            if (c.speedItem >= 0) d.UserSelect(A::IDC_SPEED, c.speedItem);
            else d.UserSetText(A::IDC_SPEED, c.speedText);
            d.UserClick(IDOK);
        });
        // Dropping the writer first makes sure that the one checked below was made by this round's
        // dialog.
        view.m_pAviWriter.reset();
        view.OnMovieSettings();
        ASSERT_TRUE(view.m_pAviWriter);
        EXPECT_EQ(view.m_pAviWriter->GetFrameRate(), c.rate) << c.rateText;
        EXPECT_EQ(view.m_pAviWriter->GetPlaybackSpeed(), c.speed);
        EXPECT_EQ(view.m_pAviWriter->GetWidth(), kW);
        EXPECT_EQ(view.m_pAviWriter->GetHeight(), kH);
    }
    // The defaults the dialog opens with.
    view.m_pAviWriter.reset();
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(A::IDC_SIZE_640), 1);
        EXPECT_EQ(d.GetDlgItemText(A::IDC_WIDTH), "640");
        EXPECT_EQ(d.GetDlgItemText(A::IDC_FRAME_RATE), "15 fps");
        EXPECT_EQ(d.GetDlgItemText(A::IDC_SPEED), "等倍速");
        d.UserClick(IDCANCEL);
    });
    view.OnMovieSettings();
    // Cancelling makes no writer, so recording still has nothing to write to.
    EXPECT_FALSE(view.m_pAviWriter);
}

// Start and stop go through the command table, which also tells when each is available. The stop
// is only a request: the next render takes a last frame, closes the file and reports the outcome.
TEST_F(ScreenCaptureTest, ARecordingTakesEveryShownFrameUntilTheStop) {
    CCommandTable table;
    view.AddViewCommands(table);
    const std::string path = scratch.file("run.avi");
    view.m_pAviWriter = std::make_unique<CAviWriter>(path.c_str(), kW, kH, 24, 15, 1.0);
    EXPECT_TRUE(table.Update(CKorvexView::ID_MOVIE_START).m_bEnabled);
    EXPECT_FALSE(table.Update(CKorvexView::ID_MOVIE_STOP).m_bEnabled);
    ASSERT_TRUE(table.Execute(CKorvexView::ID_MOVIE_START));
    EXPECT_EQ(view.m_bRecording, 1);
    EXPECT_EQ(table.Update(CKorvexView::ID_MOVIE_START).m_nCheck, 1);
    for (int i = 0; i < 4; ++i) view.Render(1);
    EXPECT_EQ(view.m_pAviWriter->GetFrameCount(), 4);
    // A pick render records nothing (only a frame shown after it does).
    const int swaps = host.swaps;
    view.m_bPickRequest = 1;
    view.Render(1);
    view.m_bPickRequest = 0;
    EXPECT_EQ(view.m_pAviWriter->GetFrameCount(), 4 + host.swaps - swaps);
    // One more than now, for the frame taken by the render that carries out the stop: with 4
    // frames recorded the file must hold 5.
    const uint32_t shown = uint32_t(view.m_pAviWriter->GetFrameCount()) + 1;
    ASSERT_TRUE(table.Execute(CKorvexView::ID_MOVIE_STOP));
    view.Render(1);
    EXPECT_EQ(view.m_bRecording, 0);
    EXPECT_EQ(view.m_bStopRecording, 0);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "AVI file has been saved.");
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 60u);
    uint32_t frames = 0;
    // The total frame count of the AVI main header: 12 bytes of RIFF header, 12 of the list header
    // and 8 of the chunk header put the fields at 32, and the count is 16 bytes into them.
    std::memcpy(&frames, bytes.data() + 48, 4);
    EXPECT_EQ(frames, shown);
    // A sample holds the picture: the box's green at the centre (blue, green, red).
    const size_t first = bytes.find("00db");
    ASSERT_NE(first, std::string::npos);
    // Eight bytes of chunk tag and size come first. Row 48 is at 48 * 384 = 18432 and column 64 at
    // 192 within it; rows of 384 bytes need no padding, being a multiple of 4.
    const size_t centre = first + 8 + size_t(48) * kW * 3 + 64 * 3;
    EXPECT_EQ(BYTE(bytes[centre + 1]), 255);
    EXPECT_EQ(BYTE(bytes[centre + 2]), 0);

    // A window resized while recording: frames are refused and the stop reports the failure
    // only when the writer failed.
    ASSERT_TRUE(table.Execute(CKorvexView::ID_MOVIE_START));
    view.OnSize(64, 64);
    view.Render(1);
    // The count starts over with the new recording, and a frame of 64 x 64 does not fit the movie.
    // Being refused for its size is not a failure of the writer, so it stays in order.
    EXPECT_EQ(view.m_pAviWriter->GetFrameCount(), 0);
    EXPECT_TRUE(view.m_pAviWriter->IsOk());
    // With the limit at 10 and the view back at the movie's size, the render that carries out the
    // stop ends in the error message.
    view.m_pAviWriter->SetFileLimit(10);
    view.OnSize(kW, kH);
    table.Execute(CKorvexView::ID_MOVIE_STOP);
    view.Render(1);
    EXPECT_EQ(ui.MessageBoxes().back().text, "Error making avi file");
}

TEST_F(ScreenCaptureTest, ARecordingWithoutAFrameOfTheMoviesSizeIsNoSavedMovie) {
    const std::string path = scratch.file("none.avi");
    // The movie is 64 x 48 and the view 128 x 96, so no frame ever matches. The recording ends
    // with nothing in it, which counts as an error and leaves no file behind.
    view.m_pAviWriter = std::make_unique<CAviWriter>(path.c_str(), kW / 2, kH / 2, 24, 15, 1.0);
    view.OnMovieStart();
    view.Render(1);
    view.OnMovieStop();
    view.Render(1);
    EXPECT_EQ(view.m_bRecording, 0);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "Error making avi file");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
