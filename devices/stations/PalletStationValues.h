#pragma once
// The values the palletizing and depalletizing stations answer alike: by name and in "GetValue"
// and "SetValue" messages. They differ only in the name of the station's count.
#include <functional>
#include <memory>

#include "fw/String.h"

class CGLElement;
class CMessage;
class CMessageValue;

// "EntrySpace", "ChildCount", "Power" and the count under countName (after the parameter cache);
// 0 for any other name.
int PalletStationValueByName(CGLElement& station, const CString& name, CMessageValue& value, const char* countName,
                             int count);
// "GetValue": "Speed", "EntrySpace", "Power", the count and "ChildCount" are filled, and the message
// goes back as "Answer(GetValue)" with the station as sender through its gateway.
void AnswerPalletStationValues(CGLElement& station, std::unique_ptr<CMessage> message, const char* countName,
                               int count);
// "SetValue": "Speed", "Power" and the count (setCount); any other name is refused and the message
// goes back as "Answer(SetValue(ERROR))".
void ApplyPalletStationSettings(CGLElement& station, std::unique_ptr<CMessage> message, const char* countName,
                                const std::function<void(int)>& setCount);
