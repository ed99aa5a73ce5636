#include "custom/pradol/PradolBatchController.h"

#include "devices/conveyors/sorters/GLShootShiwake.h"

KX_IMPLEMENT_DYNAMIC(CPradolBatchController, CPradolController)

int CPradolBatchController::ConnectDevices() {
    int linked = 0;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* sorter = DynamicDownCast<CGLShootShiwake>(static_cast<CGLElement*>(value));
        if (!sorter) continue;
        sorter->SetMaster(this);
        sorter->ResolveLinks();
        linked = 1;
    }
    return linked;
}

void CPradolBatchController::OnChuteFinished(CGLShootShiwake* sorter) {
    if (!sorter || sorter->GetStageStyle() != 0 || sorter->GetShootNo() <= 0) m_nShootCount = 0;
    else --m_nShootCount;
}
