#include "custom/kvt/GLKVTSorterController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLKVTSorterController, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLKVTSorterController");

void CGLKVTSorterController::OnProductDropped(const CString& chute, int chuteLast) {
    m_packingReports.emplace_back(chute, chuteLast);
}
