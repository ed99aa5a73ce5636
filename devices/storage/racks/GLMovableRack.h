#pragma once
// CGLMovableRack: one rack of a stock of movable racks (CGLMovableStock), a single-bank rack that
// rides on rails along its stock's x axis. Storage, cells and loads are those of CGLRack; the rack
// adds the signed travel time still to go (the sign gives the direction along x), which its stock
// sets when it plans a move and counts down while it moves the rack, its own frame drawing and the
// setters through which the stock pushes its settings. The rack never moves on its own step.
//
// Movable racks are no model elements: the stock owns them in its rack list and writes them with
// its own record.
#include "devices/storage/racks/GLRack.h"

class CGLMovableRack : public CGLRack {
    KX_DECLARE_SERIAL(CGLMovableRack)
public:
    static constexpr int kMovableRackVersion = 2;

    CGLMovableRack();
    // Position, the stock's pick number, a copy of the stock's name, the document and the stock.
    CGLMovableRack(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* stock);
    ~CGLMovableRack() override;

    int Init() override;
    // After the rack's record: the version (2) and the move time (read from version 2 on).
    void Serialize(CArchive& ar) override;

    // ---- Travel ----------------------------------------------------------------------------------
    void SetMoveRestTime(float t) { m_fMoveRestTime = t; }
    float GetMoveRestTime() const { return m_fMoveRestTime; }
    // The time shrinks towards 0 by dt (a time of 0 counts as positive); answers the new time.
    float DecreaseMoveRestTime(float dt);
    // The rack moves with its stock even when it belongs to a group.
    int MoveBy(float dx, float dy, float dz) override;

    // ---- Settings the stock pushes ---------------------------------------------------------------
    void SetRackSpanCount(int count) { SetSpanCount(count); }
    void SetRackSpanCellCount(int count) { SetSpanCellCount(count); }
    void SetRackStockKind(int kind) { SetStockKind(kind); }
    // 0 simple (a shelf plate per level), 1 normal (beams, cell supports and side bracing).
    void SetRackForm(int form) { SetForm(form); }
    // The indicator lamps drawn (the lamp mode) and the wall panels at both ends.
    int GetFrameDisplayMode() { return GetLampMode(); }
    void SetFrameDisplayMode(int mode) { SetLampMode(mode); }
    int GetWallVisible() { return GetDisplayFlag3(); }
    void SetWallVisible(int on) { SetDisplayFlag3(on); }
    // The colours of the marks at heights 1 and 1.65 on the wall panels.
    void SetBandColor1(float r, float g, float b);
    void SetBandColor2(float r, float g, float b);
    // Span widths, evenly spaced level lines (first level height, then one cell height apart),
    // lamps and the element's sizes for the current cell sizes and counts.
    void ComputeDrawingSizes();

    // ---- Element operations ----------------------------------------------------------------------
    void BuildParameterList(CPtrList* list) override;
    BOOL Reset() override;
    // Every load of the rack is selected, then the rack's own held objects, and the rack joins the
    // document's selection.
    void SelectHeldObjects() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Only the job managers linked to the rack itself.
    void GetJobManagerNames(CStringList& names) override;

    // ---- Shape: evenly spaced levels of the cell height, bays without the end bar ---------------
    float GetRackLength() override;
    float GetRackHeight() override;
    float GetLevelClearHeight(int /*level*/) override { return GetCellHeight(); }

    int GetMovableRackVersion() const { return m_nMovableRackVersion; }

private:
    void DrawFrame(int solid);

    int m_nMovableRackVersion = kMovableRackVersion;
    float m_fMoveRestTime = 0.0f;
};
