#pragma once
// CGLKVTTerminal: the chute terminal of the KVT piece-sorting line. At the foot of every chute a
// small table carries a box frame into which the chute's items fall, with a stopper plate at its +x
// end that holds the chute back. The terminal counts what it holds (by number, area or volume),
// declares the chute full and has a worker exchange the box (or cancels the full state after a set
// time), raises its stopper after an item that completed a product line, and tells its sorter
// controller what happened. It is a temporary-placement area: the base keeps its places,
// arrangement, job-request groups and job-request table.
//
// Sizes: the element length and width are the box frame's, the element height the table's
// (the top on which the frame stands); the table's own length and width are members.
//
// Partners by port: "ControlConnect2" the sorter controller (the terminal's own links first, then
// the controller that linked itself to it), "ControlConnect1" the pack station,
// "JobRequestConnect2" packing job managers, "JobRequestConnect3" box-exchange job managers.
//
// Files: GLKVTTerminal.cpp (construction, defaults, reset, record), GLKVTTerminalFill.cpp (fill
// level, hand-over, stopper, chute-full cycle, step and work requests), GLKVTTerminalDraw.cpp
// (drawing and hand-over points), GLKVTTerminalSheet.cpp (sheet, parameter lists, settings-file
// defaults, pop-up).
#include "devices/buffers/GLKarioki.h"

class CGLKVTSorterController;
class CGLKVTPackStation;
class CGLJobManager;

class CGLKVTTerminal : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLKVTTerminal)
public:
    static constexpr const char* kNamePrefix = "KVT_TERMINAL_";
    static constexpr const char* kTerminalDefaultsSection = "Sorter Terminal";
    static constexpr int kTerminalVersion = 9;
    static constexpr int kTerminalTypeCode = 130;
    static constexpr int kTerminalPopup = 82;
    // Full judgement.
    enum : int { kFullNone = 0, kFullByCount = 1, kFullByArea = 2, kFullByVolume = 3 };

    // The serial factory's terminal: the area's Init, then the terminal's.
    CGLKVTTerminal();
    // The add command's terminal at a clicked point: colours 1 to 3, Init, then the placement; the
    // entry space is the frame width.
    CGLKVTTerminal(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLKVTTerminal; }

    // ---- Element operations --------------------------------------------------------------------
    // The area's record, then the terminal's eleven rows (version 9); the base's capacity limit is
    // 0 after reading, whatever the version.
    void Serialize(CArchive& ar) override;
    // Whether the box exchange was asked is in no record: a terminal read full, without
    // auto-cancel, with its sorter controller and its exchange manager linked had asked already
    // (under the no-stop handling only while its stopper is down), and does not ask again.
    void OnModelLoaded() override;
    // The area's take-out by barcode (any item for ""); the fill level follows.
    CGLElement* FindChildByName(CString name) override;
    int GetTypeCodeEx() override { return kTerminalTypeCode; }
    bool GetEntryInfo(int* a, int* b) override {
        *a = *b = 0;
        return true;
    }
    // The full count stands for the area's capacity limit.
    int GetLimit() override { return m_nFullCount; }
    void SetLimit(int limit) override { m_nFullCount = limit; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The top centre of the table, and the take-out and put-in points 0.3 m beyond the table's edge
    // on the side the output and input directions name (0 front, the -x end; 1 right, +z; 2 left).
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // Point 0: the table's +x end at floor level, 1; any other point 0 (outputs untouched).
    BOOL GetConnectionPoint(int index, float* x, float* y, float* z) override;
    // The table's -x end at floor level.
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    // Sizes, colour 4, no flags, counts or sums; the arrangement over the frame; then the type's
    // stored defaults unless Ctrl is held.
    int Init() override;
    // The area's reset, then the counts, sums, requests and stopper cleared; a running full
    // auto-cancel keeps running.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A carton or folding container sets the stopper and branch flags its sorting stamped on it,
    // is placed by the area and counted into the fill level; anything else is only placed.
    BOOL AcceptLoad(CGLElement* load) override;
    // 0 while the stopper is up or the chute is full, else 10.0.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The chute-full check, then the area's own step.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The sheet "piece sorter parameters".
    int EditProperties() override;
    int ApplyProperties() override;
    int HasDefaultParameters() override { return 1; }
    // 1 writes the type's defaults (section "Sorter Terminal"), 0 reads them.
    void SyncDefaultParameters(int write) override { ExchangeDefaults(write); }
    // The area's take-out of the next item; the fill level follows.
    int TakeNextLoad(CObject*& out) override;
    // The settings-file operations of the area: "%-f" formatting, the terminal's keys.
    CString FormatFloat(float value) override;
    void WriteDefaults(const char* section, const char* path) override;
    void ReadDefaults(const char* section, const char* path) override;

    // ---- The terminal's own operations, in slot order ------------------------------------------
    // Logs the chute-full event (with a controller) and starts the auto-cancel timer.
    virtual void StartFullAutoCancel(float time);
    // The box has been exchanged: counts, sums, timer and exchange request cleared; a linked
    // controller logs the reset and hears that the chute is no longer full.
    virtual void ResetChuteFull();
    virtual CString GetChuteNo() { return m_strChuteNo; }
    virtual int IsStopperUp() { return m_bStopperUp; }
    // The sorter controller sets the stopper; a pending packing request to a terminal that drops
    // automatically is kept (the stopper stays) instead.
    virtual void SetStopper(int up, int pending);
    virtual int GetAutoDrop() { return m_bAutoDrop; }
    virtual void SetAutoDrop(int on) { m_bAutoDrop = on; }
    virtual void SetChuteNo(CString chute) { m_strChuteNo = chute; }
    virtual void SetStopperUp(int up) { m_bStopperUp = up; }
    virtual float GetTableLength() { return m_fTableLength; }
    virtual void SetTableLength(float v) { m_fTableLength = v; }
    virtual float GetTableWidth() { return m_fTableWidth; }
    virtual void SetTableWidth(float v) { m_fTableWidth = v; }
    virtual float GetFrameHeight() { return m_fFrameHeight; }
    virtual void SetFrameHeight(float v) { m_fFrameHeight = v; }
    virtual float GetFrameThickness() { return m_fFrameThickness; }
    virtual void SetFrameThickness(float v) { m_fFrameThickness = v; }
    virtual float GetStopperHeight() { return m_fStopperHeight; }
    virtual void SetStopperHeight(float v) { m_fStopperHeight = v; }
    virtual float GetStopperThickness() { return m_fStopperThickness; }
    virtual void SetStopperThickness(float v) { m_fStopperThickness = v; }
    virtual float GetFullArea() { return m_fFullArea; }
    virtual void SetFullArea(float area) { m_fFullArea = area; }
    virtual float GetFullVolume() { return m_fFullVolume; }
    virtual void SetFullVolume(float volume) { m_fFullVolume = volume; }
    virtual float GetFullColorRed() { return m_fFullColor[0]; }
    virtual void SetFullColorRed(float v) { m_fFullColor[0] = v; }
    virtual float GetFullColorGreen() { return m_fFullColor[1]; }
    virtual void SetFullColorGreen(float v) { m_fFullColor[1] = v; }
    virtual float GetFullColorBlue() { return m_fFullColor[2]; }
    virtual void SetFullColorBlue(float v) { m_fFullColor[2] = v; }
    virtual int IsStopperRaised() { return m_bStopperUp; }

    // ---- Fill level and chute-full cycle ----------------------------------------------------------
    // True when the selected measure has reached its positive threshold (the chute is full).
    bool IsFull() override;
    // The full state as the workers' callers name it.
    int IsChuteFull() { return IsFull() ? 1 : 0; }
    // Adds (add non-zero) or removes the load's measure (never below 0) and tells the controller
    // of a change of the full state (or starts the auto-cancel timer).
    void UpdateFillLevel(CGLElement* load, int add);
    // A full chute asks for a box exchange, unless no controller is linked or the controller's
    // full chutes do not stop the line.
    void RequestBoxExchange();
    // The controller marks the chute full while full chutes do not stop the line: the exchange is
    // asked for unless it was already or the stopper is up.
    virtual void RequestBoxExchangeIfIdle();
    // The first job manager on the port that serves the terminal's job-request group; null when
    // none.
    CGLJobManager* FindJobManager(const CString& port);
    // Raises the stopper while the terminal holds an item; the stopper state.
    virtual int HoldIfLoaded();
    // The first sorter controller on "ControlConnect2"; null when none.
    CGLKVTSorterController* FindSorterController();

    // ---- Packing work and automatic drop ----------------------------------------------------------
    int IsPackingRequested() const { return m_bPackingRequested; }
    void SetPackingRequested(int requested) { m_bPackingRequested = requested; }
    // The first pack station on "ControlConnect1" (the terminal's own links first, then the
    // stations that linked themselves to it); null when none.
    CGLKVTPackStation* FindPackStation();
    // 0 while a pack station linked on "ControlConnect1" is busy; 1 otherwise (also with none).
    int PackStationsIdle();
    // Packing conditions 1 (this chute's boxes prepared) and 2 (every chute's boxes prepared) ask
    // the sorter controller (0 without one); any other condition is met.
    int PackingConditionMet();
    // With automatic drop on and the power on, and both a pack station and a controller linked:
    // one item into the box, then a box asked for when one is needed.
    void AutoDropStep(float dt);
    // One item from the terminal into the station's box. The box takes a folding container's
    // data; a box-complete item has the station ask for the box to be carried away and tells the
    // controller. An item the station refuses goes back on the terminal and is tried again later.
    void DropIntoBox(float dt, CGLKVTPackStation* station, CGLKVTSorterController* controller);
    // An item waits before the terminal while the station holds neither a box nor a reservation:
    // the box request of group 0, and a placeholder reserves the station.
    void RequestBox(CGLKVTPackStation* station);
    // The job request of the area's job-request group to its job manager, when the group is enabled
    // and has one.
    void SendGroupJobRequest(int group);
    // The sorter controller asks for the packing work of a new batch: 0 when the chute holds no
    // item or no job manager is linked on "JobRequestConnect2"; otherwise the request is sent. 1.
    virtual int RequestPackingWork();
    // A worker has raised the stopper: the packing request is done; the stopper stays up when the
    // work was not checked or an item is still held; the controller forgets the chute's request.
    virtual void FinishRaiseStopper(int workCheck);
    // The raise work was cancelled: the packing request is cleared and the controller forgets the
    // chute's request.
    virtual void CancelRaiseStopper();

    // Reads (0) or writes (non-zero) the type's defaults; a settings file created now is written.
    void ExchangeDefaults(int write);
    // The area's arrangement over the box frame: frame length and width, table height, the area's
    // gaps, direction and limit, a place pitch of a thirtieth of the frame.
    void SetupFrameArrange();

    // ---- Members -------------------------------------------------------------------------------
    CString m_strChuteNo;
    int m_bStopperUp = 0;
    int m_nTerminalVersion = kTerminalVersion;
    float m_fFrameHeight = 0.2f;
    float m_fTableLength = 1.0f;
    float m_fTableWidth = 1.0f;
    float m_fStopperHeight = 0.5f;
    float m_fFrameThickness = 0.01f;
    float m_fStopperThickness = 0.01f;
    int m_bAccepting = 0;
    int m_bAutoDrop = 0;
    int m_bDroppedBoxComplete = 0;
    int m_bDroppedChuteLast = 0;
    int m_nReserved = 0;
    // The frame's size when the sheet was opened (not archived).
    float m_fSavedFrameWidth = 0, m_fSavedFrameLength = 0, m_fSavedHeight = 0;
    int m_bExchangeRequested = 0;  // not archived
    int m_bPackingRequested = 0;
    int m_nFullCheck = kFullNone;
    float m_fFullArea = 0;
    float m_fFullVolume = 0;
    int m_nItemCount = 0;
    float m_fItemArea = 0;
    float m_fItemVolume = 0;
    int m_bAutoCancelRunning = 0;
    int m_bAutoCancel = 0;
    float m_fAutoCancelTime = 0;
    float m_fAutoCancelRemaining = 0;
    int m_nFullCount = 0;
    int m_nPackingCondition = 0;
    int m_bBranchCompletedPending = 0;
    float m_fFullColor[3] = {0.8f, 0.0f, 0.0f};

private:
    // The name, "KVT_TERMINAL" and the chute number, logged under the event type with the
    // controller as source (only when the log takes the event).
    void LogChuteEvent(CGLKVTSorterController* controller, int eventType);
    // The job request of the terminal's group to the manager (which owns it).
    void SendTerminalJobRequest(CGLElement* manager);
    // The world point of a point of the terminal's frame.
    void LocalToWorld(float a, float b, float c, float* x, float* y, float* z) { LocalToAreaPoint(a, b, c, x, y, z); }
    // The put-in or take-out point of a direction.
    void DirectionPoint(int direction, float* x, float* y, float* z);
    // Whether the chute-full cycle still has work for the coming steps.
    bool HasChuteWork();

    // The name of the last item the pack station refused, so that a refusal tried again in every
    // step is logged once (not archived).
    CString m_strRefusedDrop;
};
