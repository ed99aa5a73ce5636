#pragma once
// What a document writes to and shows through outside the model: its three log files, the main
// frame's message bar and timing bar, and its 3D views. The document holds one of each interface;
// the defaults write nowhere and show nothing (a document without a window, or one the
// application has not connected yet).
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

// The document's log files.
enum class DocumentLog {
    Event,       // the appended event log
    Text,        // the text log, created new for the document
    Simulation,  // the simulation message log (only while message output is on)
};

// The application's log switches read by the document: message output, the five event switches
// and the event filter.
struct CDocumentLogSwitches {
    BOOL messageOutput = TRUE;
    BOOL manualCommandEvents = TRUE;   // MAN_CMD
    BOOL deviceDataEvents = TRUE;      // DEVICE_DATA
    BOOL addElementEvents = TRUE;      // ADD_ELEMENT
    BOOL deleteElementEvents = TRUE;   // DELETE_ELEMENT
    BOOL otherEvents = TRUE;           // every other type
    BOOL filterOn = FALSE;
    int filterMode = 0;                // 0 keep what some pattern matches, 1 keep what some pattern misses
    CStringList filterPatterns;
};

class CDocumentLogOutput {
public:
    virtual ~CDocumentLogOutput() = default;
    virtual bool IsOpen(DocumentLog /*log*/) { return false; }
    // Writes one line (the writer adds the line end and flushes). Called only for an open log.
    virtual void WriteLine(DocumentLog /*log*/, const CString& /*line*/) {}
};

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    // Appends a text to the main frame's message bar.
    virtual void AppendMessageText(const CString& /*text*/) {}
    // Renders every 3D view of the document (force 1: at once).
    virtual void RenderViews(int /*force*/) {}
    // Tells the views that the run started or stopped, or that the model was reset.
    virtual void OnRunStateChanged(BOOL /*running*/) {}
    virtual void OnModelReset() {}
    // Gives the keyboard focus back to the active view.
    virtual void FocusActiveView() {}
    // The timing bar's fixed step and run length (seconds); false when there is no bar, and the
    // document keeps its own values.
    virtual bool ReadTimingBar(double& /*fixedStep*/, int& /*runLength*/) { return false; }
    // Shows the document's fixed step and run length in the timing bar.
    virtual void ShowTiming(double /*fixedStep*/, int /*runLength*/) {}
};
