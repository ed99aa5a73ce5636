// After a damaged load or paste, elements deleted by the archive (or as strays) leave every list,
// map, table and field of the elements that stay: each holder below names a deleted element in one
// of its own places, forgets it, and the model then saves and reads back whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ElementLoadTracker.h"
#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/rules/GLIntelligentPoint.h"

namespace {

// One row of the table: link plants the pointer, names looks for it. names runs again after the
// element has been deleted, so it may compare the address but must not read through it.
struct Case {
    const char* what;
    // Makes the holder (added to the document) and links `gone` into it.
    std::function<CGLElement*(CKorvexDoc&, CGLElement* gone)> link;
    // Whether the holder still names the element.
    std::function<bool(CGLElement* holder, CGLElement* gone)> names;
    // The element that goes (a plain element where not given).
    std::function<CGLElement*()> makeGone = nullptr;
};

// Names the holder, numbers it 1 and puts it in the document. The template hands back the pointer
// with its own class, so a row can call the setters of that class without a cast.
template <class T>
T* Added(CKorvexDoc& doc, T* element, const char* name) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetElementNumberOnly(1);
    doc.AddElement(element, TRUE);
    return element;
}

// Searches the values by address, so it also works for an element that is already deleted. In an
// empty map the first position is null and the result is false.
bool MapNames(COrderedStringMap& map, CGLElement* e) {
    for (POSITION p = map.GetHeadValuePosition(); p;)
        if (map.GetNextValue(p) == e) return true;
    return false;
}

// The lambdas capture nothing: a row works just on the document and element it is given. Where the
// third lambda is left out, makeGone stays null and the test makes a plain CGLElement.
const Case kCases[] = {
    {"crane I/O sections and section tables",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* crane = Added(doc, new CGLCrane, "CRANE_00001");
         // The same pointer goes into several places of one crane, so clearing the first match is
         // not enough.
         crane->SetIOSection(1, gone, gone);
         crane->SetInputSectionAt(0, 1, gone);
         crane->SetOutputSectionAt(1, 2, gone);
         crane->GetIOSections().AddTail(gone);
         return crane;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* crane = static_cast<CGLCrane*>(h);
         // Find gives a list position, null when the element is not there, so either a table slot
         // or a list entry that is left makes this true.
         return crane->GetInputSectionAt(0, 1) == gone || crane->GetIOSections().Find(gone);
     }},
    {"crane job pallet",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* crane = Added(doc, new CGLCrane, "CRANE_00001");
         crane->SetJobPallet(gone);
         return crane;
     },
     [](CGLElement* h, CGLElement* gone) { return static_cast<CGLCrane*>(h)->GetJobPallet() == gone; }},
    {"two-arm crane's sections",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* crane = Added(doc, new CGLMultiCrane, "CRANE_00001");
         crane->SetJobPallet(gone);
         crane->SetInputSectionAt(1, 3, gone);
         return crane;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* crane = static_cast<CGLMultiCrane*>(h);
         return crane->GetJobPallet() == gone || crane->GetInputSectionAt(1, 3) == gone;
     }},
    {"rack barrier and I/O point",
     [](CKorvexDoc& doc, CGLElement* gone) {
         // The rack takes its name, number and document in the constructor, so it is added
         // directly and not through Added.
         auto* rack = new CGLRack(0, 0, 0, "RACK_00001", 1, &doc, nullptr);
         doc.AddElement(rack, TRUE);
         rack->GetIOPoints().AddTail(gone);
         rack->NotifyConnection(gone, 1, 1, 0, 0, 0.0, nullptr);  // the barrier
         return rack;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* rack = static_cast<CGLRack*>(h);
         return rack->GetBarrierElement() == gone || rack->GetIOPoints().Find(gone);
     }},
    {"rack cell",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* rack = new CGLRack(0, 0, 0, "RACK_00001", 1, &doc, nullptr);
         doc.AddElement(rack, TRUE);
         // EXPECT_TRUE and not ASSERT_TRUE: the fatal form returns without a value, which does not
         // compile in a lambda that returns the holder. If the load is refused, the test's own
         // check of names stops the run.
         EXPECT_TRUE(rack->PlaceLoadAt(gone, 1, 1, 0, 0));
         gone->SetParent(nullptr);  // read as a stray: its carrier is not told
         return rack;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* rack = static_cast<CGLRack*>(h);
         // The load has to be gone both from the cell at 1, 1, where it was placed, and from the
         // rack's own list of stored loads. The null test covers a cell without a list.
         CObList* cell = rack->GetCellList(1, 1);
         return (cell && cell->Find(gone)) || rack->GetStoredLoads().Find(gone);
     }},
    {"intelligent point's next and previous devices",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* point = Added(doc, new CGLIntelligentPoint, "IP_00001");
         point->SetNextDevice(gone);
         point->SetPreviousDevice(gone);
         return point;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* point = static_cast<CGLIntelligentPoint*>(h);
         // The selected devices are read apart from the maps, so a pointer cleared from both maps
         // but still selected keeps the result true.
         return MapNames(point->GetNextDeviceMap(), gone) || MapNames(point->GetPreviousDeviceMap(), gone) ||
                point->GetSelectedNextDevice() == gone || point->GetSelectedPreviousDevice() == gone;
     }},
    {"batch device's next and previous devices",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* device = Added(doc, new CGLBatchDevice, "BATCH_00001");
         device->SetNextDevice(gone);
         device->SetPreviousDevice(gone);
         return device;
     },
     [](CGLElement* h, CGLElement* gone) {
         auto* device = static_cast<CGLBatchDevice*>(h);
         return MapNames(device->GetNextDeviceMap(), gone) || MapNames(device->GetPreviousDeviceMap(), gone) ||
                device->GetLastNextDevice() == gone;
     }},
    {"de-palletizing station's input section",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* station = Added(doc, new CGLDePalletizingStation, "DEPAL_00001");
         EXPECT_TRUE(station->AddInputSection(gone));
         return station;
     },
     [](CGLElement* h, CGLElement* gone) {
         // Compares raw addresses, so the deleted element is neither converted nor read. This
         // needs the CGLElement part to stand at the start of the section object; otherwise names
         // would be false right after link.
         return static_cast<const void*>(static_cast<CGLDePalletizingStation*>(h)->GetInputSection()) == gone;
     },
     [] { return new CGLInputSection; }},
    {"palletizing station's output section",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* station = Added(doc, new CGLPalletizingStation, "PAL_00001");
         EXPECT_TRUE(station->AddOutputSection(gone));
         return station;
     },
     [](CGLElement* h, CGLElement* gone) {
         return static_cast<const void*>(static_cast<CGLPalletizingStation*>(h)->GetOutputSection()) == gone;
     },
     [] { return new CGLOutputSection; }},
    {"crane section's outgoing load",
     [](CKorvexDoc& doc, CGLElement* gone) {
         auto* section = Added(doc, new CGLIOSection, "IOSECTION_00001");
         EXPECT_TRUE(section->AcceptOutgoingLoad(gone));
         gone->SetParent(nullptr);  // read as a stray: its carrier is not told
         return section;
     },
     [](CGLElement* h, CGLElement* gone) { return static_cast<CGLIOSection*>(h)->GetIOSectionMember() == gone; }},
};

}  // namespace

TEST(DeletedReferences, EveryHolderForgetsAnElementTheArchiveDeleted) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi(ui);
    ui.SetKeyHeld(UiKey::Control, true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Host and document are new for each row, so a name such as CRANE_00001 can be used again.
        // The host is declared first and so outlives the document that was given its address.
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        {
            // An element read with the holder whose own record then failed: it never joined the
            // model, and the archive deleted it.
            CElementLoadTracker tracker;
            CGLElement* gone = c.makeGone ? c.makeGone() : new CGLElement;
            tracker.NoteCreated(gone);  // as the archive notes every element it makes
            gone->SetDeviceNameEx("LOAD_00002", FALSE);
            gone->SetElementNumberOnly(2);
            CGLElement* holder = c.link(doc, gone);
            // Fatal, because a link that did not take would let the check after the drop pass
            // without showing anything.
            ASSERT_TRUE(c.names(holder, gone));
            // Deleted directly, without a call to the holder first. From here on gone is just an
            // address to look up and compare.
            delete gone;
            ASSERT_TRUE(tracker.WasDestroyed(gone));
            // The holder gets the tracker and not the element, so it has to find the dead pointers
            // among its own with the tracker's help.
            holder->DropDeletedReferences(tracker);
            EXPECT_FALSE(c.names(holder, gone));
        }
        // Nothing of it is written (the sanitizer build sees any read of it).
        const std::vector<uint8_t> saved = doc.SaveToBytes();
        CKorvexDoc again;
        EXPECT_TRUE(again.LoadFromBytes(saved)) << again.GetLoadError().c_str();
        // Equal counts show that the holder came back and that the deleted element left no extra
        // entry.
        EXPECT_EQ(again.GetModelList().GetCount(), doc.GetModelList().GetCount());
        again.OnCloseDocument();
        doc.OnCloseDocument();
    }
}
