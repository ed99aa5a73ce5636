// Elevator 4's parameter list, sheet, applied properties, record and drawing.
#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator4.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Ties the reservoir's editable values to its parameter list and property sheet, derives its level
// and platform counts from them, and stores and draws it. The sheet works on the members
// themselves; ApplyProperties then fits the counts to the new heights and pitch. WriteRecord and
// ReadRecord pass through the same fields in the same order, so a change to one needs its
// counterpart in the other. Drawing places each platform by its loop coordinate alone, with one
// case for each straight and each turn.
constexpr int kLengthUnit = 1;
}  // namespace

// ---- Parameter list and sheet --------------------------------------------------------------------

void CGLElevator4::BuildParameterList(CPtrList* list) {
    using C = CGLElevator4;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    AddBaseBoxParameters(list);
    AddChainParameters(list);
    // The count can be listed but not set here: IgnoreLevelCount drops the value, and
    // ApplyProperties derives the count from the heights.
    AddIntParameter(list, "NumOfFloors", &C::GetLevelCount, &C::IgnoreLevelCount);
}

int CGLElevator4::EditProperties() {
    CParameterSheetBuilder* sheet = OpenChainSheet(kTypeText);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    b.SetDimension(8, 12175, "IDS_PLATFORM_SPACE", &m_fPlatformSpace, kLengthUnit, 0);
    b.SetDimension(9, 12176, "IDS_OUTPUT_HEIGHT", &m_fOutputHeight, kLengthUnit, 0);
    b.SetDimension(10, 12177, "IDS_1ST_LEVEL_HEIGHT", &m_fFirstLevelHeight, kLengthUnit, 0);
    b.SetDimension(11, 189, "IDS_SUPPORT_SPACE", &m_fSupportSpace, kLengthUnit, 0);
    b.SetDimension(12, 190, "IDS_SUPPORT_THICKNESS", &m_fSupportThickness, kLengthUnit, 0);
    b.SetDimension(13, 233, "IDS_DEPTH", &m_fDepth, kLengthUnit, 0);
    b.SetSelect(1, &m_nLoadingOrder, {234, "IDS_TOUZAI_JYUNBAN"},
                {{235, "IDS_TOUTYAKU_JUN"}, {236, "IDS_RANDOM_4"}});
    // Modeless, so the call returns while the sheet is still open; the rows were given the
    // addresses of this element's members.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLElevator4::ApplyProperties() {
    WakeUp();
    SetCraneHeight(m_fCraneHeight);
    SetPlatformLength(m_fPlatformLength);
    SetPlatformWidth(m_fPlatformWidth);
    const float d = m_fPlatformSpace;
    // A pitch of zero would divide by zero and a negative one gives no usable count, so both
    // counts then stay as they are.
    if (d > 0.0f) {
        // The cast keeps whole pitches only, and + 1 adds the output level. Crane height 7.5,
        // output height 0.2, bottom height and top clearance 0.5 each and pitch 0.6 give 6.3 / 0.6
        // = 10.5, hence 10 + 1 = 11 levels. A result outside 1 to kMaxLevels leaves the old count.
        const int levels = int((m_fCraneHeight - m_fOutputHeight - m_fBottomHeight - m_fTopClearance) / d) + 1;
        if (levels != m_nLevelCount && levels >= 1 && levels <= kMaxLevels) SetLevelCount(levels);
        const float S = m_fSupportSpace;
        // kHalfTurn * S is the length of both turns together. Crane height 7.5, S = 1.0 and pitch
        // 0.6 give (11 + 3.14) / 0.6 = 23.57, hence 23 platforms.
        const int platforms = int((2.0f * (m_fCraneHeight - 2.0f * S) + kHalfTurn * S) / d);
        if (platforms >= 1 && platforms <= kMaxPlatforms) SetPlatformCount(platforms);
    }
    // Heights can change while both counts stay the same, so the platforms' levels are worked out
    // again in either case.
    UpdatePlatformLevels();
    m_bModified = 1;
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLElevator4::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CGLElevator4::WriteRecord(CArchive& ar) {
    ar << int32_t(m_nElevator4Version);
    ar << m_fBaseHeight << m_fBaseLength << m_fBaseWidth << m_fTopClearance << m_fBottomHeight << m_fSupportThickness;
    ar << m_fCraneHeight << m_fChainPosition << m_fVerticalSpeed << m_fPlatformHeight << m_fPlatformLength;
    ar << m_fPlatformWidth << m_fPlatformSpace << m_fOutputHeight << m_fFirstLevelHeight;
    ar << int32_t(m_nTransportState) << int32_t(m_nLevelCount) << int32_t(m_nElevator4Reserved);
    ar << m_fSupportSpace << m_fDepth << m_fMarkHeight;
    ar << int32_t(m_nPlatformCount) << int32_t(m_nLoadCount);
    // All kMaxLevels slots are written whatever the level count, empty ones as null, and the
    // reader takes back the same number.
    for (CGLElement* section : m_pSections) ar.WriteObject(section);
    WritePlatformLoads(ar);
    SerializeReportRequests(ar);
    ar << int32_t(m_nLoadingOrder);
    SerializeExtraObjects(ar);
}

void CGLElevator4::ReadRecord(CArchive& ar) {
    const int v = ReadRecordInt(ar);
    for (float* f : {&m_fBaseHeight, &m_fBaseLength, &m_fBaseWidth, &m_fTopClearance, &m_fBottomHeight,
                     &m_fSupportThickness, &m_fCraneHeight, &m_fChainPosition, &m_fVerticalSpeed, &m_fPlatformHeight,
                     &m_fPlatformLength, &m_fPlatformWidth, &m_fPlatformSpace, &m_fOutputHeight, &m_fFirstLevelHeight})
        *f = ReadRecordFloat(ar);
    m_nTransportState = ReadRecordInt(ar);
    m_nLevelCount = ReadRecordInt(ar);
    m_nElevator4Reserved = ReadRecordInt(ar);
    m_fSupportSpace = ReadRecordFloat(ar);
    m_fDepth = ReadRecordFloat(ar);
    m_fMarkHeight = ReadRecordFloat(ar);
    m_nPlatformCount = ReadRecordInt(ar);
    m_nLoadCount = ReadRecordInt(ar);
    // The counts bound the tables: a count beyond them is a damaged record.
    if (m_nLevelCount < 0 || m_nLevelCount > kMaxLevels)
        CArchive::Throw(CArchiveException::badIndex, "reservoir level count out of range");
    if (m_nPlatformCount < 1 || m_nPlatformCount > kMaxPlatforms)
        CArchive::Throw(CArchiveException::badIndex, "reservoir platform count out of range");
    for (CGLElement*& section : m_pSections) section = ar.ReadObjectOf<CGLElement>();
    ReadPlatformLoads(ar, kMaxPlatforms);
    SerializeReportRequests(ar);
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    UpdatePlatformLevels();
    // Assignments and the transfer timer are not in the record, so a model that was read starts
    // with no platform assigned to a level.
    m_nTransferPlatform.fill(-1);
    m_fTransferTimer = 0.0f;
    // A version 1 record has no loading order; reading one there would take the bytes of what
    // follows.
    if (v > 1) m_nLoadingOrder = ReadRecordInt(ar);
    SerializeExtraObjects(ar);
    // WriteRecord stores this number but always writes the newest layout. Left at 1 after reading
    // an old record, it would make the next read skip the loading order and lose its place.
    m_nElevator4Version = kRecordVersion;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLElevator4::DrawPlatform(int k, DrawingView* view, int showAll, int solid, int drawBody, int drawChildren) {
    const float u = StraightLength(), q = TurnLength(), S = m_fSupportSpace;
    const float p = PlatformCoordinate(k, LoopLength(), m_fPlatformSpace);
    const float halfThick = m_fPlatformHeight / 2.0f, halfLength = m_fPlatformLength / 2.0f;
    glPushMatrix();
    // The loop starts at the foot of the rising side: p up to u is the rise, then q of top turn, u
    // of descent and q of bottom turn.
    if (p <= u) {
        glTranslatef(0.0f, p + m_fBottomHeight, 0.0f);
        glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -halfThick, -halfLength);
    } else if (p < u + q) {
        // Turns the way along the arc into degrees: 0 where the rise ends, 90 at p = u + q / 2,
        // 180 where the descent starts.
        const float a = (p - u) * 180.0f / q;
        glTranslatef(0.0f, u + m_fBottomHeight, S / 2.0f);
        glRotatef(a, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -S / 2.0f);
        // The rising side's tilt is kept up to 150 degrees and then dropped, so that the platform
        // comes out flat at 180.
        if (a < 150.0f) glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -halfThick, -halfLength);
    } else if (p <= 2.0f * u + q) {
        glTranslatef(0.0f, (2.0f * u + q - p) + m_fBottomHeight - halfThick, S + halfLength);
    } else {
        const float a = (p - 2.0f * u - q) * 180.0f / q;
        // Past the loop's end neither platform nor load is drawn; the pop balances the push above.
        if (a > 180.0f) {
            glPopMatrix();
            return;
        }
        glTranslatef(0.0f, m_fBottomHeight, S / 2.0f);
        glRotatef(a, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, S / 2.0f);
        // From 90 to 150 degrees the tilt cancels the turn: at a = 120 it is -30, a sum of 90.
        // Beyond that it stays at -60, so the sum at 180 is 120, the same plane as the rising
        // side's -60.
        const float tilt = 90.0f - a;
        if (tilt < -60.0f) glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        else if (tilt <= 0.0f) glRotatef(tilt, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -halfThick, halfLength);
    }
    if (drawBody) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFloorBox(m_fPlatformWidth, m_fPlatformHeight, m_fPlatformLength, solid);
    }
    if (CGLElement* load = m_pPlatformLoads[size_t(k)]; load && drawChildren) load->Draw(view, showAll, solid);
    glPopMatrix();
}

void CGLElevator4::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    if (drawChildren)
        for (int j = 0; j < m_nLevelCount; ++j)
            if (CGLElement* s = m_pSections[size_t(j)]) s->Draw(view, showAll, solid);
    // Names what is drawn next as this element, whatever name the sections' drawing left.
    glLoadName(GLuint(GetElementNumber()));
    const float t = m_fSupportThickness, S = m_fSupportSpace;
    const float side = (m_fPlatformWidth + t) / 2.0f;
    if (drawBody) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        for (float x : {-side, side}) {
            glPushMatrix();
            glTranslatef(x, -m_fDepth, 0.0f);
            DrawFloorBox(m_fBaseWidth, m_fBaseHeight, m_fBaseLength, solid);
            glTranslatef(0.0f, m_fBaseHeight, 0.0f);
            DrawFloorBox(t, m_fCraneHeight - m_fBaseHeight, S + t, solid);
            glPopMatrix();
        }
        // The level marks, at the slabs on the sections' side.
        SetGLColor(1.0f, 0.0f, 0.0f);
        // Slightly thicker than the support, so that the mark stands out of its faces instead of
        // being hidden in it.
        const float mark = t + 0.02f;
        for (int j = 0; j < m_nLevelCount; ++j)
            for (float x : {-side, side}) {
                glPushMatrix();
                glTranslatef(x, LevelHeight(j) + m_fBottomHeight - m_fMarkHeight / 2.0f, S / 2.0f);
                DrawFloorBox(mark, m_fMarkHeight, mark, solid);
                glPopMatrix();
            }
    }
    glPushMatrix();
    // DrawPlatform puts the rise at z = 0 and the descent from z = S; the shift centres the loop
    // between the supports.
    glTranslatef(0.0f, -m_fDepth, -S / 2.0f);
    for (int k = 0; k < m_nPlatformCount; ++k) DrawPlatform(k, view, showAll, solid, drawBody, drawChildren);
    glPopMatrix();
    glPopMatrix();
}
