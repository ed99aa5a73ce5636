#pragma once
// A 3D view of a document opened on the test program's GL context: the document gets a 20 m
// floor, the view its window host and the test window's size.
#include "common/GlTestContext.h"
#include "common/TestViewHost.h"
#include "core/doc/KorvexDoc.h"
#include "view/KorvexView.h"

inline void OpenTestView(CKorvexView& view, CKorvexDoc& doc, TestViewHost& host) {
    host.hasContext = true;
    CKorvexDoc::FloorPlate plate;
    plate.length = plate.width = 20.0;
    doc.SetFloorPlate(0, plate);
    view.SetDocument(&doc);
    view.OnCreate(&host);
    view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
}
