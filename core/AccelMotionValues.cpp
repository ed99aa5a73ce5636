/*
 * Keeps the seven parallel arrays of a profile table at one length, fills and stores them, and
 * derives the slow-phase speeds. Resizing and storing both walk Arrays(), so the order of that
 * array is also the order in the archive. Writes check their index against the shortest array,
 * while the derived getters index directly and need an index below GetProfileCount().
 */
#include "core/AccelMotionValues.h"

#include <algorithm>

KX_IMPLEMENT_SERIAL(CAccelMotionValues, CObject, VERSIONABLE_SCHEMA | 1)

CAccelMotionValues::CAccelMotionValues() { SetProfileCount(1); }

void CAccelMotionValues::SetProfileCount(int n) {
    if (n < 0) n = 0;
    // Values already set are overwritten too: growing from 1 to 3 profiles also resets profile 0.
    for (CDoubleArray* a : Arrays()) {
        a->SetSize(n);
        for (double& v : *a) v = 1.0;
    }
    m_nProfileCount = n;
}

int CAccelMotionValues::GetProfileCount() const {
    return std::min({m_aSpeed.GetSize(), m_aDownAccel.GetSize(), m_aFinishSlowLength.GetSize(),
                     m_aFinishSlowTime.GetSize(), m_aUpAccel.GetSize(), m_aStartSlowLength.GetSize(),
                     m_aStartSlowTime.GetSize()});
}

bool CAccelMotionValues::SetProfileValues(double speed, double upAccel, double startSlowLength,
                                          double startSlowTime, double downAccel,
                                          double finishSlowLength, double finishSlowTime, int i) {
    if (i < 0 || i >= GetProfileCount()) return false;
    m_aSpeed[i] = speed;
    m_aUpAccel[i] = upAccel;
    m_aStartSlowLength[i] = startSlowLength;
    m_aStartSlowTime[i] = startSlowTime;
    m_aDownAccel[i] = downAccel;
    m_aFinishSlowLength[i] = finishSlowLength;
    m_aFinishSlowTime[i] = finishSlowTime;
    return true;
}

double CAccelMotionValues::GetStartSlowSpeed(int i) const {
    double t = m_aStartSlowTime[i];
    // A length of 0.5 over a time of 2 gives 0.25; the test keeps a zero time from dividing.
    return t > 0 ? m_aStartSlowLength[i] / t : 0.0;
}

double CAccelMotionValues::GetFinishSlowSpeed(int i) const {
    double t = m_aFinishSlowTime[i];
    return t > 0 ? m_aFinishSlowLength[i] / t : 0.0;
}

double CAccelMotionValues::GetSlowLengthSum(int i) const {
    return m_aStartSlowLength[i] + m_aFinishSlowLength[i];
}

void CAccelMotionValues::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nProfileCount);
    } else {
        int32_t n = 0;
        ar >> n;   // the arrays carry their own lengths
    }
    for (CDoubleArray* a : Arrays()) SerializeValueArray(ar, *a);
    // The count is taken from the loaded arrays instead of the stored number, so an index below it
    // is valid in all seven.
    if (ar.IsLoading()) m_nProfileCount = GetProfileCount();
}
