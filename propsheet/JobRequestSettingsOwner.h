#pragma once
// What the job request page writes into a temporary-storage area when its sheet is applied: the
// area, a class built above this layer, implements it. Every array holds the seven request kinds.
#include "fw/List.h"

class JobRequestSettingsOwner {
public:
    static constexpr int kKindCount = 7;
    virtual ~JobRequestSettingsOwner() = default;
    // The request enables, the selected job manager indexes, kind 0's picking flag (the other
    // kinds' picking flags stay), the reservation enables and targets, the use-size, use-barcode
    // and bulk flags.
    virtual void SetJobRequestSettings(const int* enabled, const CStringList* selected, int picking,
                                       const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                                       const int* useBarcode, const int* bulkReserve) = 0;
};

class CObject;
// The element as a temporary-storage area; null for any other element.
JobRequestSettingsOwner* AsJobRequestSettingsOwner(CObject* element);
