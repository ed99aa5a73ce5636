#include "devices/stations/GLEntryPalletizeStation.h"

KX_IMPLEMENT_SERIAL(CGLEntryPalletizeStation, CGLElement, 1)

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
