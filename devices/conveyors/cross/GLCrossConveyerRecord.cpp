// The cross conveyors' model-file record: the element base record, then the class record (the
// crossing writes version 4, the head-on crossing version 3; older versions are read with the
// fields they had).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorRecordFields.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

void ReadInt(CArchive& ar, int& member) { member = ReadRecordInt(ar); }
void ReadFloat(CArchive& ar, float& member) { member = ReadRecordFloat(ar); }

void SerializeElements(CArchive& ar, CObList& list) { SerializeObList(ar, list, RUNTIME_CLASS(CGLElement)); }

} // namespace

void CGLCrossConveyer::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeRecord(ar, false);
}

void CGLCrossConveyer::SerializeRecord(CArchive& ar, bool headOn) {
    if (ar.IsStoring()) {
        ar << int32_t(headOn ? 3 : kRecordVersion);
        SerializeRecordMessages(ar, m_lstMessages1);
        SerializeRecordMessages(ar, m_lstMessages2);
        ar << int32_t(m_bLegs) << m_fBranchLength << int32_t(m_nForm2) << int32_t(m_nForm3);
        ar << int32_t(m_bTurnDelay) << m_fTurnDelayTimer << int32_t(m_bSectionMode) << int32_t(m_nSectionCapacity)
           << m_fGap;
        ar << int32_t(m_bInputRotation) << m_fInputRotationAngle << int32_t(m_bBranchInputRotation)
           << m_fBranchInputRotationAngle << int32_t(m_bBranchRotation) << m_fBranchRotationAngle
           << int32_t(m_nMergePriority);
        SerializeElements(ar, m_listMergeQueue);
        ar << int32_t(m_nAvoidWait) << int32_t(m_nBranchEndCheck) << int32_t(m_nStationNo1);
        ar << m_strBranch2BarCode << int32_t(m_bBarCodeFlag) << m_strBranch2Purpose << int32_t(m_bPurposeFlag);
        // A copy keeps only the feeders inside the copied set (the head-on crossing writes its
        // live list).
        CObList* feeders = headOn ? nullptr : FilteredList(0);
        SerializeElements(ar, feeders ? *feeders : m_BranchPreviousList);
        ar << int32_t(m_nStationNo2) << int32_t(m_nReserved);
        ar << m_fColor4[0] << m_fColor4[1] << m_fColor4[2] << m_fColor5[0] << m_fColor5[1] << m_fColor5[2];
        if (!headOn) {
            CObList* lane3 = FilteredList(1);
            SerializeElements(ar, lane3 ? *lane3 : m_listLane3);
        }
        ComputeGeometry();
        return;
    }

    const int v = ReadRecordInt(ar);
    SerializeRecordMessages(ar, m_lstMessages1);
    SerializeRecordMessages(ar, m_lstMessages2);
    ReadInt(ar, m_bLegs);
    ReadFloat(ar, m_fBranchLength);
    ReadInt(ar, m_nForm2);
    ReadInt(ar, m_nForm3);
    ReadInt(ar, m_bTurnDelay);
    ReadFloat(ar, m_fTurnDelayTimer);
    ReadInt(ar, m_bSectionMode);
    ReadInt(ar, m_nSectionCapacity);
    ReadFloat(ar, m_fGap);
    ReadInt(ar, m_bInputRotation);
    ReadFloat(ar, m_fInputRotationAngle);
    ReadInt(ar, m_bBranchInputRotation);
    ReadFloat(ar, m_fBranchInputRotationAngle);
    ReadInt(ar, m_bBranchRotation);
    const float angle = ReadRecordFloat(ar);
    // The head-on crossing's first records stored no meaningful turn: every load turns by 90.
    m_fBranchRotationAngle = (headOn && v < 2) ? 90.0f : angle;
    ReadInt(ar, m_nMergePriority);
    m_listMergeQueue.RemoveAll();
    SerializeElements(ar, m_listMergeQueue);
    ReadInt(ar, m_nAvoidWait);
    ReadInt(ar, m_nBranchEndCheck);
    ReadInt(ar, m_nStationNo1);
    ar >> m_strBranch2BarCode;
    ReadInt(ar, m_bBarCodeFlag);
    ar >> m_strBranch2Purpose;
    ReadInt(ar, m_bPurposeFlag);
    m_BranchPreviousList.RemoveAll();
    SerializeElements(ar, m_BranchPreviousList);
    if (headOn || v >= 2) {
        ReadInt(ar, m_nStationNo2);
        ReadInt(ar, m_nReserved);
        for (float& c : m_fColor4) ReadFloat(ar, c);
        for (float& c : m_fColor5) ReadFloat(ar, c);
    }
    if (!headOn && v >= 3) {
        CObList lane3;
        SerializeElements(ar, lane3);
        // Deleting the device deletes the loads of its lanes: the list may name neither the device
        // nor a load twice nor a load of another lane.
        for (POSITION pos = lane3.GetHeadPosition(); pos;) {
            CObject* o = lane3.GetNext(pos);
            bool elsewhere = o == this;
            for (int lane = 0; lane < 3 && !elsewhere; ++lane) elsewhere = Lane(lane).Find(o) != nullptr;
            if (elsewhere || m_listLane3.Find(o))
                CArchive::Throw(CArchiveException::badIndex, "a load listed twice on a cross conveyor");
            m_listLane3.AddTail(o);
        }
    }
    // Older records placed the origin at the side of the main line.
    if (v < (headOn ? 3 : 4)) m_fPositionZ += m_fWidth * 0.5f;
    ComputeGeometry();
    if (headOn) {
        if (CKorvexDoc* document = RecordDocument(ar)) document->AddPostLoadFixup(this);
    }
}

void CGLCrossConveyer::OnModelLoaded() {
    WakeUp();
    AdoptOrphanLoads();
}

void CGLCrossConveyer::AdoptOrphanLoads() {
    if (!m_pDocument) return;
    std::vector<CGLElement*> orphans;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (e == this || e->GetParent() != this) continue;
        bool onLane = false;
        for (int lane = 0; lane < 4 && !onLane; ++lane) onLane = Lane(lane).Find(e) != nullptr;
        if (!onLane) orphans.push_back(e);
    }
    // Head first: the load nearest the lane end.
    std::stable_sort(orphans.begin(), orphans.end(),
                     [](CGLElement* a, CGLElement* b) { return a->GetX() > b->GetX(); });
    for (CGLElement* e : orphans) m_listLane3.AddTail(e);
}
