#pragma once
// CGLBatchOperator: the element that hands batch files to the devices it serves.
// Least form: the class itself, so that devices can recognise a linked batch operator.
#include "core/GLElement.h"

class CGLBatchOperator : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchOperator)
public:
    CGLBatchOperator() = default;
};
