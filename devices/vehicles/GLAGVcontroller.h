#pragma once
// CGLAGVcontroller: dispatches transport work to empty cars on car tracks. An input section linked
// to it on "ControlConnect1" reports each load it takes; the controller keeps one work entry per
// load (input section, load, destination) and moves it along four lists: waiting, assigned (its
// input section's name queued on the car track that carries the section), in transit (a car took
// the load) and arrived (the load reached its output section, linked on "ControlConnect2"). The
// work is closed when the load leaves the output section. While work is open it can switch on the
// devices on its "ControlConnect3" port, and switch them off when it is idle.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"

class CMessage;
struct ProfileTarget;

class CGLAGVcontroller : public CGLElement {
    KX_DECLARE_SERIAL(CGLAGVcontroller)
public:
    static constexpr const char* kIniSection = "AGV Controller";
    static constexpr const char* kNamePrefix = "CARTRACK_CONTROLLER_";
    // Its pop-up of the element context menu.
    static constexpr int kPopup = 100;
    static constexpr int kRecordVersion = 3;
    // The AGV-request flag of a load a car was sent to fetch.
    static constexpr int kClaimedFlag = 4;
    // The texts of a work entry.
    static constexpr const char* kInputDeviceName = "strInputDeviceName";
    static constexpr const char* kWorkName = "strWorkName";
    static constexpr const char* kDestinationName = "strDestinationName";

    CGLAGVcontroller();
    ~CGLAGVcontroller() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void* GetConnectionName(CString name) override { return FindAttachedByName(name); }
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The controller's own operations ------------------------------------------------------
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    // A new waiting work for the load that the requester (an input section) took.
    void AddWork(CGLElement* requester, CGLElement* load);
    // Deletes every work of the load, in whichever list.
    void RemoveWork(CGLElement* load);
    // The first work in transit to the section for the load has arrived.
    void MarkWorkArrived(CGLElement* section, CGLElement* load);
    // Deletes the arrived works of the load at the section; the load's AGV-request flags are
    // cleared once for every arrived work looked at.
    void RemoveWorkFor(CGLElement* section, CGLElement* load);
    // Whether an empty car may fetch the load (the one waiting at the track's input section): the
    // matching assigned work goes into transit. A load already claimed is refused.
    bool TakeWork(CGLElement* load);
    // The works assigned, in transit or arrived for the destination.
    int CountReservations(const CString& destination);
    // Work that is waiting, assigned or in transit.
    bool HasOpenWork();
    // The element linked under "ControlConnect1" with that name, else under "ControlConnect2", or null.
    CGLElement* FindAttachedByName(const CString& name);

    int GetReserveCount() const { return m_nReserveCount; }
    void SetReserveCount(int count) { WakeUp(); m_nReserveCount = count; }
    int GetCarPowerMode() const { return m_nCarPowerMode; }
    void SetCarPowerMode(int mode) { WakeUp(); m_nCarPowerMode = mode; }
    int GetDeliveringLogic() const { return m_nDeliveringLogic; }
    void SetDeliveringLogic(int logic) { m_nDeliveringLogic = logic; }
    CObList& GetWaitingWork() { return m_lstWaitingWork; }
    CObList& GetAssignedWork() { return m_lstAssignedWork; }
    CObList& GetTransitWork() { return m_lstTransitWork; }
    CObList& GetArrivedWork() { return m_lstArrivedWork; }
    const CLocalMatrixCalculator& GetLocalMatrix() const { return m_localMatrix; }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Moves waiting work on to its car track while its output section has room.
    void ReleaseWaitingWork();
    // Switches the devices on "ControlConnect3" by the open work.
    void RequestCarPower();
    void DeleteAllWork();

    int m_nReserveCount = 1;
    CObList m_lstWaitingWork{10};   // CMessage, owned
    CObList m_lstAssignedWork{10};  // CMessage, owned
    CObList m_lstTransitWork{10};   // CMessage, owned
    CObList m_lstArrivedWork{10};   // CMessage, owned
    CLocalMatrixCalculator m_localMatrix;
    int m_nCarPowerMode = 0;
    int m_nDeliveringLogic = 0;
    int m_nAGVVersion = kRecordVersion;
};
