/*
 * Lays out twelve value rows in the constructor from two tables that run in parallel, one of
 * control ids and one of heights, and gives each row a CUnitValueField that holds its ids. After
 * that the page only passes calls on: initialisation shows the fields, data exchange and storing
 * run over all of them in row order. Binding has to happen between construction and OnInitDialog,
 * because that is where the fields are shown.
 */
#include "propsheet/AccelMotionDialog.h"

#include "fw/String.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"

KX_IMPLEMENT_DYNCREATE(CAccelMotionDialog, CObject)

namespace {

// The label texts of a stacker crane's two axes.
const StringTableEntry kMotionPageStrings[] = {
    {544, nullptr, "H初期加速距离"},
    {545, nullptr, "H初期加速时间"},
    {546, nullptr, "H加速度"},
    {547, nullptr, "H减速度"},
    {548, nullptr, "H后期减速距离"},
    {549, nullptr, "H后期减速时间"},
    {550, nullptr, "V初期加速距离"},
    {551, nullptr, "V初期加速时间"},
    {552, nullptr, "V加速度"},
    {553, nullptr, "V减速度"},
    {554, nullptr, "V后期减速距离"},
    {555, nullptr, "V后期减速时间"},
};
// Runs during static initialisation. The count comes from the array itself, so a new text needs
// only a new row.
const StringTableRegistrar kRegisterMotionPageStrings(kMotionPageStrings,
                                                      sizeof(kMotionPageStrings) / sizeof(kMotionPageStrings[0]));

// Rows of the two blocks: y of the edit; labels and units lie 2 lower.
const int kEditTop[CAccelMotionDialog::kFieldCount] = {22, 36, 50, 64, 78, 91, 126, 140, 154, 168, 182, 195};

}  // namespace

// Each row is edit, label, unit. The ids follow no single offset: in the first block the label
// lies 6 below the edit (1470, 1464), in the second 6 above it (1482, 1488).
const CAccelMotionDialog::FieldIds CAccelMotionDialog::kFieldIds[kFieldCount] = {
    {1470, 1464, 1476},
    {1471, 1465, 1477},
    {1472, 1466, 1478},
    {1473, 1467, 1479},
    {1474, 1468, 1480},
    {1475, 1469, 1481},
    {1482, 1488, 1494},
    {1483, 1489, 1495},
    {1484, 1490, 1496},
    {1485, 1491, 1497},
    {1486, 1492, 1498},
    {1487, 1493, 1499},
};

CAccelMotionDialog::CAccelMotionDialog() : CPropertyPage(IDD, "加速设置") {
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldIds& ids = kFieldIds[i];
        int y = kEditTop[i];
        // Numbering restarts with the second block: i = 5 gives 6, i = 6 gives 1, i = 11 gives 6.
        int row = i % 6 + 1;
        AddControl(ids.label, ControlKind::Static, FormatString("parameter %d", row), {21, y + 2, 21 + 53, y + 2 + 8})
            .enabled = false;
        AddControl(ids.edit, ControlKind::Edit, "", {80, y, 80 + 48, y + 12}).enabled = false;
        AddControl(ids.unit, ControlKind::Static, FormatString("UNIT%d", row), {133, y + 2, 133 + 35, y + 2 + 8});
        m_fields[size_t(i)] = std::make_unique<CUnitValueField>(this, ids.edit, ids.label, ids.unit);
    }
}

CAccelMotionDialog::~CAccelMotionDialog() = default;

BOOL CAccelMotionDialog::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (auto& field : m_fields) field->Show();
    return TRUE;
}

void CAccelMotionDialog::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (auto& field : m_fields) field->DoDataExchange(pDX);
}

void CAccelMotionDialog::StoreFieldValues(const CKorvexDoc* document) {
    for (auto& field : m_fields) field->Apply(document);
}

CAccelMotionDialog* FindAccelMotionPage(CPropertySheet* sheet) { return FindSheetPage<CAccelMotionDialog>(sheet); }
