#pragma once
// How the printed 3D view is placed on its page: one set for the program, kept by the page set-up
// dialog and read when a view prints.
struct CPageSettings {
    // Divisor of the printer resolution for the largest bitmap: 1 halves it, 2 keeps it, any other
    // value quarters it.
    int resolutionMode = 1;
    int horizontalAlign = 1;  // 0 left, 1 centred, 2 right
    int verticalAlign = 1;    // 0 top, 1 centred, 2 bottom
    int fitToPage = 1;        // non-zero: the picture fills the page; 0: scalePercent applies
    int scalePercent = 100;   // of the page-filling size, per axis
    // Set when the last page set-up changed the printer or the paper size (an open preview is
    // then opened afresh rather than redrawn).
    int settingsChanged = 0;
};

CPageSettings& GetPageSettings();
