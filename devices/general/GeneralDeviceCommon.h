#pragma once
// What the small devices of this folder (and other box-shaped control devices) do alike: the
// unused version word in front of their records, their settings-file section read and written
// through their own key functions, and the row of three boxes several of them are drawn as.
#include "core/ProfileDefaults.h"
#include "fw/String.h"

class CArchive;
class CGLElement;

// Writes version 1 (and keeps it in version); reading, the stored word is taken and not used.
void SerializeUnusedVersion(CArchive& ar, int& version);

// Three boxes of a third of length each along x, 0.02 apart, from the current origin (which is
// left at the third box).
void DrawThreeCornerBoxes(CGLElement* element, float length, float height, float width, int solid);
