#pragma once
// CFloorPropertyPage2: the floors page of the environment settings (dialog 107, "地面"). The page
// keeps one entry per floor in each of its per-floor lists (size, elevation, centre, show flag,
// colour, drawing scale, drawing record); the edit fields hold the values of one floor, the shown
// floor. Floors can be added, none removed.
//
// The fields reach the lists of the shown floor before any other floor is shown, a floor is
// added or defaults are set, and on OK. A drawing chosen or cancelled for a floor waits on the
// page and reaches the floor's drawing record only on OK (the owner applies it): Cancel leaves
// every record as it was.
#include <memory>
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ColorSwatch.h"
#include "propsheet/FloorValueTableDlg.h"

class CDXFDataEntry;

class CFloorPropertyPage2 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CFloorPropertyPage2)
public:
    enum : UINT {
        IDD = 107,
        IDC_SET_DEFAULTS = 1854,
        IDC_ADD_FLOOR = 1855,
        IDC_SHOW_TABLE = 1836,
        IDC_SHOW = 1878,
        IDC_LENGTH = 1879,
        IDC_WIDTH = 1880,
        IDC_HEIGHT = 1881,
        IDC_FLOOR_COLOR = 1882,
        IDC_DXF = 1883,
        IDC_DXF_SCALE = 1884,
        IDC_CENTER_X = 1885,
        IDC_CENTER_Z = 1886,
        IDC_FLOOR = 1893,
        IDC_LENGTH_UNIT = 1894,
        IDC_WIDTH_UNIT = 1895,
        IDC_HEIGHT_UNIT = 1896,
        IDC_CENTER_X_UNIT = 1897,
        IDC_CENTER_Z_UNIT = 1898,
        IDC_FLOOR_IN_USE = 1903,
        IDC_TABLE_NOTE = 1904,
        IDS_FLOOR_ITEM = 12323,
        IDS_FLOOR_IN_USE_ITEM = 12324,
        IDS_READ_DXF = 12325,
        IDS_CANCEL_DXF = 12326,
    };

    CFloorPropertyPage2();
    ~CFloorPropertyPage2() override;

    // ---- what the owner calls ----
    // Gives every per-floor list m_nFloorCount entries and points swatch i at floor i's colour
    // (the components become 0; the owner fills the colours afterwards).
    void ResizeFloorArrays();
    // Keeps the floor's drawing record (not owned); ignores a null entry or a floor outside the
    // floors.
    void AttachDxfEntry(CObject* entry, int floor);
    int GetShownFloor() const { return m_nShownFloor; }
    // The edit fields into the lists of the shown floor; FALSE when a field does not read.
    BOOL StoreShownFloor();
    // The field members (as the sheet last wrote them) into the lists of the shown floor; nothing
    // when the page was never shown.
    void CommitShownFloor();
    // The owner takes the drawing records of the floors added in the sheet (OK) ...
    std::vector<std::unique_ptr<CDXFDataEntry>> TakeAddedEntries();
    // ... or has them deleted (Cancel); they leave the list of records.
    void DeleteAddedEntries();
    // The drawing file chosen for a floor while the sheet is open (empty when none) and whether
    // the floor's drawing was cancelled.
    const CString& GetChosenDxfFile(int floor) const;
    bool IsDxfCancelled(int floor) const;

    // ---- handlers ----
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;
    void OnLButtonDown(int x, int y) override { OnLButtonUp(0, x, y); }
    void OnLButtonUp(UINT flags, int x, int y);
    void OnDestroy() override;
    // List 1893 opening: the fields into the lists of the selected floor.
    void OnDropDownFloor();
    void OnSelChangeFloor();
    void OnSelChangeFloorInUse();
    void OnSetDefaults();
    void OnDxfButton();
    void OnShowTable();
    void OnAddFloor();

    int m_nFloorInUse = 0;
    int m_nFloorCount = 4;
    BOOL m_bTableCreated = FALSE;
    BOOL m_bHeightUnitEnable = FALSE, m_bWidthUnitEnable = FALSE, m_bLengthUnitEnable = FALSE;
    int m_nColorFloor = 0;
    CFloorValueTableDlg m_dlgTable;
    double m_dDefaultSize = 50.0;
    double m_dDefaultLevelHeight = 3.0;
    BOOL m_bSelChanged = FALSE;
    BOOL m_bPainted = FALSE;
    int m_nShownFloor = 0;
    std::vector<double> m_adLength, m_adWidth, m_adHeight, m_adCenterX, m_adCenterZ;
    std::vector<int> m_anShow;
    std::vector<float> m_afRed, m_afGreen, m_afBlue;
    std::vector<float> m_afDxfScale;
    std::vector<CColorSwatch> m_aSwatch;
    std::vector<CDXFDataEntry*> m_aDxfEntry;
    std::vector<int> m_anHasDxf;
    CString m_strWidthUnit = "UNIT2", m_strLengthUnit = "UNIT1", m_strHeightUnit = "UNIT3";
    CString m_strCenterXUnit = "UNIT13", m_strCenterZUnit = "UNIT14";
    double m_dHeight = 0.0, m_dLength = 0.0, m_dWidth = 0.0, m_dCenterX = 0.0;
    float m_fDxfScale = 1.0f;
    double m_dCenterZ = 0.0;
    BOOL m_bShow = FALSE;

private:
    bool IsFloor(int floor) const { return floor >= 0 && floor < m_nFloorCount; }
    // The edit fields take the floor's values.
    void LoadFloorFields(int floor);
    // The floor count and the five size lists into the table window's copy.
    void CopyToTable();
    // The DXF button and the show box as the floor's drawing state says.
    void UpdateDxfButton(int floor);
    void CancelDxf(int floor);
    void LoadDxf(int floor);
    CString FloorItem(UINT stringId, int number) const;

    // The edit fields have held a floor's values (the page was shown).
    bool m_bFieldsLoaded = false;
    std::vector<CString> m_astrChosenDxf;
    std::vector<int> m_anDxfCancelled;
    // Records of floors added while the sheet is open, owned until the owner takes them.
    std::vector<std::unique_ptr<CDXFDataEntry>> m_addedEntries;
};
