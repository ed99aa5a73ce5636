#pragma once
// Models the benchmarks build in code: boxes and rings of straight conveyors.
#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/GLConveyer.h"
#include "devices/loads/GLBox.h"

namespace bench {

// A 0.1 m box added to the document, not yet on a device.
inline CGLBox* NewBox(CKorvexDoc& doc, const char* barcode) {
    CString name;
    const int number = doc.MakeUniqueName("BOX_", name);
    auto* box = new CGLBox(0, 0, 0, name, barcode, number, 0.1f, 0.1f, 0.1f, 1, 0, 0, nullptr);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    return box;
}

// Straight conveyors of 2 m in a closed ring, each holding loadsPerConveyor boxes placed from
// `head` backwards every `spacing` metres.
inline std::unique_ptr<CKorvexDoc> MakeConveyorRing(int conveyors, int loadsPerConveyor, float head, float spacing,
                                                    const char* barcode) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLConveyer*> ring;
    for (int i = 0; i < conveyors; ++i) {
        CString name;
        const int number = doc->MakeUniqueName("CONVEYER_", name);
        auto* c = new CGLConveyer(float(i) * 2.0f, 0.0f, 0.0f, name, number, doc.get());
        doc->AddElement(c, TRUE);
        if (!ring.empty()) ring.back()->SetNextDevice(c);
        ring.push_back(c);
    }
    ring.back()->SetNextDevice(ring.front());
    for (CGLConveyer* c : ring)
        for (int k = 0; k < loadsPerConveyor; ++k)
            c->InsertLoadAt(NewBox(*doc, barcode), head - float(k) * spacing);
    return doc;
}

}  // namespace bench
