// What a job manager gives the workers it takes in: its generate-worker settings, their figure and
// the tool of its cart form; whether a worker's form and tool fit the manager; and the per-type
// defaults of those settings in a settings file. Real managers, workers and loads in a document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GL3DSGraphic.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"
#include "JobManagerTestBase.h"

namespace {

// Both the manager and its workers are built through the base's document, so the tests exercise
// the real taking-in path. NewWorker, SetUpManager and ToolName only prepare or read state; the
// calls under test stand in the test bodies.
class WorkerDressTest : public JobManagerTestBase {
protected:
    // The worker joins the document but no manager, so it still has its own settings until a test
    // calls AddWorker. The counter is raised before use, so two workers made here never share a
    // number.
    CGLInstructionListMan* NewWorker(const char* name) {
        auto* w = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, name, ++number, &doc);
        doc.AddElement(w, TRUE);
        return w;
    }
    // A manager whose generate-worker settings all differ from the defaults.
    CGLJobManager* SetUpManager(const char* name) {
        CGLJobManager* jm = AddManager(name);
        // Each value has to stay different from the default checked in the next test (2.5 against
        // 1.0 here, capacity 4 against 1). If one became equal to its default, a setting that
        // AddWorker failed to hand over would go unnoticed.
        jm->m_fWorkerTurnTime = 2.5f;
        jm->m_bWorkerMoveWhileTurning = 0;
        jm->m_bWorkerPickingLossTime = 1;
        jm->m_fWorkerAvoidDistance = 0.9f;
        jm->m_bWorkerHandyTerminal = 1;
        jm->m_bWorkerSmoothMove = 0;
        jm->m_fWorkerSmoothDistance = 2.2f;
        jm->m_nWorkerCapacity = 4;
        jm->m_fWorkerTakeTime = 3.0f;
        jm->m_fWorkerPlaceTime = 4.0f;
        jm->m_fWorkerWalkSpeed = 0.7f;
        jm->m_fWorkerForkHeight = 2.6f;
        jm->m_fWorkerForkSpeed = 0.4f;
        jm->m_fWorkerPalletMoveSpeed = 0.3f;
        // The three offsets differ from one another, as do the three scales below, so that a
        // mix-up of the axes shows as a wrong number.
        jm->m_fWorkerLoadOffsetX = 0.1f;
        jm->m_fWorkerLoadOffsetY = 0.2f;
        jm->m_fWorkerLoadOffsetZ = 0.3f;
        jm->m_fWorkerScaleX = 1.1f;
        jm->m_fWorkerScaleY = 1.2f;
        jm->m_fWorkerScaleZ = 1.3f;
        // Row i is the worker's colour i + 1, and the last row is its indicator colour. The
        // channels differ within each row, so taking the wrong channel shows: row 0 green is 0.2,
        // row 1 blue 0.6, row 2 red 0.7.
        const float colours[4][3] = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}, {0.3f, 0.6f, 0.9f}};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c) jm->m_fWorkerColor[i][c] = colours[i][c];
        jm->m_bUseAisleGroups = 0;
        return jm;
    }
    // Answers an empty string both for an element that is no instruction list man and for a worker
    // with nothing in hand, so a comparison with a name fails cleanly instead of crashing on null.
    static std::string ToolName(CGLElement* worker) {
        auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
        CGLElement* tool = man ? man->GetCarriedObject() : nullptr;
        return tool ? tool->GetName().str() : std::string();
    }
};

TEST_F(WorkerDressTest, ANewManagerHasTheGenerateWorkerDefaults) {
    CGLJobManager* jm = AddManager("JM");
    // The settings file test further down relies on this figure: a walk speed of 1.1 is written
    // there as 66, sixty times as much.
    EXPECT_FLOAT_EQ(jm->m_fWorkerWalkSpeed, 1.1f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerTurnTime, 1.0f);
    EXPECT_EQ(jm->m_nWorkerCapacity, 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerPalletMoveSpeed, 1.1f);
    EXPECT_EQ(jm->m_bWorkerSmoothMove, 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerSmoothDistance, 1.2f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerTakeTime, 1.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerPlaceTime, 1.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerForkSpeed, 1.3f);
    EXPECT_EQ(jm->m_bWorkerMoveWhileTurning, 1);
    EXPECT_EQ(jm->m_bUseAisleGroups, 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerForkHeight, 2.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerScaleY, 0.8f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerAvoidDistance, 0.64f);
    EXPECT_EQ(jm->m_strWorker3dsFile, "man.3ds");
    EXPECT_FLOAT_EQ(jm->m_fWorkerColor[0][1], 0.9f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerColor[3][0], 0.9f);
}

// One AddWorker call has to carry the whole set over. The second half runs the other way, from the
// worker into a fresh manager, and compares that manager with the first, so a setting lost in
// either direction fails.
TEST_F(WorkerDressTest, ATakenInWorkerGetsEveryGenerateWorkerSettingAndTheGeneratedName) {
    CGLJobManager* jm = SetUpManager("JM");
    // The setting is used up by the taking-in: the worker is named MAN_05 and the manager's
    // setting moves on to MAN_06, keeping the two-digit width.
    jm->m_strGeneratedWorkerName = "MAN_05";
    CGLInstructionListMan* w = NewWorker("W");
    ASSERT_TRUE(jm->AddWorker(w));
    EXPECT_FLOAT_EQ(w->GetRotationTime(), 2.5f);
    // The sense turns round on the way: the manager's m_bWorkerMoveWhileTurning of 0 arrives as
    // running turn 1 on the worker, while the goto action below keeps the manager's sense and
    // reads 0.
    EXPECT_EQ(w->GetRunningTurn(), 1);  // stops while it turns, and so does its walk
    EXPECT_EQ(w->GetGotoAction().IsTurningWhileWalking(), 0);
    EXPECT_EQ(w->GetPickingPenaltyMode(), 1);
    EXPECT_FLOAT_EQ(w->GetAvoidanceLength(), 0.9f);
    EXPECT_EQ(w->GetHasHT(), 1);
    EXPECT_EQ(w->GetSmoothing(), 0);
    EXPECT_FLOAT_EQ(w->GetSmoothingLength(), 2.2f);
    EXPECT_EQ(w->m_nPickingCapacity, 4);
    EXPECT_FLOAT_EQ(w->GetPickTime(), 3.0f);
    EXPECT_FLOAT_EQ(w->GetDeliverTime(), 4.0f);
    EXPECT_FLOAT_EQ(w->GetSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(w->GetForkHeight(), 2.6f);
    EXPECT_FLOAT_EQ(w->GetForkSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(w->GetForkPalletTransferSpeed(), 0.3f);
    EXPECT_FLOAT_EQ(w->GetBoxPositionX(), 0.1f);
    EXPECT_FLOAT_EQ(w->GetBoxPositionY(), 0.2f);
    EXPECT_FLOAT_EQ(w->GetBoxPositionZ(), 0.3f);
    EXPECT_FLOAT_EQ(w->GetScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(w->GetScaleY(), 1.2f);
    EXPECT_FLOAT_EQ(w->GetScaleZ(), 1.3f);
    EXPECT_FLOAT_EQ(w->GetColor1Green(), 0.2f);
    EXPECT_FLOAT_EQ(w->GetColor2Blue(), 0.6f);
    EXPECT_FLOAT_EQ(w->GetColor3Red(), 0.7f);
    float r = 0, g = 0, b = 0;
    w->GetIndicatorColor(&r, &g, &b);
    EXPECT_FLOAT_EQ(g, 0.6f);
    EXPECT_EQ(w->GetEnableStreetGroup(), 0);
    EXPECT_EQ(w->GetName(), "MAN_05");
    EXPECT_EQ(jm->m_strGeneratedWorkerName, "MAN_06");
    // The walk goes at the new speed.
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetSpeed(), 0.7f);

    // Read back into another manager, every setting comes along, and the worker's form answers.
    CGLJobManager* copy = AddManager("JM2");
    // The form is set on the worker itself, after jm has taken it in, so the 3 that is answered
    // and stored is read from the worker.
    w->SetForm(3);
    EXPECT_EQ(copy->CopyWorkerSettingsFrom(w), 3);
    EXPECT_EQ(copy->m_nManForm, 3);
    // The worker still holds jm's values, so comparing the two managers checks the whole way round
    // through the worker. The list must hold float members only, since its element type is deduced
    // from all of them; a failure prints the two values but not the member's name.
    for (auto member : {&CGLJobManager::m_fWorkerTurnTime, &CGLJobManager::m_fWorkerAvoidDistance,
                        &CGLJobManager::m_fWorkerSmoothDistance, &CGLJobManager::m_fWorkerTakeTime,
                        &CGLJobManager::m_fWorkerPlaceTime, &CGLJobManager::m_fWorkerWalkSpeed,
                        &CGLJobManager::m_fWorkerForkHeight, &CGLJobManager::m_fWorkerForkSpeed,
                        &CGLJobManager::m_fWorkerPalletMoveSpeed, &CGLJobManager::m_fWorkerLoadOffsetX,
                        &CGLJobManager::m_fWorkerLoadOffsetY, &CGLJobManager::m_fWorkerLoadOffsetZ,
                        &CGLJobManager::m_fWorkerScaleX, &CGLJobManager::m_fWorkerScaleY, &CGLJobManager::m_fWorkerScaleZ})
        EXPECT_FLOAT_EQ(copy->*member, jm->*member);
    // Whole-number members need a list of their own, because pointers to int members and pointers
    // to float members cannot share one deduced type.
    for (auto member : {&CGLJobManager::m_bWorkerMoveWhileTurning, &CGLJobManager::m_bWorkerPickingLossTime,
                        &CGLJobManager::m_bWorkerHandyTerminal, &CGLJobManager::m_bWorkerSmoothMove,
                        &CGLJobManager::m_nWorkerCapacity, &CGLJobManager::m_bUseAisleGroups})
        EXPECT_EQ(copy->*member, jm->*member);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(copy->m_fWorkerColor[i][c], jm->m_fWorkerColor[i][c]);
}

TEST_F(WorkerDressTest, TheDrawnFigureReachesEachNewWorkerAsItsOwnCopyAndComesBackFromAWorker) {
    CGLJobManager* jm = AddManager("JM");
    // The path climbs two levels from the test data directory, so moving either directory breaks
    // the load. The assertion on the next line then ends the test before the null figure is used.
    jm->LoadWorker3dsModel(CString(KORVEX_TEST_DATA_DIR) + "/../../fixtures/test1.3ds");
    ASSERT_NE(jm->m_pWorker3dsGraphic, nullptr);
    ASSERT_TRUE(jm->m_pWorker3dsGraphic->HasModel());
    // Loading marks the model as unsaved. Once the workers below are taken in, the mark is cleared
    // and m_workerModelFile is no longer empty.
    EXPECT_EQ(jm->m_bWorkerModelUnsaved, 1);
    jm->m_bWorkerDraw3ds = 1;
    jm->m_fWorker3dsPosX = 0.25f;
    // Taken from the manager's figure before any worker exists, as the yardstick for each copy
    // made later.
    const size_t vertices = jm->m_pWorker3dsGraphic->GetVertices().size();

    CGLInstructionListMan* first = NewWorker("W1");
    CGLInstructionListMan* second = NewWorker("W2");
    ASSERT_TRUE(jm->AddWorker(first));
    ASSERT_TRUE(jm->AddWorker(second));
    EXPECT_EQ(jm->m_bWorkerModelUnsaved, 0);
    EXPECT_FALSE(jm->m_workerModelFile.empty());
    for (CGLInstructionListMan* w : {first, second}) {
        ASSERT_NE(w->m_p3DSGraphic, nullptr);
        // A different pointer shows a separate object; the equal vertex count on the next line
        // shows that it holds the same model and is not merely a new, empty graphic.
        EXPECT_NE(w->m_p3DSGraphic, jm->m_pWorker3dsGraphic);
        EXPECT_EQ(w->m_p3DSGraphic->GetVertices().size(), vertices);
        EXPECT_EQ(w->m_p3DSGraphic->GetParent(), w);
        EXPECT_TRUE(w->m_p3DSGraphic->IsHeldAsFigure());
        EXPECT_EQ(w->m_bDraw3DS, 1);
        EXPECT_FLOAT_EQ(w->m_f3DSPosX, 0.25f);
    }
    EXPECT_NE(first->m_p3DSGraphic, second->m_p3DSGraphic);
    // The figure belongs to its worker alone and is not an element of the document, so code that
    // walks the model does not come across it.
    EXPECT_FALSE(doc.IsInModel(first->m_p3DSGraphic));

    // Another manager takes the figure over from a worker: a copy of its own, the worker keeps its.
    CGLJobManager* other = AddManager("JM2");
    other->CopyWorkerSettingsFrom(first);
    ASSERT_NE(other->m_pWorker3dsGraphic, nullptr);
    EXPECT_NE(other->m_pWorker3dsGraphic, first->m_p3DSGraphic);
    EXPECT_EQ(other->m_pWorker3dsGraphic->GetVertices().size(), vertices);
    // Had the figure been handed over instead of copied, its parent would no longer be the worker.
    EXPECT_EQ(first->m_p3DSGraphic->GetParent(), first);
    EXPECT_EQ(other->m_bWorkerDraw3ds, 1);
    EXPECT_FLOAT_EQ(other->m_fWorker3dsPosX, 0.25f);
}

TEST_F(WorkerDressTest, AManagerWithACartGivesEachNewWorkerItsToolInHand) {
    CGLJobManager* jm = AddManager("JM");
    jm->SetWithCartMan(1);
    // Cart form 6 stands for a CGLPalletOfBara with carrier form 1. The classification table in a
    // later test gives the same pairing from the other side.
    jm->SetCartForm(6);
    jm->SetDestination("DEST_A");
    // This is the manager's own element form, not its m_nManForm. It travels on to the tool, which
    // answers 4 below.
    jm->SetForm(4);
    jm->SetToolLength(1.5f);
    CGLInstructionListMan* w = NewWorker("W");
    ASSERT_TRUE(jm->AddWorker(w));
    auto* tool = DynamicDownCast<CGLPalletOfBara>(w->GetLoad());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetName().Left(15), "PALLET_OF_BARA_");
    EXPECT_EQ(tool->GetCarrierForm(), 1);
    EXPECT_EQ(tool->GetForm(), 4);
    EXPECT_EQ(tool->GetDestination(), "DEST_A");
    // The flag and the destination come from the taking-in. The bare CreateCarriedLoad leaves both
    // out, as a later test checks.
    EXPECT_EQ(tool->GetFlags() & 0x100, 0x100);
    EXPECT_EQ(tool->GetParent(), w);
    EXPECT_FLOAT_EQ(tool->GetX(), 0.1f);
    // The qualified call reads the length held by the element itself and goes round any override
    // in the tool's class.
    EXPECT_FLOAT_EQ(tool->CGLElement::GetLength(), 1.5f);
    // Colours shift by one place: the manager's colours 2 and 3 become the tool's colours 1 and 2.
    EXPECT_FLOAT_EQ(tool->GetColor1Red(), jm->GetColor2Red());
    EXPECT_FLOAT_EQ(tool->GetColor2Green(), jm->GetColor3Green());
    EXPECT_TRUE(doc.IsInModel(tool));

    int form = -1, fits = -1;
    jm->CheckWorkerForm(w, form, fits);
    EXPECT_EQ(form, 1);
    EXPECT_EQ(fits, 1);
    // cartForm starts at -2 because -1 is a real answer, meaning a tool without a cart form or no
    // tool at all. Starting at -1 would hide an output that was never written.
    int workerForm = -1, hasTool = -1, cartForm = -2;
    CGLJobManager::ClassifyWorkerTool(w, workerForm, hasTool, cartForm);
    EXPECT_EQ(hasTool, 1);
    EXPECT_EQ(cartForm, 6);
    // A manager of another cart form, or of none, does not take this worker's tool as its own.
    jm->SetCartForm(7);
    // The worker's tool is unchanged and still counts as form 6; only the manager's wish has moved
    // to 7, so the fit is lost.
    jm->CheckWorkerForm(w, form, fits);
    EXPECT_EQ(fits, 0);
    jm->SetWithCartMan(0);
    jm->CheckWorkerForm(w, form, fits);
    EXPECT_EQ(fits, 0);
    // The worker took its form over when it joined. Changing the manager's afterwards makes the
    // two differ, and the first output drops to 0.
    jm->m_nManForm = 2;
    jm->CheckWorkerForm(w, form, fits);
    EXPECT_EQ(form, 0);

    // An oricon goes to the worker through its acceptance, which holds it in the hand too.
    jm->SetWithCartMan(1);
    jm->SetCartForm(9);
    CGLInstructionListMan* second = NewWorker("W2");
    ASSERT_TRUE(jm->AddWorker(second));
    EXPECT_NE(DynamicDownCast<CGLOricon>(second->GetCarriedObject()), nullptr);
    // In the taking-in path even an oricon gets the PALLET_OF_BARA_ prefix, while
    // CreateCarriedLoad names the same class ORICON_. Code that tells tools apart must therefore
    // go by class and not by name.
    EXPECT_EQ(ToolName(second).substr(0, 15), "PALLET_OF_BARA_");
}

TEST_F(WorkerDressTest, ToolsAreClassifiedByTheirCartForm) {
    CGLJobManager* jm = AddManager("JM");
    struct Case {
        const char* what;
        CGLElement* tool;
        int hasTool, cartForm;
    };
    auto pallet = [](int form) {
        auto* p = new CGLPallet;
        p->SetForm(form);
        return p;
    };
    auto bara = [](int kind) {
        auto* p = new CGLPalletOfBara;
        p->SetCarrierForm(kind);
        return p;
    };
    auto* pickingCart = new CGLPickingCart;
    // Carrier form 1 would mean cart form 6 on a CGLPalletOfBara. The expected 8 shows that the
    // picking cart is recognised by its class first.
    pickingCart->SetCarrierForm(1);
    // Pallet forms and cart forms are numbered differently: pallet forms 0, 1, 3, 5 and 6 become
    // 0, 1, 2, 3 and 4, and pallet form 2 has no cart form. Bara kinds 0, 1 and 2 become 5, 6 and
    // 7, and kind 3 falls back to 5.
    const Case cases[] = {
        {"nothing", nullptr, 0, -1},       {"pallet form 0", pallet(0), 1, 0}, {"pallet form 1", pallet(1), 1, 1},
        {"pallet form 3", pallet(3), 1, 2}, {"pallet form 5", pallet(5), 1, 3}, {"pallet form 6", pallet(6), 1, 4},
        {"pallet form 2", pallet(2), 1, -1}, {"bara kind 0", bara(0), 1, 5},   {"bara kind 1", bara(1), 1, 6},
        {"bara kind 2", bara(2), 1, 7},     {"bara kind 3", bara(3), 1, 5},   {"picking cart", pickingCart, 1, 8},
        {"oricon", new CGLOricon, 1, 9},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGLInstructionListMan* w = NewWorker(("W" + std::to_string(++k)).c_str());
        w->SetForm(7);
        if (c.tool) w->TakeIntoHand(c.tool, 0);
        int form = -1, hasTool = -1, cartForm = -2;
        CGLJobManager::ClassifyWorkerTool(w, form, hasTool, cartForm);
        EXPECT_EQ(form, 7);
        EXPECT_EQ(hasTool, c.hasTool);
        EXPECT_EQ(cartForm, c.cartForm);
        // A manager with the same cart form takes the tool as fitting; one without a cart wants none.
        int formMatches = 0, toolMatches = 0;
        jm->SetWithCartMan(1);
        // For an empty hand and for pallet form 2 this sets the manager to -1, the very code the
        // worker is classified with. Two equal codes of -1 still do not count as a fit, hence the
        // test for cartForm >= 0 below.
        jm->SetCartForm(c.cartForm);
        jm->CheckWorkerForm(w, formMatches, toolMatches);
        EXPECT_EQ(toolMatches, c.cartForm >= 0 ? 1 : 0);
        jm->SetWithCartMan(0);
        jm->CheckWorkerForm(w, formMatches, toolMatches);
        // Without a cart the answer is reversed: empty hands fit (1 - 0 = 1) and whatever is held
        // does not (1 - 1 = 0), even a tool with no known cart form.
        EXPECT_EQ(toolMatches, 1 - c.hasTool);
        if (c.tool) {
            // The tools never joined the document, so the test frees them. The worker has to let
            // go first, or it would be left pointing at a deleted object.
            w->SetLoad(nullptr);
            delete c.tool;
        }
    }
}

TEST_F(WorkerDressTest, ACarriedLoadIsMadeByItsCartFormAndNamedByItsClass) {
    CGLJobManager* jm = AddManager("JM");
    jm->SetDestination("DEST_A");
    struct Case {
        int cartForm, inHand;
        const char* prefix;
    } cases[] = {{0, 1, "PALLET_"}, {5, 1, "PALLET_OF_BARA_"}, {8, 0, "PICKING_CART_"}, {9, 0, "ORICON_"}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cartForm);
        CGLInstructionListMan* w = NewWorker(("W" + std::to_string(++k)).c_str());
        jm->CreateCarriedLoad(w, c.inHand, c.cartForm);
        CGLElement* tool = w->GetLoad();
        ASSERT_NE(tool, nullptr);
        const std::string name = tool->GetName().str();
        // Cuts off the five characters after the prefix, so a name of twelve characters leaves
        // "PALLET_". A name shorter than five would wrap the unsigned size, be compared whole and
        // fail.
        EXPECT_EQ(name.substr(0, name.size() - 5), c.prefix);
        EXPECT_NE(tool->GetDestination(), "DEST_A");
        EXPECT_EQ(tool->GetFlags() & 0x100, 0);
        EXPECT_FLOAT_EQ(tool->GetX(), 0.1f);
        int form = 0, hasTool = 0, cartForm = 0;
        CGLJobManager::ClassifyWorkerTool(w, form, hasTool, cartForm);
        // Creating and classifying must stay inverse: the code a load was made from is the code
        // read back from it.
        EXPECT_EQ(cartForm, c.cartForm);
    }
    // A code outside the table makes nothing.
    CGLInstructionListMan* w = NewWorker("W_NONE");
    // Counted after the worker was added, so any growth could only come from a load put into the
    // document.
    const int before = doc.GetModelList().GetCount();
    jm->CreateCarriedLoad(w, 0, 12);
    EXPECT_EQ(w->GetCarriedObject(), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), before);

    int form = -1, withCart = -1, cartForm = -1;
    jm->SetCartForm(3);
    jm->GetFormSettings(form, withCart, cartForm);
    EXPECT_EQ(cartForm, 3);
    jm->SetCartForm(7);
    // Written straight into the field after SetCartForm, and the answer follows it: 6 comes back,
    // not the 7 just set.
    jm->m_nCartFormExtra = 1;
    jm->SetWithCartMan(1);
    jm->m_nManForm = 2;
    jm->GetFormSettings(form, withCart, cartForm);
    EXPECT_EQ(form, 2);
    EXPECT_EQ(withCart, 1);
    EXPECT_EQ(cartForm, 6);
}

TEST_F(WorkerDressTest, DefaultsReadFromAFileWithoutTheSectionWriteEveryKeyAndComeBackWhenPresent) {
    const std::string file = scratch.file("Defaults.ini");
    // Gives the file some other section, so that it exists while the manager's section is absent.
    // That absence is what makes the read below write the defaults out.
    fw::WriteProfileString(file.c_str(), "Other", "Key", "1");
    CGLJobManager* jm = AddManager("JM");
    jm->ReadDefaultsFromIni("CGLJobManager", file.c_str());
    // The fallback "?" marks a key that is not in the file, which an empty string could not do
    // reliably.
    auto read = [&](const char* key) { return fw::ReadProfileString(file.c_str(), "CGLJobManager", key, "?").str(); };
    EXPECT_EQ(read("Worker90RotationTime"), "1.000000");
    EXPECT_EQ(read("WorkerCapacity"), "1");
    EXPECT_EQ(read("WorkerColor_1_Red"), "127");
    EXPECT_EQ(read("ManAutoGen"), "FALSE");
    EXPECT_EQ(read("WorkerSpeed"), "66.000000");
    // The key keeps the manager's sense: m_bWorkerMoveWhileTurning of 1 is written as TRUE,
    // although the worker's own running turn is the reverse.
    EXPECT_EQ(read("WorkerRunningTurn"), "TRUE");
    for (const char* key : {"ManAutoDel", "WorkerHT", "WorkerForkPalletTransferSpeed", "WorkerSmoothing",
                            "WorkerSmoothingLength", "WorkerPickUpTime", "WorkerDeliverTime", "WorkerForkSpeed",
                            "WorkerUsePenaltyTime", "WorkerEnableStreetGroup", "WorkerForkHeight", "WorkerXScale",
                            "WorkerYScale", "WorkerZScale", "WorkerXLength", "WorkerZLength", "WorkerYLength",
                            "WorkerAvoidanceLength", "WorkerColor_4_Blue"})
        EXPECT_NE(read(key), "?") << key;
    EXPECT_FLOAT_EQ(jm->m_fWorkerWalkSpeed, 1.1f);

    // Changed values written as defaults reach a new manager.
    CGLJobManager* changed = SetUpManager("JM2");
    changed->m_bAutoGenerateWorkers = 1;
    changed->WriteDefaultsToIni("CGLJobManager", file.c_str());
    EXPECT_EQ(read("ManAutoGen"), "TRUE");
    // 0.7 times 60; the read below divides again. That round trip through text can cost the last
    // bits, so the speeds are compared with a small tolerance.
    EXPECT_EQ(read("WorkerSpeed"), "42.000000");
    CGLJobManager* fresh = AddManager("JM3");
    fresh->ReadDefaultsFromIni("CGLJobManager", file.c_str());
    EXPECT_EQ(fresh->m_bAutoGenerateWorkers, 1);
    EXPECT_NEAR(fresh->m_fWorkerWalkSpeed, 0.7f, 1e-6f);
    EXPECT_NEAR(fresh->m_fWorkerForkSpeed, 0.4f, 1e-6f);
    EXPECT_EQ(fresh->m_nWorkerCapacity, 4);
    EXPECT_EQ(fresh->m_bWorkerMoveWhileTurning, 0);
    EXPECT_FLOAT_EQ(fresh->m_fWorkerTurnTime, 2.5f);
    EXPECT_FLOAT_EQ(fresh->m_fWorkerLoadOffsetY, 0.2f);
    // Colours are kept in the file as whole numbers up to 255, so a value may come back up to one
    // step, 1/255, away from the one written.
    EXPECT_NEAR(fresh->m_fWorkerColor[3][1], 0.6f, 1.0f / 255.0f);
}

} // namespace

TEST_F(WorkerDressTest, TheWorkerFigureIsReadAsTheManagersOwnAndADamagedStreamCannotShareIt) {
    CGLJobManager* jm = AddManager("JM");
    jm->LoadWorker3dsModel(CString(KORVEX_TEST_DATA_DIR) + "/../../fixtures/test1.3ds");
    ASSERT_NE(jm->m_pWorker3dsGraphic, nullptr);
    CGLJobManager* other = AddManager("JM2");
    // Two managers naming one figure: the second record refers back to the first one's figure.
    other->m_pWorker3dsGraphic = jm->m_pWorker3dsGraphic;
    CArchive twice;
    twice.WriteObject(jm);
    twice.WriteObject(other);
    // Takes the shared pointer back at once, so the figure has a single holder again when the
    // managers are destroyed.
    other->m_pWorker3dsGraphic = nullptr;

    CArchive in(twice.GetBuffer());
    auto* first = in.ReadObjectOf<CGLJobManager>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_pWorker3dsGraphic, nullptr);
    EXPECT_TRUE(first->m_pWorker3dsGraphic->IsHeldAsFigure());
    // The second record's figure already belongs to the first manager that was read, so reading
    // must end with an exception instead of giving one figure two owners. The first manager stays
    // usable, and the test deletes it.
    EXPECT_THROW(in.ReadObject(RUNTIME_CLASS(CGLJobManager)), CArchiveException);
    delete first;
}
