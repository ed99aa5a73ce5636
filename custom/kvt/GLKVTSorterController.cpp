#include "custom/kvt/GLKVTSorterController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLKVTSorterController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CGLKVTSorterController");

void CGLKVTSorterController::OnProductDropped(const CString& chute, int chuteLast) {
    m_packingReports.emplace_back(chute, chuteLast);
}

void CGLKVTSorterController::RegisterLoads(CObList* loads) {
    if (!loads) return;
    for (CObject* o : *loads)
        if (auto* load = DynamicDownCast<CGLElement>(o)) m_registeredLoads.push_back(load->GetBarcode());
}
