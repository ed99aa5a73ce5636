#pragma once
// Text, path and location helpers shared by many device families: packed table texts, location
// codes, pack-unit words, file paths relative to a model file, string-list ordering, the Shift-JIS
// test and the two error boxes that devices raise.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// Packed table text: "NULL", or records of "*" followed by fields that each end with ":".
// Reads record k (from 1) into n fields; FALSE when there is no such record or it has fewer than
// n fields (the fields read stay in the array).
BOOL ExtractColonFields(const CString& text, int k, CStringArray& fields, int n);
// Appends each record (a list of CStringArray*) as "*" + fields, padded to n fields.
void AppendColonRecords(CString& text, const CPtrList& records, int n);
// Appends "*" + value + ":" for every distinct value of column c (from 1); answers their number.
int CollectColumnValues(const CString& text, int c, CString& out);

// "...-bank-bay-level": counted from the end. A malformed text shows the location message and is
// read all the same.
void ParseBankBayLevel(const CString& location, int& bank, int& bay, int& level);
// "stock-bank-bay-level" (further text before it is skipped) or an 8-character code of two
// characters each; a malformed text shows the location message and changes nothing.
void ParseStockLocation(const CString& location, CString& stock, int& bank, int& bay, int& level);

BOOL HasTimeLogSuffix(const CString& text);  // ends with "_WITH_TIME_LOG"
// Folder (with drive and closing separator), file name and extension (with its ".").
void SplitFilePath(const CString& path, CString& folder, CString& name, CString& extension);
// The absolute form of the path, or the path itself when it cannot be made absolute.
CString MakeFullPath(const CString& path);

int ParsePackUnit(const CString& text);  // "bara" 0, "inner" 1, "outer" 2, other 0
CString PackUnitToText(int unit);         // 0 "bara", 1 "inner", other "outer"
CString NormalizeKeyword(const CString& text);  // trimmed, lower case

// Exchange sort by the bytes of the texts (unsigned); descending 1, else ascending.
void SortStringList(CStringList& list, int descending);
// Moves the strings before the key (and the key itself with flag 1) to the tail, in reverse order
// with flag 2. Nothing when the key is absent.
void RotateStringList(CStringList& list, const CString& key, int flags);

// TRUE when the text holds a character that Shift-JIS writes with two bytes.
BOOL ContainsDoubleByteChar(const CString& text);

// Makes the path relative to the base file's folder (".\sub\file", "..\file", as stored in model
// files); TRUE when it was made relative, else the path is unchanged.
BOOL MakePathRelativeTo(CString& path, const CString& baseFile);
// Makes a relative path absolute against the base file's folder; TRUE when done.
BOOL ResolvePathRelativeTo(CString& path, const CString& baseFile);

// Shows "DEVICE ERROR:" + name + the reason, selects the element and stops its document; inside a
// running simulation step the step ends there (the simulation-error value unwinds to the tick).
void ReportDeviceError(CGLElement* element, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows the "error for the following reason" box with the formatted reason.
void ShowErrorWithReason(void* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
