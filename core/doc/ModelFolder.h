#pragma once
// The folder that the names a model holds are counted from.
#include "fw/String.h"

class CKorvexDoc;

// The open model's folder (ending with a separator), or the data folder for a model not yet saved
// (or no model).
CString ModelFolder(const CKorvexDoc* document);
// A file name a model holds (a batch, data, script, job or command file), resolved as every path
// is: an absolute name as it stands, a relative one in the open model's folder. A model not yet
// saved (or no model) has no folder of its own: the name is taken as it was given.
CString ModelFilePath(const CKorvexDoc* document, const CString& name);
