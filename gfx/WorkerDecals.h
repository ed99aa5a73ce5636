#pragma once
// The decal bitmaps of the textured truck forms, held in the program as 8-bit bitmaps of 64 by
// 16, 64 by 32 or 32 by 64 pixels under the worker's resource numbers.
#include "fw/Types.h"

class CDib;

constexpr int kFirstWorkerDecal = 356;
constexpr int kLastWorkerDecal = 360;

// Loads the decal of that resource number into the bitmap; answers false for any other number
// and leaves the bitmap as it was.
bool LoadWorkerDecal(int resourceId, CDib* bitmap);
