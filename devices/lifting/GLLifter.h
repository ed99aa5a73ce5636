#pragma once
// CGLLifter: a lifter that carries loads between floors. This is its least form: the put-in and
// take-out points of each floor, where a worker hands loads over, the load standing on each floor
// and the lock a worker script takes on it; the lift, its transfers, drawing, record and dialogs come with the lifters.
#include <map>
#include <utility>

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

    // The lock a worker script takes on the lift: 1 when the lift was unlocked and is now locked
    // (Lock) or was locked and is now unlocked (Unlock), 0 when it was already so.
    int Lock() { return std::exchange(m_bLocked, 1) == 0 ? 1 : 0; }
    int Unlock() { return std::exchange(m_bLocked, 0) == 1 ? 1 : 0; }
    int IsLocked() const { return m_bLocked; }

    // Sends the lift to floor n: 1, with n the target floor; a floor below 1 or above the floor
    // count is refused (0) and the target stays.
    virtual int CallToFloor(int floor);
    int GetTargetFloor() const { return m_nTargetFloor; }
    int GetFloorCount() const { return m_nFloorCount; }
    void SetFloorCount(int count) { m_nFloorCount = count; }

    // ---- Loads handed over at the floors ------------------------------------------------------
    // Mode 0 puts the load on the floor (1 taken; 0 for a floor outside the lifter or one where a
    // load stands already). Mode 1 with no load asks whether a load can be put there now.
    virtual int PutLoadOnFloor(CGLElement* load, int floor, int mode);
    // The load of the floor taken off the lifter; null when none stands there.
    virtual CGLElement* TakeLoadFromFloor(int floor);
    // The first load on the pallet of the floor taken out of it; null when there is none.
    virtual CGLElement* TakeFromPalletOnFloor(int floor);
    // The load standing on the floor (still the lifter's); null when none.
    CGLElement* GetLoadOnFloor(int floor) const;
    void RemoveReference(CGLElement* element) override;

protected:
    std::map<int, Point> m_inPoints, m_outPoints;
    // The floor each held load stands on (the loads are in the child list).
    std::map<CGLElement*, int> m_floorOfLoad;

private:
    int m_bLocked = 0;
    int m_nTargetFloor = 1;
    int m_nFloorCount = 4;
};
