#pragma once
// CGenerateWorkerPage: the worker-generation page (dialog 345 "作业员生成/删除") of a job manager's
// sheet: whether the manager generates and deletes its workers itself, the generated workers' name,
// speeds, handling times, size, figure and colours. Speeds, times and lengths are held in the
// document's display units while the page is open; the setters convert them in, the getters back.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ColorSwatch.h"

class CKorvexDoc;
class CGLJobManager;

class CGenerateWorkerPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CGenerateWorkerPage)
public:
    enum : UINT {
        IDD = 345,
        IDC_COLOR1 = 1082,
        IDC_COLOR2 = 1083,
        IDC_COLOR3 = 1084,
        IDC_DISPLAY_COLOR = 1085,
        IDC_BROWSE_MODEL = 1151,
        IDC_PICK_TIME = 1393,
        IDC_PUT_TIME = 1394,
        IDC_FORK_SPEED = 1395,
        IDC_PALLET_MOVE_SPEED = 1396,
        IDC_FORK_HEIGHT = 1397,
        IDC_SCALE_X = 1398,
        IDC_SCALE_Y = 1399,
        IDC_SCALE_Z = 1400,
        IDC_LOAD_OFFSET_X = 1401,
        IDC_LOAD_OFFSET_Y = 1402,
        IDC_LOAD_OFFSET_Z = 1403,
        IDC_AVOID_DISTANCE = 1405,
        IDC_MODEL_POS_X = 1406,
        IDC_MODEL_POS_Y = 1407,
        IDC_MODEL_POS_Z = 1408,
        IDC_MODEL_ROT_X = 1409,
        IDC_MODEL_ROT_Y = 1410,
        IDC_MODEL_ROT_Z = 1411,
        IDC_AUTO_GENERATE = 1974,
        IDC_AUTO_DELETE = 1975,
        IDC_GENERATED_NAME = 1976,
        IDC_DRAW_3DS = 1977,
        IDC_SMOOTH_MOVE = 1982,
        IDC_WALK_SPEED = 1983,
        IDC_TURN_TIME = 1984,
        IDC_SMOOTH_LENGTH = 1986,
        IDC_SPEED_UNIT1 = 1987,
        IDC_TIME_UNIT1 = 1988,
        IDC_SPEED_UNIT2 = 1989,
        IDC_LENGTH_UNIT1 = 1990,
        IDC_TIME_UNIT2 = 1991,
        IDC_TIME_UNIT3 = 1992,
        IDC_SPEED_UNIT3 = 1993,
        IDC_MOVE_WHILE_TURNING = 1997,
        // The length unit beside each length among the size values, in their order.
        IDC_SIZE_LENGTH_UNIT1 = 2013,
        IDC_SIZE_LENGTH_UNIT8 = 2020,
        IDC_PICKING_LOSS_TIME = 1998,
        IDC_HANDY_TERMINAL = 2021,
        IDC_REFERENCE_WORKER = 2022,
        IDC_AISLE_GROUPS = 2023,
    };

    CGenerateWorkerPage();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id) override;
    // The swatches show the colours; a click on one lets the user choose its colour.
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;
    void OnLButtonDown(int x, int y) override { OnLButtonUp(0, x, y); }
    void OnLButtonUp(UINT flags, int x, int y);
    // "3ds文件>>": the chosen file becomes the figure file; a name whose extension is not exactly
    // "3ds" is refused ("Invalid file name."), otherwise the job manager loads it as its workers'
    // figure.
    void OnBrowseModelFile();

    void SetGeneralValues(CKorvexDoc* doc, CGLJobManager* manager, int autoGenerate, int autoDelete,
                          const CString& generatedName, const CString& referenceName, int draw3ds,
                          int handyTerminal, float walkSpeed, float turnTime, int furtherInt, float palletMoveSpeed,
                          int smoothMove, float smoothLength, float pickTime, float putTime, float forkSpeed,
                          int moveWhileTurning, int pickingLossTime, const CString& modelFile, int aisleGroups);
    void GetGeneralValues(int& autoGenerate, int& autoDelete, CString& generatedName, CString& referenceName,
                          int& draw3ds, int& handyTerminal, float& walkSpeed, float& turnTime, int& furtherInt,
                          float& palletMoveSpeed, int& smoothMove, float& smoothLength, float& pickTime,
                          float& putTime, float& forkSpeed, int& moveWhileTurning, int& pickingLossTime) const;
    // Fork height, scale x y z, load offset x y z, avoidance distance, figure position x y z and
    // rotation x y z (lengths converted; scales and rotations as they stand).
    void SetSizeValues(const float values[14]);
    void GetSizeValues(float values[14]) const;
    // Colour 1, 2, 3 and the display colour, red green blue each (0 to 1); the swatches are bound
    // to them and enabled.
    void SetColors(const float components[12]);
    void GetColors(float components[12]) const;

    int m_bAutoGenerate = 0;
    int m_bAutoDelete = 0;
    CString m_strGeneratedName;
    CString m_strReferenceName;
    int m_bDraw3ds = 0;
    int m_bHandyTerminal = 0;
    float m_fWalkSpeed = 0.0f;
    float m_fTurnTime = 0.0f;
    int m_nFurtherInt = 0;  // no control: passed through
    float m_fPalletMoveSpeed = 0.0f;
    int m_bSmoothMove = 0;
    float m_fSmoothLength = 0.0f;
    float m_fPickTime = 0.0f;
    float m_fPutTime = 0.0f;
    float m_fForkSpeed = 0.0f;
    int m_bMoveWhileTurning = 0;
    int m_bPickingLossTime = 0;
    float m_fSize[14] = {};
    int m_bAisleGroups = 0;
    CString m_strModelFile;
    float m_fColors[12] = {};
    static constexpr int kSwatchCount = 4;
    CColorSwatch m_swatch[kSwatchCount];
    int m_bSwatchEnabled[kSwatchCount] = {};
    CString m_strSpeedUnit, m_strTimeUnit, m_strLengthUnit;
    CKorvexDoc* m_pDocument = nullptr;
    CGLJobManager* m_pJobManager = nullptr;
};
