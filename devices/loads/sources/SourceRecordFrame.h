#pragma once
// The frame of a source's record in its two layouts. Files without the version header hold the
// source's own part first and the element part after it; files with the header hold the element
// part, the source's version and then its own part. Shared by the part, carton and file-driven
// part sources.
#include "core/GLElement.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

// Runs the record of `source`: `legacy()` for the source's part of a file without the header (on
// loading the source is set to its defaults first), `current(version)` for its part after the
// version (`version` holds the version read; `currentVersion` is written). After loading, the
// source is placed in the document the archive reads into. Answers whether the record had the
// version header.
template <class Legacy, class Current>
bool SerializeSourceRecord(CArchive& ar, CGLElement& source, int currentVersion, Legacy legacy, Current current) {
    source.WakeUp();
    CKorvexDoc* doc = RecordDocument(ar);
    const bool loading = !ar.IsStoring();
    if (!UsesCurrentRecordLayout(ar)) {
        if (loading) source.Init();
        legacy();
        if (loading && doc) source.SetDocument(doc);
        source.CGLElement::Serialize(ar);
        return false;
    }
    source.CGLElement::Serialize(ar);
    int version = currentVersion;
    RecordInt(ar, version);
    current(version);
    if (loading && doc) source.SetDocument(doc);
    return true;
}
