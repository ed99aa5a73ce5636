#include "custom/pradol/PradolTrackController.h"

#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolPartSource.h"

KX_IMPLEMENT_SERIAL(CPradolTrackController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolTrackController");

// The source forgets the berth when the berth leaves the model (ForgetDevice).
CPradolTrackController::~CPradolTrackController() = default;

void CPradolTrackController::SetNextDevice(CGLElement* element) {
    CPradolController::SetNextDevice(element);
    if (m_pSource && m_pSource->GetBerth() == this) m_pSource->SetBerth(nullptr);
    m_pSource = DynamicDownCast<CPradolPartSource>(element);
    if (m_pSource) m_pSource->SetBerth(this);
}

bool CPradolTrackController::ForgetDevice(CGLElement* element) {
    bool forgot = false;
    if (element == m_pCageStation) m_pCageStation = nullptr, forgot = true;
    if (element == m_pLineConveyor) m_pLineConveyor = nullptr, forgot = true;
    if (element == m_pSource) m_pSource = nullptr, forgot = true;
    return forgot;
}
