// The linear track system's in/out section: its reduced property sheet and its export parameters.
#include "devices/conveyors/sections/GLIOSection3.h"

namespace {
constexpr int kCar = 2;
}  // namespace

// The section 2 sheet without the rail rows, the lifter and car forms, the work count, the multi-in
// time-out, the input priority, the lift-up height and the two animation speeds: the work count is
// the port's buffer, which the system sets.
int CGLIOSection3::EditProperties() { return OpenPropertySheet(true); }

int CGLIOSection3::ApplyProperties() {
    WakeUp();
    if (!m_pPropertySheet) return 0;
    UpdateSectionKind();
    if (m_nAction != m_nPreviousAction) {
        if (m_nAction == kCar && m_nDirection == m_nPrevDirection) m_fLiftPosition = m_fBarLength - GetLength();
        m_nPreviousAction = m_nAction;
    }
    SetMode(m_nMode);
    m_bModified = 1;
    return 1;
}

// As section 2's list without the "Dimention" group.
void CGLIOSection3::BuildGroupedParameterList(CPtrList* list) { BuildSectionGroupedList(list, false, true, false); }
