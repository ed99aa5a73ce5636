#pragma once
// What the save-screen dialog keeps from one use to the next for the whole run: the folder it
// shows and writes into, and the base name of the file names it proposes with their running
// number.
#include "fw/String.h"

class CKorvexDoc;

// The save folder; "." until a dialog resolves it.
const CString& GetScreenSaveFolder();
void SetScreenSaveFolder(const CString& folder);
// The dialog's start: "." or an empty folder becomes the folder of the document's model, or the
// data folder for a model not yet saved. Answers the folder.
const CString& ResolveScreenSaveFolder(const CKorvexDoc* document);
// A folder the dialog found stored: it replaces the save folder when it exists.
void UseStoredScreenSaveFolder(const CString& folder);
// A file picked by browsing: its folder (the path up to its last separator, "." when it has none)
// becomes the save folder for the rest of the run.
void KeepBrowsedScreenSaveFolder(const CString& path);

// The next proposed name for a document's base name: base + the running number in three digits
// ("plant001", "plant002", ...); the number starts again at 1 when the base name changes.
CString ProposeScreenSaveName(const CString& baseName);
const CString& GetScreenSaveBaseName();

// Back to the start of a run (tests).
void ResetScreenSaveNames();
