#pragma once
// CGLLinearTrack: the rail shuttle of one level of a linear track system. This is its least form:
// its level, the double mode (serving its own level and the one above) and the settings the system
// hands over when it places the shuttle. Its motion, record, sheet and drawing come with the
// shuttle itself.
#include "core/GLElement.h"

class CGLLinearTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLLinearTrack)
public:
    static constexpr const char* kNamePrefix = "Linear_Track_";

    CGLLinearTrack() = default;
    bool IsSteppable() override { return false; }
    CGLElement* CreateInstance() override { return new CGLLinearTrack; }

    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }
    int IsDoubleMode() const { return m_bDoubleMode; }
    void SetDoubleMode(int on) { m_bDoubleMode = on; }
    void SetBayCount(int count) { m_nBayCount = count; }
    int GetBayCount() const { return m_nBayCount; }
    void SetDoryLength(float v) { m_fDoryLength = v; }
    void SetDoryHeight(float v) { m_fDoryHeight = v; }
    void SetDoryWidth(float v) { m_fDoryWidth = v; }
    void SetDoryPlatformLength(float v) { m_fDoryPlatformLength = v; }
    void SetRailWidth(float v) { m_fRailWidth = v; }
    void SetBarDiameter(float v) { m_fBarDiameter = v; }
    void SetRailHeight(float v) { m_fRailHeight = v; }
    void SetRailLength(float v) { m_fRailLength = v; }
    void SetRailPosition(float v) { m_fRailPosition = v; }
    void SetRailLevelPosition(float v) { m_fRailLevelPosition = v; }
    void SetStartPosition(float v) { m_fStartPosition = v; }
    float GetStartPosition() const { return m_fStartPosition; }
    void SetTakeTime(float v) { m_fTakeTime = v; }
    void SetPutTime(float v) { m_fPutTime = v; }
    void SetCellHeight(float v) { m_fCellHeight = v; }
    float GetCellHeight() const { return m_fCellHeight; }

private:
    int m_nLevel = 0;
    int m_bDoubleMode = 0;
    int m_nBayCount = 0;
    float m_fDoryLength = 0, m_fDoryHeight = 0, m_fDoryWidth = 0, m_fDoryPlatformLength = 0;
    float m_fRailWidth = 0, m_fBarDiameter = 0, m_fRailHeight = 0, m_fRailLength = 0, m_fRailPosition = 0;
    float m_fRailLevelPosition = 0, m_fStartPosition = 0, m_fTakeTime = 0, m_fPutTime = 0, m_fCellHeight = 0;
};
