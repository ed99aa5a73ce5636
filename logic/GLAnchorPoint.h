#pragma once
// CGLAnchorPoint: a route marker. Anchor points are chained with named control links: the one on
// "ControlConnect1" is the default next point, those on "ControlConnect2" are the neighbours its
// destination table names. For a key the table gives the neighbour to go to, or says that the
// route ends here; a key without an entry goes to the default next point while the use-default
// flag is set.
// Least form: the table (owned CAnchorTable entries) and the use-default flag with their record,
// purging entries whose neighbour is no longer linked, and the property sheet with the
// destination-table page.
#include <memory>

#include "core/GLElement.h"
#include "fw/Array.h"
#include "fw/List.h"

class CAnchorTableDlg;

class CGLAnchorPoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnchorPoint)
public:
    static constexpr const char* kNamePrefix = "ANCHOR_POINT_";
    static constexpr const char* kDefaultLinkName = "ControlConnect1";
    static constexpr const char* kNeighbourLinkName = "ControlConnect2";

    CGLAnchorPoint();
    ~CGLAnchorPoint() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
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

protected:
    CObArray m_aEntries;  // owned CAnchorTable entries
    int m_bUseDefault = 1;
    int m_nArchiveVersion = 1;
    std::unique_ptr<CAnchorTableDlg> m_pTablePage;
};
