// What a worker reports about its loads: the load summary of a selected load, the counts and texts
// it passes on to what it carries, the pre-picking marks, the picking pattern, the figure model
// argument count, and the carry point in work-offset mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "worker/WorkerTestSupport.h"
#include "core/CarryPoints.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

class WorkerLoadSummaryTest : public WorkerRunFixture {
protected:
    // A pallet of loose goods holding one carton of the product (extension, pieces, unit).
    CGLPalletOfBara* AddPalletWithCarton(const char* pallet, const char* product, const char* extension, int pieces,
                                         const char* unit) {
        auto* p = AddLoad<CGLPalletOfBara>(pallet, pallet);
        auto* carton = AddLoad<CGLBoxOfCarton>((std::string(pallet) + "_C").c_str());
        carton->SetProductCode(product);
        carton->SetTicketNumber(extension);
        carton->SetQuantity(pieces);
        carton->SetPackUnitText(unit);
        carton->SetParent(p);
        p->GetChildList()->AddTail(carton);
        return p;
    }
    void AddProduct(const char* code, const char* name) {
        auto* record = new CProductMaster;
        record->SetCategory(name);
        ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster(code, record));
    }
    static void Carry(CGLInstructionListMan* w, CGLElement* load) {
        load->SetParent(w);
        w->GetChildList()->AddTail(load);
    }
};

TEST_F(WorkerLoadSummaryTest, ASelectedLoadIsSummarisedWithItsCountsNamesAndProductKeys) {
    AddProduct("P1", "Apple");
    auto* w = AddWorker();
    auto* pallet = AddPalletWithCarton("PB1", "P1", "E1", 12, "BARA");
    Carry(w, pallet);
    const CString summary = CGLInstructionListMan::BuildLoadSummary(pallet);
    EXPECT_EQ(summary.Left(7), "12,0,1,");
    EXPECT_EQ(summary.Right(14), "Apple;,P1:E1;,");

    // The worker's own counts are those of what it carries.
    w->UpdateSelectedLoadText("NONE", 1);
    EXPECT_EQ(w->m_strSelectedLoadSummary, CString(""));
    w->UpdateSelectedLoadText("PB1", 1);
    EXPECT_EQ(w->m_strSelectedLoadSummary, summary);
    EXPECT_EQ(w->m_nSelectedLoadPieces, 12);
    EXPECT_EQ(w->CountCarriedPieces(), 12);
    EXPECT_EQ(w->SumInstructionValue(), 1);
    CString products;
    w->GetProductsText(products);
    EXPECT_EQ(products, "Apple;,P1:E1;,");
    EXPECT_EQ(w->FormatContentsText(), "12,0,1,,Apple;,P1:E1;,");

    // An inner carton counts as one case and no loose pieces; a product the master does not
    // hold gives no keys.
    Carry(w, AddPalletWithCarton("PB2", "P9", "E9", 5, "INNER"));
    EXPECT_EQ(w->CountChildren(0), 12);
    EXPECT_EQ(w->CountChildren(1), 17);
    EXPECT_EQ(w->CheckChildren(), 1);
    EXPECT_EQ(w->SumInstructionValue(), 2);
    w->GetProductsText(products);
    EXPECT_EQ(products, "Apple;,P1:E1;,");
}

TEST_F(WorkerLoadSummaryTest, LocationDashesAreCountedUpToThree) {
    const struct {
        const char* text;
        int dashes;
    } cases[] = {{"S1-1-2", 2}, {"S1-1-2-3", 3}, {"S1-1-2-3-4", 3}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(CGLInstructionListMan::CountLocationDashes(c.text), c.dashes) << c.text;
}

TEST_F(WorkerLoadSummaryTest, PrePickingMarksGiveEveryPickedLoadTheFirstLoadsNameUntilTheContextIsReset) {
    auto* w = AddWorker();
    auto* first = AddLoad<CGLPalletOfBara>("L1", "old1");
    auto* second = AddLoad<CGLPalletOfBara>("L2", "old2");
    w->m_bPrePickingMarks = 1;
    w->m_strPrePickBarcode = "::SELF_NAME";
    w->m_strPrePickDestination = "D4";
    w->ApplyPrePickingMarks(first);
    w->ApplyPrePickingMarks(second);
    EXPECT_EQ(first->GetBarcode(), "L1");
    EXPECT_EQ(second->GetBarcode(), "L1");
    EXPECT_EQ(second->GetDestination(), "D4");
    EXPECT_EQ(w->m_strPrePickBarcode, "L1");
    w->ResetExecutionState();
    auto* third = AddLoad<CGLPalletOfBara>("L3", "old3");
    w->ApplyPrePickingMarks(third);
    EXPECT_EQ(third->GetBarcode(), "old3");
}

TEST_F(WorkerLoadSummaryTest, TheMissingFilterGivesTheDestinationOnlyForItsOwnFilters) {
    auto* w = AddWorker();
    auto* load = AddLoad<CGLPalletOfBara>("L1");
    const struct {
        const char* filter;
        int set;
    } cases[] = {{"OTHER", 0}, {"MISSING", 0}, {"NOT_MISSING", 1}, {"", 1}};
    for (const auto& c : cases) {
        load->SetDestination("none");
        int set = 7;
        w->SetDestinationByType(c.filter, load, "D1", &set);
        EXPECT_EQ(set, c.set) << c.filter;
        EXPECT_EQ(load->GetDestination(), c.set ? "D1" : "none") << c.filter;
    }
}

TEST_F(WorkerLoadSummaryTest, TheFigureModelNeedsExactlyOneArgumentAndThePatternResetsTheColumnMap) {
    auto* w = AddWorker();
    CString arguments[2] = {"a.3ds", "b.3ds"};
    EXPECT_EQ(w->ReplaceFigureModel(2, arguments), 1);
    EXPECT_EQ(w->ReplaceFigureModel(0, arguments), -1);
    CString file;
    CGL3DSGraphic* model = nullptr;
    int draw = 0;
    float v[6];
    w->Get3DSSettings(&file, &model, &draw, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(model, nullptr);

    for (int i = 0; i < CGLInstructionListMan::kColumnMapSize; ++i) w->m_nPickingColumnMap[i] = 27 - i;
    w->SetPickingPattern(new CPickingPatternInfo);
    w->SetPickingPattern(nullptr);  // the pattern before is deleted (the sanitizer watches)
    for (int i = 0; i < CGLInstructionListMan::kColumnMapSize; ++i) EXPECT_EQ(w->m_nPickingColumnMap[i], i);
}

TEST_F(WorkerLoadSummaryTest, VehicleFormsAreBusy) {
    auto* w = AddWorker();
    EXPECT_FALSE(w->IsBusy());
    w->SetForm(1);
    EXPECT_TRUE(w->IsBusy());
}

TEST_F(WorkerLoadSummaryTest, TheCarryPointInWorkOffsetModeIsTheBoxPositionTurnedWithTheWorker) {
    auto* w = AddWorker("W1", 0.0f, 0.0f, 90.0f);
    w->m_bWorkOffsetMode = 1;
    w->SetBoxPosition(0.5f, 0.2f, 1.0f);  // x, z (depth), y (height)
    float x = 0.0f, y = 0.3f, z = 0.0f;
    w->GetCarryPoint(&x, &y, &z);
    EXPECT_NEAR(x, 0.2f, 1e-5);
    EXPECT_NEAR(y, 0.7f, 1e-5);
    EXPECT_NEAR(z, -0.5f, 1e-5);

    // A carried load moves the point forward by half its length.
    auto* load = AddLoad<CGLPalletOfBara>("L1");
    load->SetLength(1.0f);
    load->SetParent(w);
    w->GetChildList()->AddTail(load);
    x = 0.0f, y = 0.3f, z = 0.0f;
    w->GetCarryPoint(&x, &y, &z);
    EXPECT_NEAR(x, 0.2f + 0.5f * float(std::sin(90.0 * 0.017453292522222223)), 1e-4);
}

// The walking worker's hand point is that of its pose: the raised carry (130, -50) while its
// raised-carry bit is set, else (150, -70); where its arms stand in their swing does not move it.
TEST_F(WorkerLoadSummaryTest, TheWalkingWorkersHandPointFollowsItsPoseNotItsArmSwing) {
    auto* w = AddWorker();
    ASSERT_EQ(w->GetForm(), 0);
    auto point = [&](int flags, float arm, float forearm) {
        w->m_nExecFlags = flags;
        w->m_fArmAngle[6] = arm;
        w->m_fArmAngle[7] = forearm;
        float p[3] = {0.0f, 0.0f, 0.0f};
        w->GetCarryPoint(&p[0], &p[1], &p[2]);
        return std::vector<float>(p, p + 3);
    };
    const int kRaised = 0x40;
    for (int flags : {0, 3, kRaised, kRaised | 3}) {
        const std::vector<float> still = point(flags, 150.0f, -70.0f);
        for (auto [arm, forearm] : {std::pair{90.0f, 0.0f}, std::pair{130.0f, -50.0f}, std::pair{200.0f, -130.0f}}) {
            const std::vector<float> swung = point(flags, arm, forearm);
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(swung[i], still[i]) << flags << " " << arm << " " << i;
        }
    }
    // The raised pose moves the point by the reach between the two poses (the worker faces 0).
    double lowX, lowY, lowZ, highX, highY, highZ;
    ComputeArmReach(&lowX, &lowY, &lowZ, 150.0f, -70.0f);
    ComputeArmReach(&highX, &highY, &highZ, 130.0f, -50.0f);
    const std::vector<float> low = point(0, 100.0f, -10.0f), high = point(kRaised, 100.0f, -10.0f);
    EXPECT_NEAR(high[0] - low[0], (highX - lowX) * w->GetScaleX(), 1e-5);
    EXPECT_NEAR(high[1] - low[1], (highY - lowY) * w->GetScaleZ(), 1e-5);
    EXPECT_NEAR(high[2] - low[2], (highZ - lowZ) * w->GetScaleY(), 1e-5);
    EXPECT_GT(std::abs(high[0] - low[0]) + std::abs(high[1] - low[1]) + std::abs(high[2] - low[2]), 0.01f);
}

}  // namespace
