// The pallet's products: cartons taken off and counted down, and the folding containers it holds
// searched, emptied into cartons and taken off with fillers left in their places.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// The fixture puts one 2 x 2 x 2 pallet into a document and gives the tests helpers to fill it and
// to read back what it holds. The loads it makes belong to the document from the start, so a call
// that uses a carton up is checked in two places: the pallet's child list and the document.
class PalletProductsTest : public ::testing::Test {
protected:
    // The order of these members counts: they are destroyed in reverse, so the document and its
    // elements go while the UI host and the scratch directory still stand.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPallet* pallet = nullptr;

    void SetUp() override {
        // The pallet is handed to the document below, and the fixture holds just a plain pointer
        // that it does not delete.
        pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
        pallet->SetDimensions(2.0f, 2.0f, 2.0f);
        doc.AddElement(pallet, TRUE);
    }
    // A carton of the document with an outer pack of 4 pieces.
    CGLBoxOfCarton* Carton(const char* code, int quantity) {
        // The document makes the carton, so it can be found there by name before it is loaded
        // anywhere.
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(code);
        carton->SetQuantity(quantity);
        // The pack sizes agree with one another: 2 pieces per inner times 2 inners per outer gives
        // the 4 pieces of the outer pack. The tests on ready containers and on packs of two count
        // on these numbers.
        carton->SetInnerPieces(2);
        carton->SetInnersPerOuter(2);
        carton->SetOuterPieces(4);
        return carton;
    }
    // Makes a folding container holding one carton and places it on the pallet, in the order of
    // the calls. With inUse left at 0 the container is free to be taken; with 1 its pieces still
    // count in the sums, but the picking calls pass it over.
    CGLOricon* Oricon(const char* code, int quantity, int inUse = 0) {
        auto* oricon = new CGLOricon(0, 0, 0, "ORICON", 2, &doc, nullptr);
        oricon->SetDimensions(0.3f, 0.3f, 0.3f);
        doc.AddElement(oricon, TRUE);
        oricon->AcceptLoad(Carton(code, quantity));
        oricon->SetInUse(inUse);
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning
        // void.
        EXPECT_TRUE(pallet->AcceptLoad(oricon));
        return oricon;
    }
    // An element is known by its name: the block of one deleted is handed to the next one made, so
    // its address may name another element by now.
    bool InDocument(const CString& name) { return doc.FindElementByName(name) != nullptr; }
    // Gives the piece counts in list order and skips loads that are not cartons, so a carried
    // pallet or a filler leaves no entry in the result.
    std::vector<int> Quantities(CObList* list) {
        std::vector<int> q;
        for (CObject* o : *list)
            if (auto* c = DynamicDownCast<CGLBoxOfCarton>(o)) q.push_back(c->GetItemCount());
        return q;
    }
    // Counts the dummy boxes whose gap flag is set; a dummy box without the flag is not counted as
    // a filler.
    int Fillers() {
        int n = 0;
        for (CObject* o : *pallet->GetChildList())
            if (auto* d = DynamicDownCast<CDummyBox>(o); d && d->GetGapFlag()) ++n;
        return n;
    }
};

} // namespace

TEST_F(PalletProductsTest, CartonsAreTakenOffByCodeOrFromTheFront) {
    auto* box = new CGLBox;
    box->SetDimensions(0.2f, 0.2f, 0.2f);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(pallet->AcceptLoad(box));
    CGLBoxOfCarton* a = Carton("A", 5);
    CGLBoxOfCarton* b = Carton("B", 3);
    ASSERT_TRUE(pallet->AcceptLoad(a));
    ASSERT_TRUE(pallet->AcceptLoad(b));
    int n = 0;
    // B stands behind the plain box and carton A, so it is found by its code and not by its place.
    // The call hands back the carton itself and writes its 3 pieces to n.
    EXPECT_EQ(pallet->GetProductQuantity("B", "", 1, n), b);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pallet->IsFullFlag(), 0);
    EXPECT_EQ(pallet->GetChildList()->Find(b), nullptr);
    // A code that no load carries gives null and leaves the pallet's loads where they are, as the
    // next call shows.
    EXPECT_EQ(pallet->GetProductQuantity("C", "", 1, n), nullptr);
    // This call takes the load at the front, the plain box, which counts as one piece.
    EXPECT_EQ(pallet->GetProductQuantity("", "", 1, n), box);
    EXPECT_EQ(n, 1);
}

TEST_F(PalletProductsTest, CountingDownTakesEmptiedCartonsOffAndOutOfTheDocument) {
    CGLBoxOfCarton* first = Carton("A", 5);
    CGLBoxOfCarton* second = Carton("A", 4);
    pallet->AcceptLoad(first);
    pallet->AcceptLoad(second);
    EXPECT_EQ(pallet->SumChildProducts("A", ""), 9);
    // The 7 pieces come from the front: 5 empty the first carton, 2 more leave the second with 2.
    // The result is the number that could not be found, here 0. The emptied carton is gone
    // afterwards, so first must not be used from here on.
    EXPECT_EQ(pallet->CountChildProducts("A", "", 7), 0);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 1);
    EXPECT_EQ(pallet->GetChildList()->GetHead(), second);
    EXPECT_EQ(second->GetItemCount(), 2);
    // Asking for 5 when 2 are left takes those 2 and returns the 3 still missing.
    EXPECT_EQ(pallet->CountChildProducts("A", "", 5), 3);  // short by three
}

TEST_F(PalletProductsTest, AnUnknownProductGivesNoCarton) {
    pallet->AcceptLoad(Carton("A", 5));
    // Starts at -1 so that the 0 expected below proves the call wrote it, even though it gave no
    // carton.
    int taken = -1;
    // Five pieces of A are on the pallet, yet without a product master record no carton is made.
    EXPECT_EQ(pallet->TakeProduct("A", "", 0, 3, taken), nullptr);  // no product master entry
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(pallet->TakeProduct("Z", "", 0, 3, taken), nullptr);  // nothing held
}

TEST_F(PalletProductsTest, TheLeastFilledFreeContainerIsTakenAndAFillerKeepsItsPlace) {
    // This container is in use, and it stands first with the same 4 pieces as c2. It therefore
    // tells apart the plain search, which may find it, from the taking call, which may not.
    CGLOricon* c1 = Oricon("P", 4, 1);
    CGLOricon* c2 = Oricon("P", 4);
    Oricon("P", 8);
    // The sum and the count include the container in use: 4 + 4 + 8 = 16 pieces in 3 containers.
    EXPECT_EQ(pallet->SumProductInOricons("P"), 16);
    EXPECT_EQ(pallet->CountOriconsWithProduct("P"), 3);
    int n = 0;
    // The search does not look at the in-use flag, and of two containers with 4 pieces the one
    // nearer the front is found.
    EXPECT_EQ(pallet->GetChildList()->GetAt(pallet->FindOriconWithLeastProduct("P", n)), c1);
    int given = 0, left = 0, needed = 0;
    // Taking passes over c1 and gets c2, the least filled of the free ones. Of the 10 wanted, c2
    // gives its 4, so nothing is left over in it and 6 are still needed.
    EXPECT_EQ(pallet->TakeFromLeastOricon("P", 10, given, left, needed), c2);
    EXPECT_EQ(given, 4);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(needed, 6);
    EXPECT_EQ(Fillers(), 1);
    // With no container to take, the whole wanted number comes back as still needed.
    EXPECT_EQ(pallet->TakeFromLeastOricon("X", 10, given, left, needed), nullptr);
    EXPECT_EQ(needed, 10);
}

TEST_F(PalletProductsTest, PickingGathersWholeContainersAndAPartialOne) {
    Oricon("P", 4, 1);
    CGLOricon* c2 = Oricon("P", 4);
    CGLOricon* c3 = Oricon("P", 8);
    CObList out;
    CGLElement* partial = nullptr;
    int total = 0, left = 0, needed = 0, fromPartial = 0;
    // Ten pieces are wanted. The container in use is passed over, c2 goes whole with its 4, and
    // the remaining 6 have to come out of the 8 in c3, which is handed back apart from the list as
    // the partial one.
    pallet->PickFromOricons(&out, partial, "P", 10, total, left, needed, fromPartial);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), c2);
    // The total counts the full contents of both containers, 4 + 8, and not the 10 that were asked
    // for; the surplus of 2 is reported in left.
    EXPECT_EQ(total, 12);
    EXPECT_EQ(partial, c3);
    EXPECT_EQ(fromPartial, 6);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(needed, 0);
    // The partial container has left the pallet too, so two places are filled.
    EXPECT_EQ(Fillers(), 2);
}

TEST_F(PalletProductsTest, ReadyContainersAreTakenUpToTheMaximum) {
    // With compaction off, a container taken away leaves a filler, which the counts below rely on.
    pallet->SetCompactOnRemoval(0);
    CGLOricon* c1 = Oricon("P", 4);
    Oricon("P", 3);  // short of an outer pack
    CObList out;
    int n = 0, pieces = 0;
    // A container is ready when it holds at least one outer pack, here 4 pieces. The maximum of 1
    // is used up by c1.
    pallet->TakeOriconsWithProduct(&out, "P", 1, n, pieces);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pieces, 4);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), c1);
    EXPECT_EQ(Fillers(), 1);
    // The maximum is now 5, but the container left has 3 pieces and is not ready, so the count is
    // set back to 0.
    pallet->TakeOriconsWithProduct(&out, "P", 5, n, pieces);
    EXPECT_EQ(n, 0);
    // The next call finds nothing ready either, yet with compaction on it still rebuilds the
    // pallet and so drops the filler left by the first call.
    pallet->SetCompactOnRemoval(1);
    pallet->TakeOriconsWithProduct(&out, "P", 5, n, pieces);
    EXPECT_EQ(Fillers(), 0);  // rebuilt with fillers dropped
}

TEST_F(PalletProductsTest, CartonsOfAProductAreMergedAndShortCountsKeepTheirTotal) {
    CGLBoxOfCarton* first = Carton("P", 3);
    CGLBoxOfCarton* second = Carton("P", 1);
    pallet->AcceptLoad(first);
    pallet->AcceptLoad(Carton("Q", 9));
    pallet->AcceptLoad(second);
    int total = 0;
    // The two cartons of P are merged into the one nearer the front, 3 + 1 = 4. That is short of
    // the 10 asked for, but the carton and its total are given all the same. Q between them is
    // left alone, so two loads remain.
    EXPECT_EQ(pallet->MergeCartonsOfProduct("P", "", 10, total), first);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(first->GetItemCount(), 4);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 2);

    pallet->AcceptLoad(Carton("P", 7));
    // Whole cartons are merged, not parts of them: at 4 the wanted 10 is not reached, so all 7 of
    // the next one are added and the total passes it at 11.
    EXPECT_EQ(pallet->MergeCartonsOfProduct("P", "", 10, total), first);
    EXPECT_EQ(total, 11);
    EXPECT_EQ(first->GetItemCount(), 11);
}

TEST_F(PalletProductsTest, ContainersAreEmptiedIntoOneCarton) {
    Oricon("P", 3);
    Oricon("P", 1);
    int total = 0;
    // The pieces of both containers, 3 + 1, end up in one carton. Ten were asked for, and the
    // total tells the caller what was really gathered.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeProductFromSubPallets("P", "", 10, total));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(carton->GetItemCount(), 4);
}

TEST_F(PalletProductsTest, TakingAProductMakesACartonOfTheProductMaster) {
    auto* record = new CProductMaster;
    // Unit 1 is the inner pack; the size set here is the one the new carton must show below, in
    // place of the 0.2 cube of the cartons it is filled from.
    record->SetUnitDimensions(1, 0.4f, 0.3f, 0.2f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P", record));
    CGLBoxOfCarton* first = Carton("P", 5);
    first->SetTicketNumber("T1");
    CGLBoxOfCarton* second = Carton("P", 4);
    second->SetTicketNumber("T1");
    CGLBoxOfCarton* other = Carton("P", 9);
    other->SetTicketNumber("T2");
    // The carton of ticket T2 stands between the two of T1, so taking for T1 must step over it and
    // go on.
    for (CGLBoxOfCarton* c : {first, other, second}) ASSERT_TRUE(pallet->AcceptLoad(c));
    // The name is kept now because the carton is deleted by the call below, after which its
    // pointer may not be read.
    const CString firstName = first->GetName();

    int taken = 0;
    // Of the 7 pieces for T1, 5 empty the first carton and 2 come from the second, which keeps 2.
    // The T2 carton keeps its 9, which gives the list {9, 2}.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeProduct("P", "T1", 1, 7, taken));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(taken, 7);
    EXPECT_EQ(carton->GetItemCount(), 7);
    EXPECT_EQ(carton->GetLoadText(), "P");
    EXPECT_EQ(carton->GetCartonText(), "T1");
    EXPECT_EQ(carton->GetPackUnitText(), "INNER");
    EXPECT_FLOAT_EQ(carton->GetLength(), 0.4f);  // the master's inner size
    EXPECT_TRUE(InDocument(carton->GetName()));
    EXPECT_FALSE(InDocument(firstName));  // emptied, off the pallet and out of the document
    EXPECT_EQ(Quantities(pallet->GetChildList()), (std::vector<int>{9, 2}));

    // More than the pallet holds: what there is.
    carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeProduct("P", "T1", 0, 20, taken));
    ASSERT_NE(carton, nullptr);
    // The 2 pieces left in the second carton are given in place of the 20 asked for; the 9 of T2
    // are not used to make up the number.
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(carton->GetItemCount(), 2);
    EXPECT_EQ(pallet->TakeProduct("P", "T1", 0, 1, taken), nullptr);  // nothing of T1 left
    EXPECT_EQ(taken, 0);
}

TEST_F(PalletProductsTest, TheLastReadyContainerGivesItsProduct) {
    CGLOricon* c1 = Oricon("P", 4);
    Oricon("P", 3);  // short of an outer pack
    // A plain box at the end makes sure the search steps over loads that are not containers.
    auto* box = new CGLBox;
    box->SetDimensions(0.2f, 0.2f, 0.2f);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(pallet->AcceptLoad(box));
    int n = -1;
    // Searching from the back, the box and the container with 3 pieces are passed over, and c1
    // with its full outer pack is found. Its pieces of P are written to n.
    POSITION at = pallet->FindLastReadyOricon("P", n);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(pallet->GetChildList()->GetAt(at), c1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(pallet->CountReadyOriconsWithProduct("P"), 1);
    // Readiness does not depend on the product asked for: the same position comes back for X, and
    // just the count falls to 0. A caller has to look at n as well as at the position.
    EXPECT_EQ(pallet->FindLastReadyOricon("X", n), at);  // ready, holding none of X
    EXPECT_EQ(n, 0);
    int taken = 0;
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeFromOriconAt(at, "P", 3, taken));
    ASSERT_NE(carton, nullptr);
    // The test leaves the exact number open and asks that the reported number match the carton's
    // contents and be above zero.
    EXPECT_EQ(taken, carton->GetItemCount());
    EXPECT_GT(taken, 0);
    // The position of a load that is not a container gives null and sets the count back to 0.
    EXPECT_EQ(pallet->TakeFromOriconAt(pallet->GetChildList()->Find(box), "P", 3, taken), nullptr);
    EXPECT_EQ(taken, 0);
}

TEST_F(PalletProductsTest, CartonsAreMergedByProductAndTicketAndBrokenIntoPacks) {
    auto* inner = new CGLPallet(0, 0, 0, "PALLET_00002", 3, &doc, nullptr);
    inner->SetDimensions(0.5f, 0.5f, 0.5f);
    doc.AddElement(inner, TRUE);
    CGLBoxOfCarton* nested = Carton("P", 5);
    ASSERT_TRUE(inner->AcceptLoad(nested));
    // Compaction is off so that the removal below leaves a filler, and the later check shows that
    // merging clears fillers even so.
    pallet->SetCompactOnRemoval(0);
    CGLBoxOfCarton* p1 = Carton("P", 3);
    CGLBoxOfCarton* q = Carton("Q", 2);
    CGLBoxOfCarton* p2 = Carton("P", 4);
    CGLBoxOfCarton* gone = Carton("R", 1);
    // The casts give the list one element type, since a braced list of mixed pointer types would
    // not compile. P stands at both ends with other loads between, so merging has to look past its
    // neighbours.
    for (CGLElement* e : {static_cast<CGLElement*>(p1), static_cast<CGLElement*>(gone), static_cast<CGLElement*>(q),
                          static_cast<CGLElement*>(inner), static_cast<CGLElement*>(p2)})
        ASSERT_TRUE(pallet->AcceptLoad(e));
    pallet->RemoveLoadAt(1);  // a filler where R stood
    ASSERT_EQ(Fillers(), 1);
    // Names are noted before the merge, because the cartons behind these pointers are deleted by
    // it.
    const CString nestedName = nested->GetName();
    std::vector<CString> mergedNames;
    for (CGLBoxOfCarton* c : {p1, p2, q}) mergedNames.push_back(c->GetName());

    // Cartons of the same product and ticket are summed first and then split into inner packs of
    // 2, with the rest in a last pack: P has 3 + 4 = 7, which gives 2, 2, 2, 1, and Q has 2, which
    // gives one pack.
    pallet->ConsolidateChildCartons("inner");
    EXPECT_EQ(Fillers(), 0);
    // The inner pallet stays; P (3 + 4) and Q (2) come back as packs of two pieces.
    ASSERT_NE(pallet->GetChildList()->Find(inner), nullptr);
    EXPECT_EQ(Quantities(pallet->GetChildList()), (std::vector<int>{2, 2, 2, 1, 2}));
    for (const CString& name : mergedNames) EXPECT_FALSE(InDocument(name)) << name.c_str();
    for (CObject* o : *pallet->GetChildList()) {
        EXPECT_EQ(static_cast<CGLElement*>(o)->GetParent(), pallet);
        if (auto* c = DynamicDownCast<CGLBoxOfCarton>(o)) {
            EXPECT_EQ(c->GetPackUnitText(), "INNER");
        }
    }
    // The carried pallet's cartons went the same way.
    EXPECT_FALSE(InDocument(nestedName));
    // The 5 pieces of the carried pallet are packed by themselves into 2, 2, 1 and are not added
    // to the 7 of P outside it.
    EXPECT_EQ(Quantities(inner->GetChildList()), (std::vector<int>{2, 2, 1}));
    // This carton was taken off before the merge, so no pallet holds it and the test gets rid of
    // it.
    DiscardLoad(gone, &doc);
}

TEST_F(PalletProductsTest, TheHeldListIsGatheredBeforeThePlacedLoads) {
    CGLBoxOfCarton* placed = Carton("P", 3);
    ASSERT_TRUE(pallet->AcceptLoad(placed));
    const CString placedName = placed->GetName();
    CGLBoxOfCarton* held = Carton("P", 2);
    // The carton goes into the second list by hand, which changes just the list, so its parent has
    // to be set here.
    held->SetParent(pallet);
    pallet->GetChildList2()->AddTail(held);
    int total = 0;
    // The held carton comes first although the other was loaded earlier, so it is the one that
    // stays and grows to 2 + 3 = 5, and the placed one is used up.
    EXPECT_EQ(pallet->MergeCartonsOfProduct("P", "", 10, total), held);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(held->GetItemCount(), 5);
    EXPECT_FALSE(InDocument(placedName));
    EXPECT_TRUE(pallet->GetChildList()->IsEmpty());

    CGLOricon* container = Oricon("P", 6);
    // The helper places the container on the pallet; moving it over by hand puts 6 pieces in the
    // held list while the next container, with 4, stays among the placed loads.
    pallet->GetChildList()->RemoveValue(container);
    pallet->GetChildList2()->AddTail(container);
    Oricon("P", 4);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeProductFromSubPallets("P", "", 10, total));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(carton->GetItemCount(), 10);
    // The held container is emptied but not deleted, so it can still be asked for its contents.
    EXPECT_EQ(container->SumChildProducts("P", ""), 0);
    // What was put into the held list by hand is undone by hand, on both sides, before the pallet
    // and the document go.
    pallet->GetChildList2()->RemoveAll();
    container->SetParent(nullptr);
}

// At least one of the two results is 0: left is what remains of the available number, needed is
// what the wanted one lacks. For 5 wanted and 3 available that is 0 and 2.
TEST(PalletSplit, TheWantedNumberIsSplitAgainstTheAvailableOne) {
    struct Case {
        int wanted, available, left, needed;
    };
    for (const Case& c : {Case{5, 3, 0, 2}, Case{3, 5, 2, 0}, Case{4, 4, 0, 0}, Case{0, 2, 2, 0}}) {
        // Both start at -1, so a result that was not written cannot pass as a 0.
        int left = -1, needed = -1;
        SplitQuantity(c.wanted, c.available, left, needed);
        EXPECT_EQ(left, c.left) << c.wanted << "/" << c.available;
        EXPECT_EQ(needed, c.needed) << c.wanted << "/" << c.available;
    }
}

TEST(PalletFillers, APalletGivesUpItsFillersWhenItOrItsDocumentGoes) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    // The first round removes the pallet from the document itself; the second leaves it for the
    // document's destructor, so both ways of deleting it are covered.
    for (bool removeFirst : {true, false}) {
        auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
        pallet->SetCompactOnRemoval(0);
        auto* box = new CGLBox;
        box->SetDimensions(0.2f, 0.2f, 0.2f);
        doc.AddElement(box, TRUE);
        ASSERT_TRUE(pallet->AcceptLoad(box));
        ASSERT_TRUE(pallet->AddPlaceHolder(0, 0, "", 0, 0, 0));
        // With compaction off, the removed box comes back to the caller and a filler takes its
        // place, which makes one filler beside the place-holder.
        EXPECT_EQ(pallet->RemoveLoadAt(0), box);
        EXPECT_EQ(pallet->GetFillerCount(), 1);
        // The box is still an element of the document, so its link to the pallet is cut before the
        // pallet goes.
        box->SetParent(nullptr);
        // The filler and the place-holder go with the pallet, or with the document at its end
        // (the sanitizer sees any that stay).
        if (removeFirst) doc.RemoveElement(pallet, 0);
    }
}
