#pragma once
// CGLLifter: a lifter that carries loads between floors. This is its least form: the put-in and
// take-out points of each floor, where a worker hands loads over; the lift, its transfers, drawing,
// record and dialogs come with the lifters.
#include <map>

#include "core/GLElement.h"

class CGLLifter : public CGLElement {
    KX_DECLARE_SERIAL(CGLLifter)
public:
    static constexpr const char* kNamePrefix = "LIFTER_";

    struct Point {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    CGLLifter() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLLifter; }
    // The put-in (output 0) or take-out (output 1) point of the floor; a floor without its own
    // points uses the lifter's entry and exit positions.
    virtual void GetFloorPoint(int floor, int output, float* x, float* y, float* z);
    void SetFloorPoint(int floor, int output, float x, float y, float z);

protected:
    std::map<int, Point> m_inPoints, m_outPoints;
};
