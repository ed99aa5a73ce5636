#pragma once
// The data-file rows that the load sources (pallet source, part source, cargo cart source) share
// in their parameter lists.
#include "core/ParameterList.h"

// Whether the distribution, generation and barcode files are used, each followed by its name.
template <class Source>
void AddSourceFileParameters(CPtrList* list) {
    AddBoolParameter(list, "DistributionFile", &Source::GetDistributionFile, &Source::SetDistributionFile);
    AddStringParameter(list, "DistributionFileName", &Source::GetDistributionFileName,
                       &Source::SetDistributionFileName);
    AddBoolParameter(list, "GenerationFile", &Source::GetGenerationFile, &Source::SetGenerationFile);
    AddStringParameter(list, "GenerationFileName", &Source::GetGenerationFileName, &Source::SetGenerationFileName);
    AddBoolParameter(list, "BarcodeFile", &Source::GetBarcodeFile, &Source::SetBarcodeFile);
    AddStringParameter(list, "BarcodeFileName", &Source::GetBarcodeFileName, &Source::SetBarcodeFileName);
}
