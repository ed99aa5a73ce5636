#pragma once
// The message object that devices exchange.
#include "fw/Object.h"

class CMessage : public CObject {
    KX_DECLARE_SERIAL(CMessage)
public:
    CMessage() = default;
    void Serialize(CArchive& ar) override;
};
