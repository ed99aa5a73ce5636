#include "propsheet/FloorPropertyPage2.h"

#include <iterator>

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"

KX_IMPLEMENT_DYNCREATE(CFloorPropertyPage2, CObject)

namespace {
const StringTableEntry kFloorPageStrings[] = {
    {CFloorPropertyPage2::IDS_FLOOR_ITEM, nullptr, "F的设定"},
    {CFloorPropertyPage2::IDS_FLOOR_IN_USE_ITEM, nullptr, "F使用"},
    {CFloorPropertyPage2::IDS_READ_DXF, nullptr, "DXF 读取"},
    {CFloorPropertyPage2::IDS_CANCEL_DXF, nullptr, "取消DXF"},
};
const StringTableRegistrar kRegisterFloorPageStrings(kFloorPageStrings, std::size(kFloorPageStrings));

constexpr float kDefaultColor[3] = {0.2f, 0.3f, 0.2f};
const CString kNoFile;
}  // namespace

CFloorPropertyPage2::CFloorPropertyPage2() : CPropertyPage(IDD, "地面"), m_dlgTable(this) {
    AddControl(IDC_FLOOR, ControlKind::Combo, "", {10, 8, 90, 80}, StyleDropList);
    struct Row {
        const char* label;
        UINT edit, unit;
        const char* unitText;
    };
    const Row rows[] = {{"长度", IDC_LENGTH, IDC_LENGTH_UNIT, "UNIT1"},
                        {"宽度", IDC_WIDTH, IDC_WIDTH_UNIT, "UNIT2"},
                        {"高度", IDC_HEIGHT, IDC_HEIGHT_UNIT, "UNIT3"},
                        {"X轴的中心", IDC_CENTER_X, IDC_CENTER_X_UNIT, "UNIT13"},
                        {"Y轴的中心", IDC_CENTER_Z, IDC_CENTER_Z_UNIT, "UNIT14"}};
    int y = 26;
    for (const Row& row : rows) {
        AddControl(0, ControlKind::Static, row.label, {10, y + 2, 60, y + 12});
        AddControl(row.edit, ControlKind::Edit, "", {62, y, 122, y + 12});
        AddControl(row.unit, ControlKind::Static, row.unitText, {126, y + 2, 156, y + 12});
        y += 16;
    }
    AddControl(0, ControlKind::Static, "地面颜色", {10, y + 2, 60, y + 12});
    AddControl(IDC_FLOOR_COLOR, ControlKind::Static, "", {62, y, 102, y + 14});
    y += 18;
    AddControl(IDC_SHOW, ControlKind::Check, "表示地面", {10, y, 90, y + 12});
    y += 16;
    AddControl(IDC_DXF, ControlKind::Button, "读取DXF", {10, y, 70, y + 14});
    AddControl(IDC_DXF_SCALE, ControlKind::Edit, "", {74, y, 114, y + 12});
    AddControl(0, ControlKind::Static, "倍", {118, y + 2, 130, y + 12});
    y += 18;
    AddControl(IDC_SET_DEFAULTS, ControlKind::Button, "设定默认值", {10, y, 80, y + 14});
    AddControl(0, ControlKind::GroupBox, "选择所用层面", {170, 8, 260, 44});
    AddControl(IDC_FLOOR_IN_USE, ControlKind::Combo, "", {176, 22, 254, 90}, StyleDropList);
    AddControl(IDC_SHOW_TABLE, ControlKind::Button, "表示名单", {170, 52, 240, 66});
    AddControl(IDC_TABLE_NOTE, ControlKind::Static, "※列表表示各层面数值", {170, 70, 280, 80});
    AddControl(IDC_ADD_FLOOR, ControlKind::Button, "添加地面", {170, 88, 240, 102});

    OnChangeId(IDC_FLOOR, [this] { OnSelChangeFloor(); });
    OnChangeId(IDC_FLOOR_IN_USE, [this] { OnSelChangeFloorInUse(); });
    OnCommandId(IDC_SET_DEFAULTS, [this] { OnSetDefaults(); });
    OnCommandId(IDC_DXF, [this] { OnDxfButton(); });
    OnCommandId(IDC_SHOW_TABLE, [this] { OnShowTable(); });
    OnCommandId(IDC_ADD_FLOOR, [this] { OnAddFloor(); });
}

CFloorPropertyPage2::~CFloorPropertyPage2() {
    if (m_dlgTable.IsOpen()) m_dlgTable.DestroyWindow();
}

CString CFloorPropertyPage2::FloorItem(UINT stringId, int number) const {
    return FormatString("%d", number) + LoadUiString(stringId);
}

// ---- what the owner calls -------------------------------------------------------------------

void CFloorPropertyPage2::ResizeFloorArrays() {
    const size_t n = size_t(m_nFloorCount > 0 ? m_nFloorCount : 0);
    for (auto* a : {&m_adLength, &m_adWidth, &m_adHeight, &m_adCenterX, &m_adCenterZ}) a->resize(n, 0.0);
    m_anShow.resize(n, 0);
    for (auto* a : {&m_afRed, &m_afGreen, &m_afBlue}) a->resize(n, 0.0f);
    m_afDxfScale.resize(n, 1.0f);
    m_aDxfEntry.resize(n, nullptr);
    m_anHasDxf.resize(n, 0);
    m_astrChosenDxf.resize(n);
    m_anDxfCancelled.resize(n, 0);
    m_aSwatch.resize(n);
    for (size_t i = 0; i < n; ++i) m_aSwatch[i].Attach(this, IDC_FLOOR_COLOR, &m_afRed[i], &m_afGreen[i], &m_afBlue[i]);
}

void CFloorPropertyPage2::AttachDxfEntry(CObject* entry, int floor) {
    auto* data = DynamicDownCast<CDXFDataEntry>(entry);
    if (!data || !IsFloor(floor)) return;
    if (m_aDxfEntry.size() <= size_t(floor)) m_aDxfEntry.resize(size_t(floor) + 1, nullptr);
    if (m_anHasDxf.size() <= size_t(floor)) m_anHasDxf.resize(size_t(floor) + 1, 0);
    m_aDxfEntry[size_t(floor)] = data;
    m_anHasDxf[size_t(floor)] = data->m_strFileName.IsEmpty() ? 0 : 1;
}

BOOL CFloorPropertyPage2::StoreShownFloor() {
    if (!UpdateData(TRUE)) return FALSE;
    CommitShownFloor();
    return TRUE;
}

void CFloorPropertyPage2::CommitShownFloor() {
    if (!m_bFieldsLoaded || !IsFloor(m_nShownFloor) || m_adLength.size() < size_t(m_nFloorCount)) return;
    const size_t k = size_t(m_nShownFloor);
    m_adHeight[k] = m_dHeight;
    m_adWidth[k] = m_dWidth;
    m_adLength[k] = m_dLength;
    m_adCenterX[k] = m_dCenterX;
    m_adCenterZ[k] = m_dCenterZ;
    m_anShow[k] = m_bShow ? 1 : 0;
    m_afDxfScale[k] = m_fDxfScale;
}

std::vector<std::unique_ptr<CDXFDataEntry>> CFloorPropertyPage2::TakeAddedEntries() {
    return std::move(m_addedEntries);
}

void CFloorPropertyPage2::DeleteAddedEntries() {
    for (auto& entry : m_addedEntries)
        for (CDXFDataEntry*& held : m_aDxfEntry)
            if (held == entry.get()) held = nullptr;
    m_addedEntries.clear();
    while (!m_aDxfEntry.empty() && !m_aDxfEntry.back()) m_aDxfEntry.pop_back();
}

const CString& CFloorPropertyPage2::GetChosenDxfFile(int floor) const {
    return IsFloor(floor) && size_t(floor) < m_astrChosenDxf.size() ? m_astrChosenDxf[size_t(floor)] : kNoFile;
}

bool CFloorPropertyPage2::IsDxfCancelled(int floor) const {
    return IsFloor(floor) && size_t(floor) < m_anDxfCancelled.size() && m_anDxfCancelled[size_t(floor)] != 0;
}

// ---- handlers -------------------------------------------------------------------------------

void CFloorPropertyPage2::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_LENGTH, m_dLength);
    DDX_Text(pDX, IDC_WIDTH, m_dWidth);
    DDX_Text(pDX, IDC_CENTER_X, m_dCenterX);
    DDX_Text(pDX, IDC_DXF_SCALE, m_fDxfScale);
    DDX_Text(pDX, IDC_CENTER_Z, m_dCenterZ);
    DDX_Check(pDX, IDC_SHOW, m_bShow);
    DDX_Text(pDX, IDC_WIDTH_UNIT, m_strWidthUnit);
    DDX_Text(pDX, IDC_LENGTH_UNIT, m_strLengthUnit);
    DDX_Text(pDX, IDC_HEIGHT_UNIT, m_strHeightUnit);
    DDX_Text(pDX, IDC_CENTER_X_UNIT, m_strCenterXUnit);
    DDX_Text(pDX, IDC_CENTER_Z_UNIT, m_strCenterZUnit);
}

BOOL CFloorPropertyPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControl(IDC_LENGTH_UNIT, m_bLengthUnitEnable != 0);
    EnableControl(IDC_WIDTH_UNIT, m_bWidthUnitEnable != 0);
    EnableControl(IDC_HEIGHT_UNIT, m_bHeightUnitEnable != 0);
    ResetContent(IDC_FLOOR);
    ResetContent(IDC_FLOOR_IN_USE);
    for (int n = 1; n <= 4; ++n) {
        AddItem(IDC_FLOOR, FloorItem(IDS_FLOOR_ITEM, n));
        AddItem(IDC_FLOOR_IN_USE, FloorItem(IDS_FLOOR_IN_USE_ITEM, n));
    }
    for (int n = 5; n <= m_nFloorCount; ++n) {
        InsertItem(IDC_FLOOR, n - 1, FloorItem(IDS_FLOOR_ITEM, n));
        InsertItem(IDC_FLOOR_IN_USE, n - 1, FloorItem(IDS_FLOOR_IN_USE_ITEM, n));
    }
    if (!IsFloor(m_nFloorInUse)) m_nFloorInUse = 0;
    m_nShownFloor = m_nColorFloor = m_nFloorInUse;
    LoadFloorFields(m_nFloorInUse);
    m_bFieldsLoaded = true;
    for (CColorSwatch& swatch : m_aSwatch) swatch.Refresh();
    SetCurSel(IDC_FLOOR, m_nFloorInUse);
    SetCurSel(IDC_FLOOR_IN_USE, m_nFloorInUse);
    for (size_t i = 0; i < m_aDxfEntry.size() && i < m_afDxfScale.size(); ++i)
        if (m_aDxfEntry[i]) m_afDxfScale[i] = m_aDxfEntry[i]->m_fScale1;
    if (IsFloor(m_nFloorInUse) && size_t(m_nFloorInUse) < m_afDxfScale.size())
        m_fDxfScale = m_afDxfScale[size_t(m_nFloorInUse)];
    UpdateData(FALSE);
    UpdateDxfButton(m_nFloorInUse);
    return TRUE;
}

void CFloorPropertyPage2::OnPaint() {
    m_bSelChanged = FALSE;
    m_bPainted = TRUE;
    m_nColorFloor = m_nShownFloor = GetCurSel(IDC_FLOOR);
    Changed(IDC_FLOOR_COLOR);
    UpdateDxfButton(m_nColorFloor);
}

BOOL CFloorPropertyPage2::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    UiRect area;
    if (id != IDC_FLOOR_COLOR || !IsFloor(m_nColorFloor) || size_t(m_nColorFloor) >= m_aSwatch.size() ||
        !m_aSwatch[size_t(m_nColorFloor)].Paint(area))
        return FALSE;
    picture.fills.push_back({UiRect{0, 0, width, height}, m_aSwatch[size_t(m_nColorFloor)].GetColor()});
    return TRUE;
}

void CFloorPropertyPage2::OnLButtonUp(UINT flags, int x, int y) {
    m_nColorFloor = GetCurSel(IDC_FLOOR);
    if (IsFloor(m_nColorFloor) && size_t(m_nColorFloor) < m_aSwatch.size())
        m_aSwatch[size_t(m_nColorFloor)].OnClick(flags, x, y);
}

void CFloorPropertyPage2::OnDestroy() {
    if (m_dlgTable.IsOpen()) m_dlgTable.DestroyWindow();
}

void CFloorPropertyPage2::OnDropDownFloor() { StoreShownFloor(); }

void CFloorPropertyPage2::OnSelChangeFloor() {
    const int floor = GetCurSel(IDC_FLOOR);
    // What was typed for the floor shown so far stays with it (a floor chosen by keyboard never
    // opens the list).
    if (!StoreShownFloor() || !IsFloor(floor)) {
        SetCurSel(IDC_FLOOR, m_nShownFloor);
        return;
    }
    m_bSelChanged = TRUE;
    m_nColorFloor = m_nShownFloor = floor;
    LoadFloorFields(floor);
    CopyToTable();
    if (m_dlgTable.IsOpen()) m_dlgTable.Invalidate();
    Invalidate();
    UpdateData(FALSE);
}

void CFloorPropertyPage2::OnSelChangeFloorInUse() { m_nFloorInUse = GetCurSel(IDC_FLOOR_IN_USE); }

void CFloorPropertyPage2::OnSetDefaults() {
    const int k = GetCurSel(IDC_FLOOR);
    if (!IsFloor(k) || !StoreShownFloor()) return;
    m_dLength = m_dWidth = m_dDefaultSize;
    m_dHeight = k * m_dDefaultLevelHeight;
    m_dCenterX = m_dCenterZ = 0.0;
    m_bShow = FALSE;
    EnableControl(IDC_SHOW, true);
    CancelDxf(k);
    const size_t i = size_t(k);
    m_afRed[i] = kDefaultColor[0], m_afGreen[i] = kDefaultColor[1], m_afBlue[i] = kDefaultColor[2];
    m_aSwatch[i].Redraw();
    UpdateData(FALSE);
}

void CFloorPropertyPage2::OnDxfButton() {
    m_nColorFloor = GetCurSel(IDC_FLOOR);
    if (!IsFloor(m_nColorFloor)) return;
    // The page is redrawn from its members below: what was typed is read first.
    if (!UpdateData(TRUE)) return;
    if (m_anHasDxf[size_t(m_nColorFloor)]) CancelDxf(m_nColorFloor);
    else LoadDxf(m_nColorFloor);
    UpdateData(FALSE);
}

void CFloorPropertyPage2::CancelDxf(int floor) {
    const size_t k = size_t(floor);
    m_anHasDxf[k] = 0;
    m_anDxfCancelled[k] = 1;
    m_astrChosenDxf[k] = "";
    SetDlgItemText(IDC_DXF, LoadUiString(IDS_READ_DXF));
    EnableControl(IDC_SHOW, true);
    m_fDxfScale = 1.0f;
    m_afDxfScale[k] = 1.0f;
}

void CFloorPropertyPage2::LoadDxf(int floor) {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "dxf";
    request.fileName = "*.DXF";
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return;
    const size_t k = size_t(floor);
    m_astrChosenDxf[k] = request.path;
    m_anDxfCancelled[k] = 0;
    m_anHasDxf[k] = 1;
    m_anShow[k] = 1;
    m_bShow = TRUE;
    Invalidate();
}

void CFloorPropertyPage2::OnShowTable() {
    CopyToTable();
    if (!m_bTableCreated || !m_dlgTable.IsOpen()) {
        if (m_dlgTable.Create(CFloorValueTableDlg::IDD, this)) m_bTableCreated = TRUE;
    } else {
        m_dlgTable.Invalidate();
    }
}

void CFloorPropertyPage2::OnAddFloor() {
    if (m_nFloorCount >= 1000 || !StoreShownFloor()) return;
    const int k = m_nFloorCount;
    m_bSelChanged = FALSE;
    m_nColorFloor = m_nShownFloor = k;
    m_nFloorCount = k + 1;
    InsertItem(IDC_FLOOR, k, FloorItem(IDS_FLOOR_ITEM, k + 1));
    InsertItem(IDC_FLOOR_IN_USE, k, FloorItem(IDS_FLOOR_IN_USE_ITEM, k + 1));
    m_dLength = m_dWidth = m_dDefaultSize;
    m_dHeight = k * m_dDefaultLevelHeight;
    m_dCenterX = m_dCenterZ = 0.0;
    m_bShow = FALSE;
    m_fDxfScale = 1.0f;
    m_adLength.push_back(m_dLength);
    m_adWidth.push_back(m_dWidth);
    m_adHeight.push_back(m_dHeight);
    m_adCenterX.push_back(0.0);
    m_adCenterZ.push_back(0.0);
    m_anShow.push_back(0);
    m_afDxfScale.push_back(1.0f);
    m_anHasDxf.push_back(0);
    m_astrChosenDxf.emplace_back();
    m_anDxfCancelled.push_back(0);
    m_addedEntries.push_back(std::make_unique<CDXFDataEntry>());
    m_aDxfEntry.resize(size_t(k), nullptr);
    m_aDxfEntry.push_back(m_addedEntries.back().get());
    m_afRed.push_back(kDefaultColor[0]);
    m_afGreen.push_back(kDefaultColor[1]);
    m_afBlue.push_back(kDefaultColor[2]);
    // The colour lists may have moved: every swatch is pointed at its floor's colour again.
    m_aSwatch.resize(size_t(m_nFloorCount));
    m_aSwatch.back().Attach(this, IDC_FLOOR_COLOR, &m_afRed.back(), &m_afGreen.back(), &m_afBlue.back());
    m_afRed.back() = kDefaultColor[0], m_afGreen.back() = kDefaultColor[1], m_afBlue.back() = kDefaultColor[2];
    for (size_t i = 0; i < m_aSwatch.size(); ++i) {
        m_aSwatch[i].PointAt(&m_afRed[i], &m_afGreen[i], &m_afBlue[i]);
        m_aSwatch[i].Refresh();
    }
    SetCurSel(IDC_FLOOR, k);
    CopyToTable();
    if (m_dlgTable.IsOpen()) m_dlgTable.Invalidate();
    Invalidate();
    UpdateData(FALSE);
    UpdateDxfButton(k);
}

// ---- helpers --------------------------------------------------------------------------------

void CFloorPropertyPage2::LoadFloorFields(int floor) {
    if (!IsFloor(floor) || m_adLength.size() < size_t(m_nFloorCount)) return;
    const size_t k = size_t(floor);
    m_dLength = m_adLength[k];
    m_dWidth = m_adWidth[k];
    m_dHeight = m_adHeight[k];
    m_dCenterX = m_adCenterX[k];
    m_dCenterZ = m_adCenterZ[k];
    m_bShow = m_anShow[k] ? TRUE : FALSE;
    m_fDxfScale = m_afDxfScale[k];
}

void CFloorPropertyPage2::CopyToTable() {
    m_dlgTable.m_adLength = m_adLength;
    m_dlgTable.m_adWidth = m_adWidth;
    m_dlgTable.m_adHeight = m_adHeight;
    m_dlgTable.m_adCenterX = m_adCenterX;
    m_dlgTable.m_adCenterZ = m_adCenterZ;
    m_dlgTable.SetFloorCount(m_nFloorCount);
}

void CFloorPropertyPage2::UpdateDxfButton(int floor) {
    if (!IsFloor(floor) || size_t(floor) >= m_aDxfEntry.size() || !m_aDxfEntry[size_t(floor)]) return;
    const bool hasDrawing = m_anHasDxf[size_t(floor)] != 0;
    SetDlgItemText(IDC_DXF, LoadUiString(hasDrawing ? IDS_CANCEL_DXF : IDS_READ_DXF));
    EnableControl(IDC_SHOW, !hasDrawing);
}
