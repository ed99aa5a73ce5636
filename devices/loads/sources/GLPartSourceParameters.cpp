// The part source's parameter lists: the typed rows of the value protocol and the grouped rows of
// the device-parameter file.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/loads/sources/SourceFileParameters.h"

// Builds on the element's own rows; each row added here pairs a key with a getter and a setter.
// The time, size and limit setters call WakeUp before storing, so a change made while the source
// sleeps acts on an up-to-date accumulated time.
void CGLPartSource::BuildParameterList(CPtrList* list) {
    using S = CGLPartSource;
    CGLElement::BuildParameterList(list);
    // Removal works on rows already in the list, so it has to follow the base call.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddTimeParameter(list, "Interval", &S::GetPartInterval, &S::SetPartInterval);
    // This flag is the random box size; the random interval is the separate RandomGeneration row
    // below.
    AddBoolParameter(list, "Random", &S::GetRandomSize, &S::SetRandomSize);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddBoolParameter(list, "RandomGeneration", &S::GetRandomInterval, &S::SetRandomInterval);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The form number passes unconverted here, while the settings file goes through
    // ProfileSyncOneBased.
    AddIntParameter(list, "PartSourceForm", &S::GetBoxForm, &S::SetBoxForm);
    AddIntParameter(list, "CurrentGenerationCount", &S::GetGeneratedCount, &S::SetGeneratedCount);
    AddTimeParameter(list, "RandomGenerationMinTime", &S::GetMinInterval, &S::SetMinInterval);
    AddTimeParameter(list, "RandomGenerationMaxTime", &S::GetMaxInterval, &S::SetMaxInterval);
    // Flag and time are independent: writing GenerationStartTime leaves the flag as it was. The
    // end time and the count limit work the same way.
    AddBoolParameter(list, "GenerationStartTimeFlag", &S::GetStartTimeFlag, &S::SetStartTimeFlag);
    AddTimeParameter(list, "GenerationStartTime", &S::GetStartTime, &S::SetStartTime);
    AddBoolParameter(list, "GenerationEndTimeFlag", &S::GetEndTimeFlag, &S::SetEndTimeFlag);
    AddTimeParameter(list, "GenerationEndTime", &S::GetEndTime, &S::SetEndTime);
    AddBoolParameter(list, "GenerationLimitCountFlag", &S::GetLimitCountFlag, &S::SetLimitCountFlag);
    AddIntParameter(list, "GenerationLimitCount", &S::GetLimitCount, &S::SetLimitCount);
    AddSourceFileParameters<S>(list);
    // These rows write the same m_bGenColumn flags that the property sheet's format dialog edits.
    AddBoolParameter(list, "GenerationFormatBarcode", &S::GetGenerationFormatBarcode, &S::SetGenerationFormatBarcode);
    AddBoolParameter(list, "GenerationFormatGenerationTime", &S::GetGenerationFormatTime,
                     &S::SetGenerationFormatTime);
    AddBoolParameter(list, "GenerationFormatDestination", &S::GetGenerationFormatDestination,
                     &S::SetGenerationFormatDestination);
    AddBoolParameter(list, "BarcodeFormatRGB", &S::GetBarcodeFormatRGB, &S::SetBarcodeFormatRGB);
    // Despite its key this is an integer mode, not a duration, so it gets no time row.
    AddIntParameter(list, "AddBoxInterval", &S::GetAddFailureTimeMode, &S::SetAddFailureTimeMode);
}

void CGLPartSource::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLPartSource;
    AddCommonParameters(list);
    // Rows are found by their text, so these spellings must match the keys of the common rows
    // exactly.
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed"}) RemoveParameter(list, name);
    // SetBoxLength and its siblings change only the box size; SetLength would also resize the
    // element itself.
    CPtrList* box = AddGroupParameter(list, "Dimention-Box")->GetMembers();
    AddLengthParameter(box, "Length", &S::GetBoxLength, &S::SetBoxLength);
    AddLengthParameter(box, "Height", &S::GetBoxHeight, &S::SetBoxHeight);
    AddLengthParameter(box, "Width", &S::GetBoxWidth, &S::SetBoxWidth);
    AddTimeParameter(list, "Interval", &S::GetPartInterval, &S::SetPartInterval);
    AddBoolParameter(list, "RandomSize", &S::GetRandomSize, &S::SetRandomSize);
    // Length, Height and Width recur in three groups, so each row must go into its group's member
    // list, not the outer one.
    CPtrList* most = AddGroupParameter(list, "BoxMaxSize")->GetMembers();
    AddLengthParameter(most, "Length", &S::GetMaxLength, &S::SetMaxLength);
    AddLengthParameter(most, "Height", &S::GetMaxHeight, &S::SetMaxHeight);
    AddLengthParameter(most, "Width", &S::GetMaxWidth, &S::SetMaxWidth);
    CPtrList* least = AddGroupParameter(list, "BoxMinSize")->GetMembers();
    AddLengthParameter(least, "Length", &S::GetMinLength, &S::SetMinLength);
    AddLengthParameter(least, "Height", &S::GetMinHeight, &S::SetMinHeight);
    AddLengthParameter(least, "Width", &S::GetMinWidth, &S::SetMinWidth);
}
