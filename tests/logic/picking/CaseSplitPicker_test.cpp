// Case-split picking at an in/out section: full cases from the section or from its pallets,
// pieces taken case by case with the fewest first, the last case split into a new case, the
// return record of a case that held more than was wanted, and the picks that take nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/picking/CaseSplitPicker.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

// Checks which cases and pieces a pick takes from a section, what it leaves there and what it
// reports. Tests put cases on the section directly or on pallets, call Pick, and compare the
// output list, the two counts and the return record, all of which are fixture members filled
// through Pick. Those members last for the whole test, so a test with several picks empties the
// output list between them. The type string chooses the rule, and the level chooses between loose
// cases (0) and pallets (1).
class CaseSplitPickerTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    // Declared after ui, so it is destroyed first and the host outlives its use here.
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLIOSection2* section = nullptr;
    CObList output{10};
    // Both start at -1, which no test expects, so even a pick that takes nothing has to write its
    // 0.
    int pickedOuter = -1, pickedBara = -1;
    CPickingReturnInfo returned;

    void SetUp() override {
        section = new CGLIOSection2;
        section->SetDeviceNameEx("IO1", FALSE);
        section->SetDocument(&doc);
        doc.AddElement(section, TRUE);
        // What the caller had in the record stays unless a case held too much.
        returned.SetValues("before", "", "", "", 0, 0);
    }
    // A case of the document holding pieces of one product; full when its outer pack is complete.
    CGLOricon* Case(const char* code, int pieces, bool full = false) {
        auto* oricon = new CGLOricon(0, 0, 0, "ORICON", 2, &doc, nullptr);
        oricon->SetDimensions(0.3f, 0.25f, 0.2f);
        oricon->SetColor1(0.1f, 0.2f, 0.3f);
        doc.AddElement(oricon, TRUE);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(code);
        carton->SetQuantity(pieces);
        // The full-case quantity: inners per outer times the pieces of an inner.
        carton->SetInnerPieces(1);
        // With one piece per inner the full quantity equals the inners per outer: 12 pieces in a
        // full case give 12, while 5 pieces in a case that is not full give 6, one more than it
        // holds.
        carton->SetInnersPerOuter(full ? pieces : pieces + 1);
        oricon->AcceptLoad(carton);
        return oricon;
    }
    CGLOricon* CaseOnSection(const char* code, int pieces, bool full = false) {
        CGLOricon* c = Case(code, pieces, full);
        section->GetChildList()->AddTail(c);
        return c;
    }
    CGLPallet* PalletOnSection(const char* barcode, std::vector<CGLOricon*> cases) {
        auto* pallet = new CGLPallet(0, 0, 0, "PALLET", 1, &doc, nullptr);
        pallet->SetDimensions(2.0f, 2.0f, 2.0f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        for (CGLOricon* c : cases) EXPECT_TRUE(pallet->AcceptLoad(c));
        section->GetChildList()->AddTail(pallet);
        return pallet;
    }
    // A new picker is made each time, so one pick hands nothing to the next except through the
    // fixture's members and the loads. Full-case picks go by the outer count and the other types
    // by the piece count; several tests pass a stray value for the one that must be ignored.
    void Pick(const char* type, int level, int outer, int bara, CGLElement* source = nullptr) {
        CCaseSplitPicker picker;
        picker.Init(&doc, nullptr);
        picker.PickBySyouhinCode(&output, source ? source : section, type, level, "", "S1", outer, bara, pickedOuter,
                                 pickedBara, returned);
    }
    static int Pieces(CObject* o, const char* code = "S1") {
        int n = 0;
        static_cast<CGLOricon*>(o)->CountProduct(code, n);
        return n;
    }
    std::vector<int> OutputPieces() {
        std::vector<int> out;
        for (CObject* o : output) out.push_back(Pieces(o));
        return out;
    }
    // The order is device, location, barcode, product, pieces held by the last case and pieces to
    // be returned. As strings, a mismatch prints the whole record.
    std::vector<std::string> Returned() {
        return {returned.m_strReturnDevice.str(), returned.m_strReturnLocation.str(),
                returned.m_strReturnBarcode.str(), returned.m_strSyouhinCode.str(),
                std::to_string(returned.m_nPickingCount), std::to_string(returned.m_nReturnCount)};
    }
    const std::vector<std::string> kUntouched{"before", "", "", "", "0", "0"};
};

TEST_F(CaseSplitPickerTest, PiecesAtCaseLevelTakeTheFewestFirstAndReturnWhatTheLastCaseHeldTooMuch) {
    struct Case {
        const char* type;
        int bara;
        std::vector<int> taken;
        int picked;
        std::vector<std::string> returned;
    };
    // The S1 cases hold 2, 4 and 9 pieces. Wanting 10 takes 2 and 4, then the 9 for the missing 4,
    // so 15 are picked and 5 are to be returned. Wanting 6 comes out even and writes no record;
    // wanting 40 takes all 15, falls short and writes none either.
    const Case cases[] = {
        {"HASUU_CASE_WITH_RETURN", 10, {2, 4, 9}, 15, {"IO1", "", "", "S1", "9", "5"}},
        {"HASUU_CASE", 6, {2, 4}, 6, {"before", "", "", "", "0", "0"}},
        {"HASUU_CASE", 5, {2, 4}, 6, {"IO1", "", "", "S1", "4", "1"}},
        {"HASUU_CASE", 40, {2, 4, 9}, 15, {"before", "", "", "", "0", "0"}},
        {"HASUU_CASE", 0, {}, 0, {"before", "", "", "", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.bara));
        // Cases left over from the round before stay in the document, but off the section they are
        // out of the picker's reach.
        section->GetChildList()->RemoveAll();
        output.RemoveAll();
        returned.SetValues("before", "", "", "", 0, 0);
        CaseOnSection("S1", 4);
        CaseOnSection("S1", 9);
        CaseOnSection("S1", 2);
        // This case has the fewest pieces of all but another product, so it must stay.
        CGLOricon* other = CaseOnSection("S2", 1);
        Pick(c.type, 0, 3, c.bara);
        EXPECT_EQ(OutputPieces(), c.taken);
        EXPECT_EQ(pickedBara, c.picked);
        EXPECT_EQ(pickedOuter, 0);
        EXPECT_EQ(Returned(), c.returned);
        EXPECT_NE(section->GetChildList()->Find(other), nullptr);
        EXPECT_EQ(section->GetChildList()->GetCount(), 4 - int(c.taken.size()));
    }
}

TEST_F(CaseSplitPickerTest, FullCasesAtCaseLevelAreTakenInListOrderPassingOverCasesNotFull) {
    CGLOricon* notFull = CaseOnSection("S1", 5, false);
    CGLOricon* first = CaseOnSection("S1", 12, true);
    CGLOricon* second = CaseOnSection("S1", 12, true);
    CGLOricon* third = CaseOnSection("S1", 12, true);
    // The 99 pieces wanted play no part: two cases of 12 make the 24 reported.
    Pick("FULL_CASE_ONLY", 0, 2, 99);
    ASSERT_EQ(output.GetCount(), 2);
    EXPECT_EQ(output.GetHead(), first);
    EXPECT_EQ(output.GetTail(), second);
    EXPECT_EQ(pickedOuter, 2);
    EXPECT_EQ(pickedBara, 24);
    EXPECT_NE(section->GetChildList()->Find(notFull), nullptr);
    EXPECT_NE(section->GetChildList()->Find(third), nullptr);
    EXPECT_EQ(Returned(), kUntouched);

    // Fewer full cases than wanted: all there are.
    output.RemoveAll();
    // Only the third case is left. The counts are those of this pick, 1 and 12, not added to the
    // earlier 2 and 24.
    Pick("FULL_CASE_ONLY", 0, 5, 0);
    EXPECT_EQ(output.GetCount(), 1);
    EXPECT_EQ(pickedOuter, 1);
    EXPECT_EQ(pickedBara, 12);
}

TEST_F(CaseSplitPickerTest, BaraIntoCaseSplitsTheLastCaseOfAPalletIntoANewCase) {
    CGLOricon* three = Case("S1", 3);
    CGLOricon* five = Case("S1", 5);
    CGLPallet* pallet = PalletOnSection("PB1", {three, five});
    // The case of three goes out whole. The other 3 pieces move from the case of five into a new
    // case, and the 2 left stay on the pallet. Exactly 6 are taken, so there is nothing to return.
    Pick("BARA_INTO_CASE", 1, 0, 6);
    ASSERT_EQ(output.GetCount(), 2);
    EXPECT_EQ(output.GetHead(), three);
    auto* made = DynamicDownCast<CGLOricon>(output.GetTail());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, five);
    EXPECT_EQ(made->GetName().Left(11), "ORICON_BOX_");
    EXPECT_EQ(Pieces(made), 3);
    // The new case takes its size and colour from the one it was split from.
    EXPECT_FLOAT_EQ(made->GetLength(), five->GetLength());
    EXPECT_FLOAT_EQ(made->GetColor1Blue(), 0.3f);
    EXPECT_EQ(Pieces(five), 2);
    EXPECT_NE(pallet->GetChildList()->Find(five), nullptr);
    EXPECT_EQ(pickedBara, 6);
    EXPECT_EQ(pickedOuter, 0);
    EXPECT_EQ(Returned(), kUntouched);
}

TEST_F(CaseSplitPickerTest, PiecesAtPalletLevelReturnWithThePalletsBarcode) {
    CGLOricon* three = Case("S1", 3);
    CGLOricon* five = Case("S1", 5);
    CGLPallet* pallet = PalletOnSection("PB1", {three, five});
    // The same pallet and count as for the split, but here the case of five leaves whole: 3 + 5 =
    // 8 are picked and 8 - 6 = 2 are to be returned.
    Pick("HASUU_CASE", 1, 0, 6);
    ASSERT_EQ(output.GetCount(), 2);
    EXPECT_EQ(output.GetHead(), three);
    EXPECT_EQ(output.GetTail(), five);
    EXPECT_EQ(pickedBara, 8);
    EXPECT_EQ(Returned(), (std::vector<std::string>{"IO1", "", "PB1", "S1", "5", "2"}));
    EXPECT_EQ(pallet->GetChildList()->Find(five), nullptr);
}

TEST_F(CaseSplitPickerTest, FullCasesAtPalletLevelComeFromThePalletWithFewestFirstAndStopAtTheCount) {
    std::vector<CGLOricon*> a, b;
    for (int i = 0; i < 3; ++i) a.push_back(Case("S1", 6, true));
    for (int i = 0; i < 10; ++i) b.push_back(Case("S1", 6, true));
    // The larger pallet goes onto the section first, so plain list order would begin with b.
    // Instead the three cases of a go first and two of b make up the five, 5 x 6 = 30 pieces.
    PalletOnSection("B", b);
    PalletOnSection("A", a);
    Pick("FULL_CASE_ONLY", 1, 5, 0);
    ASSERT_EQ(output.GetCount(), 5);
    std::vector<CObject*> expected{a[0], a[1], a[2], b[0], b[1]};
    std::vector<CObject*> taken;
    for (CObject* o : output) taken.push_back(o);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(pickedOuter, 5);
    EXPECT_EQ(pickedBara, 30);

    // A count reached already, or below zero, takes nothing and ends.
    for (int outer : {0, -3}) {
        output.RemoveAll();
        Pick("FULL_CASE_ONLY", 1, outer, 0);
        EXPECT_TRUE(output.IsEmpty());
        EXPECT_EQ(pickedOuter, 0);
    }
}

TEST_F(CaseSplitPickerTest, UnknownTypesBaraIntoCaseOfCasesAndOtherSourcesTakeNothing) {
    // Both loads would satisfy a pick of one full case or of 4 pieces, so an empty result comes
    // from the type, the level or the source alone.
    CaseOnSection("S1", 4, true);
    PalletOnSection("P", {Case("S1", 4, true)});
    auto* notASection = new CGLPallet(0, 0, 0, "PALLET_SRC", 1, &doc, nullptr);
    doc.AddElement(notASection, TRUE);
    notASection->GetChildList()->AddTail(Case("S1", 4, true));
    // From here on the name Case means this struct and hides the fixture's method, so the loads
    // have to be made above.
    struct Case {
        const char* type;
        int level;
        CGLElement* source;
    };
    // Types are matched with regard to upper and lower case, and the splitting type does not work
    // on loose cases. The last two rows pass a pallet as the source: it holds a fitting case but
    // is not a section.
    const Case cases[] = {{"hasuu_case", 0, nullptr}, {"Full_Case_Only", 1, nullptr}, {"BARA_INTO_CASE", 0, nullptr},
                          {"", 0, nullptr},           {"HASUU_CASE", 0, notASection}, {"FULL_CASE_ONLY", 0, notASection}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Pick(c.type, c.level, 1, 4, c.source);
        EXPECT_TRUE(output.IsEmpty());
        EXPECT_EQ(pickedOuter, 0);
        EXPECT_EQ(pickedBara, 0);
        EXPECT_EQ(Returned(), kUntouched);
    }
    EXPECT_EQ(section->GetChildList()->GetCount(), 2);
}

}  // namespace
