// The view's projection and navigation commands: the six orthographic projections and the
// perspective view, fitting the model, the rubber-band zoom, the held pan, turn and zoom motions
// and their steps, walk-through, stereo and the viewpoint schedule switch.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "view/CameraStepDialog.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

namespace {

// Carries out the camera commands by writing the view's camera fields, and binds them to their ids
// in the command table. Projection and fit commands change angles, target or distance at once and
// ask for a redraw, while the motion, rubber-band and walk-through commands only switch flags. One
// index from 0 to 5 ties together the projection command ids, the angle arrays and m_nProjection.
// The lambdas refer to the view's members directly, so they must not run after the view is gone.
constexpr double kDegToRad = M_PI / 180.0;

// The angles a projection command gives the perspective camera (elevation, azimuth).
const float kProjectionElevation[6] = {0, 0, 90, -90, 0, 0};
// Both angle arrays follow the order of kProjectionCommands: front, rear, plan, bottom, left,
// right. Index 2 therefore looks from elevation 90 and index 4 from azimuth -90; a change of order
// must be made in all three.
const float kProjectionAzimuth[6] = {0, 180, 0, 0, -90, 90};

}  // namespace

const UINT CKorvexView::kProjectionCommands[6] = {
    ID_PROJECTION_FRONT, ID_PROJECTION_REAR, ID_PROJECTION_PLAN,
    ID_PROJECTION_BOTTOM, ID_PROJECTION_LEFT, ID_PROJECTION_RIGHT,
};

const std::vector<CKorvexView::CameraCommandText>& CKorvexView::GetCameraCommandTexts() {
    static const std::vector<CameraCommandText> texts = {
        {32878, "", "使视点位于直角位置\n垂直俯视", "垂直俯视"},
        {32886, "", "把模型移到画面的中心使整个模型表示出来\n集中显示", "集中显示"},
        {32829, "", "选择的范围内放大\n选择的范围内放大", "选择的范围内放大"},
        {32915, "", "向X正半轴移动视点\n向X正半轴移动视点", "向X正半轴移动视点"},
        {32916, "", "向X负半轴移动视点\n向X负半轴移动视点", "向X负半轴移动视点"},
        {32922, "", "向Y正半轴移动视点\n向Y正半轴移动视点", "向Y正半轴移动视点"},
        {32923, "", "向Y负半轴移动视点\n向Y负半轴移动视点", "向Y负半轴移动视点"},
        {32913, "", "顺时针旋转视点\n顺时针旋转视点", "顺时针旋转视点"},
        {32914, "", "逆时针旋转视点\n逆时针旋转视点", "逆时针旋转视点"},
        {32919, "", "自动放大\n自动放大", "自动放大"},
        {32921, "", "自动缩小\n自动缩小", "自动缩小"},
        {32911, "", "设定摄像要素\n设定摄像要素", "设定摄像要素"},
        {32901, "", "Fly Through \n飞行模式", "飞行模式"},
        {32903, "", "用摄像机观看\n摄像机观看", "摄像机观看"},
        {33270, "", "立体\n立体", "立体"},
        {33273, "", "视点自动控制\n视点自动控制", "视点自动控制"},
        {32889, "保存当前视点(&S)", "临时保存模型当前视点\n保存当前视点", "保存当前视点"},
        {32890, "下一个视点(&N)", "从当前视点向下一个视点移动\n向下一个视点移动", "向下一个视点移动"},
        {32891, "上一个视点(&P)", "返回上一个视点\n返回上一个视点", "返回上一个视点"},
        {32895, "删除视点(&C)", "删除记录的视点\n删除记录的视点", "删除记录的视点"},
        {32931, "", "播放用“保存当前视点”来保存的视点\n移动视点", "移动视点"},
        {33271, "", "编辑视点\n编辑视点", "编辑视点"},
        {32892, "开始记录(&R)", "记录视点的轨迹\n记录轨迹", "记录轨迹"},
        {32894, "", "开始播放用“记录轨迹”来记录的视点\n播放", "播放"},
        {32893, "", "自动倒放用“记录轨迹”来记录的视点\n倒放", "倒放"},
        {33301, "删除记录(&E)", "删除用“开始记录”来记录的视点轨迹\n删除记录", "删除记录"},
        {33294, "从前面表示(&F)", "", ""},
        {33295, "从后面表示(&K)", "", ""},
        {33296, "从上面表示(&A)", "", ""},
        {33298, "从下面表示(&B)", "", ""},
        {33300, "从左侧表示(&L)", "", ""},
        {33299, "从右侧表示(&R)", "", ""},
    };
    return texts;
}

// The title is stored even without a parent frame, because printing uses m_strTitle as its job
// name.
void CKorvexView::UpdateFrameTitle() {
    CString docTitle = m_pParentFrame ? m_pParentFrame->GetDocumentTitle() : CString();
    m_strTitle = MakeTitle(docTitle);
    if (m_pParentFrame) m_pParentFrame->SetWindowText(m_strTitle);
}

// An index outside 0 to 5 is ignored. In the orthographic mode only the index changes and the
// perspective camera's angles stay untouched.
void CKorvexView::OnProjection(int index) {
    if (index < 0 || index >= 6) return;
    m_nProjection = index;
    if (!m_bOrtho) {
        m_fElevation = kProjectionElevation[index];
        m_fAzimuth = kProjectionAzimuth[index];
    }
    // The repaint names the projection in the window's title.
    UpdateFrameTitle();
    if (m_pHost) m_pHost->InvalidateView();
    RedrawByRule();
}

void CKorvexView::OnToggleOrtho() {
    m_bOrtho = !m_bOrtho;
    if (m_bOrtho) {
        UpdateFrameTitle();
        RedrawByRule();
        return;
    }
    // m_bOrtho is already off here, so OnProjection also sets the angles: leaving the orthographic
    // mode at index 4 gives elevation 0 and azimuth -90. An index out of range falls back to the
    // plan view.
    OnProjection(m_nProjection >= 0 && m_nProjection < 6 ? m_nProjection : PROJ_PLAN);
}

void CKorvexView::OnFitModel() {
    if (!m_pDocument || m_pDocument->GetModelList().IsEmpty()) return;
    // The limits start reversed, so the first drawable element sets all four. Only element
    // positions count, not their sizes.
    float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    bool any = false;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e || !e->IsDrawable()) continue;
        any = true;
        minX = std::fmin(minX, e->GetX()), maxX = std::fmax(maxX, e->GetX());
        minZ = std::fmin(minZ, e->GetZ()), maxZ = std::fmax(maxZ, e->GetZ());
    }
    // Nothing drawn: the camera stays as it is.
    if (!any) return;
    m_fNextTargetX = (minX + maxX) / 2.0f;
    m_fNextTargetZ = (minZ + maxZ) / 2.0f;
    // Extents are cut to whole units, so 10.8 counts as 10.
    const double dx = std::abs(int(maxX - minX));
    const double dz = std::abs(int(maxZ - minZ));
    // At azimuth 0 the width is dx and the depth dz; at 90 they become twice dz and twice dx. With
    // dx 20 and dz 10 the extent is 20 in the first case and 40 in the second.
    const double t = m_fAzimuth * kDegToRad;
    const double width = dx * std::cos(t) + 2.0 * dz * std::sin(t);
    const double depth = dz * std::cos(t) + 2.0 * dx * std::sin(t);
    // The larger extent, so that a long model fits whole (as the rubber-band zoom does). The
    // terms turn negative when the camera looks from the rear or the left: their size counts.
    const double extent = std::fmax(std::abs(int(width)), std::abs(int(depth)));
    // With m_fAccumFovy at 45 the tangent is 1, so an extent of 20 gives a distance of about 25. A
    // single element has extent 0 and ends at 5.
    double distance = extent / std::tan(m_fAccumFovy * kDegToRad) + 5.0;
    // The negated comparison also catches a result that is not a number, as 0 divided by a tangent
    // of 0 gives, which a plain "less than 5" would let through.
    if (!(distance >= 5.0)) distance = 5.0;
    m_fDistance = float(distance);
    RedrawByRule();
}

// The second flag is assigned from the first instead of being toggled itself, so the two cannot
// drift apart.
void CKorvexView::OnRubberBandZoom() {
    m_bRubberBandZoom = !m_bRubberBandZoom;
    m_bRubberBand = m_bRubberBandZoom;
}

// Clearing the partner keeps opposite motions from being on together: starting X plus while X
// minus is on leaves only X plus. Both arguments are references to the view's members.
void CKorvexView::ToggleMotion(int& flag, int& partner) {
    flag = !flag;
    partner = 0;
}

// All four fields are loaded before the dialog runs because OK copies all four back; one left out
// would overwrite its member with the dialog's initial value. Any other result changes nothing.
void CKorvexView::OnCameraSteps() {
    CCameraStepDialog dlg;
    dlg.m_fStepX = m_fStepX;
    dlg.m_fStepZ = m_fStepZ;
    dlg.m_fStepAngle = m_fStepAngle;
    dlg.m_fZoomFactor = m_fZoomFactor;
    if (dlg.DoModal() != IDOK) return;
    m_fStepX = dlg.m_fStepX;
    m_fStepZ = dlg.m_fStepZ;
    m_fStepAngle = dlg.m_fStepAngle;
    m_fZoomFactor = dlg.m_fZoomFactor;
}

const CKorvexView::CameraCommandText* CKorvexView::FindCameraCommandText(UINT id) {
    for (const CameraCommandText& text : GetCameraCommandTexts())
        if (text.id == id) return &text;
    return nullptr;
}

// Unlike AddModeCommand, this registers an id that has no text row too, with an empty name. An
// empty menu text falls back to the tool tip.
CommandEntry& CKorvexView::AddCameraCommand(CCommandTable& table, UINT id, std::function<void()> handler,
                                            std::function<void(CCmdUI&)> update) {
    const CameraCommandText* text = FindCameraCommandText(id);
    const char* name = text ? (*text->menuText ? text->menuText : text->toolTip) : "";
    CommandEntry& entry = table.Add(id, name, std::move(handler), std::move(update));
    if (text) entry.toolTip = text->toolTip;
    return entry;
}

void CKorvexView::AddNavigationCommands(CCommandTable& table) {
    // The returned lambda refers to the member itself, so each update reads the current flag and
    // not its value at registration.
    auto check = [](const int& flag) { return [&flag](CCmdUI& ui) { ui.SetCheck(flag ? 1 : 0); }; };
    for (int i = 0; i < 6; ++i)
        AddCameraCommand(table, kProjectionCommands[i], [this, i] { OnProjection(i); },
                         [this, i](CCmdUI& ui) { ui.SetCheck(m_nProjection == i ? 1 : 0); });
    AddCameraCommand(table, ID_TOGGLE_ORTHO, [this] { OnToggleOrtho(); }, check(m_bOrtho));
    AddCameraCommand(table, ID_FIT_MODEL, [this] { OnFitModel(); });
    AddCameraCommand(table, ID_RUBBER_BAND_ZOOM, [this] { OnRubberBandZoom(); }, check(m_bRubberBandZoom));
    struct Motion {
        UINT id;
        int CKorvexView::*flag;
        int CKorvexView::*partner;
    };
    // Each motion stands beside its opposite, and the opposite's row names it in turn; both rows
    // are needed for either command to stop the other.
    const Motion motions[] = {
        {ID_MOVE_X_PLUS, &CKorvexView::m_bMoveXPlus, &CKorvexView::m_bMoveXMinus},
        {ID_MOVE_X_MINUS, &CKorvexView::m_bMoveXMinus, &CKorvexView::m_bMoveXPlus},
        {ID_MOVE_Z_PLUS, &CKorvexView::m_bMoveZPlus, &CKorvexView::m_bMoveZMinus},
        {ID_MOVE_Z_MINUS, &CKorvexView::m_bMoveZMinus, &CKorvexView::m_bMoveZPlus},
        {ID_TURN_LEFT, &CKorvexView::m_bTurnLeft, &CKorvexView::m_bTurnRight},
        {ID_TURN_RIGHT, &CKorvexView::m_bTurnRight, &CKorvexView::m_bTurnLeft},
        {ID_ZOOM_IN, &CKorvexView::m_bZoomIn, &CKorvexView::m_bZoomOut},
        {ID_ZOOM_OUT, &CKorvexView::m_bZoomOut, &CKorvexView::m_bZoomIn},
    };
    // The row is captured by value because the array is local and gone by the time a command runs.
    for (const Motion& m : motions)
        AddCameraCommand(table, m.id, [this, m] { ToggleMotion(this->*m.flag, this->*m.partner); },
                         check(this->*m.flag));
    AddCameraCommand(table, ID_CAMERA_STEPS, [this] { OnCameraSteps(); });
    AddCameraCommand(table, ID_WALK_THROUGH, [this] { m_bWalkThrough = !m_bWalkThrough; }, check(m_bWalkThrough));
    AddCameraCommand(table, ID_STEREO, [this] { ToggleStereo(); }, [this](CCmdUI& ui) { UpdateStereoCommand(&ui); });
    AddCameraCommand(table, ID_VIEWPOINT_PLAYBACK, [this] { m_bViewpointPlayback = !m_bViewpointPlayback; },
                     check(m_bViewpointPlayback));
}
