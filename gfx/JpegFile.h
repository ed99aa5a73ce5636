#pragma once
// The JPEG file writer: a rendered pixel buffer (red, green, blue, alpha per pixel, bottom row
// first, no row padding) written as a baseline JFIF file through libjpeg, which is linked into the
// program (loading it is then always done).
#include "fw/Types.h"

// The library is linked in: TRUE (the path is not used); a second call changes nothing.
BOOL LoadJpegLibrary(const char* libraryPath);
void UnloadJpegLibrary();
BOOL IsJpegLibraryLoaded();

// JPEG colour spaces of WriteJpegFile.
constexpr int kJpegColorSpaceRgb = 2;
constexpr int kJpegColorSpaceYCbCr = 3;

// Writes the picture with quality 10..100 (baseline tables) in colorSpace (2 RGB, 3 YCbCr); with
// YCbCr and sampling 2 or 4 the luma is sampled 2 x 2. Density unit 0 at 100 x 100. The top row
// is written first; the caller's buffer is compacted in place to three bytes per pixel. A library
// error shows its message and answers FALSE.
BOOL WriteJpegFile(const char* path, BYTE* pixels, int width, int height, int colorSpace, int sampling,
                   int quality);
