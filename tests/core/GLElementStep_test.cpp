/*
 * Checks what an element does during a simulation run: stepping, handing loads on, keeping and
 * finding its children, timing and resetting. Most tests use small carriers from TestDevices.h,
 * while the hand-over test lets a real conveyor feed a real sink inside a document. Carriers hold
 * plain pointers to loads that mostly live on the stack, so the tests take these out of the child
 * lists before they end. NotifyConnection and GetConnectionKind are two sides of one scheme, in
 * which an owner, a kind and an index name the place of a load.
 */
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "tests/core/TestDevices.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {
// Counts by address, so it tells a lost load (0) from one listed twice (2).
int Occurrences(CObList& list, CObject* o) {
    int n = 0;
    for (CObject* x : list) n += x == o;
    return n;
}
}  // namespace

TEST(ElementStep, PowerOffSkipsTheStep) {
    CCountingElement e;
    // Answers 1 for a step carried out and 0 for a skipped one.
    EXPECT_EQ(e.UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(e.m_nBefore, 1);
    e.SetPower(0);
    EXPECT_TRUE(e.IsPowerOff());
    EXPECT_EQ(e.UpdateStep(0.1f, FALSE, nullptr), 0);
    // Still 1: without power, the step ends before it reaches the counted call.
    EXPECT_EQ(e.m_nBefore, 1);
}

TEST(ElementStep, BaseRefusesLoadsAndAnswersItsEntrySpace) {
    CGLElement e, load;
    EXPECT_EQ(e.AcceptLoad(&load), 0);
    EXPECT_EQ(e.CanAcceptLoad(&load), 0);
    EXPECT_EQ(e.AcceptLoadFromPrevious(&load), 0);
    EXPECT_EQ(e.AcceptLoadList(&load, 0), 0);
    // 10 is the space a fresh element answers, with no previous device given.
    EXPECT_EQ(e.GetEntrySpace(nullptr, &load), 10.0f);
    EXPECT_EQ(e.GetFreeSpaceFromTail(nullptr, &load), 10.0f);
    // Both start at 7, so the zero sum shows that they are written even though the answer is
    // FALSE.
    int a = 7, b = 7;
    EXPECT_FALSE(e.GetEntryInfo(&a, &b));
    EXPECT_EQ(a + b, 0);
    e.SetEntrySpace(2.5f);
    EXPECT_EQ(e.GetEntrySpace(nullptr, nullptr), 2.5f);
}

TEST(ElementStep, HandOverMovesTheLoadOnlyWhenAccepted) {
    // A real conveyor running into a real part sink whose stack is full until its limit goes off.
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
    // Declared before the document, so the host is still in place while the document is destroyed.
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    auto* conveyor = new CGLConveyer(0, 0, 0, "CONVEYER_00001", 1, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.8f);
    doc.AddElement(conveyor, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00002", FALSE);
    sink->SetElementNumberOnly(2);
    sink->SetHeight(0.0f);
    sink->SetLimitFlag(1);
    doc.AddElement(sink, TRUE);
    conveyor->SetNextDevice(sink);
    auto* load = new CGLElement;
    load->SetDeviceNameEx("LOAD_00003", FALSE);
    load->SetElementNumberOnly(3);
    load->SetDimensions(0.4f, 0.3f, 0.3f);
    doc.AddElement(load, TRUE);
    // The load is placed on the conveyor only after all three elements are in the document and the
    // sink is connected.
    ASSERT_TRUE(conveyor->AcceptLoad(load));
    // Only the conveyor is updated, not the whole document, so the test has to flip the step
    // parity between 0 and 1 itself.
    auto step = [&] {
        conveyor->UpdateStep(0.05f, FALSE, nullptr);
        doc.SetStepParity(1 - doc.GetStepParity());
    };
    // The load must be in exactly one of the two lists after each step; the sum is 0 if it was
    // dropped and 2 if it was added without being taken off.
    auto held = [&] {
        return Occurrences(*conveyor->GetChildList(), load) + Occurrences(*sink->GetChildList(), load);
    };

    // Far longer than the way to the end: the full sink takes nothing and the load stays put.
    for (int i = 0; i < 100; ++i) {
        step();
        ASSERT_EQ(held(), 1) << "step " << i;
    }
    EXPECT_EQ(load->GetParent(), conveyor);
    // A refused hand-over must not leave its flag behind on the load.
    EXPECT_EQ(load->GetFlags() & CGLElement::FLAG_HANDING_OVER, 0);

    sink->SetLimitFlag(0);
    // Stops at the step in which the load changes its parent; the limit of 100 ends the loop if it
    // never does.
    for (int i = 0; i < 100 && load->GetParent() == conveyor; ++i) step();
    EXPECT_EQ(held(), 1);
    EXPECT_TRUE(conveyor->GetChildList()->IsEmpty());
    EXPECT_EQ(load->GetParent(), sink);
    EXPECT_EQ(load->GetFlags() & CGLElement::FLAG_HANDING_OVER, 0);
    doc.OnCloseDocument();
}

TEST(ElementStep, LastLoadDependsOnDirection) {
    CCountingElement carrier;
    EXPECT_EQ(carrier.GetLastLoad(nullptr), nullptr);
    CGLElement a, b;
    // The arguments after the load are owner, kind and index; owner 0 with kind 0 is the carrier's
    // own child list.
    carrier.NotifyConnection(&a, 0, 0, 0, 0, 0.0, nullptr);
    carrier.NotifyConnection(&b, 0, 0, 9, 0, 0.0, nullptr);  // past the end: at the tail
    EXPECT_EQ(carrier.GetLastLoad(nullptr), &b);
    // Running backwards, the load at the head is the last one, so the answer changes without the
    // list changing.
    carrier.m_bReversed = TRUE;
    EXPECT_EQ(carrier.GetLastLoad(nullptr), &a);
    EXPECT_EQ(carrier.GetLoadCount(), 2);
    // Taking goes by the tail and not by the direction: b comes first although GetLastLoad has
    // just answered a.
    EXPECT_EQ(carrier.TakeLastLoad(), &b);
    EXPECT_EQ(carrier.TakeLastLoad(), &a);
    EXPECT_EQ(carrier.TakeLastLoad(), nullptr);
}

TEST(ElementStep, TakeChildByBarcode) {
    CTestCarrier carrier;
    CGLElement a, b;
    a.SetBarcode("A");
    b.SetBarcode("B");
    carrier.Put(&a);
    carrier.Put(&b);
    CGLElement* out = nullptr;
    // No match leaves both the out pointer and the list as they were.
    EXPECT_FALSE(carrier.TakeChildByBarcode(&out, "Z"));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(carrier.Children().GetCount(), 2);
    EXPECT_TRUE(carrier.TakeChildByBarcode(&out, "B"));
    EXPECT_EQ(out, &b);
    EXPECT_TRUE(carrier.TakeFirstChild(&out));
    EXPECT_EQ(out, &a);
    EXPECT_TRUE(carrier.Children().IsEmpty());
}

TEST(ElementStep, FindLoadAtRemovesFromTheListThatHoldsIt) {
    CTestCarrier conveyor, pallet;
    CGLElement c1, c2;
    c1.SetBarcode("C1");
    c2.SetBarcode("C2");
    c2.SetDestination("DOCK");
    pallet.SetBarcode("P");
    pallet.Put(&c1);
    pallet.Put(&c2);
    conveyor.Put(&pallet);

    EXPECT_EQ(conveyor.FindLoadAt(0, "", FALSE, 0), &conveyor);
    // The first argument is the exact depth to search: C2 sits on the pallet at depth 2 and is not
    // found at depth 1.
    EXPECT_EQ(conveyor.FindLoadAt(1, "C2", FALSE, 0), nullptr);
    // With 2 as the last argument the text is compared with the destination, with 0 with the
    // barcode.
    EXPECT_EQ(conveyor.FindLoadAt(2, "DOCK", FALSE, 2), &c2);
    EXPECT_EQ(pallet.Children().GetCount(), 2);
    // The load is taken off the pallet that holds it; the conveyor, where the search began, keeps
    // its one child.
    EXPECT_EQ(conveyor.FindLoadAt(2, "C2", TRUE, 0), &c2);
    EXPECT_EQ(pallet.Children().GetCount(), 1);
    EXPECT_EQ(conveyor.Children().GetCount(), 1);
    // Only the low byte of the removal flag counts.
    EXPECT_EQ(conveyor.FindLoadAt(2, "C1", 0x100, 0), &c1);
    EXPECT_EQ(pallet.Children().GetCount(), 1);
    // The loads are declared after the carriers and so are destroyed first; clearing the lists
    // keeps the carriers from being destroyed with pointers to dead loads.
    pallet.Children().RemoveAll();
    conveyor.Children().RemoveAll();
}

TEST(ElementStep, CollectsLoadsByBarcodeAtDepth) {
    CTestCarrier conveyor, full, empty;
    CGLElement c1, c2, held;
    c1.SetBarcode("C");
    c2.SetBarcode("D");
    full.SetBarcode("PAL");
    empty.SetBarcode("PAL");
    full.Put(&c1);
    full.Put(&c2);
    conveyor.Put(&full);
    conveyor.PutOn2(&empty);
    conveyor.SetLoad(&held);

    CObList out;
    // Depth 0 covers the conveyor's own loads in both child lists: full from the first and empty
    // from the second.
    EXPECT_TRUE(conveyor.CollectLoadsByBarcode(0, "PAL", &out));
    EXPECT_EQ(out.GetCount(), 2);
    // Emptied after each query, so every count stands for one query alone.
    out.RemoveAll();
    EXPECT_TRUE(conveyor.CollectLoadsByBarcode(0, "", &out));
    EXPECT_EQ(out.GetHead(), &held);  // the held load comes first
    EXPECT_EQ(out.GetCount(), 3);
    out.RemoveAll();
    // Both pallets carry the barcode, but only the one without children is wanted.
    EXPECT_TRUE(conveyor.CollectEmptyLoadsByBarcode(0, "PAL", &out));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), &empty);
    out.RemoveAll();
    EXPECT_TRUE(conveyor.CollectLoadsByBarcode(1, "D", &out));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), &c2);
    out.RemoveAll();
    // Two conditions: the load's own barcode and that of the pallet it stands on. The query below
    // changes only the pallet's and finds nothing.
    EXPECT_TRUE(conveyor.CollectLoadsByBarcodePath(1, "C", "PAL", &out));
    EXPECT_EQ(out.GetHead(), &c1);
    out.RemoveAll();
    EXPECT_FALSE(conveyor.CollectLoadsByBarcodePath(1, "C", "OTHER", &out));
    full.Children().RemoveAll();
    conveyor.Children().RemoveAll();
    conveyor.Children2().RemoveAll();
}

// Kind 0 is the first child list, 1 the second list and 2 the held load; 3 and 4, used further
// down, are the second held load and the third list. The answer for a load can be used to put it
// back in the same place.
TEST(ElementStep, ConnectionKindFindsAndRestoresEveryPlacement) {
    CTestCarrier carrier;
    CGLElement a, b, c, held, held2, stranger;
    carrier.Put(&a);
    carrier.Put(&b);
    carrier.PutOn2(&c);
    carrier.SetLoad(&held);
    // The values 42 and 4.5 are marks: the calls must leave both arguments untouched.
    int owner, kind, index, sub = 42;
    double value = 4.5;
    struct Case { CGLElement* e; int kind; int index; };
    for (const Case& k : {Case{&held, 2, 0}, Case{&a, 0, 0}, Case{&b, 0, 1}, Case{&c, 1, 0}}) {
        EXPECT_EQ(carrier.GetConnectionKind(k.e, &owner, &kind, &index, &sub, &value, nullptr), 1);
        EXPECT_EQ(owner, 0);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(index, k.index);
    }
    EXPECT_EQ(sub, 42);
    EXPECT_EQ(value, 4.5);
    EXPECT_EQ(carrier.GetConnectionKind(&stranger, &owner, &kind, &index, &sub, &value, nullptr), 0);
    // For a load that is not held here, the owner is set to -1 besides the answer 0.
    EXPECT_EQ(owner, -1);

    EXPECT_EQ(carrier.NotifyConnection(&held2, 0, 3, 0, 0, 0.0, nullptr), 1);
    EXPECT_EQ(carrier.GetLoad2(), &held2);
    EXPECT_EQ(carrier.NotifyConnection(&stranger, 0, 4, 0, 0, 0.0, nullptr), 1);
    EXPECT_EQ(carrier.GetChildList3().GetHead(), &stranger);
    // Another owner than 0 or a kind above 4 is refused.
    EXPECT_EQ(carrier.NotifyConnection(&stranger, 1, 0, 0, 0, 0.0, nullptr), 0);
    EXPECT_EQ(carrier.NotifyConnection(&stranger, 0, 5, 0, 0, 0.0, nullptr), 0);
    CGLElement d;
    // Index 1 puts d between a and b instead of at the tail.
    EXPECT_EQ(carrier.NotifyConnection(&d, 0, 0, 1, 0, 0.0, nullptr), 1);
    EXPECT_EQ(carrier.Children().GetAt(carrier.Children().FindIndex(1)), &d);
    carrier.Children().RemoveAll();
    carrier.Children2().RemoveAll();
    carrier.GetChildList3().RemoveAll();
}

TEST(ElementStep, PlaceholderGivesItsPlaceBack) {
    struct Placeholder : CGLElement { bool IsPlaceholder() override { return true; } };
    CTestCarrier carrier;
    CGLElement load, other;
    auto* ph = new Placeholder;
    carrier.Put(&other, 0.5f);
    carrier.Put(ph, 2.0f);
    load.SetX(2.0f);
    // The placeholder stands at index 1, so the load takes over its place instead of being added:
    // the count stays at 2 and the load is the tail.
    EXPECT_EQ(carrier.NotifyConnection(&load, 0, 0, 1, 0, 0.0, nullptr), 1);
    EXPECT_EQ(carrier.Children().GetCount(), 2);
    EXPECT_EQ(carrier.Children().GetTail(), &load);
    carrier.Children().RemoveAll();
}

TEST(ElementStep, WaitTimer) {
    CGLElement e;
    // Without a limit the timer is not running, and time passing is not counted.
    e.AdvanceTimer(1.0f);
    EXPECT_EQ(e.GetTimerElapsed(), 0.0f);
    EXPECT_FALSE(e.IsTimerRunning());
    e.SetTimerValue(5.0f);
    e.AdvanceTimer(2.0f);
    e.SetTimerValue(9.0f);  // a running timer is not restarted
    EXPECT_EQ(e.GetTimerLimit(), 5.0f);
    EXPECT_EQ(e.GetTimerElapsed(), 2.0f);
    EXPECT_TRUE(e.IsTimerRunning());
    // 2 + 3 reaches the limit of 5, and the timer stops by itself.
    e.AdvanceTimer(3.0f);
    EXPECT_FALSE(e.IsTimerRunning());
    EXPECT_EQ(e.ClearTimer(), 0);
    EXPECT_EQ(e.GetTimerLimit(), 0.0f);
}

TEST(ElementStep, ResetKeepsDisplayBitsAndClearsRunBits) {
    CGLElement e;
    // Ten bits go in and six stay: Reset clears 0x40000, 0x0400, 0x0001 and 0x800. A newly added
    // flag needs a decision about which side it belongs to.
    e.SetFlags(0x8000 | 0x2000 | 0x10000 | 0x20000 | 0x1000 | 0x40000 | 0x0400 | 0x0001 | 0x800 | 0x80000);
    EXPECT_EQ(e.Reset(), 1);
    EXPECT_EQ(e.GetFlags(), 0x8000 | 0x2000 | 0x10000 | 0x20000 | 0x1000 | 0x80000);
}

TEST(ElementStep, DocumentStoppedCacheFollowsTheDocument) {
    CKorvexDoc doc;
    CGLElement e;
    // An element without a document counts as stopped.
    EXPECT_EQ(e.RefreshDocumentStopped(), 1);
    e.SetDocument(&doc);
    doc.SetRunning(TRUE);
    EXPECT_EQ(e.RefreshDocumentStopped(), 0);
    // Reads the value stored by the last refresh without asking the document.
    EXPECT_EQ(e.GetDocumentStopped(), 0);
    doc.SetRunning(FALSE);
    EXPECT_EQ(e.GetDocumentStopped(), 0);  // only a refresh asks again
    EXPECT_EQ(e.RefreshDocumentStopped(), 1);
}

TEST(ElementStep, TopParentAndParentName) {
    CTestCarrier conveyor, pallet;
    CGLElement carton;
    EXPECT_EQ(carton.GetTopParent(), nullptr);
    conveyor.SetDeviceNameEx("CONV_00001", FALSE);
    pallet.SetParent(&conveyor);
    carton.SetParent(&pallet);
    // Follows the parents up to the last one, past the pallet; an element without a parent answers
    // null, not itself.
    EXPECT_EQ(carton.GetTopParent(), &conveyor);
    // Starts filled, so the later check shows that a missing parent clears the name instead of
    // leaving it.
    CString name = "x";
    pallet.GetParentName(name);
    EXPECT_EQ(name, "CONV_00001");
    conveyor.GetParentName(name);
    EXPECT_EQ(name, "");
}

TEST(ElementStep, MarkerFromAKnownParityMatchesTheElementsOwnDocument) {
    // A caller passes the parity it read of its own document; an element in another document,
    // or in none, must still be marked by its own.
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc mine, other;
    struct Case {
        CKorvexDoc* elementDoc;
        int myParity, otherParity;
    } cases[] = {{&mine, 0, 0}, {&mine, 1, 0}, {&other, 0, 1}, {&other, 1, 0}, {nullptr, 0, 0}, {nullptr, 1, 1}};
    for (const Case& c : cases) {
        mine.SetStepParity(c.myParity);
        other.SetStepParity(c.otherParity);
        // Two elements in the same document, marked in the two ways; their markers must agree.
        CGLElement byCaller, byItself;
        byCaller.SetDocument(c.elementDoc);
        byItself.SetDocument(c.elementDoc);
        // In the cases with the other document the two parities differ, so an element that simply
        // took over the passed parity would be marked differently from its twin.
        byCaller.RefreshStepMarkerIn(&mine, mine.GetStepParity());
        byItself.RefreshStepMarker();
        EXPECT_EQ(byCaller.GetStepMarker(), byItself.GetStepMarker())
            << "element in " << (c.elementDoc == &mine ? "mine" : c.elementDoc ? "other" : "none") << ", parities "
            << c.myParity << "/" << c.otherParity;
    }
}
