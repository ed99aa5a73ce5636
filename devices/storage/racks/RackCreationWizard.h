#pragma once
// RackCreationWizard: the four-page dialog in which a planner describes a rectangular block of
// racks (layout type, counts and spacings; one rack's size; the level heights; every rack's bank
// and first bay). After IDOK the caller reads the values and the creation-order identifiers. The
// parameters can be saved to a rack-combination file and read back.
#include <vector>

#include "devices/storage/racks/RackGridEntry.h"
#include "fw/Array.h"
#include "fw/ui/Dialog.h"

class CKorvexDoc;

class RackCreationWizard : public CDialog {
public:
    enum : UINT {
        IDD = 372,
        // Page 1.
        IDC_TYPE1 = 1834, IDC_TYPE2 = 1835, IDC_TYPE3 = 1836,
        IDC_ORDER_ROWS = 1839, IDC_ORDER_COLUMNS = 1918, IDC_RACKTURN = 1841,
        IDC_XCOUNT = 1850, IDC_YCOUNT = 1851,
        IDC_XSPACE = 1852, IDC_YSPACE = 1853, IDC_BETWEEN = 1854, IDC_EDGE = 1856,
        IDC_READ = 1848,
        // Page 2.
        IDC_CELLWIDTH = 1857, IDC_CELLLENGTH = 1858, IDC_BAYNUM = 1859, IDC_LEVELNUM = 1860,
        // Navigation.
        IDC_NEXT = 1843, IDC_BACK = 1842,
        // Page 3.
        IDC_HEIGHT_UP = 1855, IDC_HEIGHT_DOWN = 1939,
        // Page 4.
        IDC_SAVE = 1849, IDC_GRID_UP = 1940, IDC_GRID_DOWN = 1845, IDC_GRID_LEFT = 1847, IDC_GRID_RIGHT = 1846,
        // Labels, pictures and notes.
        IDC_XCOUNT_LABEL = 1861, IDC_YCOUNT_LABEL, IDC_XSPACE_LABEL, IDC_YSPACE_LABEL, IDC_BETWEEN_LABEL,
        IDC_EDGE_LABEL, IDC_TYPE_GROUP, IDC_ORDER_GROUP, IDC_PICTURE1,
        IDC_PICTURE2 = 1871, IDC_CELLWIDTH_LABEL, IDC_CELLLENGTH_LABEL, IDC_BAYNUM_LABEL, IDC_LEVELNUM_LABEL,
        IDC_HEIGHT_LABEL, IDC_NOTE1, IDC_NOTE2,
        IDC_PICTURE3 = 1881, IDC_LEVEL1_LABEL, IDC_LEVEL2_LABEL, IDC_LEVELN_LABEL,
        // Page 3 rows: label and field of row i (0 bottom .. 4).
        IDC_HEIGHT_ROW_LABEL = 1890, IDC_HEIGHT_ROW_FIELD = 1895,
        // Page 4 window cells: cell (i, j) is number i * 3 + j.
        IDC_CELL_TITLE = 2000, IDC_CELL_BANK_LABEL = 2020, IDC_CELL_BANK = 2040, IDC_CELL_BAY_LABEL = 2060,
        IDC_CELL_BAY = 2080,
        // The pictures.
        IDB_TYPE1 = 292, IDB_TYPE2 = 293, IDB_TYPE3 = 375, IDB_RACK = 373, IDB_LEVELS = 374,
        // Texts of the string table.
        IDS_BAD_FILE_NAME = 644, IDS_CHECK_XCOUNT = 645, IDS_CHECK_HINT = 651, IDS_NEXT = 652, IDS_FINISH = 653,
        IDS_LEVEL_HEIGHT = 654, IDS_ROW = 655, IDS_COLUMN = 656, IDS_CELL_AND = 657, IDS_NEGATIVE_BAY = 658,
        IDS_BAY_DIFFERENCE = 659, IDS_ENTER_VALUES = 660, IDS_NEGATIVE_ID = 661, IDS_CHECK_CELLWIDTH = 662,
        IDS_CHECK_HEIGHT = 666,
    };
    static constexpr int kHeightRows = 5;
    static constexpr int kWindowRows = 4, kWindowColumns = 3;

    // Its parameter files are read and saved starting in the document's folder (the data folder for
    // a model not yet saved, or none).
    explicit RackCreationWizard(const CKorvexDoc* document = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The Enter key does not close the wizard: it repaints.
    void OnOK() override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;

    // ---- the values the caller reads after IDOK ----
    int GetType() const { return m_nType; }
    int GetRackTurn() const { return m_nRackTurn; }
    int GetOrder() const { return m_nOrder; }
    int GetXCount() const { return m_nXCount; }
    int GetYCount() const { return m_nYCount; }
    float GetXSpace() const { return m_fXSpace; }
    float GetYSpace() const { return m_fYSpace; }
    float GetBetween() const { return m_fBetween; }
    float GetEdge() const { return m_fEdge; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellLength() const { return m_fCellLength; }
    int GetBayNum() const { return m_nBayNum; }
    int GetLevelNum() const { return m_nLevelNum; }
    // X x Y entries in creation order.
    const CIntArray& GetCreationBankIds() const { return m_anBankIds; }
    const CIntArray& GetCreationStartBays() const { return m_anStartBays; }
    // X x Y entries in grid order (rows of X cells).
    const CIntArray& GetGridBankIds() const { return m_anGridBankIds; }
    const CIntArray& GetGridStartBays() const { return m_anGridStartBays; }
    // levelnum - 1 entries, level 1 first.
    const CFloatArray& GetHeights() const { return m_afHeights; }

    int GetPage() const { return m_nPage; }
    int GetHeightOffset() const { return m_nHeightOffset; }
    int GetRowOffset() const { return m_nRowOffset; }
    int GetColumnOffset() const { return m_nColumnOffset; }

    // ---- steps (each also reached by its button) ----
    void OnNext();
    void OnBack();
    BOOL CheckPage1();
    BOOL CheckPage2();
    BOOL CheckHeights();
    // The identifiers of the grid: FALSE with its message when two racks of one bank overlap or an
    // identifier is negative.
    BOOL CheckGrid();
    void BuildCreationOrder();
    void OnReadParameters();
    void OnSaveParameters();
    // Reads the named rack-combination file into the wizard, as the read button does once a file
    // was chosen.
    void ReadParameterFile(const CString& path);

private:
    CString m_strFileFolder;
    void AddControls();
    void SetType(int type);
    void PlaceTypeFields(int type);
    void ShowPage1(bool show);
    void ShowPage2(bool show);
    void ShowPage3(bool show);
    void ShowGrid(bool show);
    void EnterPage3();
    void EnterPage4();
    void FillHeights();
    void StoreHeights();
    void FillGrid();
    void StoreGrid();
    void Renumber();
    void ScrollHeights(int step);
    void ScrollGrid(int rows, int columns);
    int HeightCount() const { return m_afHeights.GetSize(); }
    int VisibleHeightRows() const;
    // The page's error text with the closing hint, shown with the caption "ERROR".
    BOOL ReportPageErrors(const CString& errors);
    float FieldReal(UINT id) const;

    int m_nType = 1;
    int m_nRackTurn = 0;
    int m_nOrder = 1;
    CIntArray m_anGridBankIds;
    CIntArray m_anGridStartBays;
    CIntArray m_anBankIds;
    CIntArray m_anStartBays;
    CFloatArray m_afHeights;
    int m_nXCount = 2;
    int m_nYCount = 2;
    float m_fXSpace = 0.0f;
    float m_fYSpace = 0.0f;
    float m_fBetween = 0.0f;
    float m_fCellLength = 1.1f;
    int m_nLevelNum = 3;
    float m_fCellWidth = 1.1f;
    int m_nBayNum = 12;
    float m_fEdge = 0.0f;
    int m_nPage = 1;
    int m_nWindowRows = kWindowRows;
    int m_nWindowColumns = kWindowColumns;
    int m_nGridX = 0;
    int m_nGridY = 0;
    int m_nColumnOffset = 0;
    int m_nRowOffset = 0;
    int m_nHeightOffset = 0;
    int m_nRenumber = 1;
    // Whether the heights were made for the current level count (by page 3 or a file read): they
    // are made again only when the level count changed.
    bool m_bHeightsMade = false;
};
