/*
 * Fills a caller's document with small flow models and runs a document to see in which order loads
 * turn up on a list. Each build function keeps a FlowModelBuilder on its stack, adds its devices
 * through that builder's single count, and wires them with ConnectElements once both ends are in
 * the document. When the function returns, the builder's destructor stores the last number in the
 * document. BarcodesInOrderOfEntry needs no builder: it works on the document and list it is
 * given.
 */
#include "common/MergeFlowModel.h"

#include <set>
#include <string>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Adds the devices of a flow model one after another, numbered and named in order.
class FlowModelBuilder {
public:
    // The members already exist when this body runs, so Control counts as held before the first
    // device is made and until the builder is destroyed. Devices created in that span keep their
    // built-in defaults.
    explicit FlowModelBuilder(CKorvexDoc& doc) : m_doc(doc) { m_host.SetKeyHeld(UiKey::Control, true); }
    ~FlowModelBuilder() { m_doc.SetRunningNumber(m_number); }

    void Add(CGLElement* e, const char* prefix, float x, float z) {
        // The count is raised before it is used: the first device gets 1, as in
        // "PALLET_SOURCE_00001", and the next statement reuses the same value, so name and number
        // agree.
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++m_number), FALSE);
        e->SetElementNumberOnly(m_number);
        e->SetPosition(x, 0.0f, z);
        m_doc.AddElement(e, TRUE);
    }
    CGLPalletSource* Source(const char* barcode, float x, float z, float width = 0.4f) {
        auto* s = new CGLPalletSource;
        s->SetInterval(10.0f);
        s->SetBarcode(barcode);
        s->SetLength(0.4f);
        s->SetWidth(width);
        s->SetHeight(0.2f);
        Add(s, "PALLET_SOURCE_", x, z);
        return s;
    }
    CGLPartSink* Sink(float x, float z) {
        auto* sink = new CGLPartSink;
        Add(sink, "PART_SINK_", x, z);
        return sink;
    }
    // For devices that take name and number in their constructor. The caller adds such a device to
    // the document itself, since Add would draw a second number.
    int NextNumber() { return ++m_number; }

private:
    CKorvexDoc& m_doc;
    CHeadlessUiHost m_host;
    // Declared after m_host because it refers to it: members are built in this order and destroyed
    // in reverse.
    ScopedUiHost m_scoped{m_host};
    int m_number = 0;
};

} // namespace

MergeFlowParts BuildMergeFlowModel(CKorvexDoc& doc, int mergePriority) {
    FlowModelBuilder b(doc);
    MergeFlowParts parts;
    parts.sourceA = b.Source("A1", -2.0f, 0.0f);
    parts.sourceB = b.Source("B1", 0.0f, 2.0f);
    // The two sources hold 1 and 2, so the merge becomes 3 and the sink 4.
    const int number = b.NextNumber();
    parts.merge = new CGLMergeConveyer(0.0f, 0.0f, 0.0f, FormatString("RIGHT_MERGE_CONVEYER_%05d", number), number,
                                       CGLMergeConveyer::kRight, &doc);
    parts.merge->SetSpeed(0.5f);
    parts.merge->SetMergePriority(mergePriority);
    doc.AddElement(parts.merge, TRUE);
    parts.sink = b.Sink(2.0f, 0.0f);
    ConnectElements(parts.sourceA, parts.merge, 0, 0, 0);
    ConnectElements(parts.sourceB, parts.merge, 0, 1, 0);  // picking name 1: the branch
    ConnectElements(parts.merge, parts.sink, 0, 0, 0);
    return parts;
}

LRMergeFlowParts BuildLRMergeFlowModel(CKorvexDoc& doc, int mergePriority) {
    FlowModelBuilder b(doc);
    LRMergeFlowParts parts;
    parts.sourceA = b.Source("A1", -2.0f, 0.0f);
    parts.sourceB = b.Source("B1", 2.0f, 0.0f);
    const int number = b.NextNumber();
    parts.merge = new CGLLRMergeConveyer(0.0f, 0.0f, 0.0f, FormatString("LRMERGE_CONVEYER_%05d", number), number, &doc);
    parts.merge->SetSpeed(0.5f);
    parts.merge->SetMergePriority(mergePriority);
    doc.AddElement(parts.merge, TRUE);
    parts.sink = b.Sink(0.0f, 2.0f);
    ConnectElements(parts.sourceA, parts.merge, 0, 0, 0);
    ConnectElements(parts.sourceB, parts.merge, 0, 1, 0);  // entry 1: feeder list 0, the left line
    ConnectElements(parts.merge, parts.sink, 0, 0, 0);
    return parts;
}

void BuildSectionFlowModel(CKorvexDoc& doc) {
    FlowModelBuilder b(doc);
    CGLPalletSource* a = b.Source("A1", -3.0f, 0.0f, 0.3f);
    CGLPalletSource* s = b.Source("B1", 0.0f, 3.0f, 0.3f);
    auto* section = new CGLSectionConveyer;
    section->SetSpeed(0.5f);
    // Rule 1 sends "A1" to the first exit, wired to sink1 as 0 below; rule 2 sends "B1" to the
    // branch exit, wired to sink2 as 1.
    section->SetBarcodeRule(1, "A1", 0);
    section->SetBarcodeRule(2, "B1", 0);
    b.Add(section, "SECTION_CONVEYER_", 0.0f, 0.0f);
    section->AfterCreate();
    CGLPartSink* sink1 = b.Sink(3.0f, 0.0f);
    CGLPartSink* sink2 = b.Sink(0.0f, -3.0f);
    ConnectElements(a, section, 0, 0, 0);
    ConnectElements(s, section, 0, 1, 0);
    ConnectElements(section, sink1, 0, 0, 0);
    ConnectElements(section, sink2, 1, 0, 0);
}

std::vector<CString> BarcodesInOrderOfEntry(CKorvexDoc& doc, CObList& list, double seconds, double step) {
    doc.OnFixedInterval();
    doc.SetFixedStep(step);
    doc.OnStartStop();
    std::vector<CString> entered;
    // A load is known by its name: the block of one that left is handed to the next load made.
    std::set<std::string> seen;
    // The quotient is cut to whole ticks: 10 seconds at a step of 3 gives 3 ticks, so 9 seconds
    // are run.
    for (int i = 0; i < int(seconds / step); ++i) {
        doc.Tick(0.0);
        // The list is read only between ticks. A load that enters and leaves within one tick is
        // not recorded, and loads first seen after the same tick are recorded in list order.
        for (CObject* o : list) {
            auto* load = static_cast<CGLElement*>(o);
            // The name decides whether a load is new, but its barcode is what gets recorded, so
            // two pallets from source A give two "A1" entries.
            if (seen.insert(load->GetName().c_str()).second) entered.push_back(load->GetBarcode());
        }
    }
    doc.OnStartStop();
    return entered;
}
