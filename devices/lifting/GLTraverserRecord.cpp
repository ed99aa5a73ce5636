// The traverser's model-file record: version 4 after the element record (versions 1 to 3 read
// with what they held and converted), and the legacy layout of files without the model header.
#include <cstdint>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "devices/lifting/GLTraverser.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

// Loading replaces the queue: the list owns the jobs it already holds, so they are deleted first,
// or they would mix with those read.
void ReadJobs(CArchive& ar, CObList& jobs) {
    while (!jobs.IsEmpty()) delete static_cast<CMessage*>(jobs.RemoveHead());
    SerializeMessageList(ar, jobs);
}

}  // namespace

void CGLTraverser::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacyRecord(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializeCurrentRecord(ar);
}

void CGLTraverser::SerializeCurrentRecord(CArchive& ar) {
    // The order in these arrays is the order in the file, for writing and reading alike; a moved
    // entry would make existing records load into the wrong fields.
    float* const geometry[] = {&m_fRailWidth,  &m_fBodyHeight, &m_fBodyLength,       &m_fBaseHeight, &m_fBaseLength,
                               &m_fBaseWidth,  &m_fCarriagePosition, &m_fTraverserSpeed, &m_fBodyWidth};
    float* const profile[] = {&m_fHAcceleration, &m_fHSlowLength, &m_fHSlowTime};
    float* const start[] = {&m_fStartAcceleration, &m_fStartSlowTime, &m_fStartSlowLength};
    if (ar.IsStoring()) {
        ar << int32_t(kTraverserVersion) << int32_t(m_bPositiveDirection);
        for (float* f : geometry) ar << *f;
        ar << int32_t(m_nTraverserState);
        for (float* f : profile) ar << *f;
        m_Motion.Serialize(ar);
        for (float* f : start) ar << *f;
        SerializeMessageList(ar, m_JobList);
        return;
    }
    int version = 0;
    RecordInt(ar, version);
    RecordInt(ar, m_bPositiveDirection);
    for (float* f : geometry) RecordFloat(ar, *f);
    RecordInt(ar, m_nTraverserState);
    if (version >= 2) {
        for (float* f : profile) RecordFloat(ar, *f);
        m_Motion.Serialize(ar);
    } else {
        // Version 1 holds neither profile nor motion: the profile is rebuilt first, then the
        // motion is put at the carriage position read above.
        UpdateMotionProfile();
        PlaceMotionAtCarriage();
    }
    if (version >= 4) {
        for (float* f : start) RecordFloat(ar, *f);
    } else {
        // Records up to version 3 carry no start values; the car then starts with m_fHAcceleration
        // and zero slow time and length.
        m_fStartAcceleration = m_fHAcceleration;
        m_fStartSlowTime = m_fStartSlowLength = 0.0f;
    }
    if (version <= 2) {
        // The older body height did not include the rails.
        m_fBodyHeight += m_fBaseHeight;
        // Derived from the sum just formed, so the two lines cannot change places: a body of 1.0
        // and rails of 0.2 give a body of 1.2 and rails of 0.4.
        m_fBaseHeight = m_fBodyHeight * 0.33333334f;
        SetColor3(0.6f, 0.6f, 0.2f);
    }
    m_nTraverserVersion = kTraverserVersion;
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    ReadJobs(ar, m_JobList);
}

void CGLTraverser::SerializeLegacyRecord(CArchive& ar) {
    // This layout holds no profile and no start values, so Init runs before the read. The
    // traverser's fields come before the element record here, the reverse of the current layout.
    if (!ar.IsStoring()) Init();
    RecordInt(ar, m_bPositiveDirection);
    for (float* f : {&m_fRailWidth, &m_fBodyHeight, &m_fBodyLength, &m_fBaseHeight, &m_fBaseLength, &m_fBaseWidth,
                     &m_fCarriagePosition, &m_fTraverserSpeed, &m_fBodyWidth})
        RecordFloat(ar, *f);
    RecordInt(ar, m_nTraverserState);
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeMessageList(ar, m_JobList);
        return;
    }
    UpdateMotionProfile();
    PlaceMotionAtCarriage();
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    ReadJobs(ar, m_JobList);
}
