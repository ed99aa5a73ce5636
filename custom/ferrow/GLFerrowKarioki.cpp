#include "custom/ferrow/GLFerrowKarioki.h"

KX_IMPLEMENT_SERIAL(CGLFerrowKarioki, CGLElement, VERSIONABLE_SCHEMA | 1)

int CGLFerrowKarioki::FindRackForLoad(int* bank, int* bay, int* level) {
    if (m_freeCells.empty()) return 0;
    const std::array<int, 3> cell = m_freeCells.front();
    m_freeCells.erase(m_freeCells.begin());
    *bank = cell[0];
    *bay = cell[1];
    *level = cell[2];
    return 1;
}
