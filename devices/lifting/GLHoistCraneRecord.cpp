// The hoist crane's record after the element's: version 5, read back to version 1 (the groups of
// later versions keep their initial values).
#include <cstdint>

#include "core/Message.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

namespace {
// Bit of the write mask while a subset of the model is written (copy, cut, drag).
constexpr int kCopyWithLinksMask = 0x200;
}  // namespace

// Writes the crane's record in one fixed field order and reads it back in the same order, after
// the element's own part. Storing always emits the complete current layout and returns early;
// everything after that return is the read path, where the groups added by later versions are read
// only if the stored version has them. The record carries no field names, so a field added or
// moved on one side has to be changed alike on the other, and an added one needs a version test
// when read.
void CGLHoistCrane::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // One table serves both directions, so the order of these twelve floats cannot differ between
    // writing and reading. Reordering it would change the record format.
    float* motionValues[12] = {&m_fCraneVerticalSpeed, &m_fVAcceleration,  &m_fVSlowLength,    &m_fVSlowTime,
                               &m_fCraneXAxisSpeed,    &m_fXAcceleration,  &m_fXSlowLength,    &m_fXSlowTime,
                               &m_fCraneZAxisSpeed,    &m_fZAcceleration,  &m_fZSlowLength,    &m_fZSlowTime};
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion) << int32_t(m_nHoistForm) << int32_t(m_nHoistState)
           << int32_t(m_nTargetSelectType);
        ar << m_fPreviousSensorPosition << m_fTargetX << m_fTargetY << m_fTargetZ;
        for (float* f : motionValues) ar << *f;
        ar << m_fHoistBase << m_strJobElementName;
        SerializeOwnedObList(ar, m_JobList, RUNTIME_CLASS(CMessage));
        m_VerticalMotion.Serialize(ar);
        m_XMotion.Serialize(ar);
        m_ZMotion.Serialize(ar);
        ar << m_fPickTime << m_fDeliverTime;
        ar << int32_t(m_bWaitStartCommand) << int32_t(m_bWaitLoadCommand) << int32_t(m_bWaitUnloadCommand);
        SerializeOwnedObList(ar, m_CommandList, RUNTIME_CLASS(CMessage));
        // With the mask bit set, the copied target goes into the record in place of the live one.
        // Reading puts whichever was written into m_pDeliveryTarget.
        ar.WriteObject((m_nWriteMask & kCopyWithLinksMask) ? m_pCopiedDeliveryTarget : m_pDeliveryTarget);
        for (float f : m_EntryPoint) ar << f;
        for (float f : m_ExitPoint) ar << f;
        ar << m_fHomeXPosn << m_fHomeZPosn << m_fHomeYPosn;
        return;
    }
    const int version = ReadRecordInt(ar);
    m_nHoistForm = ReadRecordInt(ar);
    m_nHoistState = ReadRecordInt(ar);
    m_nTargetSelectType = ReadRecordInt(ar);
    m_fPreviousSensorPosition = ReadRecordFloat(ar);
    m_fTargetX = ReadRecordFloat(ar);
    m_fTargetY = ReadRecordFloat(ar);
    m_fTargetZ = ReadRecordFloat(ar);
    for (float* f : motionValues) *f = ReadRecordFloat(ar);
    m_fHoistBase = ReadRecordFloat(ar);
    ar >> m_strJobElementName;
    // Messages already in the list are cleared first, so that afterwards it holds only those of
    // the record.
    DeleteMessages(m_JobList, false);
    SerializeOwnedObList(ar, m_JobList, RUNTIME_CLASS(CMessage));
    m_VerticalMotion.Serialize(ar);
    m_XMotion.Serialize(ar);
    m_ZMotion.Serialize(ar);
    // The groups are cumulative: a version 3 record passes this test and the next, then stops,
    // leaving the delivery target, the two points and the home position untouched.
    if (version >= 2) {
        m_fPickTime = ReadRecordFloat(ar);
        m_fDeliverTime = ReadRecordFloat(ar);
    }
    if (version >= 3) {
        m_bWaitStartCommand = ReadRecordInt(ar);
        m_bWaitLoadCommand = ReadRecordInt(ar);
        m_bWaitUnloadCommand = ReadRecordInt(ar);
        DeleteMessages(m_CommandList, false);
        SerializeOwnedObList(ar, m_CommandList, RUNTIME_CLASS(CMessage));
    }
    if (version >= 4) {
        m_pDeliveryTarget = ar.ReadObjectOf<CGLElement>();
        for (float& f : m_EntryPoint) f = ReadRecordFloat(ar);
        for (float& f : m_ExitPoint) f = ReadRecordFloat(ar);
    }
    if (version >= 5) {
        // The home position is stored as X, Z, Y, so these reads must keep that order.
        m_fHomeXPosn = ReadRecordFloat(ar);
        m_fHomeZPosn = ReadRecordFloat(ar);
        m_fHomeYPosn = ReadRecordFloat(ar);
    }
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
}
