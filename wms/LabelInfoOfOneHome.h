#pragma once
// CLabelInfoOfOneHome: the label record of one delivery home that pallets of loose goods carry and
// hand on as copies. Least form: a runtime class that can be kept, copied and listed; its fields
// and their record come with the label records of the worker's instructions.
#include "fw/Object.h"

class CLabelInfoOfOneHome : public CObject {
    KX_DECLARE_SERIAL(CLabelInfoOfOneHome)
public:
    CLabelInfoOfOneHome() = default;
    CLabelInfoOfOneHome(const CLabelInfoOfOneHome&) = default;
    CLabelInfoOfOneHome& operator=(const CLabelInfoOfOneHome&) = default;
};
