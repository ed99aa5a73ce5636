#include "logic/jobs/GenerateWorkerPage.h"

#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"

KX_IMPLEMENT_DYNCREATE(CGenerateWorkerPage, CObject)

namespace {

using G = CGenerateWorkerPage;
// Which of the fifteen size values are lengths (the others are scales and rotations).
constexpr int kSizeCount = 14;
constexpr bool kSizeIsLength[kSizeCount] = {true, false, false, false, true,  true,  true,
                                            true, true,  true,  true,  false, false, false};
const UINT kSizeEdits[kSizeCount] = {G::IDC_FORK_HEIGHT,   G::IDC_SCALE_X,       G::IDC_SCALE_Y,       G::IDC_SCALE_Z,
                             G::IDC_LOAD_OFFSET_X, G::IDC_LOAD_OFFSET_Y, G::IDC_LOAD_OFFSET_Z, G::IDC_AVOID_DISTANCE,
                             G::IDC_MODEL_POS_X,   G::IDC_MODEL_POS_Y,   G::IDC_MODEL_POS_Z,   G::IDC_MODEL_ROT_X,
                             G::IDC_MODEL_ROT_Y,   G::IDC_MODEL_ROT_Z};
const char* const kSizeLabels[kSizeCount] = {"叉子高度",    "ScaleX",      "ScaleY",         "ScaleZ",
                                             "货物的相对X", "货物的相对Y", "货物的相对Z",    "障碍物回避距离",
                                             "位置X(3ds)",  "位置Y(3ds)",  "位置Z(3ds)",     "X旋转(3ds)",
                                             "Y旋转(3ds)",  "Z旋转(3ds)"};

float ToDisplay(const CKorvexDoc* doc, double (CKorvexDoc::*convert)(float) const, float value) {
    return doc ? float((doc->*convert)(value)) : value;
}

}  // namespace

CGenerateWorkerPage::CGenerateWorkerPage() : CPropertyPage(IDD, "作业员生成/删除") {
    AddControl(IDC_AUTO_GENERATE, ControlKind::Check, "自动生成", {7, 7, 70, 16});
    AddControl(IDC_AUTO_DELETE, ControlKind::Check, "自动删除", {75, 7, 140, 16});
    AddControl(0, ControlKind::GroupBox, "生成的作业员名", {7, 20, 140, 42});
    AddControl(IDC_GENERATED_NAME, ControlKind::Edit, "", {12, 28, 135, 39});
    AddControl(0, ControlKind::GroupBox, "参照作业员名", {145, 20, 280, 42});
    AddControl(IDC_REFERENCE_WORKER, ControlKind::Edit, "", {150, 28, 275, 39});
    AddControl(IDC_DRAW_3DS, ControlKind::Check, "3ds描画", {145, 7, 200, 16});
    AddControl(IDC_HANDY_TERMINAL, ControlKind::Check, "手持终端", {205, 7, 270, 16});
    struct Row {
        const char* label;
        UINT edit;
        UINT unit;
    };
    const Row rows[] = {{"步行速度", IDC_WALK_SPEED, IDC_SPEED_UNIT1},         {"90度旋转时间", IDC_TURN_TIME, IDC_TIME_UNIT1},
                        {"托盘移动速度", IDC_PALLET_MOVE_SPEED, IDC_SPEED_UNIT2}, {"取得时间", IDC_PICK_TIME, IDC_TIME_UNIT2},
                        {"放置时间", IDC_PUT_TIME, IDC_TIME_UNIT3},            {"叉子速度", IDC_FORK_SPEED, IDC_SPEED_UNIT3}};
    int y = 48;
    for (const Row& r : rows) {
        AddControl(0, ControlKind::Static, r.label, {7, y + 2, 70, y + 10});
        AddControl(r.edit, ControlKind::Edit, "", {75, y, 115, y + 11});
        AddControl(r.unit, ControlKind::Static, "", {118, y + 2, 140, y + 10});
        y += 13;
    }
    AddControl(IDC_SMOOTH_MOVE, ControlKind::Check, "平稳移动", {7, y, 70, y + 9});
    AddControl(IDC_SMOOTH_LENGTH, ControlKind::Edit, "", {75, y, 115, y + 11});
    AddControl(IDC_LENGTH_UNIT1, ControlKind::Static, "", {118, y + 2, 140, y + 10});
    y += 13;
    AddControl(IDC_MOVE_WHILE_TURNING, ControlKind::Check, "旋转时移动", {7, y, 140, y + 9});
    AddControl(IDC_PICKING_LOSS_TIME, ControlKind::Check, "考虑拣选时的附加损耗时间", {7, y + 12, 200, y + 21});
    AddControl(IDC_AISLE_GROUPS, ControlKind::Check, "通路群有效", {7, y + 24, 140, y + 33});
    y = 48;
    UINT unit = IDC_SIZE_LENGTH_UNIT1;
    for (int i = 0; i < kSizeCount; ++i) {
        AddControl(0, ControlKind::Static, kSizeLabels[i], {145, y + 2, 203, y + 10});
        AddControl(kSizeEdits[i], ControlKind::Edit, "", {205, y, 238, y + 11});
        if (kSizeIsLength[i]) AddControl(unit++, ControlKind::Static, "", {240, y + 2, 258, y + 10});
        y += 13;
    }
    const char* const colours[4] = {"基本颜色", "第2颜色", "第3颜色", "表示器用"};
    for (int i = 0; i < 4; ++i) {
        AddControl(0, ControlKind::Static, colours[i], {260, 48 + 13 * i, 310, 56 + 13 * i});
        AddControl(IDC_COLOR1 + UINT(i), ControlKind::Picture, "", {312, 47 + 13 * i, 330, 57 + 13 * i});
    }
    AddControl(IDC_BROWSE_MODEL, ControlKind::Button, "3ds文件>>", {260, 104, 330, 116});
}

void CGenerateWorkerPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_AUTO_GENERATE, m_bAutoGenerate);
    DDX_Check(pDX, IDC_AUTO_DELETE, m_bAutoDelete);
    DDX_Text(pDX, IDC_GENERATED_NAME, m_strGeneratedName);
    DDX_Text(pDX, IDC_REFERENCE_WORKER, m_strReferenceName);
    DDX_Check(pDX, IDC_DRAW_3DS, m_bDraw3ds);
    DDX_Check(pDX, IDC_HANDY_TERMINAL, m_bHandyTerminal);
    DDX_Text(pDX, IDC_WALK_SPEED, m_fWalkSpeed);
    DDX_Text(pDX, IDC_TURN_TIME, m_fTurnTime);
    DDX_Text(pDX, IDC_PALLET_MOVE_SPEED, m_fPalletMoveSpeed);
    DDX_Check(pDX, IDC_SMOOTH_MOVE, m_bSmoothMove);
    DDX_Text(pDX, IDC_SMOOTH_LENGTH, m_fSmoothLength);
    DDX_Text(pDX, IDC_PICK_TIME, m_fPickTime);
    DDX_Text(pDX, IDC_PUT_TIME, m_fPutTime);
    DDX_Text(pDX, IDC_FORK_SPEED, m_fForkSpeed);
    DDX_Check(pDX, IDC_MOVE_WHILE_TURNING, m_bMoveWhileTurning);
    DDX_Check(pDX, IDC_PICKING_LOSS_TIME, m_bPickingLossTime);
    for (int i = 0; i < kSizeCount; ++i) DDX_Text(pDX, kSizeEdits[i], m_fSize[i]);
    DDX_Check(pDX, IDC_AISLE_GROUPS, m_bAisleGroups);
    DDX_Text(pDX, IDC_SPEED_UNIT1, m_strSpeedUnit);
    DDX_Text(pDX, IDC_SPEED_UNIT2, m_strSpeedUnit);
    DDX_Text(pDX, IDC_SPEED_UNIT3, m_strSpeedUnit);
    DDX_Text(pDX, IDC_TIME_UNIT1, m_strTimeUnit);
    DDX_Text(pDX, IDC_TIME_UNIT2, m_strTimeUnit);
    DDX_Text(pDX, IDC_TIME_UNIT3, m_strTimeUnit);
    DDX_Text(pDX, IDC_LENGTH_UNIT1, m_strLengthUnit);
    for (UINT id = IDC_SIZE_LENGTH_UNIT1; id <= IDC_SIZE_LENGTH_UNIT8; ++id) DDX_Text(pDX, id, m_strLengthUnit);
}

void CGenerateWorkerPage::SetGeneralValues(CKorvexDoc* doc, CGLJobManager* manager, int autoGenerate,
                                           int autoDelete, const CString& generatedName,
                                           const CString& referenceName, int draw3ds, int handyTerminal,
                                           float walkSpeed, float turnTime, int furtherInt, float palletMoveSpeed,
                                           int smoothMove, float smoothLength, float pickTime, float putTime,
                                           float forkSpeed, int moveWhileTurning, int pickingLossTime,
                                           const CString& modelFile, int aisleGroups) {
    m_pDocument = doc;
    m_pJobManager = manager;
    m_bAutoGenerate = autoGenerate;
    m_bAutoDelete = autoDelete;
    m_strGeneratedName = generatedName;
    m_strReferenceName = referenceName;
    m_bDraw3ds = draw3ds;
    m_bHandyTerminal = handyTerminal;
    m_fWalkSpeed = ToDisplay(doc, &CKorvexDoc::SpeedToDisplayUnit, walkSpeed);
    m_fTurnTime = ToDisplay(doc, &CKorvexDoc::TimeToDisplayUnit, turnTime);
    m_nFurtherInt = furtherInt;
    m_fPalletMoveSpeed = ToDisplay(doc, &CKorvexDoc::SpeedToDisplayUnit, palletMoveSpeed);
    m_bSmoothMove = smoothMove;
    m_fSmoothLength = ToDisplay(doc, &CKorvexDoc::LengthToDisplayUnit, smoothLength);
    m_fPickTime = ToDisplay(doc, &CKorvexDoc::TimeToDisplayUnit, pickTime);
    m_fPutTime = ToDisplay(doc, &CKorvexDoc::TimeToDisplayUnit, putTime);
    m_fForkSpeed = ToDisplay(doc, &CKorvexDoc::SpeedToDisplayUnit, forkSpeed);
    m_bMoveWhileTurning = moveWhileTurning;
    m_bPickingLossTime = pickingLossTime;
    m_strModelFile = modelFile;
    m_bAisleGroups = aisleGroups;
    if (doc) {
        m_strSpeedUnit = doc->GetSpeedUnitName();
        m_strTimeUnit = doc->GetTimeUnitName();
        m_strLengthUnit = doc->GetLengthUnitName();
    }
}

void CGenerateWorkerPage::GetGeneralValues(int& autoGenerate, int& autoDelete, CString& generatedName,
                                           CString& referenceName, int& draw3ds, int& handyTerminal,
                                           float& walkSpeed, float& turnTime, int& furtherInt,
                                           float& palletMoveSpeed, int& smoothMove, float& smoothLength,
                                           float& pickTime, float& putTime, float& forkSpeed,
                                           int& moveWhileTurning, int& pickingLossTime) const {
    const CKorvexDoc* doc = m_pDocument;
    autoGenerate = m_bAutoGenerate;
    autoDelete = m_bAutoDelete;
    generatedName = m_strGeneratedName;
    referenceName = m_strReferenceName;
    draw3ds = m_bDraw3ds;
    handyTerminal = m_bHandyTerminal;
    walkSpeed = ToDisplay(doc, &CKorvexDoc::SpeedFromDisplayUnit, m_fWalkSpeed);
    turnTime = ToDisplay(doc, &CKorvexDoc::TimeFromDisplayUnit, m_fTurnTime);
    furtherInt = m_nFurtherInt;
    palletMoveSpeed = ToDisplay(doc, &CKorvexDoc::SpeedFromDisplayUnit, m_fPalletMoveSpeed);
    smoothMove = m_bSmoothMove;
    smoothLength = ToDisplay(doc, &CKorvexDoc::LengthFromDisplayUnit, m_fSmoothLength);
    pickTime = ToDisplay(doc, &CKorvexDoc::TimeFromDisplayUnit, m_fPickTime);
    putTime = ToDisplay(doc, &CKorvexDoc::TimeFromDisplayUnit, m_fPutTime);
    forkSpeed = ToDisplay(doc, &CKorvexDoc::SpeedFromDisplayUnit, m_fForkSpeed);
    moveWhileTurning = m_bMoveWhileTurning;
    pickingLossTime = m_bPickingLossTime;
}

void CGenerateWorkerPage::SetSizeValues(const float values[kSizeCount]) {
    for (int i = 0; i < kSizeCount; ++i)
        m_fSize[i] = kSizeIsLength[i] ? ToDisplay(m_pDocument, &CKorvexDoc::LengthToDisplayUnit, values[i]) : values[i];
}

void CGenerateWorkerPage::GetSizeValues(float values[kSizeCount]) const {
    for (int i = 0; i < kSizeCount; ++i)
        values[i] =
            kSizeIsLength[i] ? ToDisplay(m_pDocument, &CKorvexDoc::LengthFromDisplayUnit, m_fSize[i]) : m_fSize[i];
}

void CGenerateWorkerPage::SetColors(const float components[12]) {
    for (int i = 0; i < kSwatchCount; ++i) {
        float* rgb = m_fColors + 3 * i;
        m_swatch[i].Attach(this, IDC_COLOR1 + UINT(i), &m_bSwatchEnabled[i], rgb, rgb + 1, rgb + 2);
        m_bSwatchEnabled[i] = 1;
    }
    for (int i = 0; i < 12; ++i) m_fColors[i] = components[i];
}

BOOL CGenerateWorkerPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (CColorSwatch& swatch : m_swatch) swatch.Refresh();
    return TRUE;
}

void CGenerateWorkerPage::OnPaint() {
    for (int i = 0; i < kSwatchCount; ++i) Changed(IDC_COLOR1 + UINT(i));
}

BOOL CGenerateWorkerPage::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    if (id < IDC_COLOR1 || id >= IDC_COLOR1 + UINT(kSwatchCount)) return FALSE;
    const CColorSwatch& swatch = m_swatch[id - IDC_COLOR1];
    UiRect area;
    if (!swatch.Paint(area)) return FALSE;
    picture.fills.push_back({UiRect{0, 0, width, height}, swatch.GetColor()});
    return TRUE;
}

void CGenerateWorkerPage::OnLButtonUp(UINT flags, int x, int y) {
    for (CColorSwatch& swatch : m_swatch)
        if (swatch.OnClick(flags, x, y)) return;
}

void CGenerateWorkerPage::GetColors(float components[12]) const {
    for (int i = 0; i < 12; ++i) components[i] = m_fColors[i];
}

BOOL CGenerateWorkerPage::OnCommand(UINT id) {
    if (id != IDC_BROWSE_MODEL) return CPropertyPage::OnCommand(id);
    OnBrowseModelFile();
    return TRUE;
}

void CGenerateWorkerPage::OnBrowseModelFile() {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "3ds";
    request.filter = "data files(*.3ds)|*.3ds|All Files (*.*)|*.*||";
    request.fileName = fw::GetPathTitle(m_strModelFile);
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return;
    m_strModelFile = request.path;
    if (fw::GetPathExtension(request.path) != ".3ds") {
        MessageBox("Invalid file name.", nullptr, MB_OK);
        return;
    }
    if (m_pJobManager) m_pJobManager->LoadWorker3dsModel(request.path);
}
