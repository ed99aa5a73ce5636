#include "devices/cranes/GLCrane.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLCrane, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLCrane");

float CGLCrane::GetLevelBase(int level) {
    const int entries = m_LevelTable.GetSize();
    if (entries == 0) return 0.0f;
    if (level < 1) return m_LevelTable[0];
    return m_LevelTable[(level < entries ? level : entries) - 1];
}

void CGLCrane::RebuildLevelTable() {
    const int levels = m_nLevelCount > 0 ? m_nLevelCount : 0;
    m_LevelTable.SetSize(levels + 1);
    m_LevelTable[0] = m_fRack1stLevelHeight;
    for (int i = 1; i <= levels; ++i) m_LevelTable[i] = m_LevelTable[i - 1] + m_fRackCellHeight + m_fBeamHeight;
    m_fCraneHeight = m_LevelTable[levels];
    SetHeight(m_fCraneHeight);
}
