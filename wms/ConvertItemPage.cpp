/*
 * Lays out two groups of radio buttons from one table and exchanges the checked button of each
 * with an item number. The constructor adds the controls, and DoDataExchange then moves the
 * numbers between the buttons and the two members.
 */
#include "wms/ConvertItemPage.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

// Creating the page through its runtime class needs the constructor without arguments.
KX_IMPLEMENT_DYNCREATE(CConvertItemPage, CObject)

namespace {

using P = CConvertItemPage;

// The buttons of both groups, item 0 first; the ninth button of each group has a later id.
const PageControl kControls[] = {
    {0, ControlKind::GroupBox, "参照属性", {7, 7, 120, 170}, 0},
    {P::IDC_SOURCE_FIRST + 0, ControlKind::Radio, "条形码", {14, 20, 115, 29}, StyleGroup},
    {P::IDC_SOURCE_FIRST + 1, ControlKind::Radio, "分类码", {14, 36, 115, 45}, 0},
    {P::IDC_SOURCE_FIRST + 2, ControlKind::Radio, "目的地", {14, 52, 115, 61}, 0},
    {P::IDC_SOURCE_FIRST + 3, ControlKind::Radio, "区分1", {14, 68, 115, 77}, 0},
    {P::IDC_SOURCE_FIRST + 4, ControlKind::Radio, "区分2", {14, 84, 115, 93}, 0},
    {P::IDC_SOURCE_FIRST + 5, ControlKind::Radio, "区分3", {14, 100, 115, 109}, 0},
    {P::IDC_SOURCE_FIRST + 6, ControlKind::Radio, "分流码", {14, 116, 115, 125}, 0},
    {P::IDC_SOURCE_FIRST + 7, ControlKind::Radio, "目标对象条形码", {14, 132, 115, 141}, 0},
    {P::IDC_SOURCE_LAST, ControlKind::Radio, "排-列-层", {14, 148, 115, 157}, 0},
    {0, ControlKind::GroupBox, "改写属性", {130, 7, 243, 170}, 0},
    {P::IDC_TARGET_FIRST + 0, ControlKind::Radio, "条形码", {137, 20, 238, 29}, StyleGroup},
    {P::IDC_TARGET_FIRST + 1, ControlKind::Radio, "分类条形码", {137, 36, 238, 45}, 0},
    {P::IDC_TARGET_FIRST + 2, ControlKind::Radio, "目的地", {137, 52, 238, 61}, 0},
    {P::IDC_TARGET_FIRST + 3, ControlKind::Radio, "区分1", {137, 68, 238, 77}, 0},
    {P::IDC_TARGET_FIRST + 4, ControlKind::Radio, "区分2", {137, 84, 238, 93}, 0},
    {P::IDC_TARGET_FIRST + 5, ControlKind::Radio, "区分3", {137, 100, 238, 109}, 0},
    {P::IDC_TARGET_FIRST + 6, ControlKind::Radio, "分流码", {137, 116, 238, 125}, 0},
    {P::IDC_TARGET_FIRST + 7, ControlKind::Radio, "目标设备条形码", {137, 132, 238, 141}, 0},
    {P::IDC_TARGET_LAST, ControlKind::Radio, "排-列-层", {137, 148, 238, 157}, 0},
};

}  // namespace

CConvertItemPage::CConvertItemPage() : CPropertyPage(IDD, "参照改写属性") { AddPageControls(*this, kControls); }

// As with MFC's DDX_Radio, the number is a button's place in its group, counted from 0, and the
// group begins at the button with StyleGroup. Source item 2 is control 1006 and target item 8 is
// control 1021. The ninth buttons have ids outside their group's run, so their place in kControls
// matters and not their id; moving a row there changes the meaning of the item numbers.
void CConvertItemPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_SOURCE_FIRST, m_nSourceItem);
    DDX_Radio(pDX, IDC_TARGET_FIRST, m_nTargetItem);
}
