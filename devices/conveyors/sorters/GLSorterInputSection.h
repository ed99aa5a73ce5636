#pragma once
// CGLSorterInputSection: the place on a compact sorter piece where loads are put onto passing
// empty trays, either from a conveyor ending there (conveyor input) or by a worker (worker input).
// The section never holds a load: it answers room only when the piece has a tray for the load and
// hands the load straight to that tray. A conveyor input meets the track at an angle: its plate
// spans the track's width, so its length follows from the width and the angle.
#include "devices/conveyors/sections/GLInputSection.h"

class CGLCompactSorter;

class CGLSorterInputSection : public CGLInputSection {
    KX_DECLARE_SERIAL(CGLSorterInputSection)
public:
    static constexpr const char* kNamePrefix = "CMPCT_INPUT_";
    enum InputMode : int { kWorkerInput = 0, kConveyorInput = 1 };

    CGLSorterInputSection();
    // Placed at (x, y, z + 0.6) under the parent piece.
    CGLSorterInputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                          CGLElement* parent);
    CGLElement* CreateInstance() override;

    // Files with the document header: the input section's part, then the version, the mode, the
    // chosen car and the angle. Older files: the mode and the chosen car first, then the input
    // section's short part.
    void Serialize(CArchive& ar) override;
    // The section answers room itself: its entry-space member reads back as saved.
    bool KeepsSavedEntrySpace() override { return true; }
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // Hands the load to the car chosen by the last entry-space question while that car is still
    // on the piece; 0 otherwise.
    BOOL AcceptLoad(CGLElement* load) override;
    // The input section's reset; a new run tells again why the section refuses a load.
    BOOL Reset() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Room for the load (its length plus 1) when the sender may put it down here now and the piece
    // has a free car for it; that car becomes the chosen one. 0 otherwise.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetInputOffset() override { return GetX(); }
    int EditProperties() override;
    // The angle kept within [-360, 360] and never 0; a changed mode resets the dimensions; a
    // conveyor input turns about y by the angle.
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    // Entry (-s, H, 0), exit (s, H, 0) and centre (s / 2, 0, W / 2) of the half length s.
    void UpdateReferencePoints(DrawingView* view) override;

    virtual float GetInputPosition() { return GetX(); }
    virtual int GetInputMode() { return m_nInputMode; }
    virtual void SetInputMode(int mode) { m_nInputMode = m_nSheetMode = mode; }
    virtual float GetInputAngle() { return m_fInputAngle; }
    virtual void SetInputAngle(float degrees) { m_fInputAngle = degrees; }
    CGLElement* GetInputTarget() const { return m_pInputTarget; }
    // The car left the piece or the model: it is no longer the chosen one.
    void ForgetInputTarget(CGLElement* car) {
        if (car && car == m_pInputTarget) m_pInputTarget = nullptr;
    }

    // Half the section's extent along the track. A conveyor input's length first becomes
    // W / sin(angle), so that its plate spans the width W, and the half extent is
    // cos(angle) L / 2; a worker input's is L / 2.
    float UpdateFeederGeometry();
    // Whether the sender is a worker in the state in which it puts a load down.
    static bool IsWorkerPuttingDown(CGLElement* sender);
    // Whether the sender is one of the walking workers.
    static bool IsWorker(CGLElement* sender);
    // The mode the sheet shows (applied by ApplyProperties).
    int GetSheetMode() const { return m_nSheetMode; }
    void SetSheetMode(int mode) { m_nSheetMode = mode; }

protected:
    // No room for a sender of the wrong kind for the input mode, said in the log once per sender.
    float RefuseSender(CGLElement* sender);
    // No room while the piece's chain stands or no tray can come by, said in the log once while
    // the reason lasts.
    enum { kChainStopped = 1, kNoTray = 2 };
    float RefuseLoad(int reason, CGLElement* sender, CGLCompactSorter* sorter);
    void SetSorterInputDefaults();
    void DrawFeederPlate(float s, int solid);

    int m_nInputMode = kWorkerInput;
    CGLElement* m_pInputTarget = nullptr;
    float m_fInputAngle = 30.0f;
    int m_nSorterInputVersion = 1;
    int m_nSheetMode = kWorkerInput;
    CGLElement* m_pRefusedSender = nullptr;  // the sender last told of in the log; not stored
    int m_nToldRefusal = 0;                  // the refusal last told of in the log; not stored
};
