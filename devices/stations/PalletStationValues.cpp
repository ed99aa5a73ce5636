// Values of the palletizing and depalletizing stations.
#include "devices/stations/PalletStationValues.h"

#include "core/ElementParamCache.h"
#include "core/GLElement.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "devices/loads/DeviceMessageRoutines.h"

// Answers and applies a station's values, by single name or through messages, with the station's
// own count passed in under the name the caller gives. The parameter cache is asked first here, so
// a name it knows never reaches the comparisons below. "Speed" is not among those comparisons and
// is answered only if the cache knows it, while the message functions handle it themselves.
int PalletStationValueByName(CGLElement& station, const CString& name, CMessageValue& value, const char* countName,
                             int count) {
    if (CElementParamCache::Instance().GetValueByName(&station, name, value)) return 1;
    if (name == "EntrySpace") value.SetFloat(station.GetEntrySpace(nullptr, nullptr));
    else if (name == "ChildCount") value.SetFloat(float(station.GetChildList()->GetCount()));
    else if (name == "Power") value.SetBool(station.GetPower());
    else if (name == countName) value.SetInt(count);
    else return 0;
    return 1;
}

void AnswerPalletStationValues(CGLElement& station, std::unique_ptr<CMessage> message, const char* countName,
                               int count) {
    ForEachMessageValue(*message, [&](const CString& name, CMessageValue* value) {
        // A name that matches none of these is left as it came, and the answer still goes out.
        if (name == "Speed") value->SetFloat(station.GetSpeed());
        else if (name == "EntrySpace") value->SetFloat(station.GetEntrySpace(nullptr, nullptr));
        else if (name == "Power") value->SetBool(station.GetPower());
        else if (name == countName) value->SetInt(count);
        else if (name == "ChildCount") value->SetFloat(float(station.GetChildList()->GetCount()));
    });
    // The request itself becomes the answer, so its filled values travel back in place; ownership
    // passes on with the send.
    message->SetCommand("Answer(GetValue)");
    message->SetSender(station.GetName());
    SendToDeviceGateway(station, std::move(message));
}

void ApplyPalletStationSettings(CGLElement& station, std::unique_ptr<CMessage> message, const char* countName,
                                const std::function<void(int)>& setCount) {
    ApplyValueSettings(station, std::move(message), "Answer(SetValue(ERROR))",
                       [&](const CString& name, CMessageValue* value) {
                           // Speed goes through ChangeSpeed and the count through the caller's
                           // callback, so the station decides what else a new value entails.
                           if (name == "Speed") station.ChangeSpeed(float(value->GetFloat()));
                           else if (name == "Power") station.SetPower(value->GetBool());
                           else if (name == countName) setCount(value->GetInt());
                           else return false;
                           return true;
                       });
}
