#pragma once
// Why a model file could not be opened, in one line of the program's language that names the
// file. Opening a model shows it (CKorvexDoc::OnOpenDocument); the headless runner prints it.
#include "fw/String.h"

class CKorvexDoc;

// path as the user gave it; doc the document whose OnOpenDocument failed or read the file only
// in part. The archive's own words, where there are any, follow in brackets.
CString DescribeModelOpenFailure(const CString& path, const CKorvexDoc& doc);

// Whether a file read only in part holds nothing of a model: no model file's signature and no
// element read (a text or some other file given a model's name).
bool IsNoModelFile(const CKorvexDoc& doc);
