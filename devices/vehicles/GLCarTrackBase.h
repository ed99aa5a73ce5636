#pragma once
// CGLCarTrackBase: a straight guide track that moves the cars on it. Every sub-step the track
// advances each car it carries (cars are its child loads, head = nearest the end), keeps a tenth of
// a car's length between them, stops a car at its stop position, turns a car round at a dead end,
// looks ahead through short empty tracks and hands cars over to the next or previous device. An
// attached input section and output section are the places where cars take and put down loads:
// an entering car is routed to the section its destination names.
#include <array>
#include <memory>

#include "core/GLElement.h"

class CGLCar;
class CGLInputSection;
class CGLOutputSection;
class CStateTable;
struct ProfileTarget;

class CGLCarTrackBase : public CGLElement {
    KX_DECLARE_SERIAL(CGLCarTrackBase)
public:
    static constexpr const char* kNamePrefix = "CARTRACK_BASE_";
    static constexpr const char* kDefaultsSection = "CarTrackBase";
    static constexpr int kCarTrackPopup = 13;
    static constexpr int kTrackVersion = 5;
    // Occupancy states (their ids are stored).
    enum Occupancy : int { kEmpty = 0, kOneForward, kOneBackward, kAllForward, kAllBackward, kMixed, kStateCount };
    // Occupancy events.
    enum OccupancyEvent : int {
        kEnterForward = 0, kEnterBackward, kLeftAtStart, kLeftAtEnd, kLeftMiddle, kOneLeft,
        kSingleReversed, kForwardConvoyReversed, kBackwardConvoyReversed, kMixedOnlyForward, kMixedOnlyBackward
    };

    CGLCarTrackBase();
    ~CGLCarTrackBase() override;
    CGLCarTrackBase(const CGLCarTrackBase&) = delete;
    CGLCarTrackBase& operator=(const CGLCarTrackBase&) = delete;
    CGLElement* CreateInstance() override { return new CGLCarTrackBase; }

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void DropStaleConnections() override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    bool GetExitInfo(int* a, int* b) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void ChangeSpeed(float speed) override { m_fCurrentSpeed = speed; }
    float GetCurrentSpeed() override { return m_fCurrentSpeed; }
    float GetWorldX() override { return m_fWorldEnd[0]; }
    float GetWorldY() override { return m_fWorldEnd[1]; }
    float GetWorldZ() override { return m_fWorldEnd[2]; }
    // Point 0 is the start on the centre line at the track's height, as the drawing last stored it
    // (answer 1); there is no other point (answer 0, nothing written).
    BOOL GetConnectionPoint(int index, float* x, float* y, float* z) override;
    // Kind 0: the end point on the centre line at the track's height (answer 1).
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    void SelectHeldObjects() override;
    // The attached input or output section of that name (the input section first), or null.
    void* GetConnectionName(CString name) override;
    int Init() override;
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return NotifyStatusChanged(load, nullptr); }
    int NotifyStatusChanged(CGLElement* load, CGLElement* source) override;
    int IsStopped() override { return FindStoppedCar() != nullptr; }
    CString GetDestination() override;
    BOOL AcceptLoad(CGLElement* load) override { return AcceptLoadFromPrevious(load); }
    BOOL AcceptLoadFromPrevious(CGLElement* load) override;
    BOOL AcceptLoadFromNext(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* a, CGLElement* b) override { return GetFreeSpaceFromHead(a, b); }
    float GetFreeSpaceFromHead(CGLElement* a, CGLElement* b) override;
    float GetFreeSpaceFromTail(CGLElement* a, CGLElement* b) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    void RemoveReference(CGLElement* element) override;
    // Forgets an input or output section that a reading deleted.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    float GetDimensionForKind(int kind, int which) override;
    int ComputeCurve(int useAngle, float angle, float* endX, float* endZ, float startX, float startZ) override;
    void SyncDefaultParameters(int write) override;
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }

    // ---- Own operations -----------------------------------------------------------------------
    // Takes a car as a forward car at x = 0 (a car returning to its start, a sorter's tray); 0 when
    // an occupied track's tail car stands ahead of the car's present x.
    virtual int InsertCar(CGLCar* car);
    // Takes the car off the track and recomputes the state; 0 when it is not on the track.
    virtual int RemoveCar(CGLCar* car);
    // Free length where a backward (ahead: forward) car enters, plus the distance so far, extended
    // through short empty tracks.
    virtual float GetFreeSpaceBehind(CGLElement* origin, CGLCar* car, float distance, int* depth);
    virtual float GetFreeSpaceAhead(CGLElement* origin, CGLCar* car, float distance, int* depth);
    virtual int GetObeyTrackSpeed() { return m_nObeyTrackSpeed; }
    virtual void SetObeyTrackSpeed(int on) { m_nObeyTrackSpeed = on; }
    virtual float GetTrackSpeed() { return m_fTrackSpeed; }
    virtual void SetTrackSpeed(float speed) { m_fTrackSpeed = speed; }
    virtual int IsTrackVisible() { return m_bDisplayFlag2; }
    virtual int IsArrowVisible() { return m_bDisplayFlag3; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);

    // Queues a destination for the next empty car returning to "BASE".
    void AddDestination(const CString& name) { m_lstDestinationQueue.AddTail(name); }
    CStringList& GetDestinationQueue() { return m_lstDestinationQueue; }
    // The colour, visibility and track-speed rows of the sheet.
    void AddTrackSheetRows(class CParameterSheetBuilder& builder);
    // Cars take the track speed while it is imposed, else their own speed.
    void ApplyTrackSpeedToCars();
    int GetOccupancyId() const;
    // Makes the state of that id current (0..5; any other id changes nothing).
    void SetOccupancyById(int id);
    int GetCarCount() const { return m_nCarCount; }
    CGLInputSection* GetInputSection() const { return m_pInputSection; }
    CGLOutputSection* GetOutputSection() const { return m_pOutputSection; }
    // The first car whose stop flag is set, or null.
    CGLCar* FindStoppedCar();

protected:
    void FireOccupancy(int event);
    // The state that the cars on the track show: by count and directions.
    void RecomputeOccupancy(int count);
    void PlaceCar(CGLCar* car, float x);
    void RouteEnteringCar(CGLCar* car, bool heldCarBefore);
    void HandOutQueuedDestination(CGLCar* car);
    CGLElement* FindAGVController();
    // The step routines.
    void StepSingleForward(float dt);
    void StepSingleBackward(float dt);
    void StepConvoyForward(float dt, bool mixed);
    void StepConvoyBackward(float dt, bool mixed);
    // How far the front car may still travel toward the end (toward the start), the next device's
    // free length included.
    float RoomAhead(CGLCar* car);
    float RoomBehind(CGLCar* car);
    // Stops the car at its stop position when it has reached it; true when it did.
    bool StopTest(CGLCar* car, float dt);
    bool HandOverForward(CGLCar* car);
    bool HandOverBackward(CGLCar* car);
    void AfterDeparture(int event);
    void SyncDefaultKeys(const ProfileTarget& t);
    // Drawing a selected or changed track: the start (0, height, 0) and the end (endX, height, endZ)
    // of its top in world coordinates; the attached sections work out their places again.
    void UpdateWorldEnds(DrawingView* view, float endX, float endZ);
    // The red direction arrow of that length, unlit, just over the top at z across the track.
    void DrawDirectionArrow(float z, float length) const;

    CGLOutputSection* m_pOutputSection = nullptr;
    CGLInputSection* m_pInputSection = nullptr;
    CStringList m_lstDestinationQueue;
    int m_nCarCount = 0;
    std::array<std::unique_ptr<CStateTable>, kStateCount> m_states;
    CStateTable* m_pOccupancyState = nullptr;
    int m_nTrackVersion = kTrackVersion;
    float m_fCurrentSpeed = 2.0f;
    int m_nObeyTrackSpeed = 0;
    float m_fTrackSpeed = 1.0f;
    float m_fWorldStart[3] = {0.0f, 0.0f, 0.0f};
    float m_fWorldEnd[3] = {0.0f, 0.0f, 0.0f};
};
