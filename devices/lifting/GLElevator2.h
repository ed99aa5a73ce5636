#pragma once
// CGLElevator2: the platform lift serving its floors through floor I/O sections (CGLIOSection, up
// to 20, one per floor position), each of which both hands loads to it and takes loads from it. A
// section queues a transport job when a load reaches it; the platform goes to the section, takes
// the load and carries it to the section its destination names: a floor "nF" or "nFloor" (n 1 to
// 4: the section of slot n - 1), or one of its sections by name; any other destination goes to the
// first section. One speed up and down, no return to an input level.
#include "devices/lifting/PlatformElevator.h"

class CGLElevator2 : public CPlatformElevator {
    KX_DECLARE_SERIAL(CGLElevator2)
public:
    static constexpr const char* kTypeText = "Elevator2";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 4;
    static constexpr int kPopup = 41;

    CGLElevator2();
    CGLElement* CreateInstance() override { return new CGLElevator2; }

    // ---- Element operations -------------------------------------------------------------------
    // The sections' connections: side 0 only.
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int AddIOSection(CGLElement* section) override;
    // Always room: a floor section hands a load over once the platform waits for it.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 1.0f; }

    // ---- The elevator's own settings and state --------------------------------------------------
    float GetVerticalSpeed() { return m_fVerticalSpeed; }
    void SetVerticalSpeed(float v) { m_fVerticalSpeed = v; }
    CGLElement* GetIOSection(int i) const { return Section(0, i); }
    // The section a load's destination text sends it to, or null: see the class comment.
    CGLElement* ChooseTarget(const CString& destination);

protected:
    const char* TypeText() const override { return kTypeText; }
    void AddSpeedRows(CParameterSheetBuilder& b) override;
    void SyncDefaultKeys(const ProfileTarget& t) override;
    float UpSpeed() const override { return m_fVerticalSpeed; }
    float DownSpeed() const override { return m_fVerticalSpeed; }
    CGLElement* ChooseTargetFor(CGLElement* load) override { return ChooseTarget(load->GetDestination()); }
    // Its top, less the platform's thickness.
    float LevelOf(CGLElement* target) override;
    // One of the elevator's own sections only.
    CGLElement* ReceiverNamed(const CString& name) override;
    // Only a floor section takes a load, through its outgoing place.
    bool HandTo(CGLElement* receiver, CGLElement* load) override;

    // Version 4 after the element part, read back to version 0 (read as 1).
    void WriteRecord(CArchive& ar) override;
    void ReadRecord(CArchive& ar) override;

private:

    float m_fVerticalSpeed = 0.7f;
};
