// Saving the view's picture and recording movies: the off-screen render at any size, the
// save-screen command, the movie commands and the frame a recording takes from every render.
#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/doc/ModelFolder.h"
#include "fw/SystemErrorText.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/AviWriter.h"
#include "view/AviSettingsDialog.h"
#include "view/KorvexView.h"
#include "view/SaveScreenDialog.h"
#include "view/ViewHost.h"

namespace {

// Renders the view off-screen into a pixel buffer and feeds a movie writer with frames read back
// from OpenGL. RenderToBuffer borrows the view's own size and scale fields for one render and puts
// the window's values back afterwards. A recording runs on m_pAviWriter, m_bRecording and
// m_bStopRecording: the settings create the writer, start configures it again and raises the
// recording flag, and stop only leaves a request. RecordMovieFrame honours that request after
// writing one more frame, then closes the writer and reports the outcome.
const StringTableEntry kCaptureStrings[] = {
    {CKorvexView::IDS_OUT_OF_MEMORY, nullptr, "内存不够。"},
    {CKorvexView::ID_SAVE_SCREEN, nullptr, "在位图文件中保存画面\n位图文件中保存画面"},
    {CKorvexView::ID_MOVIE_START, nullptr, "开始制作AVI文件\n制作AVI文件"},
    {CKorvexView::ID_MOVIE_STOP, nullptr, "停止制作AVI文件\n停止制作AVI文件"},
};
const StringTableRegistrar kRegisterCaptureStrings(kCaptureStrings, sizeof(kCaptureStrings) / sizeof(kCaptureStrings[0]));

constexpr const char* kMovieSaved = "AVI file has been saved.";
constexpr const char* kMovieFailed = "Error making avi file";

}  // namespace

// These calls act on the current context and its bound texture, so they must follow MakeCurrent.
void CKorvexView::SetContextTextureState() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter expects mipmaps; a texture with one level would count as
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

// With a scale of zero or more the size is an output, truncated to whole pixels: 0.5 of 801 gives
// 400. With a negative scale the caller passes the size in and the scale is fitted to it: 1600 x
// 900 from an 800 x 600 view gives min(2.0, 1.5) = 1.5. The caller owns the returned buffer of
// four bytes per pixel; null means failure.
std::unique_ptr<BYTE[]> CKorvexView::RenderToBuffer(double scale, int* width, int* height) {
    if (!width || !height || !m_pHost || m_nReadWidth <= 0 || m_nReadHeight <= 0) return nullptr;
    if (scale >= 0.0) {
        *width = int(scale * m_nReadWidth);
        *height = int(scale * m_nReadHeight);
    } else {
        scale = std::min(double(*width) / m_nReadWidth, double(*height) / m_nReadHeight);
    }
    const int w = *width, h = *height;
    // A tiny scale can truncate to nothing, as 0.001 of 800 pixels does, and must end here before
    // any view field is changed.
    if (w <= 0 || h <= 0) return nullptr;
    const double screenScale = m_dPrintScale;
    const int readWidth = m_nReadWidth, readHeight = m_nReadHeight;
    const int screenWidth = m_nWidth, screenHeight = m_nHeight;
    std::unique_ptr<COffscreenContext> context = m_pHost->CreateOffscreenContext(w, h);
    if (!context || !context->MakeCurrent()) {
        CSystemErrorText(ENODEV, "").Show(MB_OK | MB_ICONWARNING);
        Render(1);
        return nullptr;
    }
    SetContextTextureState();

    m_dPrintScale = scale;
    m_nReadWidth = w;
    m_nReadHeight = h;
    m_nWidth = w;
    m_nHeight = h;
    m_bPrinting = 1;
    // The lists are reset on both sides of the render, so that neither the picture nor the window
    // draws with lists built for the other.
    ResetDisplayLists();
    Render(1);
    ResetDisplayLists();
    m_bPrinting = 0;
    // The window's values return before the pixels are read, so a failed allocation or read below
    // cannot leave the view with the picture's size.
    m_nWidth = screenWidth;
    m_nHeight = screenHeight;
    m_nReadWidth = readWidth;
    m_nReadHeight = readHeight;
    m_dPrintScale = screenScale;

    // The nothrow form yields null instead of an exception, which lets a huge picture end in a
    // message. The factors are widened first because 30000 x 30000 x 4 exceeds an int.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size_t(w) * size_t(h) * 4]);
    std::vector<BYTE> rgba;
    if (buffer && context->ReadPixels(rgba) && rgba.size() >= size_t(w) * size_t(h) * 4) {
        std::copy_n(rgba.begin(), size_t(w) * size_t(h) * 4, buffer.get());
    } else if (!buffer) {
        UiMessageBox(IDS_OUT_OF_MEMORY, MB_OK | MB_ICONEXCLAMATION);
    } else {
        buffer.reset();
        CSystemErrorText(EIO, "").Show(MB_OK | MB_ICONWARNING);
    }
    context->DoneCurrent();
    // The off-screen context is given up before the closing render, which is meant for the window.
    context.reset();
    Render(1);
    return buffer;
}

void CKorvexView::OnSaveScreen() {
    CSaveScreenDialog dialog(this);
    dialog.m_nBaseWidth = m_nReadWidth;
    dialog.m_nBaseHeight = m_nReadHeight;
    dialog.DoModal();
}

// Refused during a recording, because Configure would change the writer that is taking the frames.
// Cancelling the dialog leaves the writer as it was, or still null if there was none.
void CKorvexView::OnMovieSettings() {
    if (m_bRecording) return;
    AviSettings settings;
    if (m_pAviWriter) settings = AviSettings::FromWriter(*m_pAviWriter, m_nWidth, m_nHeight);
    CAviSettingsDialog dialog(settings, m_nWidth, m_nHeight);
    if (dialog.DoModal() != IDOK) return;
    settings = dialog.GetSettings();
    const int frameRate = settings.FrameRate();
    const double speed = settings.PlaybackSpeed();
    if (settings.sizeChoice != AviSettings::kCurrentSize && m_pParentFrame)
        m_pParentFrame->ResizeViewClient(settings.width, settings.height);
    // Points into the local settings, so it is valid only during this call.
    const AviCompressionRecord* compression = settings.hasCompression ? &settings.compression : nullptr;
    if (m_pAviWriter)
        m_pAviWriter->Configure(settings.fileName.c_str(), settings.width, settings.height, 24, frameRate, speed,
                                compression);
    else
        m_pAviWriter = std::make_unique<CAviWriter>(settings.fileName.c_str(), settings.width, settings.height, 24,
                                                    frameRate, speed, compression);
}

void CKorvexView::OnMovieStart() {
    if (m_bRecording) return;
    if (!m_pAviWriter) OnMovieSettings();
    // Still null when the settings dialog was cancelled; the start is then dropped.
    if (!m_pAviWriter) return;
    // A new recording writes a new file of the same name; a name without a folder is written in
    // the model's folder.
    const CAviWriter& w = *m_pAviWriter;
    const CString fileName = ModelFilePath(GetDocument(), w.GetFileName());
    m_pAviWriter->Configure(fileName.c_str(), w.GetWidth(), w.GetHeight(), w.GetBitCount(), w.GetFrameRate(),
                            w.GetPlaybackSpeed(), w.GetCompressionRecord());
    // A leftover stop request would end the new recording after its first frame.
    m_bStopRecording = 0;
    m_bRecording = 1;
}

void CKorvexView::OnMovieStop() {
    if (m_bRecording && m_pAviWriter) m_bStopRecording = 1;
}

// Returns a BITMAPINFOHEADER followed by the pixel rows, or an empty vector when the view has no
// size. No rows are flipped: glReadPixels delivers the bottom row first, and a positive biHeight
// declares the same order.
std::vector<BYTE> CKorvexView::ReadMovieFrame(int bitCount) const {
    const int w = m_nReadWidth, h = m_nReadHeight;
    if (w <= 0 || h <= 0) return {};
    std::vector<BYTE> rgba(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const int bits = bitCount == 16 ? 16 : 24;
    // Bitmap rows are padded to four bytes: 101 pixels at 24 bits are 303 bytes, and (2424 + 31) /
    // 32 * 4 gives 304. The zero-filled vector supplies the padding.
    const size_t row = ((size_t(w) * size_t(bits) + 31) / 32) * 4;
    std::vector<BYTE> frame(sizeof(BITMAPINFOHEADER) + row * size_t(h), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biSizeImage = DWORD(row * size_t(h));
    std::copy_n(reinterpret_cast<const BYTE*>(&header), sizeof header, frame.begin());
    BYTE* out = frame.data() + sizeof header;
    for (int y = 0; y < h; ++y) {
        const BYTE* src = rgba.data() + size_t(y) * size_t(w) * 4;
        BYTE* dst = out + size_t(y) * row;
        for (int x = 0; x < w; ++x, src += 4) {
            if (bits == 24) {
                dst[3 * x] = src[2];
                dst[3 * x + 1] = src[1];
                dst[3 * x + 2] = src[0];
            } else {
                // Five bits per channel with red on top: 255, 128, 0 becomes 31, 16, 0 and packs
                // to 0x7E00, stored low byte first.
                const unsigned v = unsigned(src[0] >> 3) << 10 | unsigned(src[1] >> 3) << 5 | unsigned(src[2] >> 3);
                dst[2 * x] = BYTE(v);
                dst[2 * x + 1] = BYTE(v >> 8);
            }
        }
    }
    return frame;
}

void CKorvexView::RecordMovieFrame() {
    if (!m_bRecording || !m_pAviWriter) return;
    std::vector<BYTE> frame = ReadMovieFrame(m_pAviWriter->GetBitCount());
    if (frame.size() > sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        std::copy_n(frame.begin(), sizeof header, reinterpret_cast<BYTE*>(&header));
        m_pAviWriter->WriteFrame(header, frame.data() + sizeof header);
    }
    if (!m_bStopRecording) return;
    // Both flags drop before the message box, so a render while it is open records nothing more.
    m_bRecording = 0;
    m_bStopRecording = 0;
    // A recording whose every frame was refused (the window no longer had the movie's size) made
    // no file: that is no saved movie.
    const bool written = m_pAviWriter->IsOpen();
    m_pAviWriter->Close();
    UiMessageBox(written && m_pAviWriter->IsOk() ? kMovieSaved : kMovieFailed, MB_OK);
}

// The handlers capture this, so the table must not be used after the view is gone.
void CKorvexView::AddCaptureCommands(CCommandTable& table) {
    table.Add(ID_SAVE_SCREEN, "位图文件中保存画面", [this] { OnSaveScreen(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bPrinting ? 1 : 0); });
    table.Add(ID_MOVIE_SETTINGS, "视频输出设置...", [this] { OnMovieSettings(); });
    table.Add(ID_MOVIE_START, "开始制作AVI文件", [this] { OnMovieStart(); }, [this](CCmdUI& ui) {
        ui.SetCheck(m_bRecording ? 1 : 0);
        ui.Enable(!m_bRecording);
    });
    table.Add(ID_MOVIE_STOP, "停止制作AVI文件", [this] { OnMovieStop(); },
              [this](CCmdUI& ui) { ui.Enable(m_bRecording ? TRUE : FALSE); });
}
