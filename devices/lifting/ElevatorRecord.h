#pragma once
// The start of the elevators' records.
#include "fw/Archive.h"

class CGLElement;

// Wakes the elevator and writes or reads its element part. False when the archive takes the legacy
// layout, where the record ends there (a loaded elevator joins the archive's document); true when
// the elevator's own part follows.
bool SerializeElevatorElement(CGLElement& elevator, CArchive& ar);
