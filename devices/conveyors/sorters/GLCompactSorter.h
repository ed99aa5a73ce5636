#pragma once
// CGLCompactSorter: one piece of a compact (tray) sorter loop. A straight car track whose cars are
// trays: the piece moves its trays at its speed and hands them on to the piece after it, so the
// pieces form a chain, and a chain closed on itself is a loop. A chain left open stops as soon as
// a tray reaches its open end. Input sections put loads on passing empty trays; a tray pushes its
// load off at the output section whose name is the load's destination. The output builder lines a
// straight piece with outputs and cage stations; the joining piece closes a gap between two pieces.
#include "devices/vehicles/GLCarTrackBase.h"
#include "core/doc/FloatPtrList.h"

class CGLSorterInputSection;
class CGLSorterOutputSection;
class CGLTray;

class CGLCompactSorter : public CGLCarTrackBase {
    KX_DECLARE_SERIAL(CGLCompactSorter)
public:
    static constexpr const char* kNamePrefix = "COMPACT_SORTER_";
    static constexpr int kSorterPopup = 72;

    CGLCompactSorter();
    // The joining piece: from start to end (world points), named and numbered, with from's width,
    // attach side, speeds and blocked flag.
    CGLCompactSorter(CGLCompactSorter* from, const float start[3], const float end[3], CString name, int number,
                     CKorvexDoc* document);
    ~CGLCompactSorter() override;
    CGLCompactSorter(const CGLCompactSorter&) = delete;
    CGLCompactSorter& operator=(const CGLCompactSorter&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    void DisconnectNextDevice(CGLElement* element) override;
    // Attach an output (input) section: 1, or 0 for none.
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SetNextDevice(CGLElement* element) override;
    // The sorter's speed ("ConveyerSpeed") is the track speed; a negative speed changes nothing.
    void SetSpeed(float speed) override;
    float GetSpeed() override { return m_fCurrentSpeed; }
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The track's reset; a chain still stopped at its open end says so again in the new run.
    BOOL Reset() override;
    int EditProperties() override;
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    // A car leaving the piece is no longer an input section's chosen car.
    int RemoveCar(CGLCar* car) override;
    // A section's point goes through the frame the piece draws its sections in.
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    bool GetExitInfo(int* a, int* b) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;

    // ---- Own operations -----------------------------------------------------------------------
    // The number of pieces before the change.
    virtual int IncrementSorterCount();
    virtual int DecrementSorterCount();
    // Clear the blocked flag and the trays' holds along the chain backward (forward) to the
    // origin: 1 when the walk came back to the origin, 0 otherwise.
    virtual int ResumeBackward(CGLCompactSorter* origin);
    virtual int ResumeForward(CGLCompactSorter* origin);
    virtual int ResumeLoop(CGLCompactSorter* origin);
    virtual int NextSorterIndex();
    virtual void DrawTrack(int solid);
    // 0 straight, 1 vertical, 2 left curve, 3 right curve, 4 up curve, 5 down curve.
    virtual int GetShapeCode() { return 0; }
    // Output sections and cage stations along a straight piece (lengths in metres, tilt in
    // degrees); 1 when made, 0 when nothing was made.
    virtual int BuildOutputs(int left, int right, double start, double gap, double outputWidth, double outputDepth,
                             double tilt, int grouped, int stationCapacity, int perGroup);
    // Removes every output section and the cage station it feeds.
    virtual int DeleteAllOutputs();
    virtual int SetHighlight(int on);
    virtual int DeleteTraysBackward(CGLCompactSorter* origin);
    virtual int DeleteTraysForward(CGLCompactSorter* origin);
    virtual int DeleteAllTrays(CGLCompactSorter* origin);
    // -1, 0 (centred) or 1; outside that: no change, answer 2; else the old side.
    virtual int SetAttachSide(int side);
    virtual void ResumeChain(CGLCompactSorter* origin);
    virtual void StopChain(CGLCompactSorter* origin, int flag);
    // Trays at a fixed pitch from start on along the chain up to the origin (metres); the number
    // the chain reports, 0 when refused.
    virtual int GenerateTrays(int copyAttachSide, CGLCompactSorter* origin, float start, float pitch, float width,
                              float length);
    virtual float GetLengthBackward(CGLElement** marker);
    virtual float GetLengthForward(CGLElement** marker);
    virtual float GetLoopLength();
    // A negative speed: answer 0, no change; else the old speed.
    virtual double SetPuttingSpeed(float speed);
    virtual int ReservedOperation1() { return 0; }
    virtual double GetPuttingSpeed() { return m_dPuttingSpeed; }
    virtual double ReservedOperation2() { return 0.0; }
    // The output section that is to take the load off the tray in this sub-step, or null.
    virtual CGLSorterOutputSection* FindOutputFor(float dt, CGLElement* tray, CGLElement* load);
    // The first empty tray that can take the load at the input section, or null.
    virtual CGLTray* FindTrayFor(CGLSorterInputSection* input, CGLElement* load);
    // Places a tray arriving p metres along this piece, or passes it on: 1 when taken.
    virtual int AcceptTray(CGLElement* tray, double position);

    // Joins from's end point to to's start point with a new piece; the new piece, or null when
    // the points coincide or a piece or the document is missing.
    static CGLCompactSorter* JoinWithNewPiece(CGLCompactSorter* from, CGLCompactSorter* to);

    int GetAttachSide() const { return m_nAttachSide; }
    int IsBlocked() const { return m_bBlocked; }
    // Whether this piece or a piece before it in the chain carries a tray (one that can come by).
    bool HasTrayUpstream();
    // The last piece of an open chain, from this piece on (its next device is none), or null when
    // the chain is closed or leads on to another device.
    CGLCompactSorter* FindOpenEnd();
    int GetHighlight() const { return m_bHighlight; }
    CFloatPtrList& GetInputSections() { return m_InputSectionList; }
    CFloatPtrList& GetOutputSections() { return m_OutputSectionList; }
    // Start and end points in world coordinates, worked out on the CPU (as drawing leaves them).
    virtual void ComputeEndPoints();
    const float* GetStartPoint() const { return m_fStartPoint; }
    const float* GetEndPoint() const { return m_fEndPoint; }
    static int GetSorterCount() { return s_nSorterCount; }
    // Test hook: the counters back to 0.
    static void ResetSorterCounters() { s_nSorterCount = 0, s_nSorterIndex = 0; }

    // Parameter accessors.
    int GetAttachSideChoice();
    void SetAttachSideChoice(int choice) { SetAttachSide(choice - 1); }
    float GetPuttingSpeedF() { return float(m_dPuttingSpeed); }
    void SetPuttingSpeedF(float v) { SetPuttingSpeed(v); }

protected:
    // The piece's point p of its own frame (x along it, y up from the track surface) in world
    // coordinates.
    void PieceToWorld(const float p[3], float out[3]);
    // Draws the trays along the straight track; a tray is turned about z by the piece's own z
    // rotation plus turnZ.
    void DrawTrays(DrawingView* view, int showAll, int solid, float turnZ = 0.0f);
    void DrawArrow(float length);
    // The track bar with the piece's z rotation undone, raised by lift: its top runs from (0, 0) to
    // (L cos rz, L sin rz), W wide and W / 2 thick, its end faces plumb.
    void DrawSlantedTrackBar(int solid, float lift);
    void DrawSections(DrawingView* view, int showAll, int solid);
    // The sheet shared by the straight piece and its curve variants: OpenSorterSheet takes the
    // sheet values and opens the sheet on its general page (null when the sheet is open already:
    // it is brought forward); the rows follow, and ShowSorterSheet adds the colour and check rows
    // and shows it. ApplySorterSheet applies the speeds and the attach side.
    CParameterSheetBuilder* OpenSorterSheet();
    void AddSorterSpeedRows(CParameterSheetBuilder& b);
    void AddSorterSizeRows(CParameterSheetBuilder& b, int lengthFlag);
    void AddAttachSideRow(CParameterSheetBuilder& b);
    void ShowSorterSheet(CParameterSheetBuilder& b);
    void ApplySorterSheet();
    // Drawing shared by the pieces: BeginSorterDraw pushes the piece's frame, lift above its
    // position, and computes its end points (false, with nothing pushed, when the container draws
    // neither body nor children); BeginTrackDraw names and colours the track, raises it by W / 4
    // with a car side when raiseBySide, and answers whether a hidden track and arrow are drawn
    // (only when the view draws hidden parts: a picking pass does not make them clickable);
    // EndSorterDraw draws the sections, names the piece again so that nothing drawn after its
    // sections is picked as the last of them, and pops the frame.
    bool BeginSorterDraw(DrawingView* view, int showAll, int solid, float lift);
    bool BeginTrackDraw(bool raiseBySide, int showAll);
    void EndSorterDraw(DrawingView* view, int showAll, int solid);
    // Queues the piece's trays for deletion and empties it.
    void ClearOwnTrays();
    // The error line that the chain stands at this piece's open end (the tray that reached it, or
    // null for a chain found stopped), once until the chain runs again.
    void ReportOpenEnd(CGLElement* tray);
    // The input sections that chose the car forget it.
    void ForgetCarInSections(CGLElement* car);
    // A point of a section's parent frame (the frame the piece draws its sections in) into the
    // world: raised by W / 4 with a car side, turned with the piece and raised by its height.
    virtual void SectionPointToWorld(CVect3f& p);

    CFloatPtrList m_InputSectionList;
    CFloatPtrList m_OutputSectionList;
    int m_bHighlight = 0;
    int m_nAttachSide = 0;
    double m_dReserved = 0.0;
    double m_dPuttingSpeed = 0.58;
    int m_bBlocked = 0;
    int m_bOpenEndReported = 0;  // the open-end stop was told of in the log; not stored
    float m_fStartPoint[3] = {0.0f, 0.0f, 0.0f};
    float m_fEndPoint[3] = {0.0f, 0.0f, 0.0f};
    // What the sheet shows and edits; applied through ApplySorterSheet.
    float m_fSheetSpeed = 0.0f;
    float m_fSheetPuttingSpeed = 0.0f;
    int m_nSheetSide = 1;

    static int s_nSorterCount;
    static int s_nSorterIndex;

public:
    // ---- Trays: what a tray asks of the piece carrying it ----
    // The device that is to take the load off the tray in this sub-step, or null.
    virtual CGLElement* ChooseDischargeTarget(float dt, CGLElement* tray, CGLElement* load);
    // The speed at which trays take loads on and put them down: the putting speed.
    virtual float GetTrayPuttingSpeed() { return float(m_dPuttingSpeed); }
    // A tray was taken off: the chain runs again.
    virtual void ReleaseTrayHolds();

protected:
    // ---- Undo history: the piece's oldest entry before a bulk layout change ----
    // The document's history holds the same command as the piece's own undo list, so it lets go of
    // it there as well; a command no recorded action holds is popped from the piece's list.
    void DropOldestUndoEntry();
};
