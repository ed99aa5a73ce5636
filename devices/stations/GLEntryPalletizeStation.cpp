#include "devices/stations/GLEntryPalletizeStation.h"

#include "core/LinkInfo.h"

KX_IMPLEMENT_SERIAL(CGLEntryPalletizeStation, CGLElement, 1)

void CGLEntryPalletizeStation::SetCurrentPallet(CGLElement* pallet) {
    m_pCurrentPallet = pallet;
    m_bJobRequested = 0;
    if (pallet) {
        m_bBoxEnd = 0;
        m_bPalletRequested = 0;
    }
    WakeUp();
}

int CGLEntryPalletizeStation::EndPalletizing() {
    ++m_nPalletizingEnds;
    if (m_pCurrentPallet) m_bBoxEnd = 1;
    WakeUp();
    return 1;
}

BOOL CGLEntryPalletizeStation::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // A held pallet waits for its boxes and for a next device to go to.
    const bool waiting = m_pCurrentPallet && (!m_bBoxEnd || !m_pNextDevice);
    if (waiting || m_bPalletRequested) {
        FallAsleep();
        return 0;
    }
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "JobRequestConnect1" && link->m_pElement)
            link->m_pElement->RequestJob(GetName(), "", 1, nullptr);
    }
    m_bPalletRequested = 1;
    return 1;
}

bool CGLEntryPalletizeStation::GetCurrentPallet(CGLElement** pallet) {
    *pallet = m_pCurrentPallet;
    return m_pCurrentPallet != nullptr;
}

void CGLEntryPalletizeStation::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CGLElement::RemoveReference(element);
}

bool CGLEntryPalletizeStation::ForgetDevice(CGLElement* element) {
    if (!element || element != m_pCurrentPallet) return false;
    m_pCurrentPallet = nullptr;
    return true;
}
