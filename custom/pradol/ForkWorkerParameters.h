#pragma once
// The parameter rows of a forklift worker after its element's own: the customer's worker and the
// Lindqor fork list the same rows, each over its own accessors (the pallet transfer speed under
// the class's own name).
#include "core/GLElement.h"
#include "core/ParameterList.h"

template <class Worker>
void AddForkWorkerParameters(CPtrList* list, float (Worker::*getTransferSpeed)(),
                             void (Worker::*setTransferSpeed)(float)) {
    using W = Worker;
    using E = CGLElement;
    AddStringParameter(list, "DataFileName", &W::GetDataFileName, &W::SetDataFileNameParameter);
    AddSpeedParameter(list, "Speed", &E::GetSpeed, &E::SetSpeed);
    AddFloatParameter(list, "Scale", &W::GetScaleValue, &W::SetScaleValue);
    AddLengthParameter(list, "PathLength", &E::GetLength, &E::SetLength);
    AddLengthParameter(list, "ForkHeight", &W::GetForkHeight, &W::SetForkHeight);
    AddTimeParameter(list, "PickTime", &E::GetPickTime, &E::SetPickTime);
    AddTimeParameter(list, "DeliverTime", &E::GetDeliverTime, &E::SetDeliverTime);
    AddSpeedParameter(list, "ForkSpeed", &W::GetForkSpeed, &W::SetForkSpeed);
    AddSpeedParameter(list, "ForkPalletTransferSpeed", getTransferSpeed, setTransferSpeed);
}
