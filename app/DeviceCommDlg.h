#pragma once
// CDeviceCommDlg: the property bar of the main frame (dialog 231). It shows what the selected
// devices have in common - position, size, colours, barcode, destination, floor, layers, lock,
// visibility, power and up to three values of their kind - and its "设定" button writes every
// edited field to all of them as one undo step. A field on which the selection differs shows
// empty (an undetermined box, a neutral swatch) and is left alone unless the planner edits it.
#include "app/InitDialogBar.h"
#include "core/LayerSet.h"
#include "fw/List.h"

class CKorvexDoc;
class CGLElement;

class CDeviceCommDlg : public CInitDialogBar {
public:
    enum : UINT {
        IDD = 231,
        IDC_NAME = 1527,
        IDC_APPLY = 1528,
        IDC_POS_X = 1529,
        IDC_POS_Y = 1055,  // the model's y (height), labelled "Z"
        IDC_POS_Z = 1056,  // the model's z, labelled "Y"
        IDC_LENGTH = 1530,
        IDC_HEIGHT = 1057,
        IDC_WIDTH = 1058,
        IDC_COLOR1_BUTTON = 1531,  // .. 1533
        IDC_COLOR1 = 1534,         // swatches 1534 .. 1536
        IDC_BARCODE = 1537,
        IDC_DESTINATION = 1538,
        IDC_FLOOR = 1539,
        IDC_LOCK = 1560,
        IDC_VISIBLE = 1561,
        IDC_POWER = 1562,
        IDC_TYPE_LABEL1 = 1547,  // .. 1549
        IDC_TYPE_UNIT1 = 1550,   // .. 1552
        IDC_TYPE_VALUE1 = 1030,
        IDC_TYPE_VALUE2 = 1060,
        IDC_TYPE_VALUE3 = 1061,
        IDC_UNIT_POS_X = 1554,
        IDC_UNIT_POS_Z = 1555,
        IDC_UNIT_POS_Y = 1556,
        IDC_UNIT_LENGTH = 11448,
        IDC_UNIT_HEIGHT = 11449,
        IDC_UNIT_WIDTH = 11450,
        IDS_NO_LAYER_ON = 438,
    };
    // Layer boxes, layer 1 first.
    static constexpr UINT kLayerIds[8] = {1540, 1541, 1542, 1493, 1543, 1544, 1545, 1546};
    // Kinds of selection (m_nType).
    enum { KindNone = 0, KindCrane = 1, KindWorker = 2, KindConveyorFamily = 3, KindRack = 4, KindTerminal = 5,
           KindPlainConveyor = 6, KindPalletizing = 7 };
    // Merge states of a value.
    enum { StateUnseen = 0, StateSame = 1, StateDiffer = 2 };

    CDeviceCommDlg();

    // Attaches the selection and its document and shows what the elements share. A null list or
    // document is refused (logged): FALSE. An empty list clears the bar: TRUE. FALSE also when the
    // list holds a null entry.
    BOOL SetElementList(const CObList* elements, CKorvexDoc* document);
    // Detaches list and document and empties every field.
    void Clear();
    // The "设定" button: writes every edited field to every selected element, one undo step.
    // FALSE without a selection, when no layer would be left on (a message says so), or when the
    // list holds a null entry. Fields holding no number are not applied: they are restored and a
    // message names them.
    BOOL ApplyToElements();
    // Buttons 1531 to 1533: the colour picker opens with shown colour n (1 to 3); a choice is shown
    // and reaches the elements with "设定".
    void ChooseColor(int n);
    // Logs an error of the attached list at level 3 (nothing without a document).
    void ReportError(const char* message, const char* file, int line);
    // What swatch n (1 to 3) paints inside `rect`: the shown colour when its state is 1, else the
    // background; the fill rectangle is `rect` shrunk by the system edge. FALSE for another n.
    BOOL GetSwatchPaint(int n, const UiRect& rect, COLORREF background, UiRect& fill, COLORREF& colour) const;
    // The swatches 1534 to 1536 as the host paints them, over the bar's face colour.
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;
    static constexpr COLORREF kFaceColor = RGB(240, 240, 240);

    const CObList* GetElementList() const { return m_pElements; }
    CKorvexDoc* GetDocument() const { return m_pDocument; }
    int GetKind() const { return m_nType; }
    // The document is closing: a bar holding its selection lets both go.
    void ForgetDocument(const CKorvexDoc* doc) {
        if (m_pDocument == doc) m_pElements = nullptr, m_pDocument = nullptr;
    }

    void DoDataExchange(CDataExchange* pDX) override;

    // ---- members shown in the controls ----
    CString m_strBarcode;
    CString m_strHeight, m_strLength, m_strWidth;
    CString m_strPosX, m_strPosY, m_strPosZ;
    CString m_strDestination;
    CString m_strUnit[6];  // height, length, width, position z, position y, position x
    CString m_strName;
    CString m_strTypeLabel[3], m_strTypeUnit[3], m_strTypeValue[3];

    // ---- merged values and their states ----
    int m_nType = KindNone;
    BOOL m_bStockCounted = FALSE;
    CLayerSet m_layers{0};
    int m_nLayerState[8] = {};
    float m_fPos[3] = {};   // x, y, z in the display length unit
    float m_fSize[3] = {};  // height, length, width in the display length unit
    int m_nFloorItem = 0;
    CString m_strMergedBarcode, m_strMergedDestination;
    COLORREF m_crMerged[3] = {}, m_crShown[3] = {};
    int m_bMergedLock = 0, m_bMergedVisible = 1, m_bMergedPower = 1;
    CString m_strMergedTypeValue[3];
    int m_nStatePos[3] = {}, m_nStateSize[3] = {}, m_nStateFloor = 0, m_nStateBarcode = 0, m_nStateDestination = 0;
    int m_nStateColor[3] = {}, m_nStateLock = 0, m_nStateVisible = 0, m_nStatePower = 0, m_nStateType[3] = {};
    int m_cxEdge = 2, m_cyEdge = 2;

private:
    struct ChangeSet;
    void ResetMerge();
    void RefreshUnitLabels();
    void FillFloorList();
    void DetermineKind();
    void SetUpKindFields(CGLElement* single);
    BOOL MergeValues();
    BOOL MergeLayers();
    void ShowFields();
    void SetCheckState(UINT id, int state);
    int CollectChanges(ChangeSet& changes);
    BOOL ApplyChanges(const ChangeSet& changes);
    void ReadStatusBoxes();

    CKorvexDoc* m_pDocument = nullptr;
    const CObList* m_pElements = nullptr;
};
