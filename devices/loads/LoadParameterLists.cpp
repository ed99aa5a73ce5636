// The parameter lists of the load devices (pallet, part sink, pallet ID manager, box, carton): the
// typed rows of the value protocol, and the grouped rows of the device-parameter file where a
// device has its own. Values by name are looked up through the class's rows.
#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sinks/GLPartSink.h"

namespace {

// The element and the name together select the row, and the cache's result is handed back
// unchanged. The classes below share this path, so a row in the list is what makes a name readable
// here.
int GetRowValue(CGLElement* element, const CString& name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(element, name, value);
}
// The writing counterpart of GetRowValue: it reaches the setter bound to the row, so whatever that
// setter does beyond storing also happens for values set by name.
int SetRowValue(CGLElement* element, const CString& name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(element, name, value);
}

} // namespace

// ---- Pallet --------------------------------------------------------------------------------------

void CGLPallet::BuildParameterList(CPtrList* list) {
    // The base rows go in first because the removals below work on what the list already holds.
    // The pallet's own rows follow the removals, so none of them can be taken out again. The other
    // typed lists here keep the same order.
    CGLElement::BuildParameterList(list);
    // Only colour 3 goes. The colour 2 rows are left alone, unlike in the other lists of this
    // file.
    RemoveColor3Parameters(list);
    RemovePowerParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    // "Limit" is only the on/off flag. The number that goes with it is the "MaxCount" row below.
    AddBoolParameter(list, "Limit", &CGLPallet::IsLimited, &CGLPallet::SetLimited);
    AddLengthParameter(list, "ChildLength", &CGLPallet::GetChildLength, &CGLPallet::SetChildLength);
    AddLengthParameter(list, "ChildHeight", &CGLPallet::GetChildHeight, &CGLPallet::SetChildHeight);
    AddLengthParameter(list, "ChildWidth", &CGLPallet::GetChildWidth, &CGLPallet::SetChildWidth);
    AddIntParameter(list, "Bank", &CGLElement::GetBank, &CGLElement::SetBank);
    AddIntParameter(list, "Bay", &CGLElement::GetBay, &CGLElement::SetBay);
    AddIntParameter(list, "Level", &CGLElement::GetLevel, &CGLElement::SetLevel);
    // Despite their names, GetLimit and SetLimit carry the count here, while IsLimited and
    // SetLimited carry the flag. Swapping the pairs would still compile if their types match.
    AddIntParameter(list, "MaxCount", &CGLPallet::GetLimit, &CGLPallet::SetLimit);
    AddStringParameter2(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The protocol name differs from the member's: "BatchID" reads and writes the sequence id.
    AddStringParameter2(list, "BatchID", &CGLPallet::GetSequenceId, &CGLPallet::SetSequenceId);
    AddLengthParameter(list, "XGap", &CGLPallet::GetXGap, &CGLPallet::SetXGap);
    AddLengthParameter(list, "YGap", &CGLPallet::GetYGap, &CGLPallet::SetYGap);
    AddLengthParameter(list, "ZGap", &CGLPallet::GetZGap, &CGLPallet::SetZGap);
}

int CGLPallet::GetValueByName(CString name, CMessageValue& value) { return GetRowValue(this, name, value); }
int CGLPallet::SetValueByName(CString name, CMessageValue& value) { return SetRowValue(this, name, value); }

// ---- Part sink -----------------------------------------------------------------------------------

void CGLPartSink::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // A time row, where the pallet's sizes and gaps are length rows. The kind of row has to suit
    // the quantity, not just the C++ type.
    AddTimeParameter(list, "Interval", &CGLPartSink::GetInterval, &CGLPartSink::SetInterval);
    AddBoolParameter(list, "Limit", &CGLPartSink::GetLimitFlag, &CGLPartSink::SetLimitFlag);
    // This row is added to the typed list only; BuildGroupedParameterList does not add it.
    AddBoolParameter(list, "LogChildElementCount", &CGLPartSink::GetLogChildCount, &CGLPartSink::SetLogChildCount);
}

// The grouped list starts from the common rows and does not call BuildParameterList. A new
// parameter therefore has to be added in both methods if it is to appear in both lists.
void CGLPartSink::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // The common rows this device does not offer are dropped by name, before its own rows are
    // added, so that a removal cannot hit one of those.
    for (const char* name : {"Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    AddBoolParameter(list, "Limit", &CGLPartSink::GetLimitFlag, &CGLPartSink::SetLimitFlag);
    AddTimeParameter(list, "Interval", &CGLPartSink::GetInterval, &CGLPartSink::SetInterval);
}

// The sink is woken before the lookup, so the row's getter runs on an awakened element. The setter
// below does the same; the other classes in this file go straight to the lookup.
int CGLPartSink::GetValueByName(CString name, CMessageValue& value) { WakeUp(); return GetRowValue(this, name, value); }
int CGLPartSink::SetValueByName(CString name, CMessageValue& value) { WakeUp(); return SetRowValue(this, name, value); }

// ---- Pallet ID manager ---------------------------------------------------------------------------

void CGLPalletIDManager::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    // The barcode is a row of the typed list only: the grouped list removes "BarCode" by name.
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    // Although the name speaks of a number, this is a text row bound to the pallet id, so the
    // value travels as a string.
    AddStringParameter(list, "MaxPalletIDNumber", &CGLPalletIDManager::GetPalletId, &CGLPalletIDManager::SetPalletId);
}

// Nothing is added after the removals, so this list is the common rows less the five names, and
// the pallet id gets no row of its own here.
void CGLPalletIDManager::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

int CGLPalletIDManager::GetValueByName(CString name, CMessageValue& value) { return GetRowValue(this, name, value); }
int CGLPalletIDManager::SetValueByName(CString name, CMessageValue& value) { return SetRowValue(this, name, value); }

// ---- Box -----------------------------------------------------------------------------------------

void CGLBox::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The world position uses plain float rows, not the length rows the pallet uses for its sizes.
    // Each axis is a separate row, so setting a whole position by name takes three calls.
    AddFloatParameter(list, "XworldPosition", &CGLBox::GetWorldPositionX, &CGLBox::SetWorldPositionX);
    AddFloatParameter(list, "YworldPosition", &CGLBox::GetWorldPositionY, &CGLBox::SetWorldPositionY);
    AddFloatParameter(list, "ZworldPosition", &CGLBox::GetWorldPositionZ, &CGLBox::SetWorldPositionZ);
}

int CGLBox::GetValueByName(CString name, CMessageValue& value) { return GetRowValue(this, name, value); }
int CGLBox::SetValueByName(CString name, CMessageValue& value) { return SetRowValue(this, name, value); }

// ---- Carton --------------------------------------------------------------------------------------

void CGLBoxOfCarton::BuildParameterList(CPtrList* list) {
    // Unlike the box, the carton does not remove the form row.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemovePowerParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The quoted text is the key for access by name, so changing it changes what callers must ask
    // for, while the accessors can be renamed freely.
    AddStringParameter(list, "ShiwakeCode", &CGLBoxOfCarton::GetShiwakeCode, &CGLBoxOfCarton::SetShiwakeCode);
    AddStringParameter(list, "PackKubun", &CGLBoxOfCarton::GetPackKubun, &CGLBoxOfCarton::SetPackKubun);
    // The row is an integer and exposes the division count under the shorter name "Division".
    AddIntParameter(list, "Division", &CGLBoxOfCarton::GetDivisionCount, &CGLBoxOfCarton::SetDivisionCount);
}

int CGLBoxOfCarton::GetValueByName(CString name, CMessageValue& value) { return GetRowValue(this, name, value); }
int CGLBoxOfCarton::SetValueByName(CString name, CMessageValue& value) { return SetRowValue(this, name, value); }
