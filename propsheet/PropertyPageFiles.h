#pragma once
// File choices of the property pages: the open-file picker with the pages' filters and proposed
// names, and the extension check of the chosen file.
#include "fw/String.h"

class CDialog;

extern const char* const kInvalidFileNameText;  // "Invalid file name."

// The extension of a path's file name without the dot ("" when it has none).
CString FileExtensionOf(const CString& path);

// The open-file picker for a data file of extension ext: filter "data files(*.ext)|*.ext|All Files
// (*.*)|*.*||" (or the given one), the current file's name (at most 260 characters) proposed,
// opening in initialDir (empty: wherever the host opens it). TRUE with the chosen path; FALSE
// when cancelled.
bool PickDataFile(CDialog& page, const CString& ext, const CString& current, CString& path,
                  const char* filter = nullptr, const CString& initialDir = CString());
// The open-file picker with a default extension, a proposed name and a filter, opening in
// initialDir (empty: wherever the host opens it).
bool PickFileWithExtension(CDialog& page, const CString& ext, const CString& proposed, const char* filter,
                           CString& path, const CString& initialDir = CString());
