// Case picking at the temporary-placement area: fraction cases with their return record, full
// cases off the carriers, loose pieces into a brought case, and the counts by work type.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "common/TopDownGlView.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/picking/PickingReturnInfo.h"
#include "view/GL3DText.h"

namespace {

// Sets up one area of 10 by 10 and builds stock for it. Level 0 means cases the area holds itself,
// made with OwnCase(); level 1 means cases on carriers, made with Pallet(). The area is element 1
// and the rest are numbered from 11, so the numbers never meet.
class KariokiPickingTest : public ::testing::Test {
protected:
    KariokiPickingTest() {
        area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 1, &doc);
        doc.AddElement(area, TRUE);
        area->SetDimensions(10.0f, 3.0f, 10.0f);
        area->SetupArrange();
    }
    ~KariokiPickingTest() override { doc.OnCloseDocument(); }

    // A folding container holding n pieces of the item, whose outer pack is `outer` pieces (full
    // when n reaches it).
    CGLOricon* Case(const char* item, int n, int outer) {
        auto* oricon = new CGLOricon(0, 0, 0, "ORICON", ++number, &doc, nullptr);
        oricon->SetDimensions(0.3f, 0.3f, 0.3f);
        oricon->SetColor1(0.1f, 0.2f, 0.3f);
        doc.AddElement(oricon, TRUE);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(item);
        carton->SetQuantity(n);
        // The outer pack is half of outer times two, so outer must be even: 6 gives 3 x 2 and 8
        // gives 4 x 2, but 7 would give 6.
        carton->SetInnerPieces(outer / 2);
        carton->SetInnersPerOuter(2);
        oricon->AcceptLoad(carton);
        return oricon;
    }
    CGLOricon* OwnCase(const char* item, int n, int outer) {
        CGLOricon* c = Case(item, n, outer);
        EXPECT_TRUE(area->AcceptLoad(c));
        return c;
    }
    CGLPallet* Pallet(const char* barcode, int fullCases) {
        auto* pallet = new CGLPallet(0, 0, 0, barcode, ++number, &doc, nullptr);
        pallet->SetDimensions(1.2f, 1.2f, 0.2f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        // Every case is full, 6 pieces of a pack of 6, so n cases mean n full cases and 6n pieces.
        // The pallet is loaded before the area accepts it.
        for (int i = 0; i < fullCases; ++i) EXPECT_TRUE(pallet->AcceptLoad(Case("X", 6, 6)));
        EXPECT_TRUE(area->AcceptLoad(pallet));
        return pallet;
    }
    // The cast is unchecked, so the box must be a carrier type that CountProduct() can be called
    // on, such as the folding containers built here.
    static int Pieces(CGLElement* box, const char* item) {
        int n = 0;
        static_cast<CGLPalletOfBara*>(box)->CountProduct(item, n);
        return n;
    }
    // Copies the pointers and leaves the list alone, so the elements can be removed while the copy
    // is walked.
    std::vector<CGLElement*> List(CObList& out) {
        std::vector<CGLElement*> v;
        for (CObject* o : out) v.push_back(static_cast<CGLElement*>(o));
        return v;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CGLKarioki* area = nullptr;
    int number = 10;
};

} // namespace

TEST_F(KariokiPickingTest, FractionCasesGoSmallestFirstAndReportTheExcess) {
    area->SetWorkArea("WB");
    CGLOricon* five = OwnCase("X", 5, 6);
    CGLOricon* sixA = OwnCase("X", 6, 6);
    CGLOricon* sixB = OwnCase("X", 6, 6);
    CObList out;
    CPickingReturnInfo record;
    int cases = -1, pieces = -1;
    area->PickByWorkType(&out, nullptr, "HASUU_CASE", 0, "", "X", 0, 13, &cases, &pieces, &record);
    // The case with fewest pieces goes first, and equal ones keep their order of arrival. 5 + 6 =
    // 11 is short of 13, so a third case goes whole and 17 pieces are handed out.
    EXPECT_EQ(List(out), (std::vector<CGLElement*>{five, sixA, sixB}));
    EXPECT_EQ(pieces, 17);
    EXPECT_EQ(cases, 0);
    CString device, location, barcode, item;
    int picked = 0, excess = 0;
    record.GetValues(device, location, barcode, item, picked, excess);
    EXPECT_EQ(device, "KARIOKI_00001");
    EXPECT_EQ(location, "WB-00-00-00");
    EXPECT_EQ(barcode, "");
    EXPECT_EQ(item, "X");
    // The record describes the last case: it has 6 pieces, of which 17 - 13 = 4 are too many. The
    // total of 17 is not in it.
    EXPECT_EQ(picked, 6);
    EXPECT_EQ(excess, 4);
    EXPECT_EQ(area->GetRealLoadCount(), 0);
    for (CGLElement* e : List(out)) EXPECT_NE(e->GetParent(), area);

    // The location is the work area followed by "-00-00-00"; without a work area it is empty
    // rather than a bare suffix.
    area->SetWorkArea("");
    EXPECT_EQ(area->GetReturnLocationText(), "");
}

TEST_F(KariokiPickingTest, FullCasesComeFromTheCarrierWithFewest) {
    CGLPallet* p1 = Pallet("P1", 3);
    CGLPallet* p2 = Pallet("P2", 1);
    // Fetched before the pick, because the case leaves the pallet during it.
    auto* p2Case = static_cast<CGLElement*>(p2->GetChildList()->GetHead());
    int cases = 0, pieces = 0;
    area->CountByWorkType("FULL_CASE_ONLY", 1, "X", 99, 99, &cases, &pieces);
    EXPECT_EQ(cases, 4);
    // The same four cases, but the count is cut to the limit of 3 passed in.
    area->CountByWorkType("FULL_CASE_ONLY", 1, "X", 3, 99, &cases, &pieces);
    EXPECT_EQ(cases, 3);
    // Counting at level 2 finds nothing, although the pick below does take cases from the carriers
    // at level 2. The two calls must not be assumed to read the level alike.
    area->CountByWorkType("FULL_CASE_ONLY", 2, "X", 99, 99, &cases, &pieces);
    EXPECT_EQ(cases + pieces, 0);
    // The four cases hold 24 pieces, cut to the limit of 20.
    area->CountByWorkType("OTHER", 1, "X", 99, 20, &cases, &pieces);
    EXPECT_EQ(cases, 0);
    EXPECT_EQ(pieces, 20);  // pieces for any work type but full cases, clamped

    CObList out;
    area->PickByWorkType(&out, nullptr, "FULL_CASE_ONLY", 2, "", "X", 2, 0, &cases, &pieces, nullptr);
    ASSERT_EQ(out.GetCount(), 2);
    // P2 has one case and P1 three, so P2 is emptied first and the second case comes from P1,
    // which keeps 2.
    EXPECT_EQ(out.GetHead(), p2Case);
    EXPECT_EQ(cases, 2);
    EXPECT_EQ(pieces, 12);
    EXPECT_EQ(p1->CountReadyOriconsWithProduct("X"), 2);

    CObList none;
    area->PickByWorkType(&none, nullptr, "UNKNOWN", 1, "", "X", 2, 6, &cases, &pieces, nullptr);
    EXPECT_TRUE(none.IsEmpty());
    // Both outputs still held 2 and 12 from the pick before, so an unknown work type must set them
    // to 0 as well as take nothing.
    EXPECT_EQ(cases + pieces, 0);
}

// Cases handed out from a carrier at level 1 leave it: none names the pallet as its parent, so
// one that nobody takes may be deleted after the pallet is gone.
TEST_F(KariokiPickingTest, CasesTakenOffACarrierNoLongerNameIt) {
    // With an undo limit of 0 no removed element is kept for undo, so the removals below are
    // final.
    doc.SetUndoLimit(0);
    const struct {
        const char* workType;
        int cases, pieces;
    } picks[] = {{"FULL_CASE_ONLY", 2, 0},
                 {"HASUU_CASE", 0, 10},
                 {"HASUU_CASE_WITH_RETURN", 0, 14},
                 {"BARA_INTO_CASE", 0, 9}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.workType);
        CGLPallet* pallet = Pallet("P", 3);
        // The pallet now holds 3 x 6 + 4 = 22 pieces, more than any of the picks asks for. Being
        // the smallest, the case of 4 is the natural first choice for a fraction pick.
        ASSERT_TRUE(pallet->AcceptLoad(Case("X", 4, 6)));
        CObList out;
        CPickingReturnInfo record;
        int cases = 0, pieces = 0;
        area->PickByWorkType(&out, nullptr, pick.workType, 1, "", "X", pick.cases, pick.pieces, &cases, &pieces,
                             &record);
        ASSERT_FALSE(out.IsEmpty());
        EXPECT_GT(cases + pieces, 0);
        for (CGLElement* e : List(out)) {
            EXPECT_NE(e->GetParent(), pallet) << e->GetName().c_str();
            EXPECT_FALSE(pallet->GetChildList()->Find(e));
        }
        // The pallet goes before the cases, and this order is the point: a case still naming it as
        // parent would refer to a deleted element when its own turn comes.
        doc.RemoveElement(pallet, TRUE);
        for (CGLElement* e : List(out)) doc.RemoveElement(e, TRUE);
    }
}

TEST_F(KariokiPickingTest, LoosePiecesFillTheBroughtCaseAndTheRestTravelsInANewOne) {
    CGLOricon* target = Case("X", 4, 6);  // room 2
    CGLOricon* source = OwnCase("X", 8, 8);
    CObList out;
    int cases = 0, pieces = 0;
    area->PickByWorkType(&out, target, "BARA_INTO_CASE", 0, "", "X", 0, 5, &cases, &pieces, nullptr);
    // Of the 5 pieces, 2 fill the target from 4 to 6 and 3 travel in a new case. The source drops
    // from 8 to 3 and stays in the area, so no piece is lost or doubled.
    EXPECT_EQ(pieces, 5);
    EXPECT_EQ(Pieces(target, "X"), 6);
    EXPECT_EQ(Pieces(source, "X"), 3);
    EXPECT_EQ(source->GetParent(), area);
    ASSERT_EQ(out.GetCount(), 1);
    auto* made = static_cast<CGLElement*>(out.GetHead());
    EXPECT_NE(made, source);
    EXPECT_EQ(Pieces(made, "X"), 3);
    EXPECT_FLOAT_EQ(made->GetLength(), source->GetLength());
    // The new case takes its size and colour from the source; 0.3 is the blue part that Case()
    // sets.
    EXPECT_FLOAT_EQ(made->GetColor1Blue(), 0.3f);
    doc.AddElement(target, TRUE);
}

TEST_F(KariokiPickingTest, WithoutRearrangingATakenCaseLeavesAFreePlace) {
    area->SetRearrange(0);
    OwnCase("X", 6, 6);
    CGLOricon* kept = OwnCase("Y", 6, 6);
    CObList out;
    int cases = 0, pieces = 0;
    // Five cases are asked for and one exists, so the result is 1 case with 6 pieces and not a
    // failure.
    area->PickByWorkType(&out, nullptr, "FULL_CASE_ONLY", 0, "", "X", 5, 0, &cases, &pieces, nullptr);
    EXPECT_EQ(cases, 1);
    EXPECT_EQ(pieces, 6);
    EXPECT_EQ(area->m_nFreePlaceCount, 1);
    // The list still has two entries, the free place and the kept case, so Y does not move up.
    EXPECT_EQ(area->GetChildList()->GetCount(), 2);
    EXPECT_EQ(area->GetChildList()->GetTail(), kept);
}

namespace {
struct Point {
    float x = 0, y = 0, z = 0;
};
void ExpectNear(const Point& a, const Point& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST_F(KariokiPickingTest, AccessPointsStandAtTheEdgesOfTheFoundLoad) {
    area->SetDimensions(5.0f, 3.0f, 1.5f);
    area->SetupArrange();
    area->SetInputDirection(1);
    area->m_fInputPositionAdjust = 0.25f;
    area->m_fOutputPositionAdjust = 0.3f;
    CGLPallet* first = Pallet("P1", 1);
    CGLPallet* last = Pallet("P2", 1);
    area->UpdateAxisPoints();
    // Converts a point given relative to the area, so the expected values can be written as plain
    // offsets from its centre.
    auto local = [&](float a, float b, float c) {
        Point p;
        area->LocalToAreaPoint(a, b, c, &p.x, &p.y, &p.z);
        return p;
    };
    Point in, out, at;
    auto* caseOnLast = static_cast<CGLElement*>(last->GetChildList()->GetHead());
    // A case on a pallet is asked for, but the points take their y and z from the pallet that
    // carries it.
    area->GetLoadAccessPoints(caseOnLast, &in.x, &in.y, &in.z, &out.x, &out.y, &out.z, &at.x, &at.y, &at.z);
    // The area is 5.0 long, so its edges lie at 2.5 either side. The input point stands 0.25
    // beyond one, at -2.75, and the output point 0.3 beyond the other, at 2.8.
    ExpectNear(in, local(-2.75f, last->GetY(), last->GetZ()));
    ExpectNear(out, local(2.8f, last->GetY(), last->GetZ()));
    ExpectNear(at, local(0.0f, last->GetY(), last->GetZ()));

    // An empty barcode leads to the first load, while a null request with an empty text, two lines
    // down, leads to the last. Callers cannot swap the two for a default.
    area->GetAccessPointsByBarcode("", &in.x, &in.y, &in.z, &out.x, &out.y, &out.z, &at.x, &at.y, &at.z);
    ExpectNear(at, local(0.0f, first->GetY(), first->GetZ()));
    area->GetAccessPointsForRequest(nullptr, "", &in.x, &in.y, &in.z, &out.x, &out.y, &out.z, &at.x, &at.y, &at.z);
    ExpectNear(at, local(0.0f, last->GetY(), last->GetZ()));
    // Both pallets have one full case of X, and the tie goes to the first.
    area->GetAccessPointsByWorkType("FULL_CASE_ONLY", 1, "X", &in.x, &in.y, &in.z, &out.x, &out.y, &out.z, &at.x,
                                    &at.y, &at.z);
    ExpectNear(at, local(0.0f, first->GetY(), first->GetZ()));

    CGLElement load;
    load.SetDimensions(0.4f, 0.3f, 0.3f);
    load.SetPosition(1.0f, 0.2f, 0.5f);
    Point p;
    area->GetLoadPositionFor2(&load, &p.x, &p.y, &p.z);
    ExpectNear(p, local(1.7f, 0.25f, 0.5f));
    area->SetOutputDirection(1);
    area->GetLoadPositionFor2(&load, &p.x, &p.y, &p.z);
    // The load's x is 1.0. The first result lies 0.7 to one side at 1.7, and with the output
    // direction turned it lies 0.7 to the other at 0.3; y and z do not change.
    ExpectNear(p, local(0.3f, 0.25f, 0.5f));

    EXPECT_FLOAT_EQ(area->GetDimensionForKind(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(area->GetDimensionForKind(2, 1), 100.0f);
    EXPECT_FLOAT_EQ(area->GetDimensionForKind(3, 0), 0.0f);
}

TEST_F(KariokiPickingTest, TheDirectionCommandCyclesAndLaysTheLoadsOutAgain) {
    CGLOricon* a = OwnCase("X", 6, 6);
    const float x0 = a->GetX(), z0 = a->GetZ();
    area->ChangeTakeOutDirection();
    EXPECT_EQ(area->m_nArrangeDirection, 1);
    // One change before and seven here make eight, the full cycle, so the direction returns to 0
    // and the load must be back at exactly its first place.
    for (int i = 0; i < 7; ++i) area->ChangeTakeOutDirection();
    EXPECT_EQ(area->m_nArrangeDirection, 0);
    EXPECT_FLOAT_EQ(a->GetX(), x0);
    EXPECT_FLOAT_EQ(a->GetZ(), z0);
    area->ChangeTakeOutDirection();
    area->ChangeTakeOutDirection();
    EXPECT_TRUE(a->GetX() != x0 || a->GetZ() != z0);  // laid out again from another corner
}

TEST_F(KariokiPickingTest, DisplayTextGoesToTheLinkedTexts) {
    auto* t1 = new CGL3DText;
    auto* t2 = new CGL3DText;
    doc.AddElement(t1, TRUE);
    doc.AddElement(t2, TRUE);
    area->AddControlLink1("ControlConnect1", t1);
    area->AddControlLink1("ControlConnect1", t2);
    area->SetDisplayText("R3");
    EXPECT_EQ(t1->GetText(), "R3");
    EXPECT_EQ(t2->GetText(), "R3");
    EXPECT_TRUE(area->HasDisplayText());
    area->ClearDisplayText();
    // Clearing writes eight blanks to the linked texts, not an empty string, while the area itself
    // counts as having no text.
    EXPECT_EQ(t2->GetText(), "        ");
    EXPECT_FALSE(area->HasDisplayText());
    area->SetDisplayText("R4");
    // Reset() clears the area's flag and also the linked texts, so no old text is left standing
    // after a restart.
    area->Reset();
    EXPECT_FALSE(area->HasDisplayText());
    EXPECT_EQ(t1->GetText(), "        ");
}

TEST_F(KariokiPickingTest, TheDirectionMarkerIsDrawnAtTheStartCornerWhenShown) {
    // The skip comes before anything is drawn. Once Begin() has succeeded, End() has to be reached
    // at the bottom.
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLKarioki plain;
    plain.SetDimensions(2.0f, 2.0f, 1.5f);
    plain.SetColor1(0.0f, 0.0f, 1.0f);
    // This local type hides the fixture's Case() function for the rest of the test.
    struct Case {
        int direction;
        float x, z;  // a point inside the marker
    };
    for (const Case& c : {Case{0, -0.5f, -0.85f}, Case{2, -0.85f, 0.5f}}) {
        SCOPED_TRACE(c.direction);
        plain.m_nArrangeDirection = c.direction;
        for (int shown : {0, 1}) {
            plain.SetShowArrangeDirection(shown);
            top_down_gl::Clear();
            plain.Draw(nullptr, 1, 1);
            const auto at = top_down_gl::ColourAt(c.x, c.z);
            // The same point is red with the marker shown and the blue of the area with it hidden.
            // A gap of 100 between the two channels is asked for instead of exact colours, which
            // leaves room for shading.
            if (shown) EXPECT_GT(at[0], at[2] + 100) << at[0] << "," << at[1] << "," << at[2];
            else EXPECT_GT(at[2], at[0] + 100) << at[0] << "," << at[1] << "," << at[2];
        }
    }
    top_down_gl::End();
}

// A pick by condition takes its pieces at the level asked: level 0 from the cases the area holds
// itself, level 1 from the cases on its carriers.
TEST_F(KariokiPickingTest, APickByConditionTakesOnlyTheCasesOfTheLevelAsked) {
    CGLOricon* own = OwnCase("X", 5, 6);
    CGLPallet* pallet = Pallet("P1", 1);
    auto* carried = static_cast<CGLElement*>(pallet->GetChildList()->GetHead());
    const struct {
        int level;
        int pieces;
        // The rows run in order on the same stock, so each builds on the one before. Level 0 takes
        // the 5 loose-held pieces and leaves the pallet's 6; level 1 then takes those 6. The 20
        // wanted are never reached, and the pick gives what there is.
        int ownLeft, carriedLeft;
    } cases[] = {{0, 5, 0, 6}, {1, 6, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CGLElement* picked = nullptr;
        int caseCount = 0, pieces = 0;
        area->PickByCondition(&picked, c.level, "", "X", 20, &caseCount, &pieces);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_NE(picked, nullptr);
        EXPECT_EQ(Pieces(own, "X"), c.ownLeft);
        EXPECT_EQ(Pieces(carried, "X"), c.carriedLeft);
    }
}

// The worker's bara pick passes its picking type ("BARA", "PICKUP_HANSOU_KIGU(2)", ...) as the
// selection text: it names the kind of pick, not a case, so the cases of the level are taken
// whatever their barcodes.
TEST_F(KariokiPickingTest, APickByConditionTakesTheCasesWhateverThePickingTypeText) {
    CGLOricon* own = OwnCase("X", 5, 6);
    // The barcode matches neither picking type, so a pick that filtered by the text would find
    // nothing.
    own->SetBarcode("CASE_0007");
    for (const char* type : {"BARA", "PICKUP_HANSOU_KIGU(2)"}) {
        SCOPED_TRACE(type);
        CGLElement* picked = nullptr;
        int caseCount = 0, pieces = 0;
        area->PickByCondition(&picked, 0, type, "X", 2, &caseCount, &pieces);
        EXPECT_EQ(pieces, 2);
        EXPECT_NE(picked, nullptr);
    }
    // Two picks of 2 from the 5 pieces leave 1, so both types drew on the same case.
    EXPECT_EQ(Pieces(own, "X"), 1);
}
