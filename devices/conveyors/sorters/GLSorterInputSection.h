#pragma once
// CGLSorterInputSection: the place on a compact sorter piece where loads are put onto passing
// empty trays, either from a conveyor ending there (conveyor input) or by a worker (worker input).
// The section never holds a load: it answers room only when the piece has a tray for the load and
// hands the load straight to that tray.
#include "devices/conveyors/sections/GLInputSection.h"

class CGLSorterInputSection : public CGLInputSection {
    KX_DECLARE_SERIAL(CGLSorterInputSection)
public:
    static constexpr const char* kNamePrefix = "CMPCT_INPUT_";
    enum InputMode : int { kWorkerInput = 0, kConveyorInput = 1 };

    CGLSorterInputSection();
    // Placed at (x, y, z + 0.6) under the parent piece.
    CGLSorterInputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                          CGLElement* parent);
    CGLElement* CreateInstance() override;

    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetInputOffset() override { return GetX(); }
    void RemoveReference(CGLElement* element) override;

    virtual float GetInputPosition() { return GetX(); }
    virtual int GetInputMode() { return m_nInputMode; }
    virtual void SetInputMode(int mode) { m_nInputMode = mode; }
    virtual float GetInputAngle() { return m_fInputAngle; }
    virtual void SetInputAngle(float degrees) { m_fInputAngle = degrees; }
    CGLElement* GetInputTarget() const { return m_pInputTarget; }

protected:
    void SetSorterInputDefaults();

    int m_nInputMode = kWorkerInput;
    CGLElement* m_pInputTarget = nullptr;
    float m_fInputAngle = 30.0f;
    int m_nSorterInputVersion = 1;
};
