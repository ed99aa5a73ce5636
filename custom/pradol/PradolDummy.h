#pragma once
// CPradolDummy: the street barrier of the customer's floor, a flat box laid on the floor that tells
// walking workers where they may go. On a rack (its parent) it is a stretch of the aisle street with
// a street type and an access limit, handed to the street network the rack builds; on its own it
// is an obstacle of its floor's route planner, one-way while its one-way flag is set.
#include "core/GLCube.h"
#include "core/LocalMatrixCalculator.h"

struct RouteObstacle;

class CPradolDummy : public CGLCube {
    KX_DECLARE_SERIAL(CPradolDummy)
public:
    static constexpr const char* kNamePrefix = "BARRIER_";
    static constexpr const char* kDefaultsSection = "Barrier";
    static constexpr int kRecordVersion = 3;
    // Street types.
    enum StreetType : int { kStreetNormal = 0, kStreetOneWay = 1, kStreetGroupReversible = 2, kStreetTwoWay = 3 };

    // The factory's form (a barrier read from a model file): the settings file is not read.
    CPradolDummy();
    // The cube placed, named and sized; then the barrier's own settings, and, unless Ctrl is held,
    // the "Barrier" section of the settings file replaces the size and colour 1 (missing keys are
    // written from the values given).
    CPradolDummy(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
                 float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document);
    ~CPradolDummy() override;

    // ---- Element slots -------------------------------------------------------------------------
    // After the cube's record: int version (3), int one-way flag, the frame, int street type. The
    // access limit is not kept.
    void Serialize(CArchive& ar) override;
    BOOL IsHighlighted() override { return TRUE; }
    // The cube's list plus "OnewayWork".
    void BuildParameterList(CPtrList* list) override;
    // The common grouped parameters without "Power", "Speed", "BarCode", "Form", "Color2", "Color3".
    void BuildGroupedParameterList(CPtrList* list) override;
    // The element's own position (not the cube's kept world position).
    void GetPosition(float* x, float* y, float* z) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Under a parent the move is turned into the parent's frame (its y rotation, and its parent's).
    int MoveBy(float dx, float dy, float dz) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // The racks of the parent rack's street group: the parent in colour 4, the others in 6.
    void HighlightLinkedElements(BOOL on) override;
    bool HasOutline() override { return true; }
    // The route-obstacle pass: a barrier that is not on a rack registers its floor rectangle with
    // its floor's planner, one-way (from its start edge to its end edge) for street type 1 or the
    // one-way flag. A rack's barrier is left to the rack's street network.
    void DrawOutline(DrawingView* view) override;
    // Mouse resizing bounds of length and width: 0.05 .. 100.
    float GetDimensionForKind(int kind, int which) override;

    // ---- Own operations ------------------------------------------------------------------------
    // Adds the barrier as a street of the network: its world corners, the name of the rack's
    // stock, the rack's street group, its street type and access limit; type 1 and 2 are one-way.
    virtual void AddStreet(RouteObstacle* network);
    // On a rack: the next street type (0, 1, 2, 3, 0); on its own: the one-way flag toggled (the
    // document's command "切换障碍物类型(&S)" on the current element).
    void CycleStreetType() override;
    // The stock's access control: limited (drawn in colour 2) and the second value.
    virtual void SetAccessLimit(int limited, int value);
    virtual int GetOnewayWork() { return m_nOnewayWork; }
    virtual void SetOnewayWork(int value) { m_nOnewayWork = value; }

    // ---- Queries ---------------------------------------------------------------------------------
    int GetStreetType() const { return m_nStreetType; }
    void SetStreetType(int type) { m_nStreetType = type; }
    int IsOneWay() const { return m_bOneway; }
    void SetOneWay(int oneWay) { m_bOneway = oneWay; }
    int IsAccessLimited() const { return m_nAccessValue1; }
    int GetAccessLimitValue() const { return m_nAccessValue2; }
    int GetDataVersion() const { return m_nBarrierVersion; }
    // The parent when it is a rack, else null.
    CGLElement* GetRackParent();
    // The four floor corners (start edge first) in world x and z, from the placement chain.
    void GetWorldCorners(double corners[4][2]);

protected:
    const char* GetDefaultsSection() const override { return kDefaultsSection; }
    void SyncDefaultKeys(const ProfileTarget& target) override;
    void DrawArrows(DrawingView* view, int force);

    CLocalMatrixCalculator m_Frame;
    int m_nAccessValue1 = 0;
    int m_nAccessValue2 = 0;
    int m_nStreetType = 0;
    int m_bOneway = 0;
    int m_nOnewayWork = 0;
    int m_nBarrierVersion = kRecordVersion;
};
