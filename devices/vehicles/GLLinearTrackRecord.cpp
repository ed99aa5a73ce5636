// The rail shuttle's model-file record: version 3 written; versions 1 and 2 read.
#include <cstdint>

#include "core/Message.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

// The record holds no field names, so the reads must repeat the order of the writes exactly. New
// fields go at the end behind a higher version, as those of versions 2 and 3 did.
void CGLLinearTrack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // Saving always uses the current layout, so a shuttle loaded from an older record is
        // upgraded when it is next stored.
        m_nClassVersion = kRecordVersion;
        ar << int32_t(m_nClassVersion);
        ar << int32_t(m_nReserved1) << int32_t(m_bShipJob1) << int32_t(m_bStoreJob1) << int32_t(m_nState)
           << int32_t(m_nReserved2) << int32_t(m_nBayCount);
        ar.WriteObject(m_pShipPallet1);
        for (float v : {m_fPosition, m_fBarDiameter, m_fRailLength, m_fRailHeight, m_fRailWidth, m_fShuttleHeight,
                        m_fShuttleLength, m_fPlatformLength, m_fBaseThickness, m_fShuttleWidth, m_fSpeed, m_fTakeTime,
                        m_fPutTime, m_fReserved3, m_fReserved4, m_fRailPosition, m_fRailLevelPosition})
            ar << v;
        SerializeOwnedObList(ar, m_lstWork1, RUNTIME_CLASS(CMessage));
        SerializeOwnedObList(ar, m_lstWork2, RUNTIME_CLASS(CMessage));
        ar << m_fCellHeight << m_fTarget1 << m_fTarget2;
        ar << int32_t(m_bShipJob2) << int32_t(m_bStoreJob2) << int32_t(m_bSide1) << int32_t(m_bSide2);
        ar.WriteObject(m_pShipPallet2);
        ar << int32_t(m_nDeckState1) << int32_t(m_nDeckState2);
        ar << m_fAcceleration << m_fSlowLength << m_fSlowTime << m_fFork1 << m_fFork2;
        ar << int32_t(m_bTransfer1) << int32_t(m_bTransfer2);
        ar << m_strStation1 << m_strStation2;
        m_motion.Serialize(ar);
        ar.WriteObject(m_pWork1.get());
        ar.WriteObject(m_pWork2.get());
        return;
    }
    auto readInt = [&ar] { return int(ReadRecordInt(ar)); };
    const int v = readInt();
    m_nClassVersion = v;
    m_nReserved1 = readInt(), m_bShipJob1 = readInt(), m_bStoreJob1 = readInt(), m_nState = readInt();
    m_nReserved2 = readInt(), m_nBayCount = readInt();
    m_pShipPallet1 = ar.ReadObjectOf<CGLElement>();
    for (float* f : {&m_fPosition, &m_fBarDiameter, &m_fRailLength, &m_fRailHeight, &m_fRailWidth, &m_fShuttleHeight,
                     &m_fShuttleLength, &m_fPlatformLength, &m_fBaseThickness, &m_fShuttleWidth, &m_fSpeed,
                     &m_fTakeTime, &m_fPutTime, &m_fReserved3, &m_fReserved4, &m_fRailPosition, &m_fRailLevelPosition})
        *f = ReadRecordFloat(ar);
    SerializeOwnedObList(ar, m_lstWork1, RUNTIME_CLASS(CMessage));
    // A version 1 record stops before this block, so the upper deck's fields and the cell height
    // keep the values they had before loading.
    if (v >= 2) {
        SerializeOwnedObList(ar, m_lstWork2, RUNTIME_CLASS(CMessage));
        m_fCellHeight = ReadRecordFloat(ar), m_fTarget1 = ReadRecordFloat(ar), m_fTarget2 = ReadRecordFloat(ar);
        m_bShipJob2 = readInt(), m_bStoreJob2 = readInt(), m_bSide1 = readInt(), m_bSide2 = readInt();
        m_pShipPallet2 = ar.ReadObjectOf<CGLElement>();
        m_nDeckState1 = readInt(), m_nDeckState2 = readInt();
        for (float* f : {&m_fAcceleration, &m_fSlowLength, &m_fSlowTime, &m_fFork1, &m_fFork2}) *f = ReadRecordFloat(ar);
        m_bTransfer1 = readInt(), m_bTransfer2 = readInt();
        ar >> m_strStation1 >> m_strStation2;
        m_motion.Serialize(ar);
    }
    // Version 3 adds the message of the job each deck is carrying out; older records leave both
    // pointers as they were.
    if (v >= 3) {
        ReadMessagePointer(ar, m_pWork1);
        ReadMessagePointer(ar, m_pWork2);
    }
    // Runs after all the reads, whatever the version, so that it works from the loaded values.
    RecomputeMotion();
    // Version 1 holds no motion, so it is rebuilt: the saved position goes in first, then a move
    // is planned to the base's float member, where PlanStep keeps the target. The link lists are
    // emptied and the third colour gets a fixed dark green.
    if (v == 1) {
        m_motion.m_dPosition = m_fPosition;
        m_motion.PlanMove(GetFloatMember());
        GetLinkList1().RemoveAll();
        GetLinkList2().RemoveAll();
        SetColor3(0.0f, 0.25f, 0.0f);
    }
}
