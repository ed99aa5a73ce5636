#pragma once
// Workers read their instruction file from the model's folder: a "DataFileName" that a message
// sets must name a file inside it.
#include "fw/String.h"

class CGLElement;
class CMessageValue;

// True (after an error event of the element) when the parameter is "DataFileName" and the value
// is not a relative name inside the model's folder; false for every other parameter or value.
bool RefuseDataFileNameByMessage(CGLElement* element, const CString& name, const CMessageValue& value);
