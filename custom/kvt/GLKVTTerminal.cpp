#include "custom/kvt/GLKVTTerminal.h"

#include "custom/kvt/GLKVTSorterController.h"

KX_IMPLEMENT_SERIAL(CGLKVTTerminal, CGLElement, 1)

void CGLKVTTerminal::CancelStopperRequest() {
    m_bPackingRequested = 0;
    POSITION pos = FindControlLink1("ControlConnect2");
    while (pos) {
        if (auto* controller = DynamicDownCast<CGLKVTSorterController>(GetNextControlLinkElement("ControlConnect2", pos)))
            controller->ClearChuteRequest(m_strChuteNo);
    }
}

void CGLKVTTerminal::RaiseStopper(int workCheck) {
    m_bPackingRequested = 0;
    m_bLastWorkCheck = workCheck ? 1 : 0;
    ++m_nStopperRaises;
}

int CGLKVTTerminal::RequestPackingWork() {
    if (!HasLoad() || !FindJobManagerLink("JobRequestConnect2")) return 0;
    m_bPackingRequested = 1;
    return 1;
}

int CGLKVTTerminal::HoldIfLoaded() {
    if (HasLoad()) m_bStopperUp = 1;
    return m_bStopperUp;
}

void CGLKVTTerminal::SetStopper(int up, int value) {
    if (value == 1 && m_bAutoDrop) {
        m_nPendingStopper = value;
        return;
    }
    m_bStopperUp = up ? 1 : 0;
}
