#pragma once
// CGLIOSection3: the in/out section of a linear track system's port, one per level. This is its
// least form: an input/output section (mode 0 input, 1 output) that takes its length in cells
// (buffer count), refreshes its form and gives the position at which loads change hands for the
// span side it stands on, and keeps the controller its system names. Its own hand-over and record
// come with the section.
#include "devices/conveyors/sections/GLIOSection2.h"

class CGLIOSection3 : public CGLIOSection2 {
    KX_DECLARE_SERIAL(CGLIOSection3)
public:
    CGLIOSection3() = default;
    CGLElement* CreateInstance() override { return new CGLIOSection3; }

    int IsOutputMode() { return GetMode() == 1 ? 1 : 0; }
    int GetBufferCount() const { return m_nBufferCount; }
    void SetBufferCount(int count) { m_nBufferCount = count; }
    // Nothing to redo until the section draws its own buffer.
    void RefreshForm() {}
    // Along the aisle (the owner's -z): the station's centre on either side.
    float GetTransferPosition(int /*side*/) { return GetZ(); }

private:
    int m_nBufferCount = 1;

public:
    // The controller the owning track system names for its output stations (not owned).
    void SetController(CGLElement* controller) { m_pController = controller; }
    CGLElement* GetController() const { return m_pController; }
    void RemoveReference(CGLElement* element) override {
        if (element && element == m_pController) m_pController = nullptr;
        CGLIOSection2::RemoveReference(element);
    }

private:
    CGLElement* m_pController = nullptr;
};
