#pragma once
// What a render reads of its document besides the element lists: background and grid, display
// options, floors and the scene light. Read from the document at the start of every render.
#include <vector>

#include "fw/Types.h"

class CDXFDataEntry;
class CKorvexDoc;

struct CViewFloor {
    int visible = 1;
    double sizeX = 20.0, sizeZ = 20.0;
    double height = 0.0;
    double x = 0.0, z = 0.0;
    float color[3] = {0.2f, 0.3f, 0.2f};
    // The floor shows a drawing: its display list (number floor + 1) is called instead of a plate.
    bool hasDrawing = false;
    double drawingScale = 1.0;
    CDXFDataEntry* drawing = nullptr;
};

struct CViewScene {
    float background[3] = {0.0f, 0.0f, 0.0f};
    float gridColor[3] = {0.2f, 0.3f, 0.2f};
    double gridSpacing = 1.0;
    // Bits: 0x40 every device drawn, 0x80 frames only, 0x100 grid.
    int displayOptions = 13;
    int currentFloor = 0;
    std::vector<CViewFloor> floors;
    // TRUE while the document closes or merges pasted elements: nothing is drawn.
    BOOL drawingSuspended = FALSE;
    BOOL running = FALSE;

    // The current floor, or null when the current number is outside the floors.
    const CViewFloor* CurrentFloor() const {
        return currentFloor >= 0 && currentFloor < int(floors.size()) ? &floors[currentFloor] : nullptr;
    }
};

// The scene of a document (defaults for none).
CViewScene ReadViewScene(CKorvexDoc* doc);
