// Cases and hansou-kigu for the product-code instructions: how many are missing, their timed
// generation from a reference device, pieces spread over cases and taken back out of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

class CaseGenerationTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;
    CGLPallet* target = nullptr;
    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
        target = AddLoad<CGLPallet>("T", "T");
        w->m_pTargetDevice = target;
        w->m_strCommand = "DELIVER_BY_SYOUHIN_CODE";
        w->m_strProductCode = "X";
        w->m_strCaseBarCode = "C";
        w->m_nRequestedCount = 10;
    }
    CGLBoxOfCarton* Carton(const char* product, int pieces) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(product);
        carton->SetQuantity(pieces);
        return carton;
    }
    // A case of barcode C with the limit and pieces of X, on the carrier.
    CGLOricon* Case(CGLElement* carrier, int limit, int pieces, const char* barcode = "C") {
        auto* box = AddLoad<CGLOricon>(barcode, barcode);
        box->SetLimit(limit);
        if (pieces > 0) box->AcceptLoad(Carton("X", pieces));
        carrier->AcceptLoad(box);
        return box;
    }
    CGLOriconSource* CaseSource() {
        auto* source = new CGLOriconSource;
        source->SetDeviceNameEx("CASES", FALSE);
        source->SetDocument(&doc);
        Add(source);
        w->m_strCaseRefDeviceName = "CASES";
        return source;
    }
    static std::vector<int> PiecesOf(const CObList& cases) {
        std::vector<int> out;
        for (CObject* o : cases) out.push_back(static_cast<CGLElement*>(o)->CountContents());
        return out;
    }
};

}  // namespace

TEST_F(CaseGenerationTest, CasesToGenerateByCountAndVolume) {
    // 10 requested, a case of limit 6 holding 4 leaves 8: two cases of 4.
    CGLOricon* box = Case(target, 6, 4);
    w->m_nGenCaseMaxCount = 4;
    EXPECT_TRUE(w->CountCasesToGenerate());
    EXPECT_EQ(w->m_nCasesToGenerate, 2);
    EXPECT_EQ(w->CountPlaceableInCases(), 2);
    // A case without limit takes everything.
    box->SetLimit(0);
    EXPECT_FALSE(w->CountCasesToGenerate());
    EXPECT_EQ(w->CountPlaceableInCases(), 10);
    target->RemoveReference(box);
    doc.ScheduleDeletion(box);

    // Volume mode without cases: 0.75 of 2.0 holds 12 pieces of 0.125, so 25 pieces need 3.
    w->m_strCaseSelectionType = "VOLUME";
    w->m_fBaraLength = w->m_fBaraWidth = w->m_fBaraHeight = 0.5f;
    w->m_dGenCaseMaxVolume = 2.0;
    w->m_dCaseVolumeRatio = 0.75;
    w->m_nRequestedCount = 25;
    EXPECT_TRUE(w->CountCasesToGenerate());
    EXPECT_EQ(w->m_nCasesToGenerate, 3);
    w->m_dGenCaseMaxVolume = 0.0;
    EXPECT_TRUE(w->CountCasesToGenerate());
    EXPECT_EQ(w->m_nCasesToGenerate, 1);
}

TEST_F(CaseGenerationTest, HansouKiguToGenerateAndPlaceablePieces) {
    // 5 cases needed, a hansou-kigu of limit 4 holding 2: 3 places more, 2 hansou-kigu of 2.
    auto* carrier = AddLoad<CGLPallet>("H", "H");
    carrier->SetLimit(4);
    carrier->AcceptLoad(AddLoad<CGLPallet>("F1", "F1"));
    carrier->AcceptLoad(AddLoad<CGLPallet>("F2", "F2"));
    target->AcceptLoad(carrier);
    w->m_strHansouKiguBarCode = "H";
    w->m_nToChildLevel = 1;
    w->m_nCasesToGenerate = 5;
    w->m_nGenHansoukiguMaxCount = 2;
    EXPECT_TRUE(w->CountHansouKiguToGenerate());
    EXPECT_EQ(w->m_nHansouKiguToGenerate, 2);
    w->m_nGenHansoukiguMaxCount = 0;
    EXPECT_TRUE(w->CountHansouKiguToGenerate());
    EXPECT_EQ(w->m_nHansouKiguToGenerate, 1);
    // DELIVER_CHILD2 needs one place whatever the cases: the two free places are enough.
    w->m_strCommand = "DELIVER_CHILD2";
    w->m_nCasesToGenerate = 9;
    EXPECT_FALSE(w->CountHansouKiguToGenerate());

    // Cases with rooms 3 and 4 inside the hansou-kigu: 7 of 10 pieces fit.
    w->m_strCommand = "DELIVER_BY_SYOUHIN_CODE";
    Case(carrier, 5, 2);
    Case(carrier, 4, 0);
    EXPECT_EQ(w->CountPlaceableInCases(), 7);
}

TEST_F(CaseGenerationTest, TimedGenerationEndsInTheThirdSubStepAndMakesTurnedCases) {
    CaseSource();
    w->m_nGenCaseMaxCount = 4;
    w->m_nCasesToGenerate = 2;
    w->m_fCaseGenTime = 0.5f;
    w->m_bProductTransfer = 1;
    w->m_fWaitElapsed = 0.0f;
    float dt = 0.2f;
    EXPECT_FALSE(w->AdvanceCaseGeneration(dt));
    dt = 0.2f;
    EXPECT_FALSE(w->AdvanceCaseGeneration(dt));
    dt = 0.2f;
    EXPECT_TRUE(w->AdvanceCaseGeneration(dt));
    EXPECT_NEAR(dt, 0.1f, 1e-5);
    EXPECT_EQ(w->m_bProductTransfer, 0);
    ASSERT_EQ(target->GetChildList()->GetCount(), 2);
    auto* box = static_cast<CGLElement*>(target->GetChildList()->GetHead());
    EXPECT_EQ(box->GetBarcode(), "C");
    EXPECT_EQ(box->GetLimit(), 4);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // A hansou-kigu without reference device: message 452, and the wait still ends.
    w->m_nToChildLevel = 1;
    w->m_nHansouKiguToGenerate = 1;
    w->m_fHansoukiguGenTime = 0.1f;
    w->m_fWaitElapsed = 0.0f;
    dt = 0.2f;
    EXPECT_TRUE(w->AdvanceHansouKiguGeneration(dt));
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "没有指定自动生成输送工具时的有效的参照设备。");
}

TEST_F(CaseGenerationTest, HansouKiguFromAReferenceFaceTheOtherWay) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PS", FALSE);
    source->SetDocument(&doc);
    source->SetYRotation(90.0f);
    Add(source);
    w->m_strGenHansoukiguRefDevice = "PS";
    w->m_strHansouKiguBarCode = "H";
    w->m_nToChildLevel = 1;
    w->m_nHansouKiguToGenerate = 1;
    w->m_nGenHansoukiguMaxCount = 4;
    w->GenerateHansouKigu();
    ASSERT_EQ(target->GetChildList()->GetCount(), 1);
    auto* carrier = static_cast<CGLElement*>(target->GetChildList()->GetHead());
    EXPECT_EQ(carrier->GetBarcode(), "H");
    EXPECT_EQ(carrier->GetLimit(), 4);
    EXPECT_FLOAT_EQ(carrier->GetYRotation(), -90.0f);
}

TEST_F(CaseGenerationTest, PiecesAreSpreadOverCasesAndNewCases) {
    // Count mode, 7 pieces, rooms 3 and 10: a new carton of 3, then the carton itself with 4.
    CGLOricon* first = Case(target, 3, 0);
    CGLOricon* second = Case(target, 10, 0);
    CGLBoxOfCarton* bara = Carton("X", 7);
    w->DistributeBaraIntoCases(bara);
    EXPECT_EQ(first->CountContents(), 3);
    EXPECT_NE(bara->GetParent(), first);
    EXPECT_EQ(bara->GetParent(), second);
    EXPECT_EQ(bara->CountContents(), 4);

    // New cases with the pieces: 4, 4, 2; without a limit one case takes them all.
    CaseSource();
    struct Row { int max, pieces; std::vector<int> cases; };
    for (const Row& row : {Row{4, 10, {4, 4, 2}}, Row{0, 10, {10}}}) {
        w->m_nGenCaseMaxCount = row.max;
        CObList made;
        w->GenerateCasesWithBara(made, row.pieces);
        EXPECT_EQ(PiecesOf(made), row.cases) << row.max;
        for (CObject* o : made) {
            EXPECT_EQ(static_cast<CGLElement*>(o)->GetBarcode(), "C");
            target->AcceptLoad(static_cast<CGLElement*>(o));
        }
    }
}

TEST_F(CaseGenerationTest, ACaseFullerThanItsLimitHasNoRoomLeft) {
    // A case of limit 3 holding 5 takes nothing more: 10 pieces need three new cases of 4.
    CGLOricon* over = Case(target, 3, 5);
    w->m_nGenCaseMaxCount = 4;
    EXPECT_TRUE(w->CountCasesToGenerate());
    EXPECT_EQ(w->m_nCasesToGenerate, 3);
    EXPECT_EQ(w->CountPlaceableInCases(), 0);
    // Pieces pass it by and go into the case with room.
    CGLOricon* roomy = Case(target, 10, 0);
    CGLBoxOfCarton* bara = Carton("X", 4);
    w->DistributeBaraIntoCases(bara);
    EXPECT_EQ(over->CountContents(), 5);
    EXPECT_EQ(roomy->CountContents(), 4);

    // In volume mode a case whose goods exceed its share of the volume has no room either: five
    // pieces of 0.1 in a case of 0.25 at a ratio of 0.75.
    auto* product = new CProductMaster;
    for (int unit = 0; unit < 3; ++unit) product->SetUnitVolume(unit, 0.1f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("X", product));
    over->SetVolume(0.25f);
    w->m_strCaseSelectionType = "VOLUME";
    w->m_fBaraLength = w->m_fBaraWidth = w->m_fBaraHeight = 0.5f;
    w->m_dCaseVolumeRatio = 0.75;
    w->m_dGenCaseMaxVolume = 2.0;
    target->RemoveReference(roomy);
    doc.ScheduleDeletion(roomy);
    EXPECT_TRUE(w->CountCasesToGenerate());
    EXPECT_EQ(w->CountPlaceableInCases(), 0);
    w->m_strCaseSelectionType = "";

    // A hansou-kigu of limit 1 holding 2 has no place: two cases need two more of limit 1.
    auto* carrier = AddLoad<CGLPallet>("H", "H");
    carrier->SetLimit(1);
    carrier->AcceptLoad(AddLoad<CGLPallet>("F1", "F1"));
    carrier->AcceptLoad(AddLoad<CGLPallet>("F2", "F2"));
    target->AcceptLoad(carrier);
    w->m_strHansouKiguBarCode = "H";
    w->m_nToChildLevel = 1;
    w->m_nCasesToGenerate = 2;
    w->m_nGenHansoukiguMaxCount = 1;
    EXPECT_TRUE(w->CountHansouKiguToGenerate());
    EXPECT_EQ(w->m_nHansouKiguToGenerate, 2);
}

TEST_F(CaseGenerationTest, PiecesComeBackOutOfCarriedCases) {
    auto* cart = AddLoad<CGLPallet>("CART", "CART");
    w->TakeIntoHand(cart, 1);
    CGLOricon* a = Case(cart, 10, 3);
    CGLOricon* b = Case(cart, 10, 5);
    CGLElement* bara = nullptr;
    ASSERT_TRUE(w->TakeProductFromCarriedCases(2, "X", 6, bara));
    ASSERT_NE(bara, nullptr);
    EXPECT_EQ(bara->CountContents(), 6);
    EXPECT_EQ(a->SumChildProducts("X", ""), 0);
    EXPECT_EQ(b->SumChildProducts("X", ""), 2);
    doc.ScheduleDeletion(bara);
    EXPECT_FALSE(w->TakeProductFromCarriedCases(2, "Y", 1, bara));
}

TEST_F(CaseGenerationTest, ProductPickWithoutGoodsAndChild2WithoutReferenceFail) {
    // The area has nothing of the product: the pick fails with the device error.
    Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    Queue(w, "PICKUP_BY_SYOUHIN_CODE", {{"Device", "KARIOKI_1"}, {"PickingType", "HASUU_CASE"}, {"SyouhinCode", "X"},
                                        {"BaraCount", "3"}, {"ToChildLevel", "0"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
    w->EndInstruction();

    // A case to put into a hansou-kigu that the target lacks, and no reference: 452, then failure.
    auto* full = AddLoad<CGLPallet>("H", "H");
    full->SetLimit(1);
    full->AcceptLoad(AddLoad<CGLPallet>("F", "F"));
    target->AcceptLoad(full);
    w->TakeIntoHand(AddLoad<CGLOricon>("K1", "K1"), 1);
    Queue(w, "DELIVER_CHILD2", {{"Device", "T"}, {"BarCode", "K1"}, {"FromChildLevel", "0"}, {"ToChildLevel", "1"},
                                {"ToBarCode", "H"}, {"GenHansoukiguFlag", "TRUE"}, {"GenHansoukiguRefDeviceName", "NONE"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "没有指定自动生成输送工具时的有效的参照设备。");
}
