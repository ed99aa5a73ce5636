#pragma once
// The folder that the names a model holds are counted from.
#include "fw/String.h"

class CKorvexDoc;

// The open model's folder (ending with a separator), or the data folder for a model not yet saved
// (or no model).
CString ModelFolder(const CKorvexDoc* document);
// The same for a model file's path (empty: a model not yet saved).
CString ModelFolderOf(const CString& modelPath);
// A file name a model holds (a batch, data, script, job or command file), resolved as every path
// is: an absolute name as it stands, a relative one in the model's folder (ModelFolder: the data
// folder for a model not yet saved). The process's working folder plays no part.
CString ModelFilePath(const CKorvexDoc* document, const CString& name);
