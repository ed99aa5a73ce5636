/*
 * Carries up to two sets of branch values between a caller and the left and right halves of the
 * page. SetBranchData stores the branch type and uses it to place the sets; GetBranchData reads
 * the same type to collect them again, so each set returns from the side it was put on. In
 * between, the data exchange moves the members to and from the controls, and OnInitDialog enables
 * the halves that the type uses. SetBranchData therefore has to come before the sheet is shown.
 */
#include "propsheet/BunkiPropertyPage.h"

#include <iterator>

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CBunkiPropertyPage, CObject)

namespace {

// The page's template, in control order.
const PageControl kBunkiControls[] = {
    {1222, ControlKind::GroupBox, "左分流", {11, 10, 176, 121}, 0},
    {1223, ControlKind::GroupBox, "分流条形码", {17, 23, 170, 54}, 0},
    {1224, ControlKind::Check, "正规表达式", {23, 38, 77, 46}, 0},
    {1225, ControlKind::Edit, "", {80, 36, 166, 49}, 0},
    {1226, ControlKind::GroupBox, "目的地", {17, 59, 171, 90}, 0},
    {1227, ControlKind::Check, "正规表达式", {23, 73, 76, 81}, 0},
    {1228, ControlKind::Edit, "", {80, 70, 166, 83}, 0},
    {1229, ControlKind::GroupBox, "右分流", {11, 125, 176, 239}, 0},
    {1230, ControlKind::GroupBox, "分流条形码", {17, 139, 170, 170}, 0},
    {1231, ControlKind::Check, "正规表达式", {23, 153, 76, 161}, 0},
    {1232, ControlKind::Edit, "", {81, 152, 165, 165}, 0},
    {1233, ControlKind::GroupBox, "目的地", {17, 175, 170, 206}, 0},
    {1234, ControlKind::Check, "正规表达式", {24, 189, 77, 197}, 0},
    {1235, ControlKind::Edit, "", {81, 185, 165, 198}, 0},
    {1965, ControlKind::Static, "站点号码", {24, 99, 89, 112}, 0},
    {1963, ControlKind::Edit, "", {93, 96, 121, 111}, 0},
    {1966, ControlKind::Static, "站点号码", {23, 218, 88, 231}, 0},
    {1964, ControlKind::Edit, "", {93, 214, 121, 229}, 0},
    {0, ControlKind::GroupBox, "分流条件", {182, 10, 285, 122}, 0},
    {1004, ControlKind::Radio, "按全部条件分流", {189, 29, 279, 39}, StyleGroup},
    {1005, ControlKind::Radio, "按条形码分流", {189, 47, 276, 57}, 0},
    {1006, ControlKind::Radio, "按目的地分流", {189, 66, 273, 76}, 0},
    {1007, ControlKind::Radio, "按站点号码分流", {190, 84, 274, 94}, 0},
    {1008, ControlKind::Radio, "按分流结束分流", {190, 104, 269, 114}, 0},
};

}  // namespace

// OnInitDialog switches a whole side by this list, so a control added to one side of the template
// belongs here too, with kSideControlCount raised for both lists.
const UINT CBunkiPropertyPage::kLeftControls[kSideControlCount] = {1222, 1223, 1224, 1225, 1226,
                                                                   1227, 1228, 1963, 1965};
const UINT CBunkiPropertyPage::kRightControls[kSideControlCount] = {1229, 1230, 1231, 1232, 1233,
                                                                    1234, 1235, 1964, 1966};

CBunkiPropertyPage::CBunkiPropertyPage() : CPropertyPage(IDD, "分流") {
    // The order of the table is the order in which the controls are added; the five condition
    // buttons must stay together behind the one with StyleGroup.
    AddPageControls(*this, kBunkiControls);
}

void CBunkiPropertyPage::SetBranchData(int type, int barcodeRegex1, const CString& barcode1, int destRegex1,
                                       const CString& dest1, int station1, int barcodeRegex2,
                                       const CString& barcode2, int destRegex2, const CString& dest2,
                                       int station2, int rule) {
    m_nBranchType = type;
    m_nBranchRule = rule;
    bool right = ShowsRight(type);
    // The first set goes to the right side whenever that side is in use, else to the left. Type 2
    // puts it on the left, type 1 on the right, and type 3 puts it on the right with the second
    // set on the left.
    PutSide(right, {barcodeRegex1, barcode1, destRegex1, dest1, station1});
    if (right && ShowsLeft(type)) PutSide(false, {barcodeRegex2, barcode2, destRegex2, dest2, station2});
}

void CBunkiPropertyPage::GetBranchData(int& barcodeRegex1, CString& barcode1, int& destRegex1, CString& dest1,
                                       int& station1, int& barcodeRegex2, CString& barcode2, int& destRegex2,
                                       CString& dest2, int& station2, int& rule) const {
    // Mirrors the choice made in SetBranchData. For type 2 the left side's values come back in the
    // first set and the second set's variables are not touched.
    bool right = ShowsRight(m_nBranchType);
    TakeSide(right).GiveTo(barcodeRegex1, barcode1, destRegex1, dest1, station1);
    if (right && ShowsLeft(m_nBranchType))
        TakeSide(false).GiveTo(barcodeRegex2, barcode2, destRegex2, dest2, station2);
    rule = m_nBranchRule;
}

// Adds 1 to the station for display: the caller's 0 is shown as 1, and -1 is shown as 0.
void CBunkiPropertyPage::PutSide(bool right, const BranchSide& values) {
    (right ? m_bRightBarcodeRegex : m_bLeftBarcodeRegex) = values.barcodeRegex;
    (right ? m_strRightBarcode : m_strLeftBarcode) = values.barcode;
    (right ? m_bRightDestRegex : m_bLeftDestRegex) = values.destRegex;
    (right ? m_strRightDest : m_strLeftDest) = values.dest;
    (right ? m_nRightStation : m_nLeftStation) = values.station + 1;
}

// Takes the 1 off again, so a shown 1 returns as 0 and a shown 0 as -1. Both directions have to
// change together.
CBunkiPropertyPage::BranchSide CBunkiPropertyPage::TakeSide(bool right) const {
    if (right) return {m_bRightBarcodeRegex, m_strRightBarcode, m_bRightDestRegex, m_strRightDest, m_nRightStation - 1};
    return {m_bLeftBarcodeRegex, m_strLeftBarcode, m_bLeftDestRegex, m_strLeftDest, m_nLeftStation - 1};
}

void CBunkiPropertyPage::BranchSide::GiveTo(int& outBarcodeRegex, CString& outBarcode, int& outDestRegex,
                                            CString& outDest, int& outStation) const {
    outBarcodeRegex = barcodeRegex;
    outBarcode = barcode;
    outDestRegex = destRegex;
    outDest = dest;
    outStation = station;
}

void CBunkiPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LEFT_BARCODE_REGEX, m_bLeftBarcodeRegex);
    DDX_Text(pDX, IDC_LEFT_BARCODE, m_strLeftBarcode);
    DDX_Text(pDX, IDC_RIGHT_BARCODE, m_strRightBarcode);
    DDX_Check(pDX, IDC_RIGHT_BARCODE_REGEX, m_bRightBarcodeRegex);
    DDX_Check(pDX, IDC_RIGHT_DEST_REGEX, m_bRightDestRegex);
    DDX_Check(pDX, IDC_LEFT_DEST_REGEX, m_bLeftDestRegex);
    DDX_Text(pDX, IDC_LEFT_DEST, m_strLeftDest);
    DDX_Text(pDX, IDC_RIGHT_DEST, m_strRightDest);
    DDX_Text(pDX, IDC_LEFT_STATION, m_nLeftStation);
    DDX_Text(pDX, IDC_RIGHT_STATION, m_nRightStation);
    // The rule is the button's index counted from 1004: 1006 gives 2, which is RuleDestination.
    // Reordering the buttons would change the meaning of stored rules.
    DDX_Radio(pDX, IDC_RULE_ALL, m_nBranchRule);
}

BOOL CBunkiPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Without a call to SetBranchData the type is 0, which enables both sides.
    bool left = ShowsLeft(m_nBranchType);
    bool right = ShowsRight(m_nBranchType);
    // A side that is not in use is disabled rather than emptied. Its members still take part in
    // the data exchange, but GetBranchData does not hand them out.
    for (UINT id : kLeftControls) EnableControl(id, left);
    for (UINT id : kRightControls) EnableControl(id, right);
    return 1;
}
