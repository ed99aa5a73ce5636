#pragma once
// CGLElevator: a platform lift between four columns that carries one load at a time from floor to
// floor. Loads come from input sections and leave through output sections it holds, one per floor
// position (up to 20 of each), or from any device that pushes a load onto it. With the load on
// board the platform goes to the level of the device the load's destination names (else the first
// output section) and hands it over there. With "ReturnInput" it goes back empty to the level of
// its input sections after a delivery (state 5).
#include "devices/lifting/PlatformElevator.h"

class CGLElevator : public CPlatformElevator {
    KX_DECLARE_SERIAL(CGLElevator)
public:
    static constexpr const char* kTypeText = "Elevator";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 6;
    static constexpr int kPopup = 164;
    // Section kinds, which are also the sides under which undo reports them.
    static constexpr int kOutput = 0;
    static constexpr int kInput = 1;

    CGLElevator();
    CGLElement* CreateInstance() override { return new CGLElevator; }

    // ---- Element operations -------------------------------------------------------------------
    // The sections' connections: side 1 an input section, side 0 an output section.
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int AddOutputSection(CGLElement* section) override { return AttachSection(kOutput, section, -1.3f); }
    int AddInputSection(CGLElement* section) override { return AttachSection(kInput, section, 1.3f); }
    BOOL Reset() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 0.0f; }
    // Also has the sections refresh their drawing.
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The elevator's own settings and state --------------------------------------------------
    float GetUpwardSpeed() { return m_fUpwardSpeed; }
    void SetUpwardSpeed(float v) { m_fUpwardSpeed = v; }
    float GetDownwardSpeed() { return m_fDownwardSpeed; }
    void SetDownwardSpeed(float v) { m_fDownwardSpeed = v; }
    int GetReturnInput() { return m_bReturnInput; }
    void SetReturnInput(int v) {
        WakeUp();
        m_bReturnInput = v;
    }
    int IsReturning() const { return m_bReturning; }
    CGLElement* GetJobDevice() const { return m_pJobDevice; }
    CGLElement* GetInputSection(int i) const { return Section(kInput, i); }
    CGLElement* GetOutputSection(int i) const { return Section(kOutput, i); }

protected:
    const char* TypeText() const override { return kTypeText; }
    void AddSpeedRows(CParameterSheetBuilder& b) override;
    void SyncDefaultKeys(const ProfileTarget& t) override;
    float UpSpeed() const override { return m_fUpwardSpeed; }
    float DownSpeed() const override { return m_fDownwardSpeed; }
    // The element the load's destination names, else the output section of the lowest slot.
    CGLElement* ChooseTargetFor(CGLElement* load) override;
    // Its top, less the platform's thickness and the elevator's own y.
    float LevelOf(CGLElement* target) override;
    CGLElement* ReceiverNamed(const CString& name) override;
    // Taken when the load is shorter than the receiver's entry space and it accepts it.
    bool HandTo(CGLElement* receiver, CGLElement* load) override;
    // The job's section is looked up and kept; a return may follow this job.
    void OnJobTaken() override;
    // With "ReturnInput", once after the last job: back to the input sections' level.
    void StartWithoutJob() override;
    bool IsIdle() override { return !m_bReturnInput || m_bReturning; }

    // Version 6 after the element part, read back to version 0 (read as 1).
    void WriteRecord(CArchive& ar) override;
    void ReadRecord(CArchive& ar) override;

private:
    float ReturnLevel();

    float m_fUpwardSpeed = 1.0f;
    float m_fDownwardSpeed = 1.0f;
    int m_bReturnInput = 0;
    CGLElement* m_pJobDevice = nullptr;
    int m_bReturning = 0;
};
