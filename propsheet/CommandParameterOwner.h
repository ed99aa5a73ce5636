#pragma once
// What the command-parameter pages write into the element that owns the parameters: the job
// manager, a class built above this layer, implements it.
#include "fw/String.h"

class CommandParameterOwner {
public:
    virtual ~CommandParameterOwner() = default;
    // The 100 value texts of the text parameters.
    virtual CString* CommandParameterValues() = 0;
    // The 9 selected choice indexes (-1: none).
    virtual int* CommandParameterSelections() = 0;
};

class CObject;
// The element as a job manager that owns command parameters; null for any other element.
CommandParameterOwner* AsCommandParameterOwner(CObject* element);
