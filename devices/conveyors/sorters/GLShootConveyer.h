#pragma once
// CGLShootConveyer: the chute. This is its least form: a straight conveyor of its own runtime
// class with the chute's own part of the record (load limit, drawing form, pending count). Its
// slope, drawing, sheet and the rest come with the chute itself.
#include "devices/conveyors/straight/GLConveyer.h"

class CGLShootConveyer : public CGLConveyer {
    KX_DECLARE_SERIAL(CGLShootConveyer)
public:
    static constexpr int kRecordVersion = 3;

    CGLShootConveyer() = default;
    bool StepsAsStraightConveyor() const override { return true; }
    void Serialize(CArchive& ar) override;

    int GetBoxLimit() const { return m_nBoxLimit; }
    int GetPendingCount() const { return m_nPendingCount; }

private:
    int m_nShootVersion = kRecordVersion;
    int m_nBoxLimit = 10;
    int m_nPendingCount = 0;
};
