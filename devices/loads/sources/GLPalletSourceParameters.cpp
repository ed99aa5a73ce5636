// The pallet source's parameter lists: the typed rows of the value protocol and the grouped rows
// of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sources/SourceFileParameters.h"

// Builds the flat list, where every row is reached by one name at the top level. Each row joins a
// name to a getter and setter, so the names act as keys: renaming one breaks whoever looks the
// value up by it.
void CGLPalletSource::BuildParameterList(CPtrList* list) {
    using S = CGLPalletSource;
    // The inherited rows have to be in the list before the colour 3 rows can be taken out of it;
    // in the other order the removal would find nothing.
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Limit", &S::GetLimit, &S::SetLimit);
    // The same interval is stored in the settings file under the key "PartInterval", so a change
    // of name in one place does not carry over to the other.
    AddTimeParameter(list, "Interval", &S::GetInterval, &S::SetInterval);
    AddBoolParameter(list, "RandomGeneration", &S::GetRandomGeneration, &S::SetRandomGeneration);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The box on the pallet has its size here with a "LoadBox" prefix, since a flat list has no
    // groups to tell two lengths apart.
    AddLengthParameter(list, "LoadBoxLength", &S::GetLoadBoxLength, &S::SetLoadBoxLength);
    AddLengthParameter(list, "LoadBoxHeight", &S::GetLoadBoxHeight, &S::SetLoadBoxHeight);
    AddLengthParameter(list, "LoadBoxWidth", &S::GetLoadBoxWidth, &S::SetLoadBoxWidth);
    AddIntParameter(list, "CurrentGenerationCount", &S::GetCurrentGenerationCount, &S::SetCurrentGenerationCount);
    AddIntParameter(list, "LoadCount", &S::GetLoadCount, &S::SetLoadCount);
    AddIntParameter(list, "MaxLoadCount", &S::GetMaxLoadCount, &S::SetMaxLoadCount);
    AddTimeParameter(list, "RandomGenerationMinTime", &S::GetRandomGenerationMinTime, &S::SetRandomGenerationMinTime);
    AddTimeParameter(list, "RandomGenerationMaxTime", &S::GetRandomGenerationMaxTime, &S::SetRandomGenerationMaxTime);
    AddBoolParameter(list, "GenerationStartTimeFlag", &S::GetGenerationStartTimeFlag, &S::SetGenerationStartTimeFlag);
    AddTimeParameter(list, "GenerationStartTime", &S::GetGenerationStartTime, &S::SetGenerationStartTime);
    AddBoolParameter(list, "GenerationEndTimeFlag", &S::GetGenerationEndTimeFlag, &S::SetGenerationEndTimeFlag);
    AddTimeParameter(list, "GenerationEndTime", &S::GetGenerationEndTime, &S::SetGenerationEndTime);
    AddBoolParameter(list, "GenerationLimitCountFlag", &S::GetGenerationLimitCountFlag,
                     &S::SetGenerationLimitCountFlag);
    AddIntParameter(list, "GenerationLimitCount", &S::GetGenerationLimitCount, &S::SetGenerationLimitCount);
    // The template argument makes the shared file rows bind to this class's own accessors.
    AddSourceFileParameters<S>(list);
    AddBoolParameter(list, "GenerationFormatBarcode", &S::GetGenerationFormatBarcode, &S::SetGenerationFormatBarcode);
    AddBoolParameter(list, "GenerationFormatGenerationTime", &S::GetGenerationFormatGenerationTime,
                     &S::SetGenerationFormatGenerationTime);
    AddBoolParameter(list, "GenerationFormatDestination", &S::GetGenerationFormatDestination,
                     &S::SetGenerationFormatDestination);
    AddBoolParameter(list, "GenerationFormatLoadCount", &S::GetGenerationFormatLoadCount,
                     &S::SetGenerationFormatLoadCount);
    AddBoolParameter(list, "GenerationFormatLoadBarCode", &S::GetGenerationFormatLoadBarCode,
                     &S::SetGenerationFormatLoadBarCode);
    AddBoolParameter(list, "BarcodeFormatRGB", &S::GetBarcodeFormatRGB, &S::SetBarcodeFormatRGB);
    AddIntParameter(list, "AddBoxInterval", &S::GetAddBoxInterval, &S::SetAddBoxInterval);
    // Reading uses the element's location name while writing goes through this class's SetJobArea,
    // so the two sides must keep meaning the same text.
    AddStringParameter(list, "JobArea", &CGLElement::GetLocationName, &S::SetJobArea);
    AddStringParameter(list, "WorkType", &S::GetWorkType, &S::SetWorkType);
    AddLengthParameter(list, "XGap", &S::GetXGap, &S::SetXGap);
    AddLengthParameter(list, "YGap", &S::GetYGap, &S::SetYGap);
    AddLengthParameter(list, "ZGap", &S::GetZGap, &S::SetZGap);
}

// Builds the grouped list. It starts from the common rows and swaps the single size group for two,
// one for the pallet and one for the load box.
void CGLPalletSource::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLPalletSource;
    AddCommonParameters(list);
    // The names are lookup keys and must match the spelling of the rows that AddCommonParameters
    // made, "Dimention" included.
    for (const char* name : {"Dimention", "Color3", "Speed"}) RemoveParameter(list, name);
    AddTimeParameter(list, "Interval", &S::GetInterval, &S::SetInterval);
    // Rows added to the group's member list belong to that group, which is why "Length" can occur
    // once under "Dimention-Pallet" and again under "LoadBox" without a clash.
    CPtrList* pallet = AddGroupParameter(list, "Dimention-Pallet")->GetMembers();
    AddLengthParameter(pallet, "Length", &S::GetPalletLength, &S::SetPalletLength);
    AddLengthParameter(pallet, "Height", &S::GetPalletHeight, &S::SetPalletHeight);
    AddLengthParameter(pallet, "Width", &S::GetPalletWidth, &S::SetPalletWidth);
    CPtrList* box = AddGroupParameter(list, "LoadBox")->GetMembers();
    AddLengthParameter(box, "Length", &S::GetLoadBoxLength, &S::SetLoadBoxLength);
    AddLengthParameter(box, "Height", &S::GetLoadBoxHeight, &S::SetLoadBoxHeight);
    AddLengthParameter(box, "Width", &S::GetLoadBoxWidth, &S::SetLoadBoxWidth);
    AddBoolParameter(list, "Limit", &S::GetLimit, &S::SetLimit);
}
