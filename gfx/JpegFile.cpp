#include "gfx/JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "fw/Path.h"
#include "fw/String.h"
#include "fw/ui/UiHost.h"

namespace {

bool g_loaded = false;

// libjpeg's error manager with a way out: an error ends the write by a jump back to the frame
// that started it (nothing of C++ is unwound through the library's C frames), carrying the
// library's message.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf exitPoint;
    char message[JMSG_LENGTH_MAX];
};

// The destination file of a compression, opened by jpeg_stdio_destfile.
struct JpegDestination {
    FILE* file = nullptr;
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    jpeg_destroy(cinfo);
    std::longjmp(err->exitPoint, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level) {
    char text[JMSG_LENGTH_MAX];
    jpeg_error_mgr* err = cinfo->err;
    if (level < 0) {
        (*err->format_message)(cinfo, text);
        err->num_warnings++;
    } else if (err->trace_level >= level) {
        (*err->format_message)(cinfo, text);
    }
}

// Opens the named file for binary writing and makes it the compression's destination; a file
// that cannot be created is the library's write error.
void jpeg_stdio_destfile(j_compress_ptr cinfo, const char* path) {
    auto* dest = static_cast<JpegDestination*>(cinfo->client_data);
    dest->file = std::fopen(path, "wb");
    if (!dest->file) ERREXIT(cinfo, JERR_FILE_WRITE);
    jpeg_stdio_dest(cinfo, dest->file);
}

void jpeg_stdio_close(j_compress_ptr cinfo) {
    auto* dest = static_cast<JpegDestination*>(cinfo->client_data);
    if (dest->file) std::fclose(dest->file);
    dest->file = nullptr;
}

constexpr int kRowBatch = 64;

// The compression itself; FALSE with the message in err when the library stopped it. Only plain
// values live in this frame, so the jump back out of the library leaves nothing undone.
BOOL Compress(jpeg_compress_struct& cinfo, JpegErrorManager& err, JpegDestination& dest, const char* path,
              BYTE* pixels, int width, int height, int colorSpace, int sampling, int quality) {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = JpegEmitMessage;
    err.message[0] = '\0';
    if (setjmp(err.exitPoint)) return FALSE;

    jpeg_create_compress(&cinfo);
    cinfo.client_data = &dest;
    jpeg_stdio_destfile(&cinfo, path);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_set_colorspace(&cinfo, J_COLOR_SPACE(colorSpace));
    int factor = (colorSpace == kJpegColorSpaceYCbCr && (sampling == 2 || sampling == 4)) ? 2 : 1;
    cinfo.comp_info[0].h_samp_factor = factor;
    cinfo.comp_info[0].v_samp_factor = factor;
    for (int c = 1; c < 3 && c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.density_unit = 0;
    cinfo.X_density = 100;
    cinfo.Y_density = 100;
    jpeg_start_compress(&cinfo, TRUE);

    JSAMPROW rows[kRowBatch];
    int row = height - 1;
    while (row >= 0) {
        int n = 0;
        for (; n < kRowBatch && row >= 0; ++n, --row) {
            BYTE* line = pixels + size_t(row) * size_t(width) * 4;
            for (int x = 0; x < width; ++x) {
                line[3 * x] = line[4 * x];
                line[3 * x + 1] = line[4 * x + 1];
                line[3 * x + 2] = line[4 * x + 2];
            }
            rows[n] = line;
        }
        jpeg_write_scanlines(&cinfo, rows, JDIMENSION(n));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_stdio_close(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return TRUE;
}

}  // namespace

BOOL LoadJpegLibrary(const char* /*libraryPath*/) {
    g_loaded = true;
    return TRUE;
}

void UnloadJpegLibrary() { g_loaded = false; }

BOOL IsJpegLibraryLoaded() { return g_loaded ? TRUE : FALSE; }

BOOL WriteJpegFile(const char* path, BYTE* pixels, int width, int height, int colorSpace, int sampling,
                   int quality) {
    if (!path || !pixels || width <= 0 || height <= 0) return FALSE;
    CString resolved = fw::ResolvePath(CString(path));
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    JpegDestination dest;
    if (Compress(cinfo, err, dest, resolved.c_str(), pixels, width, height, colorSpace, sampling, quality))
        return TRUE;
    if (dest.file) std::fclose(dest.file);
    UiMessageBox(err.message);
    return FALSE;
}
