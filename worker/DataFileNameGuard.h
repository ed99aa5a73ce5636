#pragma once
// Devices read their data files from the model's folder: a file name that a message or a
// parameter file sets must name a file inside it.
#include "fw/String.h"

class CGLElement;
class CMessageValue;

// True (after an error event of the element naming the parameter) when the path is not a relative
// name inside the model's folder; false when it is.
bool RefuseFileOutsideModelFolder(CGLElement* element, const CString& name, const CString& path);
bool RefuseFileOutsideModelFolder(CGLElement* element, const CString& name, const CMessageValue& value);
// The workers' instruction file: true (refused, logged) when the parameter is "DataFileName" and
// the value is not a relative name inside the model's folder; false for every other parameter or
// value.
bool RefuseDataFileNameByMessage(CGLElement* element, const CString& name, const CMessageValue& value);
