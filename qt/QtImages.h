#pragma once
// Window images between Qt and the system's form (UiImage: rows top first, blue, green, red).
#include <QImage>

#include "fw/ui/UiHost.h"

// A deep copy as a 32-bit image (16- and 24-bit images keep their colours).
QImage ToQImage(const UiImage& image);
// A 32-bit UiImage of the picture.
UiImage FromQImage(const QImage& image);
