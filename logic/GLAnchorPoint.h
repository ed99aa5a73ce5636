#pragma once
// CGLAnchorPoint: a route marker. Anchor points are chained with named control links: the one on
// "ControlConnect1" is the default next point, those on "ControlConnect2" are the neighbours its
// destination table names. For a key the table gives the neighbour to go to, or says that the
// route ends here; a key without an entry goes to the default next point while the use-default
// flag is set.
// With the point-light option set, the point that answers a query switches its own light off and
// the next point's on, so a chain shows a route step by step.
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/Array.h"
#include "fw/List.h"

class CAnchorTableDlg;
struct ProfileTarget;

class CGLAnchorPoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnchorPoint)
public:
    static constexpr const char* kNamePrefix = "ANCHOR_POINT_";
    static constexpr const char* kDefaultLinkName = "ControlConnect1";
    static constexpr const char* kNeighbourLinkName = "ControlConnect2";
    static constexpr const char* kIniSection = "AnchorPoint";

    CGLAnchorPoint();
    ~CGLAnchorPoint() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    CGLElement* CreateInstance() override;
    // Switches the light off.
    BOOL Reset() override;
    // The cone; while selected also the lines to the linked points.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Arms the active view to link a default next point.
    void BeginConnectToNext() override;
    // A new "ControlConnect1" link replaces the default next point on both ends.
    void AddControlLink1(CString name, CGLElement* element) override;
    // The next-anchor query: the point to go to for the key, or null (see the .cpp).
    CGLElement* ClearBrighten(CString key) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // After the element's record: int version (1; not used when read), int use-default flag, then
    // the destination table as an object array.
    void Serialize(CArchive& ar) override;
    // The sheet: the general page and the destination-table page, filled from the purged table.
    int EditProperties() override;
    // Takes the use-default flag and the page's entries, then purges the table.
    int ApplyProperties() override;
    // Deletes the sheet; the destination-table page goes with it.
    void DestroyProperties() override;

    // ---- The anchor point's own operations ----------------------------------------------------
    // With the point-light option set the light becomes lit; otherwise nothing happens.
    virtual void SetLight(int lit);
    virtual int GetPointLight() { return m_bPointLight; }
    virtual void SetPointLight(int on) { m_bPointLight = on; }
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);
    // The drawing frame captured at the last draw that needed it.
    const CLocalMatrixCalculator& GetLocalMatrix() const { return m_localMatrix; }

    // The default next point: the first "ControlConnect1" link, or null.
    CGLElement* GetDefaultNextPoint();
    // The names of the "ControlConnect2" neighbours, in link order.
    CStringList GetNeighbourNames();
    // Removes and deletes every entry that is not terminal and names no current neighbour.
    void PurgeEntries();
    void DeleteEntries();

    CObArray& GetEntries() { return m_aEntries; }
    int GetUseDefault() const { return m_bUseDefault; }
    void SetUseDefault(int on) { m_bUseDefault = on; }
    CAnchorTableDlg* GetTablePage() const { return m_pTablePage.get(); }
    // Marked by a worker script that took the point as the nearest one; the mark is not saved.
    int IsTaken() const { return m_bTaken; }
    void SetTaken(int taken) { m_bTaken = taken; }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Lines from the link point to the points linked under the name in one control-link list.
    void DrawLinkLines(CObList& links, const char* name, float r, float g, float b);

    int m_bPointLight = 1;
    CObArray m_aEntries;  // owned CAnchorTable entries
    int m_bUseDefault = 1;
    CLocalMatrixCalculator m_localMatrix;
    int m_nArchiveVersion = 1;
    std::unique_ptr<CAnchorTableDlg> m_pTablePage;
    int m_bTaken = 0;
};
