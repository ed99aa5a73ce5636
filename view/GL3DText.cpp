#include "view/GL3DText.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/DrawingView.h"
#include "gfx/GLFontCache.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGL3DText, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT IDS_DEFAULT_TEXT = 734;

const StringTableEntry kTextStrings[] = {
    {IDS_DEFAULT_TEXT, nullptr, "文字"},
    {291, "IDS_SCALE_X", "尺度比例 X"},
    {292, "IDS_SCALE_Y", "尺度比例 Y"},
    {293, "IDS_SCALE_Z", "尺度比例 Z"},
    {12059, "IDS_BACKBOARD_WIDTH", "背景板的宽度"},
    {12060, "IDS_USUAL_TEXT", "通常文本"},
    {12061, "IDS_VIEW_ROTATION_TEXT", "视线方向旋转的文本"},
    {12068, "IDS_VISIBLE_TEXT", "显示文本"},
    {12131, "IDS_NEW_LINE_SPEC", "换行指定"},
    {12019, "IDS_NORMAL", "没有"},
    {12130, "IDS_NEW_LINE_BY_EN_N", "用\\n换行"},
    {12069, "IDS_TEXT_COLOR", "文字颜色"},
    {12070, "IDS_BACKBOARD_COLOR", "背景板的颜色"},
    {11465, "IDS_VISIBLE", "显示"},
    {12071, "IDS_VISIBLE_BACKBORAD", "背景板的显示"},
    {12072, "IDS_BACKBORAD_WIDTH_AUTO", "背景板宽度自动"},
};
const StringTableRegistrar kTextStringsRegistrar(kTextStrings, sizeof(kTextStrings) / sizeof(kTextStrings[0]));

// Where the text stands in front of its board.
constexpr float kTextOffsetY = 0.15f, kTextOffsetZ = 0.1f;

// Places the property in front of the first entry named anchor (appended when there is none).
void InsertParameterBefore(CPtrList* list, CGLElementParamProperty* property, const CString& anchor) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* entry = static_cast<CGLElementParamProperty*>(list->GetNext(pos));
        if (entry->GetName() == anchor) {
            list->InsertBefore(here, property);
            return;
        }
    }
    list->AddTail(property);
}

}  // namespace

CGL3DText::CGL3DText() { CGL3DText::Init(); }

int CGL3DText::Init() {
    m_fLength = 0.1f;
    m_fWidth = 3.0f;
    m_fHeight = 1.0f;
    SetColor1(0.1f, 0.8f, 0.5f);
    SetColor2(0.1f, 0.1f, 0.8f);
    m_nForm = 1;
    m_nTextVersion = kRecordVersion;
    m_nFontIndex = 0;
    if (!CStringTable::Instance().Lookup(IDS_DEFAULT_TEXT, m_strText)) m_strText = "文字";
    m_bBoardVisible = 1;
    m_bAutoBoardWidth = 1;
    m_nMultiLine = 0;
    m_fBoardWidth = m_fLength;
    LoadDefaultsUnlessCtrl();
    return 0;
}

// ---- The record ------------------------------------------------------------------------------------

void CGL3DText::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion) << m_strText << int32_t(m_nFontIndex);
        for (int i = 0; i < 3; ++i) ar << int32_t(0);
        ar << int32_t(m_bBoardVisible) << int32_t(m_bAutoBoardWidth) << int32_t(m_nMultiLine);
        return;
    }
    int32_t version = 0, font = 0, reserved = 0, boardVisible = 0;
    ar >> version >> m_strText >> font;
    for (int i = 0; i < 3; ++i) ar >> reserved;
    ar >> boardVisible;
    m_nFontIndex = font;
    m_bBoardVisible = boardVisible;
    if (version >= 2) {
        int32_t automatic = 0;
        ar >> automatic;
        m_bAutoBoardWidth = automatic;
    }
    if (version >= 3) {
        int32_t multiLine = 0;
        ar >> multiLine;
        m_nMultiLine = multiLine;
    }
}

// ---- The text as a number or a flag ------------------------------------------------------------------

float CGL3DText::GetFloatText() { return float(std::atof(m_strText)); }

void CGL3DText::SetFloatText(float value) { m_strText.Format("%f", double(value)); }

int CGL3DText::GetIntText() { return std::atoi(m_strText); }

void CGL3DText::SetIntText(int value) { m_strText.Format("%d", value); }

int CGL3DText::GetBoolText() {
    CString text = m_strText;
    text.Trim();
    return text == "TRUE" || std::atoi(text) != 0 ? TRUE : FALSE;
}

void CGL3DText::SetBoolText(int value) { m_strText = value ? "TRUE" : "FALSE"; }

// ---- Parameter lists and defaults --------------------------------------------------------------------

void CGL3DText::BuildParameterList(CPtrList* list) {
    using T = CGL3DText;
    AddStringParameter(list, "Text", &T::GetText, &T::SetText);
    AddFloatParameter(list, "FloatText", &T::GetFloatText, &T::SetFloatText);
    AddIntParameter(list, "IntText", &T::GetIntText, &T::SetIntText);
    AddBoolParameter(list, "BoolText", &T::GetBoolText, &T::SetBoolText);
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemovePowerParameter(list);
}

void CGL3DText::BuildGroupedParameterList(CPtrList* list) {
    using T = CGL3DText;
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Power", "Speed", "BarCode", "Color3"}) RemoveParameter(list, name);
    AddLengthParameter(InsertGroupParameter(list, "Dimention", "")->GetMembers(), "Width", &T::GetWidth,
                       &T::SetWidth);
    CPtrList* scale = AddGroupParameter(list, "Scale")->GetMembers();
    AddFloatParameter(scale, "X", &T::GetScaleX, &T::SetScaleX);
    AddFloatParameter(scale, "Z", &T::GetScaleZ, &T::SetScaleZ);
    AddFloatParameter(scale, "Y", &T::GetScaleY, &T::SetScaleY);
    // "Form2" stands before "Form": made at the end of the list, then moved there.
    AddIntParameter(list, "Form2", &T::GetFontIndex, &T::SetFontIndex);
    auto* form2 = static_cast<CGLElementParamProperty*>(list->RemoveTail());
    InsertParameterBefore(list, form2, "Form");
    CPtrList* board = AddGroupParameter(list, "Boad")->GetMembers();
    AddBoolParameter(board, "Visible", &T::GetBoardVisible, &T::SetBoardVisible);
    AddBoolParameter(board, "AutoWidthSize", &T::GetAutoBoardWidth, &T::SetAutoBoardWidth);
    AddStringParameter(list, "Text", &T::GetText, &T::SetText);
}

void CGL3DText::SyncDefaultKeys(const ProfileTarget& t) {
    using T = CGL3DText;
    ProfileSyncFloat(t, "XScale", this, &T::GetScaleX, &T::SetScaleX);
    ProfileSyncFloat(t, "ZScale", this, &T::GetScaleZ, &T::SetScaleZ);
    ProfileSyncFloat(t, "YScale", this, &T::GetScaleY, &T::SetScaleY);
    ProfileSyncFloat(t, "Width", this, &T::GetWidth, &T::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &T::GetForm, &T::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &T::GetFontIndex, &T::SetFontIndex);
    // A missing flag is completed with the current value.
    ProfileSyncBool(t, "BoadVisible", this, &T::GetBoardVisible, &T::SetBoardVisible, BOOL(m_bBoardVisible));
    ProfileSyncBool(t, "AutoBoadWidth", this, &T::GetAutoBoardWidth, &T::SetAutoBoardWidth,
                    BOOL(m_bAutoBoardWidth));
}

// ---- Drawing ---------------------------------------------------------------------------------------

const char* CGL3DText::GetFontName() const { return m_nFontIndex == 0 ? "SimSun" : "System"; }

int CGL3DText::SplitLines(const CString& text, CStringList& lines) {
    int count = 0;
    CString rest = text;
    for (;;) {
        const int at = rest.Find("\\n");
        ++count;
        if (at < 0) {
            lines.AddTail(rest);
            return count;
        }
        lines.AddTail(rest.Left(at));
        rest = rest.Mid(at + 2);
    }
}

void CGL3DText::TurnToViewer(DrawingView* view) {
    if (m_nForm != 1) return;
    if (view) {
        glRotated(view->GetAzimuth(), 0.0, 1.0, 0.0);
        glRotated(-view->GetElevation(), 1.0, 0.0, 0.0);
    }
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
}

float CGL3DText::DrawLines(DrawingView* view, const char* font, const CStringList& lines, float* height) {
    float width = 0.0f;
    *height = 0.0f;
    for (const CString& line : lines) {
        float w = 0.0f, h = 0.0f;
        if (view) view->GetFontCache().DrawString(font, line, &w, &h);
        if (w > width) width = w;
        *height += h;
        glTranslatef(0.0f, m_fHeight, 0.0f);
    }
    return width;
}

void CGL3DText::Draw(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    if (m_nForm == 1) {
        // The text ignores the turning of the groups it stands in.
        for (CGLElement* group = GetGroup(); group; group = group->GetGroup()) {
            glRotatef(-group->GetZRotation(), 0.0f, 0.0f, 1.0f);
            glRotatef(-group->GetYRotation(), 0.0f, 1.0f, 0.0f);
            glRotatef(-group->GetXRotation(), 1.0f, 0.0f, 0.0f);
        }
    } else {
        glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
        glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
        glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    }
    int drawChildren = 0, drawBody = 0;
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if ((IsSelected() || m_bFlag2)) {
        m_bFlag2 = 0;
        UpdateWorldPosition(view);
    }
    if (drawBody) DrawBody(view, solid);
    glPopMatrix();
}

void CGL3DText::DrawBody(DrawingView* view, int solid) {
    glLoadName(GLuint(GetElementNumber()));
    const char* font = GetFontName();
    CStringList lines;
    m_nLineCount = 1;
    if (m_nMultiLine == 1) m_nLineCount = SplitLines(m_strText, lines);

    if (m_bBoardVisible) {
        SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        ApplySelectionColor();
        glPushMatrix();
        TurnToViewer(view);
        glScalef(m_fScaleX, m_fScaleY, m_fScaleZ);
        if (!m_bAutoBoardWidth) m_fBoardWidth = m_fWidth;
        glTranslatef(-m_fBoardWidth / 2.0f, 0.0f, -m_fLength);
        if (m_nLineCount < 1) m_nLineCount = 1;
        DrawCornerBox(m_fBoardWidth, float(m_nLineCount) * m_fHeight, m_fLength, solid);
        glPopMatrix();
    }

    const bool normalise = m_fScaleX != m_fScaleY || m_fScaleY != m_fScaleZ;
    if (normalise) glEnable(GL_NORMALIZE);
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();
    glPushMatrix();
    TurnToViewer(view);
    glScalef(m_fScaleX, m_fScaleY, m_fScaleZ);
    glTranslatef(0.0f, kTextOffsetY, kTextOffsetZ);
    float height = 0.0f;
    if (m_nMultiLine == 1) {
        m_fBoardWidth = DrawLines(view, font, lines, &height);
    } else {
        float width = 0.0f;
        if (view) view->GetFontCache().DrawString(font, m_strText, &width, &height);
        m_fBoardWidth = width;
    }
    m_fMeasuredWidth = m_fBoardWidth;
    if (normalise) glDisable(GL_NORMALIZE);
    glPopMatrix();
}

// ---- Sheet, menu and mouse resizing -------------------------------------------------------------------

int CGL3DText::EditProperties() {
    return OpenElementSheet(this, "3DText Parameters", kTypeText, [this](CParameterSheetBuilder& b) {
        // The rows labelled Y and Z edit the scales along the model's z and y axes.
        b.SetDimension1(291, "IDS_SCALE_X", &m_fScaleX, 0, 0);
        b.SetDimension2(292, "IDS_SCALE_Y", &m_fScaleZ, 0, 0);
        b.SetDimension3(293, "IDS_SCALE_Z", &m_fScaleY, 0, 0);
        b.SetDimension4(12059, "IDS_BACKBOARD_WIDTH", &m_fWidth, 1, 0);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(12060, "IDS_USUAL_TEXT");
        b.AddForm1Item2(12061, "IDS_VIEW_ROTATION_TEXT");
        b.SetForm2(&m_nFontIndex);
        b.AddForm2Item1(0, "SimSun");
        b.SetParameter9(12068, "IDS_VISIBLE_TEXT", &m_strText);
        b.SetSelect1(&m_nMultiLine, 12131, "IDS_NEW_LINE_SPEC", 12019, "IDS_NORMAL", 12130, "IDS_NEW_LINE_BY_EN_N");
        b.SetColor1(12069, "IDS_TEXT_COLOR");
        b.SetColor2(12070, "IDS_BACKBOARD_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck2(12071, "IDS_VISIBLE_BACKBORAD", &m_bBoardVisible);
        b.SetFormCheck3(12072, "IDS_BACKBORAD_WIDTH_AUTO", &m_bAutoBoardWidth);
    });
}

void CGL3DText::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(k3DTextPopup); }

float CGL3DText::GetDimensionForKind(int kind, int which) {
    float bound = 0.0f;
    if (ShapeResizeBound(kind, which, {4, 5, 6}, 0.1f, 10.0f, bound)) return bound;
    return CGLElement::GetDimensionForKind(kind, which);
}
