/*
 * Sets the sections' defaults, exchanges their record with an archive, and moves and releases them
 * and their loads. SerializeSectionHead tries the short layout first, then flags the section as
 * having its own layout, so that Serialize stops after the element part and the head's fields
 * follow directly. Reading and writing share the same functions, so both directions must keep one
 * field order. Entry space normally follows the length, which is why a resize or a finished read
 * passes through FollowLengthWithEntrySpace.
 */
#include "devices/conveyors/sections/InOutputSectionCommon.h"

#include <cmath>
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "fw/RecordExtras.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

KX_IMPLEMENT_SERIAL(CInOutputSectionCommon, CGLElement, VERSIONABLE_SCHEMA | 1)

void CInOutputSectionCommon::ResetCommonMembers() {
    // Input rotation, process time, previous action and the layout flag are not touched here.
    m_nConveyerKind = 0;
    m_fBarDiameter = 0.1f;
    m_fBarLength = 4.0f;
    m_fLiftPosition = 0.0f;
    m_fLiftUpMax = 0.5f;
    m_fLiftDownMin = 0.02f;
    m_fAnimationSpeed1 = 0.2f;
    m_fAnimationSpeed2 = 0.2f;
    m_nAction = 0;
    m_bForwardArrow = 1;
    m_bBackwardArrow = 0;
    m_strJobRequestGroup = "";
}

void CInOutputSectionCommon::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (m_bOwnLayout == 1) return;
    if (ar.IsStoring()) {
        // The fields are written in the order the versions added them, so a new one belongs after
        // the matrix, together with a higher version. Writing puts out all of them whatever the
        // number says.
        ar << int32_t(m_nCommonVersion);
        for (float v : {m_fBarDiameter, m_fBarLength, m_fLiftPosition, m_fLiftUpMax, m_fLiftDownMin, m_fAnimationSpeed1,
                        m_fAnimationSpeed2})
            ar << v;
        ar << int32_t(m_nAction) << int32_t(m_bForwardArrow) << int32_t(m_bBackwardArrow);
        ar << m_strJobRequestGroup;
        ar << int32_t(m_nConveyerKind);
        m_MatrixCalculator.Serialize(ar);
        return;
    }
    const int32_t version = ReadRecordInt(ar);
    // Fields newer than the record keep their present values: a version 2 record sets the floats,
    // the action and the arrows, and leaves the group, the deck kind and the matrix alone.
    if (version >= 1) {
        for (float* v : {&m_fBarDiameter, &m_fBarLength, &m_fLiftPosition, &m_fLiftUpMax, &m_fLiftDownMin,
                         &m_fAnimationSpeed1, &m_fAnimationSpeed2})
            *v = ReadRecordFloat(ar);
        m_nAction = ReadRecordInt(ar);
    }
    if (version >= 2) {
        m_bForwardArrow = ReadRecordInt(ar);
        m_bBackwardArrow = ReadRecordInt(ar);
    }
    if (version >= 3) m_strJobRequestGroup = ReadRecordText(ar);
    if (version >= 4) m_nConveyerKind = ReadRecordInt(ar);
    if (version >= 5) m_MatrixCalculator.Serialize(ar);
}

// With the parent turned 90 degrees, a move of (1, 0, 0) becomes (0, 0, 1); dy passes unchanged.
int CInOutputSectionCommon::MoveBy(float dx, float dy, float dz) {
    CGLElement* parent = GetParent();
    if (IsDrawable() || !parent) return CGLElement::MoveBy(dx, dy, dz);
    const double a = parent->GetYRotation() * M_PI / 180.0;
    const float turnedX = float(dx * std::cos(a) - dz * std::sin(a));
    const float turnedZ = float(dz * std::cos(a) + dx * std::sin(a));
    return CGLElement::MoveBy(turnedX, dy, turnedZ);
}

// A 4.0 rail on a 1.3 long section shifts it by 1.35. The previous action must be set beforehand
// and is not updated here, so a second call would shift again.
void CInOutputSectionCommon::ShiftForActionChange() {
    const float overhang = (m_fBarLength - GetLength()) / 2.0f;
    const bool wasCar = m_nPreviousAction == 2, isCar = m_nAction == 2;
    const bool wasFlat = m_nPreviousAction == 0 || m_nPreviousAction == 1;
    const bool isFlat = m_nAction == 0 || m_nAction == 1;
    if (isCar && wasFlat) MoveBy(0.0f, 0.0f, overhang);
    else if (isFlat && wasCar) MoveBy(0.0f, 0.0f, -overhang);
}

void CInOutputSectionCommon::TurnLoadAtInput(CGLElement* load) {
    if (!load) return;
    float y = load->GetYRotation() + m_fInputRotation;
    // A load at 170 turned by 90 gives 260 and ends at -100; exactly 180 or -180 stays. One
    // correction is enough while the sum lies within 540 either way.
    if (y > 180.0f) y -= 360.0f;
    else if (y < -180.0f) y += 360.0f;
    load->SetRotation(load->GetXRotation(), y, load->GetZRotation());
}

float CInOutputSectionCommon::LoadExtentAcross(CGLElement* load) {
    if (!load) return 0.0f;
    // On a section at -90 degrees, a load at 0 gives its length plus its z, and a load at 90 its
    // width plus its z.
    const double a = double(load->GetYRotation() + GetYRotation()) * M_PI / 180.0;
    const double z = -double(load->GetLength()) * std::sin(a) + double(load->GetWidth()) * std::cos(a) + load->GetZ();
    return float(std::fabs(z));
}

void CInOutputSectionCommon::RemoveHeldLoadsFromDocument(int quiet) {
    CKorvexDoc* doc = GetDocument();
    for (CGLElement** place : {&m_pLoad, &m_pLoad2}) {
        // The place is emptied before the document removes the load, so code reached by the
        // removal no longer finds it here.
        CGLElement* load = *place;
        *place = nullptr;
        if (!load) continue;
        // A load that already belongs to another parent keeps that link.
        if (load->GetParent() == this) load->SetParent(nullptr);
        if (doc) doc->RemoveElement(load, quiet);
    }
}

void CInOutputSectionCommon::PlaceNewSection(float x, float y, float z, const CString& name, int number,
                                             CKorvexDoc* document, CGLElement* parent) {
    SetPosition(x, y, z);
    FollowLengthWithEntrySpace();
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetParent(parent);
    SetDocument(document);
}

void CInOutputSectionCommon::LeaveParentAndDocument() {
    CKorvexDoc* doc = GetDocument();
    if (doc && doc->IsClosing()) return;
    RemoveHeldLoadsFromDocument(0);
    if (CGLElement* parent = GetParent()) {
        // The link is cut first, so the parent's RemoveReference meets a section that no longer
        // names it.
        m_pParent = nullptr;
        parent->RemoveReference(this);
    }
}

bool CInOutputSectionCommon::SerializeShortLayout(CArchive& ar, float& speed) {
    auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument);
    // An archive without a document counts as the normal layout.
    if (!doc || doc->UsesCurrentMessageLayout()) return false;
    if (ar.IsStoring()) {
        ar << speed << 0.0f;
        CGLElement::Serialize(ar);
        return true;
    }
    // Init runs before the reads, so that defaults it sets cannot replace values from the record.
    Init();
    speed = ReadRecordFloat(ar);
    ReadRecordFloat(ar);
    CGLElement::Serialize(ar);
    FinishReading(ar);
    return true;
}

int CInOutputSectionCommon::SerializeSectionHead(CArchive& ar, int version, int lastFormVersion, float& speed,
                                                 int& rotateAtInput) {
    if (SerializeShortLayout(ar, speed)) return -1;
    SetOwnLayout(1);
    CInOutputSectionCommon::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(version) << speed << int32_t(rotateAtInput) << m_fInputRotation;
        return version;
    }
    version = ReadRecordInt(ar);
    speed = ReadRecordFloat(ar);
    // The form lies between the speed and the rotation switch. With lastFormVersion 3, a version 3
    // record holds it and a version 4 record does not; a wrong limit would misplace all later
    // reads.
    if (version <= lastFormVersion) m_nForm = ReadRecordInt(ar);
    if (version > 1) {
        rotateAtInput = ReadRecordInt(ar);
        m_fInputRotation = ReadRecordFloat(ar);
    }
    return version;
}

void CInOutputSectionCommon::ResetSectionBody(float red, float green, float blue) {
    SetColor1(red, green, blue);
    SetColor2(0.4f, 0.4f, 0.9f);
    m_fHeight = 0.3f;
    m_fLength = 1.3f;
    m_fWidth = 1.2f;
    // Assigning m_fLength directly bypasses SetLength, so the entry space is brought along here,
    // to 0.65.
    FollowLengthWithEntrySpace();
    m_fRotationX = 0.0f, m_fRotationY = -90.0f, m_fRotationZ = 0.0f;
    SetHoldTime(2.0f);
    SetProcessTime(2.0f);
    m_fTimerElapsed = 0.0f;
}

void CInOutputSectionCommon::ResetSorterSectionBody(float red, float green, float blue) {
    m_fLength = m_fWidth = m_fHeight = 0.2f;
    // This is the full length, not half: a later SetLength(0.2) makes it 0.1 unless the section
    // keeps its saved entry space.
    m_fEntrySpace = 0.2f;
    SetColor1(red, green, blue);
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetProcessTime(2.0f);
    SetDrawable(0);
}

// Call it after the element part is read, because the derived entry space replaces the one read
// there.
void CInOutputSectionCommon::FinishReading(CArchive& ar) {
    if (auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument)) SetDocument(doc);
    FollowLengthWithEntrySpace();
}

void CInOutputSectionCommon::SetLength(float v) {
    CGLElement::SetLength(v);
    FollowLengthWithEntrySpace();
}

void CInOutputSectionCommon::FollowLengthWithEntrySpace() {
    if (!KeepsSavedEntrySpace()) m_fEntrySpace = GetLength() * 0.5f;
}

void CInOutputSectionCommon::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* section = DynamicDownCast<CInOutputSectionCommon>(target)) section->m_fProcessTime = m_fProcessTime;
}

void CInOutputSectionCommon::ExchangeProcessTime(CArchive& ar, int version, int firstTimedVersion) {
    if (ar.IsLoading() && version >= firstTimedVersion) {
        // The hold time comes from the element part, which must therefore be read already.
        SetProcessTime(GetHoldTime());
        return;
    }
    // A section of the time it is made with needs no entry: one read without it keeps that time.
    fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
        if (extra.IsLoading()) extra >> m_fProcessTime;
        else if (m_fProcessTime != kDefaultProcessTime) extra << m_fProcessTime;
    });
}
