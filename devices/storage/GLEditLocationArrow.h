#pragma once
// CGLEditLocationArrow: a flat arrow that palletizing stations, their section conveyors and
// carrousels place to mark where loads enter or leave them. It relays the entry-space question and
// the hand-over of a load to its parent station, keeps two values a carrousel uses as its loop
// position and lift, a job-request group text and the index of its context menu.
#include "core/LocalMatrixCalculator.h"
#include "devices/storage/GLEditLocationBox.h"

class CGLEditLocationArrow : public CGLEditLocationBox {
    KX_DECLARE_SERIAL(CGLEditLocationArrow)
public:
    static constexpr int kArrowVersion = 4;

    CGLEditLocationArrow();
    CGLEditLocationArrow(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                         CGLElement* parent);

    // Red, 0.8 long, 0.5 wide, 0.06 high; the second value is the height.
    int Init() override;
    // The box's record, then version (4), highlight flag, the two values, the connect flag, the
    // menu index, the local frame, the group text and flags 3 and 4 (read by version).
    void Serialize(CArchive& ar) override;
    // A prism head with its point at the origin and a shaft back to x = -length.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // With status value 0 the offset is taken in the parent's frame (its turn about y).
    int MoveBy(float dx, float dy, float dz) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    BOOL OpenView() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL AcceptLoad(CGLElement* load) override;
    BOOL IsHighlighted() override { return m_bHighlightFlag != 0; }
    BOOL GetArrowState() override { return m_nArrowFlag3; }
    BOOL QueryFlag86() override { return m_nArrowFlag4; }
    CString GetJobText() override { return m_strJobRequestGroup; }
    // The tail, the tip and the middle of the top, in world coordinates from the placement chain.
    void GetCenterPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetPosition(float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    void BuildGroupedParameterList(CPtrList* list) override;

    // A non-zero state colours the arrow red, zero blue.
    virtual void SetArrowState(int state);
    virtual int GetArrowStateValue() { return m_nLocationState; }
    virtual void SetHighlightFlag(int flag) { m_bHighlightFlag = flag & 0xFF; }
    virtual float GetArrowValue1() { return m_fArrowValue1; }
    virtual void SetArrowValue1(float v) { m_fArrowValue1 = v; }
    virtual float GetArrowValue2() { return m_fArrowValue2; }
    virtual void SetArrowValue2(float v) { m_fArrowValue2 = v; }
    virtual int GetContextMenuIndex() { return m_nContextMenuIndex; }
    virtual void SetContextMenuIndex(int index) { m_nContextMenuIndex = index; }
    virtual int GetConnectOnOpen() { return m_bConnectOnOpen; }
    virtual void SetConnectOnOpen(int on) { m_bConnectOnOpen = on; }
    virtual int GetArrowFlag3() { return m_nArrowFlag3; }
    virtual void SetArrowFlag3(int v) { m_nArrowFlag3 = v; }
    virtual int GetArrowFlag4() { return m_nArrowFlag4; }
    virtual void SetArrowFlag4(int v) { m_nArrowFlag4 = v; }
    CString GetJobRequestGroup() const { return m_strJobRequestGroup; }
    void SetJobRequestGroup(const CString& group) { m_strJobRequestGroup = group; }

private:
    CString m_strJobRequestGroup;
    int m_bConnectOnOpen = 0;
    int m_nArrowVersion = kArrowVersion;
    float m_fArrowValue1 = 0.0f;
    float m_fArrowValue2 = 0.06f;
    int m_bHighlightFlag = 1;
    int m_nArrowFlag3 = 0;
    int m_nArrowFlag4 = 0;
    CLocalMatrixCalculator m_LocalFrame;
    int m_nContextMenuIndex = 0;

    // A point of the arrow's frame in world coordinates.
    void ArrowPointToWorld(float lx, float ly, float lz, float* x, float* y, float* z);
    // The parent relays loads: a palletizing station or a palletizing section conveyor.
    bool HasRelayParent();
};
