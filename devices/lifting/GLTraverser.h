#pragma once
// CGLTraverser: a transfer car that runs along a straight rail and carries loads sideways between
// the sections placed along it (its children). A load that comes onto the carriage names its
// section by its destination; the carriage drives to that section's position and hands the load
// over once the section has room. Transport jobs send the empty carriage to a position to wait for
// a load. In double mode the carriage takes two loads before it leaves and delivers both at the
// stop of the first.
//
// The input sections stand in the first child list (the next-device list), the output sections
// in the second (the previous-device list); the loads aboard are the element's two held loads.
// The double-mode flag is the element's track member, the arrived flag its stop flag.
#include <memory>

#include "core/AccelMotion.h"
#include "core/GLElement.h"

class CGeneralDialog;
class CParameterSheetBuilder;

class CGLTraverser : public CGLElement {
    KX_DECLARE_SERIAL(CGLTraverser)
public:
    static constexpr const char* kNamePrefix = "TRAVERSER_";
    static constexpr int kTraverserVersion = 4;
    // The traverser's pop-up of the element context menus.
    static constexpr int kTraverserPopup = 12;

    // The states of the carriage.
    enum State : int {
        Idle = 0,
        MovedByJob = 1,     // moving to, or waiting at, a job's position
        Carrying = 2,       // carrying its loads to their section
        NoSection = 3,      // the load's section is not on the traverser
        NextJobLoaded = 4,  // double mode: to the next job's position with one load aboard
    };

    CGLTraverser() { CGLTraverser::Init(); }
    ~CGLTraverser() override;
    CGLTraverser(const CGLTraverser&) = delete;
    CGLTraverser& operator=(const CGLTraverser&) = delete;
    CGLElement* CreateInstance() override { return new CGLTraverser; }

    // The element record, then the traverser's (version 4; versions 1 to 3 are converted); files
    // without the model header have the legacy layout.
    void Serialize(CArchive& ar) override;
    BOOL GetArrowState() override { return 0; }
    void BuildParameterList(CPtrList* list) override;
    BOOL OpenView() override { return FALSE; }
    int Init() override;
    // The job joins the queue, first in first out.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // An output section goes to the head of the previous-device list, an input section to the head
    // of the next-device list; 1 when it was not there yet, and then it is placed beside the rail.
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return TakeLoad(load); }
    BOOL AcceptLoad(CGLElement* load) override { return TakeLoad(load); }
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 0.0f; }
    float GetWorldX() override { return m_fPositionX; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    // A held load is forgotten (state 0); any other element leaves the section lists.
    void RemoveReference(CGLElement* element) override;

    // The section of that exact name: the next-device list first, then the previous-device list.
    virtual CGLElement* FindSection(CString name);
    // Where the carriage stops for the section of that name; negative when there is none.
    virtual float GetSectionPosition(const CString& name);

    // The accessor pairs of the parameter list.
    virtual float GetTraverserSpeed() { return m_fTraverserSpeed; }
    virtual void SetTraverserSpeed(float v) { m_fTraverserSpeed = v; }
    virtual int GetTraverserState() { return m_nTraverserState; }
    virtual void SetTraverserState(int v) { m_nTraverserState = v; }
    virtual float GetBaseHeight() { return m_fBaseHeight; }
    virtual void SetBaseHeight(float v) { m_fBaseHeight = v; }
    virtual float GetBaseWidth() { return m_fBaseWidth; }
    virtual void SetBaseWidth(float v) { m_fBaseWidth = v; }
    virtual float GetBaseLength() { return m_fBaseLength; }
    virtual void SetBaseLength(float v) { m_fBaseLength = v; }
    virtual float GetBodyHeight() { return m_fBodyHeight; }
    virtual void SetBodyHeight(float v) { m_fBodyHeight = v; }
    virtual float GetBodyWidth() { return m_fBodyWidth; }
    virtual void SetBodyWidth(float v) { m_fBodyWidth = v; }
    virtual float GetBodyLength() { return m_fBodyLength; }
    virtual void SetBodyLength(float v) { m_fBodyLength = v; }
    // The carriage position is the motion's; placing the carriage plans a move to where it stands.
    virtual float GetCarriagePosition() { return float(m_Motion.m_dPosition); }
    virtual void SetCarriagePosition(float position);
    virtual float GetRailWidth() { return m_fRailWidth; }
    virtual void SetRailWidth(float v) { m_fRailWidth = v; }
    virtual float GetHAcceleration() { return m_fHAcceleration; }
    virtual void SetHAcceleration(float v) { m_fHAcceleration = v; }
    virtual float GetHSlowTime() { return m_fHSlowTime; }
    virtual void SetHSlowTime(float v) { m_fHSlowTime = v; }
    virtual float GetHSlowLength() { return m_fHSlowLength; }
    virtual void SetHSlowLength(float v) { m_fHSlowLength = v; }
    virtual float GetStartAcceleration() { return m_fStartAcceleration; }
    virtual void SetStartAcceleration(float v) { m_fStartAcceleration = v; }
    virtual float GetStartSlowTime() { return m_fStartSlowTime; }
    virtual void SetStartSlowTime(float v) { m_fStartSlowTime = v; }
    virtual float GetStartSlowLength() { return m_fStartSlowLength; }
    virtual void SetStartSlowLength(float v) { m_fStartSlowLength = v; }

    CObList& GetJobList() { return m_JobList; }
    CAccelMotion& GetMotion() { return m_Motion; }
    int IsDoubleMode() { return GetTrackMember(); }
    int IsMovingForward() const { return m_bPositiveDirection; }
    // The position the current move goes to.
    float GetTargetX() const { return m_fTargetX; }

protected:
    // Out-of-range motion values are replaced, the profile set from them and the motion placed at
    // the carriage position.
    void UpdateMotionProfile();
    // The motion stands at the carriage position with nothing left to move.
    void PlaceMotionAtCarriage();
    // Takes the load (see the class comment); 0 when refused.
    int TakeLoad(CGLElement* load);
    // The load is held in the place, carried by the traverser at its origin.
    void HoldLoad(CGLElement*& place, CGLElement* load);
    // A section just added stands beside the rail, apart from the sections added before it.
    void PlaceNewSection(CGLElement* section, bool input);
    // Sends the carriage to the section the destination text names (state 2), or state 3.
    void HeadForDestination();
    // The head job: its position becomes the target, its section the destination text.
    void TakeHeadJob();
    // Offers the held load to the section of that name when it has room; true when taken.
    bool HandOver(CGLElement* load, const CString& sectionName);
    // Removes the elements of the list (copied, then emptied) and the held loads from the document.
    void RemoveOwnedElements(CObList& list);
    void RemoveHeldLoads();
    // Opens the sheet "Traverser" with its general page and on/off switch and answers its builder;
    // null when a sheet is open already (it is brought to the front).
    CParameterSheetBuilder* BeginSheet();
    // Fills the sheet builder's rows and adds the acceleration page.
    void AddTraverserRows(CParameterSheetBuilder& b);
    void AddAccelerationPage(CGeneralDialog* sheet);
    // Writes the acceleration page back (when the sheet has one) and updates the profile.
    void ApplyAccelerationPage();
    // The parameter entries shared with the traverser 2 (the list without the double mode).
    void AddTraverserParameters(CPtrList* list);
    // The record parts.
    void SerializeCurrentRecord(CArchive& ar);
    void SerializeLegacyRecord(CArchive& ar);

    CObList m_JobList;  // CMessage, owned
    CAccelMotion m_Motion;
    int m_bPositiveDirection = 0;
    int m_nTraverserState = Idle;
    float m_fCarriagePosition = 0.55f;
    float m_fRailWidth = 0.1f;
    // The carriage speed; the element record keeps a speed of its own, which the legacy layout
    // reads after this one.
    float m_fTraverserSpeed = 0.5f;
    float m_fBodyHeight = 0.3f;
    float m_fBodyWidth = 1.1f;
    float m_fBodyLength = 1.1f;
    float m_fBaseLength = 10.0f;
    float m_fBaseHeight = 0.1f;
    float m_fBaseWidth = 0.9f;
    float m_fHAcceleration = 0.4f;
    float m_fHSlowTime = 1.0f;
    float m_fHSlowLength = 0.05f;
    float m_fStartAcceleration = 0.4f;
    float m_fStartSlowTime = 0.0f;
    float m_fStartSlowLength = 0.0f;
    int m_nTraverserVersion = kTraverserVersion;
    // The target point of the current move (local; the plain traverser uses x only).
    float m_fTargetX = 0.0f, m_fTargetY = 0.0f, m_fTargetZ = 0.0f;
};
