#include "wms/OrderScheduler.h"

#include <fstream>

#include "fw/Path.h"

int COrderScheduler::LoadSimulationMaster(const CString& path) {
    if (!m_pDocument || !fw::FileExists(path)) return 0;
    std::ifstream file(path.c_str(), std::ios::binary);
    return file.is_open() ? 1 : 0;
}
