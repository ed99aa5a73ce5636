/*
 * Lays out a page of five radio groups and one check box and carries their state in six integers.
 * The constructor stacks the controls from top to bottom, each group returning where the next may
 * begin. SetValues fills the members before the page is shown, DoDataExchange moves them to and
 * from the controls, and GetValues hands them back afterwards. Each radio value is the zero-based
 * position of its text in the arrays below, so reordering the texts changes what a stored value
 * means.
 */
#include "devices/cranes/CraneIOLogicPage.h"

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CCraneIOLogicPage, CObject)

namespace {
const char* const kStorageLogicTexts[] = {"货物的排、列、层信息为0 时按照自动入库逻辑入库，此外则按指定位置入库。", "自动入库逻辑", "指定位置"};
// Shared by the storage and the retrieval order groups, so a change here alters both.
const char* const kOrderTexts[] = {"列→层→排的顺序", "排→列→层的顺序", "层→列→排的顺序", "排→层→列的顺序", "随机", "按距离近的顺序"};
const char* const kRetrievalLogicTexts[] = {"过去的逻辑(库存数多的货架优先进行随机出库)", "自动出库逻辑"};
const char* const kSelectionLogicTexts[] = {"指定优先度＋到达顺序", "交互式入出库"};
const char* const kReassignText[] = {"再分配入库位置"};
const char* const kGroupTexts[] = {"入库逻辑", "自动入库逻辑", "自动出库模式的出库逻辑", "自动出库逻辑", "入出库选择逻辑"};

// A group box and its radios, one under another from the given top; the first radio starts the
// group.
template <size_t N>
int AddRadioGroup(CPropertyPage& page, UINT boxId, const char* title, UINT firstId, const char* const (&texts)[N],
                  int top) {
    // With three texts and top = 7 the height is 48: the box spans 7 to 55, the radios start at
    // 19, 31 and 43, and 59 is returned.
    const int height = 12 + 12 * int(N);
    page.AddControl(boxId, ControlKind::GroupBox, title, {7, top, 300, top + height});
    for (size_t i = 0; i < N; ++i) {
        const int y = top + 12 + 12 * int(i);
        // IDs run on from firstId without a gap. The six order radios take 1010 to 1015 and the
        // next group starts at 1016, so a seventh text would collide with it. The group style on
        // the first radio separates this group from the one before.
        page.AddControl(firstId + UINT(i), ControlKind::Radio, texts[i], {14, y, 290, y + 10},
                        i == 0 ? StyleGroup : 0);
    }
    return top + height + 4;
}
}  // namespace

CCraneIOLogicPage::CCraneIOLogicPage() : CPropertyPage(IDD, "入出库逻辑") {
    int top = 7;
    top = AddRadioGroup(*this, 2045, kGroupTexts[0], IDC_STORAGE_LOGIC, kStorageLogicTexts, top);
    // The group style ends the radio group above, so the check box does not become part of it.
    AddControl(IDC_REASSIGN, ControlKind::Check, kReassignText[0], {14, top, 290, top + 10}, StyleGroup);
    top += 14;
    top = AddRadioGroup(*this, 2046, kGroupTexts[1], IDC_STORAGE_ORDER, kOrderTexts, top);
    top = AddRadioGroup(*this, 2047, kGroupTexts[2], IDC_RETRIEVAL_LOGIC, kRetrievalLogicTexts, top);
    top = AddRadioGroup(*this, 2048, kGroupTexts[3], IDC_RETRIEVAL_ORDER, kOrderTexts, top);
    AddRadioGroup(*this, 2049, kGroupTexts[4], IDC_SELECTION_LOGIC, kSelectionLogicTexts, top);
}

void CCraneIOLogicPage::SetValues(int storageLogic, int storageOrder, int retrievalLogic, int retrievalOrder,
                                  int selectionLogic, int reassign) {
    m_nStorageLogic = storageLogic;
    m_nStorageOrder = storageOrder;
    m_nRetrievalLogic = retrievalLogic;
    m_nRetrievalOrder = retrievalOrder;
    m_nSelectionLogic = selectionLogic;
    m_bReassign = reassign;
}

// Writes through all six pointers without a test, so none may be null.
void CCraneIOLogicPage::GetValues(int* storageLogic, int* storageOrder, int* retrievalLogic, int* retrievalOrder,
                                  int* selectionLogic, int* reassign) const {
    *storageLogic = m_nStorageLogic;
    *storageOrder = m_nStorageOrder;
    *retrievalLogic = m_nRetrievalLogic;
    *retrievalOrder = m_nRetrievalOrder;
    *selectionLogic = m_nSelectionLogic;
    *reassign = m_bReassign;
}

void CCraneIOLogicPage::DoDataExchange(CDataExchange* pDX) {
    // One routine serves both directions; pDX decides whether members or controls are written.
    // Each radio call names just the first ID of its group.
    DDX_Check(pDX, IDC_REASSIGN, m_bReassign);
    DDX_Radio(pDX, IDC_STORAGE_LOGIC, m_nStorageLogic);
    DDX_Radio(pDX, IDC_STORAGE_ORDER, m_nStorageOrder);
    DDX_Radio(pDX, IDC_RETRIEVAL_LOGIC, m_nRetrievalLogic);
    DDX_Radio(pDX, IDC_RETRIEVAL_ORDER, m_nRetrievalOrder);
    DDX_Radio(pDX, IDC_SELECTION_LOGIC, m_nSelectionLogic);
}
