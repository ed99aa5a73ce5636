#pragma once
// The table of motion profiles of one axis: one column per profile index, seven values each
// (top speed, deceleration, slow finish length and time, acceleration, slow start length and time).
#include <array>

#include "fw/Array.h"
#include "fw/Object.h"

class CAccelMotionValues : public CObject {
    KX_DECLARE_SERIAL(CAccelMotionValues)
public:
    CAccelMotionValues();   // one profile, every value 1.0

    // Resizes the table to n profiles and sets every value of every profile to 1.0 (0 empties it).
    void SetProfileCount(int n);
    // Writes profile i; false (nothing written) when i is not a profile of the table.
    bool SetProfileValues(double speed, double upAccel, double startSlowLength, double startSlowTime,
                          double downAccel, double finishSlowLength, double finishSlowTime, int i);

    // Number of profiles every array can answer for (the shortest array's length).
    int GetProfileCount() const;

    // Derived values of profile i (0 when the slow phase has no positive time).
    double GetStartSlowSpeed(int i) const;
    double GetFinishSlowSpeed(int i) const;
    double GetSlowLengthSum(int i) const;

    // Stored form: int profile count, then the seven arrays in member order (count + doubles).
    void Serialize(CArchive& ar) override;

    CDoubleArray m_aSpeed;
    CDoubleArray m_aDownAccel;
    CDoubleArray m_aFinishSlowLength;
    CDoubleArray m_aFinishSlowTime;
    CDoubleArray m_aUpAccel;
    CDoubleArray m_aStartSlowLength;
    CDoubleArray m_aStartSlowTime;
    int m_nProfileCount = 0;

private:
    std::array<CDoubleArray*, 7> Arrays() {
        return {&m_aSpeed, &m_aDownAccel, &m_aFinishSlowLength, &m_aFinishSlowTime,
                &m_aUpAccel, &m_aStartSlowLength, &m_aStartSlowTime};
    }
};
