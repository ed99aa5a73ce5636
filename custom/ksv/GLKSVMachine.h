#pragma once
// CGLKSVMachine: a processing machine of the KSV line. Parts come in through attached input
// sections, are worked on for the time of the current process, may be turned into other parts
// and leave through output sections; a host outside steers the machine and hears its status.
//
// This form holds the machine's data: members and defaults, the record, the value protocol, the
// parameter list, the attaching of sections and the lookups of the work cycle.
//
// Base members with a meaning of their own here: the child list holds the arriving parts (accepted,
// moving to the process position), the second child list the parts in the machine; the stop flag
// marks a delivery announced and not yet accepted; the destination text names the input section of
// the delivery being served; named-link map 1 holds the report gateways, map 2 the linked elements
// whose loads decide WORK or IDLE.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/conveyors/sections/PartSectionPair.h"

class CMachineProcess;
class CDXFDataEntry;
class CMessage;
class DrawingView;

class CGLKSVMachine : public CGLElement {
    KX_DECLARE_SERIAL(CGLKSVMachine)
public:
    static constexpr const char* kNamePrefix = "KSV_MACHINE_";
    static constexpr int kVersion = 8;

    enum Status { kStatusNone = -1, kWork = 0, kLock, kIdle, kFail, kBreak, kSetup };

    // The change-over time from one process to another.
    struct ChangeTime {
        int from = 0;
        int to = 0;
        float seconds = 0.0f;
    };

    CGLKSVMachine();
    // Deletes what the machine owns; unless the document is closing, its parts, sections and tools
    // leave the model and the group and the parent forget the machine.
    ~CGLKSVMachine() override;
    CGLKSVMachine(const CGLKSVMachine&) = delete;
    CGLKSVMachine& operator=(const CGLKSVMachine&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // After the element part: always version 8 written; a record newer than 8 is refused.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    // Arriving parts, parts in the machine and the loads of the attached sections.
    int GetLoadCount() override;
    int Init() override;
    // A delivery notice, kept until served.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Attaches a section (or any element) to the machine.
    int AddIOSection(CGLElement* section) override;
    // A new tool element entered in the model: a box over the middle of the table at its +z side,
    // half a metre above it, drawn by the machine and moved by the tool animation (command 33698).
    CGLElement* AddNewTool();
    // The work state back to waiting; nothing else changes.
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    // Forgets the sections and tools that a reading deleted.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // The tools need not be the machine's children: the document tells the machine of every removal.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    CGLElement* CreateInstance() override;
    int HasDefaultParameters() override { return 1; }
    // The machine's length while it can take a part from the sender, else 0.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // Forwards to the acceptance.
    BOOL AcceptLoad(CGLElement* load) override;
    // The acceptance of a part announced by the delivery notice being served.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    // The work cycle; 0 while the power is off.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // "SetUpNextProcess", "SetBreakPeriod" and "SetReportEvent"; every other command is ignored.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    void SetPower(int power) override;
    // A conveyor table (or the loaded model) in the colour of the status, with the attached
    // sections, the parts and the first tool in the machine's frame.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The model's list as the base compiles it, its entities in the status colour unless they have
    // a colour of their own and neither the machine nor the document asks for the status colour.
    void BuildDisplayList(int list, CDXFDataEntry* drawing, float sx, float sy, float sz) override;
    int ApplySelectionColor() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The sheet "KSVMachine Parameters" with the process page last; an open sheet comes to the front.
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;

    // ---- The machine's own operations ---------------------------------------------------------
    // The current GL colour becomes the colour of the display status.
    virtual void SetStatusColour();
    // Sends the report of a subscribed event ("StatusChanged", "UnloadPart") through its gateway.
    virtual void FireReportEvent(const CString& event, CGLElement* subject);
    // Fills every parameter of the message with the element's value of the same name.
    virtual void FillValuesFor(CGLElement* element, CMessage& message);
    // The attached section with that element name, or null.
    virtual CGLElement* FindSection(const CString& name);
    virtual int GetArrowFlag() { return GetDisplayFlag2(); }
    virtual void SetOutputPositionX(float v) { m_fOutputX = v; }
    virtual float GetOutputPositionX() { return m_fOutputX; }
    virtual void SetOutputPositionY(float v) { m_fOutputY = v; }
    virtual float GetOutputPositionY() { return m_fOutputY; }
    virtual void SetOutputPositionZ(float v) { m_fOutputZ = v; }
    virtual float GetOutputPositionZ() { return m_fOutputZ; }
    virtual float GetLoadTime() { return m_fLoadTime; }
    virtual void SetLoadTime(float seconds) { m_fLoadTime = seconds; }
    virtual float GetUnloadTime() { return m_fUnloadTime; }
    virtual void SetUnloadTime(float seconds) { m_fUnloadTime = seconds; }
    // The process time of the definition the name finds; an unknown name changes nothing.
    virtual void SetProcessTime(const CString& processName, float seconds);
    virtual float GetProcessTime(const CString& processName);
    // Every change-time record of the two processes the names find gets the time.
    virtual void SetChangeTime(const CString& fromName, const CString& toName, float seconds);
    virtual float GetChangeTime(const CString& fromName, const CString& toName);

    // ---- Lookups of the work cycle ------------------------------------------------------------
    // The definition numbered as the current process; null for none.
    CMachineProcess* FindCurrentProcess();
    // The number is the value of the name's last two characters ("Process07" gives 7); the first
    // definition with it, or null.
    CMachineProcess* FindProcessByName(const CString& name);
    static int ProcessNumberOfName(const CString& name);
    // The part name of the first pair of the input (or output) map with that section name; empty
    // when none.
    CString MapSectionToPart(const CString& sectionName, bool output);
    // The attached section of the first pair of the chosen map with that part name; null when the
    // pair or the section is missing.
    CGLElement* FindSectionForPart(const CString& partName, bool output);
    // The time of the first change-time record of the two numbers; 0 when none.
    float GetChangeTimeByNumbers(int from, int to);

    // ---- Work cycle -----------------------------------------------------------------------------
    bool CanAcceptPart(CGLElement* sender);
    // Replaces the parts in the machine by the process's output parts.
    void MakeOutputParts(CMachineProcess* process);
    // The change-over to the requested process (from the waiting state).
    void StartNextProcess();
    CObList& GetReportSubscriptions() { return m_reports; }
    // The machine's placement frame, which converts delivery points into machine coordinates.
    CLocalMatrixCalculator& GetFrame() { return m_frame; }

    // ---- Data access ---------------------------------------------------------------------------
    // Appends a definition under the next process number; the machine owns it.
    CMachineProcess* AddProcess();
    CObList& GetProcesses() { return m_processes; }
    CObList& GetSections() { return m_sections; }
    CObList& GetTools() { return m_tools; }
    CObList& GetJobs() { return m_jobs; }
    PartSectionPairList& GetInputMap() { return m_inputMap; }
    PartSectionPairList& GetOutputMap() { return m_outputMap; }
    std::vector<ChangeTime>& GetChangeTimes() { return m_changeTimes; }
    void AddInputPair(const CString& part, const CString& section);
    void AddOutputPair(const CString& part, const CString& section);

    int m_nVersion = kVersion;
    int m_nBeltKind = 0;
    int m_bLegs = 1;
    int m_bOutputsMade = 0;
    int m_nProcessNo = 0;
    int m_nNextProcessNo = 1;
    int m_nReserved = 1;
    int m_nState = 0;
    int m_nStatus = kStatusNone;
    float m_fTimer = 0.0f;
    float m_fLoadTime = 5.0f;
    float m_fUnloadTime = 5.0f;
    float m_fSpareTime = 10.0f;
    float m_fSetupTime = 0.0f;
    // WORK, LOCK, IDLE, FAIL, BREAK, SETUP, then the belt: red, green, blue each.
    float m_statusColors[6][3] = {};
    float m_colorBelt[3] = {0.5f, 0.5f, 0.8f};
    float m_fProcessX = 0.0f, m_fProcessY = 0.0f, m_fProcessZ = 0.0f;
    float m_fEntryX = 0.0f, m_fEntryY = 0.0f, m_fEntryZ = 0.0f;
    float m_fCutLength = 0.0f;
    int m_nToolAnimation = 0;
    float m_fToolOffsetX = 0.0f, m_fToolOffsetY = 0.0f, m_fToolOffsetZ = 0.0f;
    int m_nMTBF = 10000;
    int m_nRecoveryTime = 1800;
    int m_nUsageHours = 0;
    float m_fUsageSeconds = 0.0f;
    float m_fUsageSlice = 0.0f;
    float m_fBreakPeriod = 0.0f;
    int m_bUseStatusColor = 0;
    int m_bZLoadUnload = 0;
    CString m_strNextProcessName;
    CString m_strLotName;

private:
    void DeleteOwned();
    // Sets the display status; a change is reported (and the model marked when asked).
    void ChangeStatus(int status, bool mark);
    // WORK when one of the linked elements holds a load, IDLE otherwise.
    int LinkedStatus();
    void TakeDeliveryNotice();
    void StepLoading(float dt, CMachineProcess* process);
    void StepProcessing(float dt, CMachineProcess* process);
    void StepUnloading(float dt, CMachineProcess* process);
    // Offers a part to the output section; true when the section took it.
    bool HandOver(CGLElement* part, CGLElement* section, int linked, bool timed);

    CLocalMatrixCalculator m_frame;
    CObList m_reports{10};  // report subscriptions (CMessage, owned), one per event

    float m_fOutputX = 0.0f, m_fOutputY = 0.0f, m_fOutputZ = 0.0f;
    // Set while the model's list is compiled with every entity in the status colour.
    bool m_bModelInStatusColour = false;
    CObList m_jobs{10};       // pending delivery notices (CMessage, owned), oldest first
    CObList m_sections{10};   // attached sections (the document owns them)
    CObList m_processes{10};  // CMachineProcess, owned
    PartSectionPairList m_inputMap;
    PartSectionPairList m_outputMap;
    std::vector<ChangeTime> m_changeTimes;
    CObList m_tools{10};  // tool elements (the document owns them)
};
