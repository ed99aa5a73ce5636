#pragma once
// CGLLifter: a vertical lift for up to four floors, worked by instruction-list workers rather than
// by conveyors. A worker calls the lift to a floor, may reserve it, puts a load on its platform at
// one floor, sends it to another and takes the load off there; when the platform arrives at a
// floor the lift tells the job manager linked for that floor. Each floor has a put-in and a
// take-out side, one of the platform's four edges, turned by document commands; the lift publishes
// their world positions for the workers to walk to, and owns one I/O point per floor (from its own
// floor up), a child that marks both sides with arrows.
//
// Floors are numbered 1 to 4 in the worker interface; the per-floor arrays are indexed 0 to 3.
// Sides: 0 the -x edge, 1 the -z edge, 2 the +x edge, 3 the +z edge of the platform, at the floor's
// height in the lift's frame.
#include "core/GLElement.h"

class CGLLifterIOPoint;
struct ProfileTarget;

class CGLLifter : public CGLElement {
    KX_DECLARE_SERIAL(CGLLifter)
public:
    static constexpr const char* kNamePrefix = "LIFTER_";
    static constexpr const char* kTypeText = "Lifter";
    static constexpr const char* kDefaultsSection = "Lifter";
    static constexpr int kRecordVersion = 4;
    static constexpr int kMaxFloors = 4;
    // The lift's pop-up of the element context menus.
    static constexpr int kLifterPopup = 97;
    // The side commands: put-in and take-out side of floor 1, then floor 2, ... floor 4.
    static constexpr UINT kFirstSideCommand = 33609;
    static constexpr UINT kLastSideCommand = 33616;
    enum : int { kIdle = 1, kMoving = 2 };

    CGLLifter();
    ~CGLLifter() override;
    CGLLifter(const CGLLifter&) = delete;
    CGLLifter& operator=(const CGLLifter&) = delete;

    // ---- Element operations ----------------------------------------------------------------------
    // After the element's record: version 4, the sizes and speed, the floor count (1 to 4; any other
    // count is a damaged record), the floors' levels and job ports, the floors, the platform level,
    // state and reservation, then from version 2 the sides and the column switch, from version 3 the
    // mark switch. A lift read from an older record creates its I/O points once the model is loaded.
    void Serialize(CArchive& ar) override;
    // A record that failed lets go of its points and its load (the load deletes them).
    void ForgetFailedRead() override;
    // Creates the I/O points when the lift has none.
    void OnModelLoaded() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    BOOL HasLoad() override { return m_pLoad != nullptr; }
    // The world position of the take-out (put-in) side of the floor a text names: "nF" for floor n
    // from 1 to the floor count (every "F" removed, the leading number read); any other text
    // names floor 1.
    void GetExitPositionAt(CString floor, float* x, float* y, float* z) override;
    void GetEntryPositionAt(CString floor, float* x, float* y, float* z) override;
    int Init() override;
    // The lift goes back to its own floor, unreserved and idle; a load on the platform stays. The
    // I/O points are made anew when some are missing.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A lift is not copied: both say so and do nothing.
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;
    // The move towards the target floor and the arrival report.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Selected with the lift (deleted, copied, undone with it): its load and its I/O points.
    void SelectHeldObjects() override;
    // The platform load and an I/O point that leave are forgotten.
    void RemoveReference(CGLElement* element) override;
    // Placed by a click: the floor levels from the document's floor heights, measured from the
    // lift's own height, and the I/O points.
    void AfterCreate() override;
    // The defaults of section "Lifter" of the settings file.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void WriteDefaults(CString section, CString path);
    void ReadDefaults(CString section, CString path);

    // ---- Accessors -------------------------------------------------------------------------------
    float GetVerticalSpeed() { return m_fVerticalSpeed; }
    void SetVerticalSpeed(float v) { m_fVerticalSpeed = v; }
    float GetPlatformWidth() { return m_fPlatformWidth; }
    void SetPlatformWidth(float v) { m_fPlatformWidth = v; }
    float GetPlatformHeight() { return m_fPlatformHeight; }
    void SetPlatformHeight(float v) { m_fPlatformHeight = v; }
    float GetPlatformLength() { return m_fPlatformLength; }
    void SetPlatformLength(float v) { m_fPlatformLength = v; }
    float GetColumnDiameter() { return m_fColumnDiameter; }
    void SetColumnDiameter(float v) { m_fColumnDiameter = v; }
    float GetLifterHeight() { return m_fLifterHeight; }
    void SetLifterHeight(float v) { m_fLifterHeight = v; }
    int GetColumnVisible() { return m_bColumnVisible; }
    void SetColumnVisible(int on) { m_bColumnVisible = on; }
    int GetIOMarkVisible() { return m_bIOMarkVisible; }
    void SetIOMarkVisible(int on) { m_bIOMarkVisible = on; }

    int GetCurrentFloor() const { return m_nCurrentFloor; }
    int GetTargetFloor() const { return m_nTargetFloor; }
    int GetState() const { return m_nState; }
    int IsReserved() const { return m_bReserved; }
    int GetFloorCount() const { return m_nFloorCount; }
    float GetPlatformLevel() const { return m_fPlatformLevel; }
    // The stored level of a floor index (0 to 3); 0 outside.
    float GetStoredFloorLevel(int index) const;
    void SetStoredFloorLevel(int index, float level);
    // The job port number of a floor index; 0 outside.
    int GetFloorJobPort(int index) const;
    // The sides of floor n (1 to 4); -1 outside.
    int GetInputDirection(int floor) const;
    int GetOutputDirection(int floor) const;

    // ---- Worker operations (floors from 1) ------------------------------------------------------
    // Sends the lift to floor n: 1; 0 for a floor outside 1 to the floor count.
    int CallToFloor(int floor);
    // The cooperative lock among workers: 1 when it changed, 0 when it was so already.
    int Reserve();
    int Release();
    // At the platform's floor with nothing on it: unless testOnly, the load goes onto the platform;
    // 1. 0 at another floor or with a load on the platform.
    int PutLoad(CGLElement* load, int floor, int testOnly);
    // The platform's load taken off at its floor; null at another floor or without a load.
    CGLElement* TakeLoad(int floor);
    // n when a load is ready at floor n (the platform's floor); 0 at another floor, without a load,
    // or for an empty pallet.
    int IsLoadReady(int floor);

    // ---- Sides -----------------------------------------------------------------------------------
    // Turns the put-in (take-out) side of floor n to the next side; nothing outside the floors.
    void RotateInputDirection(int floor);
    void RotateOutputDirection(int floor);
    // The unit vector (x, z) of a side.
    static void SideVector(int side, float* x, float* z);
    // The side positions of every floor from the placement chain, into the published points.
    void RefreshSidePositions();

    // ---- I/O points ------------------------------------------------------------------------------
    // The lift's I/O points in order (the next-device list).
    int GetIOPointCount() { return GetLinkList1().GetCount(); }
    CGLLifterIOPoint* GetIOPoint(int i);
    // The I/O point of a floor index, or null.
    CGLLifterIOPoint* FindIOPointOfFloor(int index);
    // One I/O point for each floor index from the lift's own up (needs a document).
    void CreateIOPoints();
    // The height of floor index i in the lift's frame: its I/O point's y, else its stored level.
    float GetFloorLevel(int index);
    // The first floor index the lift serves: its own floor, kept within its floors.
    int GetBaseFloorIndex() const;

private:
    struct Point {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    void SyncDefaultKeys(const ProfileTarget& target);
    // Every I/O point reset, detached and handed to the document for deletion; the list emptied.
    void DropIOPoints(bool deferred);
    void ReportArrival(const CString& port, CGLElement* load);
    // The floor a position query names (1 to the floor count).
    int FloorOfText(const CString& text) const;
    void SidePoint(int index, int side, Point& out);
    // The side of floor n (1 to the floor count) of the table turned to the next one.
    void TurnSide(int* sides, int floor);

    int m_nLifterVersion = kRecordVersion;
    int m_nCurrentFloor = 1;
    int m_nTargetFloor = 1;
    float m_fPlatformLevel = 0.0f;
    float m_fVerticalSpeed = 0.7f;
    int m_nFloorCount = kMaxFloors;
    float m_fFloorLevel[kMaxFloors] = {};
    int m_nFloorJobPort[kMaxFloors] = {1, 2, 3, 4};
    float m_fPlatformWidth = 1.1f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformLength = 1.2f;
    float m_fColumnDiameter = 0.15f;
    float m_fLifterHeight = 5.0f;
    int m_nState = kIdle;
    int m_bReserved = 0;
    int m_nInputDirection[kMaxFloors] = {};
    int m_nOutputDirection[kMaxFloors] = {};
    Point m_EntryPoint[kMaxFloors];
    Point m_ExitPoint[kMaxFloors];
    int m_bColumnVisible = 1;
    int m_bIOMarkVisible = 1;
};
