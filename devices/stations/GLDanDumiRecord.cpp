// The pallet stacking machine's record, settings-file defaults, device-parameter list, property
// sheet, context menu and drawing.
#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ModelColours.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/GLDanDumi.h"
#include "devices/stations/StationConveyor.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
// The decision time in whole seconds for the sheet; a time beyond the int range (or not a number,
// from a damaged record) is cut to the range first.
int WholeSeconds(float seconds) {
    // Written as a negated comparison so that a value that is not a number also lands here: it
    // fails both tests and gives 0, while minus infinity gives INT32_MIN.
    if (!(seconds > float(INT32_MIN))) return seconds < 0.0f ? INT32_MIN : 0;
    // 2147483520 is the largest float below 2^31, so everything from there up is cut before the
    // cast, whose result would otherwise be undefined. The cast itself drops the fraction: 2.9
    // gives 2.
    if (!(seconds < 2147483520.0f)) return INT32_MAX;
    return int(seconds);
}
}  // namespace

// Values are read back in exactly the order they are written, so a new one belongs at the end,
// behind a higher kDataVersion and its own version test in the reading half.
void CGLDanDumi::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // Set before writing, so that the number in the record always names the layout that
        // follows it.
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << int32_t(m_nStackCount) << m_fForkMoveTime << m_fSideBarLength
           << m_fSideBarHeight << m_fSideBarWidth << int32_t(m_nMode) << int32_t(m_nAppliedMode);
        ar << int32_t(m_nForm) << int32_t(m_nBeltKind);
        ar << m_fDecisionTime;
        m_DecisionTimer.Serialize(ar);
        ar << int32_t(m_bForkUp) << int32_t(m_bForkDown) << m_fForkHeight;
        return;
    }
    // The version stays in a local, because the tests below need the record's number and not the
    // member's.
    const int v = ReadRecordInt(ar);
    m_nStackCount = ReadRecordInt(ar);
    m_fForkMoveTime = ReadRecordFloat(ar);
    m_fSideBarLength = ReadRecordFloat(ar);
    m_fSideBarHeight = ReadRecordFloat(ar);
    m_fSideBarWidth = ReadRecordFloat(ar);
    m_nMode = ReadRecordInt(ar);
    m_nAppliedMode = ReadRecordInt(ar);
    if (v >= 2) {
        m_nForm = ReadRecordInt(ar);
        m_nBeltKind = ReadRecordInt(ar);
    }
    if (v >= 3) {
        m_fDecisionTime = ReadRecordFloat(ar);
        m_DecisionTimer.Serialize(ar);
        // Version 3 records carry two more integers after the timer. They are read and dropped to
        // keep the archive in position for whatever follows this element.
        if (v == 3) {
            ReadRecordInt(ar);
            ReadRecordInt(ar);
        }
    }
    // Records before version 4 hold no fork state, so the flags keep the values the object already
    // has; by the member initialisers that is up and not down.
    if (v >= 4) {
        m_bForkUp = ReadRecordInt(ar);
        m_bForkDown = ReadRecordInt(ar);
        m_fForkHeight = ReadRecordFloat(ar);
    } else if (m_nMode == kBuffer && m_bForkUp == 1 && m_bForkDown == 0) {
        // An older buffer record with the fork flagged up has no stored height, so the fork is
        // given a raised one here to agree with the flag.
        m_fForkHeight = 0.1f;
    }
    m_nDataVersion = kDataVersion;
    // The sheet's whole-second copy is not part of the record and is derived again from the time
    // just read.
    m_nDecisionSeconds = WholeSeconds(m_fDecisionTime);
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
}

// ---- Settings-file defaults and parameters -------------------------------------------------------

void CGLDanDumi::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLDanDumi::WriteDefaultParameters(const char* section, const char* file) { SyncKeys({section, file, true}); }

void CGLDanDumi::ReadDefaultParameters(const char* section, const char* file) { SyncKeys({section, file, false}); }

// One key list serves both directions, chosen by the last field of the target, so reading and
// writing cannot drift apart. Mode, stack count and decision time have no key here and are left
// alone when defaults are read.
void CGLDanDumi::SyncKeys(const ProfileTarget& t) {
    using D = CGLDanDumi;
    ProfileSyncPerMinute(t, "Speed", static_cast<CGLElement*>(this), &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    // Despite its key, this is the fork's move time, so a larger value makes a slower fork.
    ProfileSyncFloat(t, "MoveSpeed", this, &D::GetForkMoveTime, &D::SetForkMoveTime);
    ProfileSyncFloat(t, "Length", static_cast<CGLElement*>(this), &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", static_cast<CGLElement*>(this), &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", static_cast<CGLElement*>(this), &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "SideBarLength", this, &D::GetSideBarLength, &D::SetSideBarLength);
    ProfileSyncFloat(t, "SideBarHeight", this, &D::GetSideBarHeight, &D::SetSideBarHeight);
    ProfileSyncFloat(t, "SideBarWidth", this, &D::GetSideBarWidth, &D::SetSideBarWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", static_cast<CGLElement*>(this), &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &D::GetBeltKind, &D::SetBeltKind);
    ProfileSyncBool(t, "Arrow", static_cast<CGLElement*>(this), &CGLElement::GetDisplayFlag2,
                    &CGLElement::SetDisplayFlag2, FALSE);
}

double CGLDanDumi::ParseFloat(CString text) { return ParseProfileNumber(text.c_str()); }

CString CGLDanDumi::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLDanDumi::BuildGroupedParameterList(CPtrList* list) {
    using D = CGLDanDumi;
    AddCommonParameters(list);
    // The common group of this name is taken out first, because one with the machine's own length,
    // height and width goes in under the same name.
    RemoveParameter(list, "Dimention");
    RemoveParameter(list, "BarCode");
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
    AddLengthParameter(dimension, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
    AddLengthParameter(dimension, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    // The member names repeat those of the dimension group; only the group they sit in tells them
    // apart.
    CPtrList* side = AddGroupParameter(list, "SideBar")->GetMembers();
    AddLengthParameter(side, "Length", &D::GetSideBarLength, &D::SetSideBarLength);
    AddLengthParameter(side, "Height", &D::GetSideBarHeight, &D::SetSideBarHeight);
    AddLengthParameter(side, "Width", &D::GetSideBarWidth, &D::SetSideBarWidth);
    AddBoolParameter(list, "Arrow", &D::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddTimeParameter(list, "ArmSpeed", &D::GetForkMoveTime, &D::SetForkMoveTime);
    InsertIntParameter(list, "Form2", &D::GetBeltKind, &D::SetBeltKind, "Form");
}

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLDanDumi::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLDanDumi::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "DanDumi", "DanDumi");
    if (!builder) return 1;
    // SetDecisionTime changes only the float, so the copy is refreshed before the sheet binds to
    // it. A time of 2.7 is shown as 2.
    m_nDecisionSeconds = WholeSeconds(m_fDecisionTime);
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    // The sheet receives the addresses of the members and goes round the setters. The element must
    // therefore outlive the sheet, and ApplyProperties has to put out-of-range entries right
    // afterwards.
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, 2);
    b.SetSpeed2(0, "IDS_ARM_MOVE_TIME", &m_fForkMoveTime, 3);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetDimension4(0, "IDS_SIDEBAR_LENGTH", &m_fSideBarLength, 1, 0);
    b.SetDimension5(0, "IDS_SIDEBAR_HEIGHT", &m_fSideBarHeight, 1, 0);
    b.SetDimension6(0, "IDS_SIDEBAR_WIDHT", &m_fSideBarWidth, 1, 0);
    // The entries stand in the order of the Mode values 0, 1 and 2; keep both in step.
    b.SetSelect1With3(&m_nMode, 226, "IDS_MODE", 0, "IDS_DANDUMI", 0, "IDS_DANBARASI", 0, "バッファー");
    b.SetParameter1(0, "IDS_TUMITUKE_COUNT", &m_nStackCount);
    b.SetParameter2(0, "IDS_DESIDE_TIME", &m_nDecisionSeconds);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetColor3(11588, "IDS_COLOR3");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    CStationConveyor::AddFormLists(b, &m_nForm, &m_nBeltKind);
    // The sheet is modeless, so this returns while it is still open.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLDanDumi::ApplyProperties() {
    WakeUp();
    // The sheet shows the decision time in whole seconds.
    if (m_pPropertySheet) m_fDecisionTime = float(m_nDecisionSeconds);
    if (m_nStackCount < 1) m_nStackCount = 1;
    // The sheet writes the mode directly, so a change shows only against the mode last applied.
    // The cycle then restarts from idle, since a phase begun in one mode must not be continued by
    // another.
    if (m_nMode != m_nAppliedMode) {
        m_nAppliedMode = m_nMode;
        m_nPhase = kIdle;
    }
    // A negative time becomes one second, while zero is kept. This comes before the copy and the
    // timer limit below, which both use the corrected value.
    if (m_fDecisionTime < 0.0f) m_fDecisionTime = 1.0f;
    m_nDecisionSeconds = WholeSeconds(m_fDecisionTime);
    // Makes the next Draw record the reference points again, as the dimensions may have changed.
    m_bModified = 1;
    if (m_nMode == kBuffer) {
        m_DecisionTimer.SetLimit(m_fDecisionTime);
        m_bForkUp = 1;
        m_bForkDown = 0;
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLDanDumi::Draw(DrawingView* view, int drawFlag, int solid) {
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        RecordEndPoints(view);
    }
    int drawChildren = 1;
    // Leaves a matrix pushed, which the glPopMatrix below takes off, so no return may be put
    // between them.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, drawFlag, solid, &drawChildren);
    DrawMachine(view, drawFlag, solid, drawBody, drawChildren);
    glPopMatrix();
}

void CGLDanDumi::DrawMachine(DrawingView* view, int drawFlag, int solid, int drawBody, int drawChildren) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        // Side plates and fork in colour 3.
        SetModelColour3(this);
        glPushMatrix();
        // The second box is offset back across the conveyor. With a width of 1.2 and plates of
        // 0.1, the first stands at z = 0.7 and the second at 0.7 - 1.4 = -0.7.
        glTranslatef(0.0f, H * 4.0f / 3.0f, W / 2.0f + m_fSideBarWidth);
        DrawTwinBoxes(m_fSideBarLength, m_fSideBarHeight, m_fSideBarWidth, 0.0, 0.0, -(W + 2.0f * m_fSideBarWidth), solid);
        glPopMatrix();
        glPushMatrix();
        // Uses the same fork height as the stack below, so the fork and its pallets move together.
        glTranslatef(0.0f, H + 0.025f * m_fSideBarHeight + m_fForkHeight, W / 2.0f);
        DrawTwinBoxes(0.75f * m_fSideBarLength, 0.025f * m_fSideBarHeight, 2.0f * m_fSideBarWidth, 0.0, 0.0, -W, solid);
        glPopMatrix();
        CStationConveyor body(this);
        body.DrawBody(m_nForm, m_nBeltKind, GetDisplayFlag2() || drawFlag, solid);
    }
    if (!drawChildren) return;
    glPushMatrix();
    // Moves the origin from the middle to one end of the conveyor at its surface; the loads are
    // drawn relative to that point.
    glTranslatef(-L / 2.0f, H, 0.0f);
    for (CObject* o : m_lstChildren) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, drawFlag, solid);
        glPopMatrix();
    }
    if (m_pLoad) {
        glPushMatrix();
        m_pLoad->Draw(view, drawFlag, solid);
        glPopMatrix();
    }
    // Comes after the conveyor's pallet and the held load, so only the stack is raised with the
    // fork.
    glTranslatef(0.0f, m_fForkHeight, 0.0f);
    // Cancels the shift of -L / 2 above, which puts the stack at the middle.
    if (m_nMode == kUnstacking) glTranslatef(L / 2.0f, 0.0f, 0.0f);
    for (CObject* o : m_lstChildren2) {
        auto* pallet = static_cast<CGLElement*>(o);
        // Drawing changes the pallet here: its own Y is cleared, leaving the translations to place
        // it.
        if (m_nMode == kUnstacking) pallet->SetY(0.0f);
        glPushMatrix();
        pallet->Draw(view, drawFlag, solid);
        glPopMatrix();
        // Stands outside the inner push and pop, so the steps add up: the front pallet is drawn
        // lowest and each later one above it.
        glTranslatef(0.0f, kForkTravelShare * pallet->GetHeight(), 0.0f);
    }
    glPopMatrix();
}
