// The view's mode switches (the document's display options and the view's own editing and drawing
// modes) and the mouse resize of a device's dimensions.
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "view/KorvexView.h"

namespace {

// Registers the commands for the document's display options and the view's own toggles, and
// changes one dimension of the selected element by sideways mouse motion. A resize command stores
// a kind number and arms the mode; mouse moves then become steps, are clamped to the element's
// bounds and are written back. The same kind number picks the step, the getter, the setter and the
// label's unit, so the functions that switch on it must agree. The command lambdas hold the view
// and its fields by pointer or reference, so the view must outlive the table's use of them.
constexpr int kDisplayMoveByDrag = 0x1;
constexpr int kDisplayPickableBoxes = 0x2;
constexpr int kDisplayShowAll = 0x40;
constexpr int kDisplayFramesOnly = 0x80;

// Pixels of sideways mouse motion per resize step.
constexpr int kPixelsPerStep = 4;
// The kinds of the element's own scale factors and of its angle.
constexpr int kFirstScaleKind = 4, kLastScaleKind = 6, kAngleKind = 10;
// Timer id of the value label.
constexpr UINT kValueLabelId = 1000;

bool IsScaleKind(int kind) { return kind >= kFirstScaleKind && kind <= kLastScaleKind; }

}  // namespace

const std::vector<CKorvexView::ModeCommandText>& CKorvexView::GetModeCommandTexts() {
    static const std::vector<ModeCommandText> texts = {
        {32869, "可移动设备", "可移动设备"},
        {32867, "可选择立方体", "可选择立方体"},
        {32899, "设备的显示/不显示", "设备的显示/不显示开关"},
        {32989, "只显示设备的框架", "显示线条框架"},
        {32936, "消除设备表面的锯齿纹", "平滑处理"},
        {32932, "描画全部", "描画全部"},
        {32843, "", "可移动子类设备"},
        {32845, "", "改变高度方向的位置"},
        {33714, "组合设备的直接选择模式", "组合设备的直接选择模式"},
    };
    return texts;
}

// Adds the command only if its id has a text row; an id without one is silently left out. A row
// with an empty menu text, such as 32843, takes its tool tip as the name. The loop does not stop
// at a match and the handlers are moved into the entry, so an id must stay unique in the text
// table.
void CKorvexView::AddModeCommand(CCommandTable& table, UINT id, std::function<void()> handler,
                                 std::function<void(CCmdUI&)> update) {
    for (const ModeCommandText& t : GetModeCommandTexts())
        if (t.id == id)
            table.Add(id, *t.menuText ? t.menuText : t.toolTip, std::move(handler), std::move(update)).toolTip =
                t.toolTip;
}

// The ids do not run in the order of the kinds (33749 is kind 5, 33748 is kind 6), so a kind
// cannot be computed from an id. Kinds 4 to 6 and 10 must stay in line with the scale and angle
// constants above.
const std::vector<CKorvexView::ResizeCommand>& CKorvexView::GetResizeCommands() {
    static const std::vector<ResizeCommand> commands = {
        {33740, 1},  {33741, 2},  {33742, 3},  {33747, 4},  {33749, 5},
        {33748, 6},  {33751, 7},  {33752, 8},  {33745, 9},  {33746, 10},
        {33743, 11}, {33744, 12}, {33812, 13}, {33811, 14}, {33813, 15},
    };
    return commands;
}

// Clears turning and resizing together; a resize command calls this before it arms itself, so a
// turn by mouse does not stay on beside it.
void CKorvexView::EndMouseModes() {
    m_bRotateByMouse = m_bRotateFirstMove = 0;
    m_bResizeMode = m_bResizeFirstMove = 0;
    m_nResizeKind = 0;
}

void CKorvexView::OnResizeCommand(int kind) {
    EndMouseModes();
    m_bResizeMode = 1;
    m_bResizeFirstMove = 1;
    m_nResizeKind = kind;
    m_ptResizeLast[0] = m_ptMouse[0], m_ptResizeLast[1] = m_ptMouse[1];
}

// Needs a document, which the mouse handler has tested before it calls. Choice slot 0 holds the
// step for lengths, 1 for the angle and 2 for the scales; a choice other than 1 or 2 gives the
// coarsest step.
float CKorvexView::GetResizeStep(int kind) const {
    if (kind == kAngleKind) {
        const int c = m_pDocument->GetResizeStepChoice(1);
        return c == 1 ? 1.0f : c == 2 ? 0.1f : 10.0f;
    }
    if (IsScaleKind(kind)) {
        const int c = m_pDocument->GetResizeStepChoice(2);
        return c == 1 ? 0.5f : c == 2 ? 0.1f : 1.0f;
    }
    // Lengths (and the branch angle) by the length unit: rows mm and cm, m, inch, feet.
    static const float kLengthSteps[4][3] = {
        {0.1f, 0.01f, 1.0f}, {1.0f, 0.1f, 10.0f}, {0.0254f, 0.00254f, 0.254f}, {0.305f, 0.0305f, 3.05f}};
    const int unit = m_pDocument->GetLengthUnitCode();
    // Codes 0 and 1 share the first row and codes 2 to 4 take rows 1 to 3: code 3 with choice 2
    // gives 0.00254. The range test keeps the row index inside the table.
    if (unit < 0 || unit > 4) return 1.0f;
    const float* row = kLengthSteps[unit <= 1 ? 0 : unit - 1];
    const int c = m_pDocument->GetResizeStepChoice(0);
    return c == 1 ? row[0] : c == 2 ? row[1] : row[2];
}

float CKorvexView::GetResizeValue(CGLElement* element, int kind) {
    switch (kind) {
    case 1: return element->GetLength();
    case 2: return element->GetWidth();
    case 3: return element->GetHeight();
    case 4: return element->GetScaleX();
    case 5: return element->GetScaleY();
    case 6: return element->GetScaleZ();
    default: return element->GetDimensionForKind2(0, kind, 0.0f);
    }
}

// Must mirror GetResizeValue kind by kind. Kinds without a setter of their own use
// GetDimensionForKind2, whose first argument is 1 to write and 0 to read.
void CKorvexView::SetResizeValue(CGLElement* element, int kind, float value) {
    switch (kind) {
    case 1: element->SetLength(value); break;
    case 2: element->SetWidth(value); break;
    case 3: element->SetHeight(value); break;
    case 4: element->SetScaleX(value); break;
    case 5: element->SetScaleY(value); break;
    case 6: element->SetScaleZ(value); break;
    default: element->GetDimensionForKind2(1, kind, value); break;
    }
}

// Converts for display only; the element keeps the unconverted value. A length of 1.5 shows as
// 1500 with code 0, as 150 with code 1 and unchanged with code 2.
double CKorvexView::ResizeValueForLabel(int kind, float value) const {
    if (kind == kAngleKind || IsScaleKind(kind)) return value;
    switch (m_pDocument->GetLengthUnitCode()) {
    case 0: return value * 1000.0;
    case 1: return value * 100.0;
    case 3: return value * 100.0 * 0.39370078;
    case 4: return value * 100.0 * 0.032786883;
    default: return value;
    }
}

void CKorvexView::OnResizeMouseMove(int x, int y) {
    if (!m_bResizeFirstMove && m_pDocument && !m_pDocument->GetSelection().IsEmpty()) {
        const int kind = m_nResizeKind;
        const float step = GetResizeStep(kind);
        auto* element = static_cast<CGLElement*>(m_pDocument->GetSelection().GetHead());
        double wx = 0.0, wy = 0.0;
        ProjectElementToScreen(element, wx, wy);
        const int px = int(wx), py = int(wy);
        const float lower = element->GetDimensionForKind(kind, 0);
        const float upper = element->GetDimensionForKind(kind, 1);
        // A type that gives no bounds for the kind (upper below lower) does not resize it.
        if (upper >= lower) {
            const float current = GetResizeValue(element, kind);
            // The division truncates toward zero: 11 pixels make 2 steps and -3 pixels make none.
            // With a step of 0.1, 11 pixels take 1.5 to 1.7.
            const int n = (x - m_ptResizeLast[0]) / kPixelsPerStep;
            float value = float(n) * step + current;
            // A value that already lies outside the bounds is pulled to the nearer one even when
            // the mouse made no full step.
            if (lower >= value) value = lower;
            else if (upper <= value) value = upper;
            if (value != current) {
                SetResizeValue(element, kind, value);
                element->ApplyProperties();
            }
            if (!m_deviceNameWnd.IsActive())
                m_deviceNameWnd.ShowValue(px, py, ResizeValueForLabel(kind, value), this, kValueLabelId);
        }
    }
    m_ptResizeLast[0] = x, m_ptResizeLast[1] = y;
    // The first move after the command ends here with its position recorded, so resizing starts
    // with the second move.
    m_bResizeFirstMove = 0;
    RedrawByRule();
}

void CKorvexView::AddModeCommands(CCommandTable& table) {
    auto add = [&table](UINT id, std::function<void()> handler, std::function<void(CCmdUI&)> update) {
        AddModeCommand(table, id, std::move(handler), std::move(update));
    };
    auto option = [this, &add](UINT id, int bit) {
        add(id, [this, bit] { ToggleDisplayOption(bit); }, [this, bit](CCmdUI& ui) { OnUpdateDisplayOption(&ui, bit); });
    };
    // The lambdas refer to the member passed in, not to a copy, so the check mark follows the
    // flag. These toggles ask for no redraw.
    auto flip = [&add](UINT id, int& flag) {
        add(id, [&flag] { flag = !flag; }, [&flag](CCmdUI& ui) { ui.SetCheck(flag ? 1 : 0); });
    };
    option(ID_MOVE_BY_DRAG, kDisplayMoveByDrag);
    option(ID_PICKABLE_BOXES, kDisplayPickableBoxes);
    option(ID_SHOW_ALL, kDisplayShowAll);
    option(ID_FRAMES_ONLY, kDisplayFramesOnly);
    // Smoothing is not switched while the model runs.
    add(ID_ANTIALIAS,
        [this] {
            m_bAntialias = !m_bAntialias;
            RedrawByRule();
        },
        [this](CCmdUI& ui) {
            if (m_pDocument && m_pDocument->IsRunning()) ui.Enable(FALSE);
            else ui.SetCheck(m_bAntialias ? 1 : 0);
        });
    flip(ID_DRAW_ALL, m_bDrawAll);
    flip(ID_MOVE_SUB_DEVICES, m_bMoveSubDevices);
    flip(ID_WHEEL_HEIGHT, m_bWheelHeightMode);
    // Direct selection inside groups is also the document's editing mode.
    add(ID_DIRECT_GROUP_SELECT,
        [this] {
            m_bDirectGroupSelect = !m_bDirectGroupSelect;
            if (m_pDocument) m_pDocument->SetEditInsideGroup(m_bDirectGroupSelect);
        },
        [this](CCmdUI& ui) { ui.SetCheck(m_bDirectGroupSelect ? 1 : 0); });
    // Added directly, because these ids have no text row and AddModeCommand would drop them.
    for (const ResizeCommand& r : GetResizeCommands()) {
        const int kind = r.kind;
        table.Add(r.id, "", [this, kind] { OnResizeCommand(kind); });
    }
}
