#pragma once
// CGLFlowController: limits the number of loads on a stretch of a line. It stands between an
// upstream device and its own next device and passes every load offered to it straight on to the
// next device, counting each one it passes. Conveyors linked to it count loads back down when they
// arrive (its "ControlConnect1" links) or up when they leave (its "ControlConnect2" links). Once per
// sub-step it closes when the count has reached the upper limit and opens again when the count has
// fallen to the lower limit; while closed it refuses every load and shows no entry space.
#include "core/GLElement.h"

struct ProfileTarget;

class CGLFlowController : public CGLElement {
    KX_DECLARE_SERIAL(CGLFlowController)
public:
    static constexpr const char* kIniSection = "Flow Controller";
    static constexpr const char* kNamePrefix = "FLOW_CONTROLLER_";
    // Its pop-up of the element context menu.
    static constexpr int kPopup = 73;

    CGLFlowController();
    ~CGLFlowController() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // Answered through the flat parameter list.
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The controller's own operations ------------------------------------------------------
    // Adds n (which may be negative) to the count; answers 1.
    virtual int AddToFlowCounter(int n);
    virtual void SetHighFlow(int value);
    virtual int GetHighFlow() { return m_nHighFlow; }
    virtual void SetLowFlow(int value);
    virtual int GetLowFlow() { return m_nLowFlow; }
    virtual void SetFlowCounter(int value);
    virtual int GetFlowCounter() { return m_nFlowCounter; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    BOOL IsOpen() const { return m_bOpen; }
    void SetOpen(BOOL open);

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Closes at the upper limit when open, opens at the lower limit when closed.
    void ApplyLimits();

    int m_bOpen = 1;
    int m_nVersion = 2;
    int m_nHighFlow = 20;
    int m_nLowFlow = 15;
    int m_nFlowCounter = 0;
};
