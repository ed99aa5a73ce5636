#pragma once
// What the document's environment settings (background and grid, floors, control steps) hand to
// the settings sheet and take back from it. Lengths are in the document's display length unit,
// the redraw interval in its display time unit. The sheet belongs to the property pages; they
// register the runner that shows it when they are linked in.
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

class CDXFDataEntry;

struct CEnvironmentSettings {
    // Page 1: colours (0 to 1) and the grid interval.
    float gridColor[3] = {0.2f, 0.3f, 0.2f};
    float backColor[3] = {0.0f, 0.0f, 0.0f};
    double gridInterval = 1.0;
    CString lengthUnitName;
    CString timeUnitName;
    int lengthUnit = 2;  // 0 mm, 1 cm, 2 m, 3 inch, 4 feet

    // Page 2: the floors. Every per-floor list has floorCount entries.
    struct Floor {
        double length = 0.0, width = 0.0, height = 0.0, centerX = 0.0, centerZ = 0.0;
        int shown = 0;
        float red = 0.2f, green = 0.3f, blue = 0.2f;
        float dxfScale = 1.0f;
        // The floor's drawing record: the document's (not owned) for its floors, the sheet's for
        // floors added while it was open until the document takes them.
        CDXFDataEntry* dxfEntry = nullptr;
        // The file the sheet chose for the floor, read on OK; an empty text with dxfCancelled set
        // drops the floor's drawing on OK. Cancel leaves the record untouched.
        CString dxfFile;
        bool dxfChosen = false;
        bool dxfCancelled = false;
    };
    int floorInUse = 0;
    int floorCount = 4;
    double defaultSize = 50.0;
    double defaultLevelHeight = 3.0;
    std::vector<Floor> floors;

    // Page 3: control.
    float drawInterval = 0.0f;
    float autoConnectDistance = 0.2f;
    int stepSize = 1, stepAngle = 1, stepRatio = 2;
};

// Shows the settings modally: IDOK with the settings taken back (the drawing records of floors
// added in the sheet are then the caller's), IDCANCEL with the settings as they were.
using EnvironmentSheetRunner = int (*)(CEnvironmentSettings& settings);
// Each answers the runner given before (null when none).
EnvironmentSheetRunner SetEnvironmentSheetRunner(EnvironmentSheetRunner runner);
EnvironmentSheetRunner GetEnvironmentSheetRunner();
