// The cargo cart source: which requests and data files make a cart, what a cart takes from the
// source, a cart without room or refused, the sheet and its confirmation, the parameter rows and
// the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ElementParamCache.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileReader.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The next device: room as set, takes what it is offered unless told to refuse, and notes each
// load it took with the whole run seconds of the moment and the load's carrier when offered.
class Receiver : public CGLElement {
public:
    // When set, AcceptLoad answers 0 and records nothing, which stands for a next device that
    // turns down a cart after its entry space looked sufficient.
    bool refuse = false;
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    std::vector<int> seconds;
    std::vector<CGLElement*> carriers;
    int offers = 0;

    // Both arguments are ignored, so a test sets the room directly through the space field and can
    // change it between steps.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        ++offers;
        if (refuse) return 0;
        taken.push_back(load);
        // The parent has to be read before SetParent below replaces it. This is how a test can see
        // that the cart still belonged to the source while it was being offered.
        carriers.push_back(load->GetParent());
        CKorvexDoc* doc = GetDocument();
        // Document times are counted in days, so the difference is multiplied by 86400. The small
        // addition before the cast makes up for rounding: a moment that computes as 2.9999999
        // seconds must be noted as 3, not cut down to 2.
        const double days = doc->GetSimulationTime().m_dt - doc->GetStartDateTime().m_dt;
        seconds.push_back(int(days * 86400.0 + 1e-5));
        load->SetParent(this);
        return 1;
    }
};

// Members are destroyed in reverse order, so the document goes before the host, the UI and the
// scratch folder it was set up with. Keep the document declared after them. The two device
// pointers refer to elements handed to the document and are not deleted here.
class CargoCartSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLCargoCartSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        doc.SetHost(&host);
        source = new CGLCargoCartSource;
        doc.AddElement(source, TRUE);
        // Source and receiver take the numbers 1 and 2, and the running number is then set to 2.
        // The first cart of a test therefore gets number 3, which the expected name PALLET_00003
        // relies on.
        source->SetDeviceNameEx("CARGO_00001", FALSE);
        source->SetElementNumberOnly(1);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        doc.SetMaxStep(1.0);
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        source->Reset();
    }
    void TearDown() override {
        // A test may leave its parameter sheet open, so the sheet is taken down here while the
        // source, the document and the UI host still exist.
        if (source->GetPropertySheet()) source->DestroyProperties();
    }
    // The generation file holds bank, bay, level, the pallet barcode and, when timed, the time.
    void UseGenerationFile(const std::string& text, bool timed) {
        WriteText("Generation.dat", text);
        source->SetGenerationFile(1);
        // Every optional column is switched off first, so the text needs just the three address
        // values plus the columns enabled below. A line such as 1,1,1,C1,00:00:04 fits the timed
        // form and 1,1,1,C1 the untimed one.
        for (int c = 0; c < CLoadGenerationFiles::COL_COUNT; ++c) source->SetGenerationFormat(c, 0);
        source->SetGenerationFormatBarcode(1);
        source->SetGenerationFormatGenerationTime(timed ? 1 : 0);
    }
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteText(const char* path, const std::string& text) { WriteModelFile(&doc, path, text); }
    // Runs the document's clock for whole seconds, asking for a cart before each second when told.
    void RunSeconds(int seconds, bool request) {
        // With a fixed step of 1.0, each Tick below moves the run on by one second although it is
        // passed 0.0. The start is guarded because a test may call this helper twice and expects
        // the second call to continue the same run.
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        if (!doc.IsRunning()) doc.OnStartStop();
        for (int i = 0; i < seconds; ++i) {
            if (request) source->RequestCargoCart();
            doc.Tick(0.0);
        }
    }
    std::string Barcodes() const {
        // Each barcode is followed by a space, the last one included, so expected texts end in a
        // space, as in "C1 C2 ". With no carts the result is empty.
        std::string out;
        for (CGLElement* cart : next->taken) out += std::string(cart->GetBarcode().c_str()) + " ";
        return out;
    }
};

// Drives UpdateStep by hand in steps of 0.5 s against the source's interval of 1.0 s. With two
// requests before step 3, one cart leaves at step 3: the time is 1.5 there, drops to 0.5, and
// reaches 1.0 after step 4. A refused cart takes nothing off, so three steps leave 1.5.
TEST_F(CargoCartSourceTest, ARequestMakesOneCartAtTheFirstStepWithRoom) {
    struct Case {
        const char* what;
        // Handed to SetAddBoxInterval. The two waiting cases differ in this value alone: both
        // deliver at step 4, but the time left is 1.0 with 0 and 0.5 with 1.
        int failureMode;
        std::vector<int> requests;      // a request before each listed step (repeats ask twice)
        std::vector<float> space;       // the entry space at each step; 100 when not listed
        bool refuse;
        int steps;
        std::vector<int> cartsAt;       // the steps (from 1) at which a cart was taken
        int requestedAfter;
        float elapsedAfter;
        int numbersUsed;                // running numbers taken for good
    };
    const std::vector<Case> cases = {
        {"no request, no file", 0, {}, {}, false, 100, {}, 0, 50.0f, 0},
        // The flag is not a counter; the interval comes off the time only when a request made it.
        {"two requests", 0, {3, 3}, {}, false, 4, {3}, 0, 1.0f, 1},
        // An entry space equal to the cart's length is no room; the number is given back.
        {"no room, then room", 0, {1}, {1.0f, 1.0f, 1.0f}, false, 4, {4}, 0, 1.0f, 1},
        {"no room, waiting time left out", 1, {1}, {1.0f, 1.0f, 1.0f}, false, 4, {4}, 0, 0.5f, 1},
        // A refused cart is lost with its number, and the request with it.
        {"refused", 0, {1}, {}, true, 3, {}, 0, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one source, so the time and cart count left by the previous case must be
        // cleared. Without this, the expected elapsed times would depend on the order of the
        // cases.
        source->Reset();
        // The running number and the model list carry on from case to case, so both are checked as
        // differences from the values at the start of the case.
        const int number = doc.GetRunningNumber();
        next->taken.clear();
        next->refuse = c.refuse;
        source->SetAddBoxInterval(c.failureMode);
        const int models = doc.GetModelList().GetCount();
        std::vector<int> at;
        for (int step = 1; step <= c.steps; ++step) {
            for (int r : c.requests)
                if (r == step) source->RequestCargoCart();
            // Steps count from 1 and the vector from 0. Steps past the end of the list get 100,
            // far more than a cart needs, so a waiting case ends at the first step that is not
            // listed.
            next->space = step <= int(c.space.size()) ? c.space[size_t(step - 1)] : 100.0f;
            const size_t before = next->taken.size();
            source->UpdateStep(0.5f, FALSE, nullptr);
            if (next->taken.size() > before) at.push_back(step);
            // Waiting for room keeps the request.
            if (step < c.steps && step <= int(c.space.size()) && !c.requests.empty()) {
                EXPECT_EQ(source->IsCartRequested(), 1) << step;
            }
        }
        EXPECT_EQ(at, c.cartsAt);
        EXPECT_EQ(source->IsCartRequested(), c.requestedAfter);
        EXPECT_FLOAT_EQ(source->GetElapsed(), c.elapsedAfter);
        // Tells the two failures apart. Waiting for room for three steps uses no number beyond
        // that of the cart finally delivered, whereas a refused cart uses up one although nothing
        // arrived.
        EXPECT_EQ(doc.GetRunningNumber(), number + c.numbersUsed);
        // The model list grows by the delivered carts alone, so a refused cart must not stay
        // behind in the document, nor may the attempts made while there was no room.
        EXPECT_EQ(doc.GetModelList().GetCount(), models + int(c.cartsAt.size()));
        EXPECT_EQ(source->GetPendingLoad(), nullptr);
        EXPECT_EQ(source->GetCurrentGenerationCount(), int(c.cartsAt.size()));
    }
}

// Each case runs ten seconds in a document of its own and compares the seconds at which carts
// arrived. The first tick is second 1. Upper bounds are exclusive: the band from 5 to 8 gives 5, 6
// and 7, and so does the window from 3 to 6 with 3, 4 and 5.
TEST_F(CargoCartSourceTest, TheDataFilesDecideWhichRequestsAndLinesMakeACart) {
    const std::string lines = "1,1,1,C1\n1,1,2,C2\n1,1,3,C3\n";
    struct Case {
        const char* what;
        // Called after the fixture's source has been exchanged for the case's own, so the lambdas
        // and UseGenerationFile configure the source under test. Data files of earlier cases
        // remain on disk, but a new source reads just those its setup switches on.
        std::function<void()> setup;
        bool request;
        std::vector<int> seconds;  // the run seconds at which carts were taken
        const char* barcodes;
    };
    const std::vector<Case> cases = {
        {"lines without times, requested or not", [&] { UseGenerationFile(lines, false); }, false, {1, 2, 3},
         "C1 C2 C3 "},
        {"lines with times", [&] { UseGenerationFile("1,1,1,C1,00:00:04\n1,1,2,C2,00:00:07\n", true); }, false,
         {4, 7}, "C1 C2 "},
        {"lines with times, requests change nothing",
         [&] { UseGenerationFile("1,1,1,C1,00:00:04\n1,1,2,C2,00:00:07\n", true); }, true, {4, 7}, "C1 C2 "},
        {"lines and bands, no request",
         [&] {
             UseGenerationFile(lines, false);
             WriteText("Distribution.dat", "00:00:00,01:00:00,3600\n");
             source->SetDistributionFile(1);
         },
         false, {}, ""},
        {"lines and bands, requested",
         [&] {
             UseGenerationFile(lines, false);
             WriteText("Distribution.dat", "00:00:00,01:00:00,3600\n");
             source->SetDistributionFile(1);
         },
         true, {1, 2, 3}, "C1 C2 C3 "},
        {"bands alone, requested only while a band is in force",
         [&] {
             // A rate of 30 an hour would be one cart in 120 s, yet the expected carts come one
             // second apart. Within the band the requests set the pace, and the rate does not hold
             // them back.
             WriteText("Distribution.dat", "00:00:05,00:00:08,30\n");
             source->SetDistributionFile(1);
         },
         true, {5, 6, 7}, ""},
        {"bands alone, no request",
         [&] {
             WriteText("Distribution.dat", "00:00:05,00:00:08,30\n");
             source->SetDistributionFile(1);
         },
         false, {}, ""},
        // Without a timing file the count gate and the time window apply to the requests.
        {"count limit",
         [&] {
             source->SetGenerationLimitCountFlag(1);
             source->SetGenerationLimitCount(2);
         },
         true, {1, 2}, ""},
        {"time window",
         [&] {
             source->SetGenerationStartTimeFlag(1);
             source->SetGenerationStartTime(3.0f);
             source->SetGenerationEndTimeFlag(1);
             source->SetGenerationEndTime(6.0f);
         },
         true, {3, 4, 5}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seconds are measured from the start of a run, so each case needs a fresh clock, and with
        // it a fresh source and receiver.
        CKorvexDoc run;
        run.SetHost(&host);
        run.SetMaxStep(1.0);  // one step a second
        auto* cargo = new CGLCargoCartSource;
        run.AddElement(cargo, TRUE);
        auto* receiver = new Receiver;
        run.AddElement(receiver, TRUE);
        cargo->SetNextDevice(receiver);
        // The helpers, the setup lambdas and Barcodes all work through the fixture's two pointers.
        // Exchanging them aims all of these at the case's devices, while the local variables keep
        // the fixture's own until the swap back.
        std::swap(source, cargo);
        std::swap(next, receiver);
        c.setup();
        run.OnFixedInterval();
        run.SetFixedStep(1.0);
        run.OnStartStop();
        for (int i = 0; i < 10; ++i) {
            if (c.request) source->RequestCargoCart();
            run.Tick(0.0);
        }
        for (CGLElement* cart : next->taken) {
            EXPECT_EQ(cart->GetName().Left(7), CString("PALLET_"));
            // An empty barcode text marks a case that reads no generation lines or delivers no
            // cart. Carts made from requests alone must come without loads, because no load count
            // was set on the source.
            if (!*c.barcodes) {
                EXPECT_EQ(cart->GetLoadCount(), 0);
            }
        }
        EXPECT_EQ(next->seconds, c.seconds);
        if (*c.barcodes) {
            EXPECT_EQ(Barcodes(), c.barcodes);
        }
        // The fixture's pointers must be restored before the case's document closes, since
        // TearDown still calls the source through them. The checks above use EXPECT, so a failed
        // one does not leave the loop body early and skip this.
        std::swap(source, cargo);
        std::swap(next, receiver);
        run.OnCloseDocument();
    }
}

TEST_F(CargoCartSourceTest, TheBandsIntervalComesOffTheTimeOnlyForARequestedCart) {
    WriteText("Distribution.dat", "00:00:00,01:00:00,1800\n");  // a band interval of 2 s
    source->SetDistributionFile(1);
    RunSeconds(3, false);
    EXPECT_TRUE(next->taken.empty());
    // The elapsed time is read back instead of being written as a constant, so the final check
    // concerns just the last second and the amount taken off.
    const float waited = source->GetElapsed();
    ASSERT_GT(waited, 2.0f);  // past the band interval, yet no cart without a request
    RunSeconds(1, true);
    ASSERT_EQ(next->taken.size(), 1u);
    // The step adds 1 s and the cart takes off the band's 2 s, not the source's own interval of 1
    // s. With a wait of 3.0, for example, 2.0 remains: the surplus is kept, not reset to zero.
    EXPECT_FLOAT_EQ(source->GetElapsed(), waited + 1.0f - 2.0f);
}

// Values that differ from the defaults are set on the source, so that each one either turns up on
// the cart or demonstrably does not. The second half repeats the delivery with a generation file,
// whose line then supplies address and barcode.
TEST_F(CargoCartSourceTest, ACartTakesTheSourcesPalletButNotItsLooks) {
    source->SetPalletLength(1.2f);
    source->SetPalletHeight(0.2f);
    source->SetPalletWidth(0.8f);
    source->SetColor1Red(0.1f);
    source->SetColor1Green(0.2f);
    source->SetColor1Blue(0.3f);
    // The cart's limit comes from this count and its limited state from the flag on the next line,
    // so both must be set for the checks of 6 and 1 below.
    source->SetMaxLoadCount(6);
    source->SetLimit(1);
    source->SetDestination("GATE9");
    source->SetForm(3);
    source->SetLoadCount(2);
    source->SetXGap(0.5f);
    source->SetVolume(7.0f);
    // The source's own bank and position must not pass to the cart, which is expected at bank 0
    // and at x and z 0 when it is made by a request.
    source->SetBank(4);
    source->SetPosition(3.0f, 0.0f, 2.0f);
    auto* manager = new CGLPalletIDManager;
    doc.AddElement(manager, TRUE);
    // The manager is found through this named control link. Being in the same document is not what
    // the test relies on, so the link name must match the one the source looks up.
    source->AddControlLink1("IDManagerConnect", manager);

    source->RequestCargoCart();
    source->UpdateStep(0.5f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    auto* cart = static_cast<CGLPallet*>(next->taken[0]);
    EXPECT_EQ(next->carriers[0], source);
    EXPECT_EQ(cart->GetName(), CString("PALLET_00003"));
    EXPECT_TRUE(doc.GetModelList().Find(cart));
    EXPECT_EQ(cart->GetBarcode(), CString("000001"));  // the manager's next ID
    EXPECT_EQ(cart->GetX(), 0.0f);
    EXPECT_EQ(cart->GetZ(), 0.0f);
    EXPECT_EQ(cart->GetLimit(), 6);
    EXPECT_EQ(cart->IsLimited(), 1);
    EXPECT_FLOAT_EQ(cart->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(cart->GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(cart->GetWidth(), 0.8f);
    EXPECT_FLOAT_EQ(cart->GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(cart->GetColor1Green(), 0.2f);
    EXPECT_FLOAT_EQ(cart->GetColor1Blue(), 0.3f);
    EXPECT_EQ(cart->GetDestination(), CString("GATE9"));
    EXPECT_EQ(cart->GetForm(), 3);
    EXPECT_EQ(cart->GetBank(), 0);
    ASSERT_EQ(cart->GetLoadCount(), 2);
    // The manager's ID goes to the cart alone. Its two loads keep the barcode text they are made
    // with, which is compared literally.
    for (CObject* o : *cart->GetChildList()) EXPECT_EQ(static_cast<CGLElement*>(o)->GetBarcode(), CString("UNKOWN"));
    // A pallet of its own: the source's second colour, gaps and volume are not applied.
    CGLPallet plain(0, 0, 0, "P", 0, &doc, nullptr);
    EXPECT_EQ(cart->GetColor2Red(), plain.GetColor2Red());
    EXPECT_EQ(cart->GetXGap(), plain.GetXGap());
    EXPECT_EQ(cart->GetVolume(), plain.GetVolume());

    // With the generation file the line gives the cart its place and barcode.
    UseGenerationFile("2,3,4,G1\n", false);
    source->Reset();
    // No request is made here: an untimed line is enough to produce a cart, even though 0.5 s is
    // less than the source's interval. The manager is still linked, but the barcode G1 from the
    // line takes precedence over its next ID.
    source->UpdateStep(0.5f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(next->taken[1]->GetBarcode(), CString("G1"));
    EXPECT_EQ(next->taken[1]->GetBank(), 2);
    EXPECT_EQ(next->taken[1]->GetLevel(), 4);
}

// The return values differ: 0 while the power is off, 1 when powered without a next device. In
// both states the request survives and no running number is used, so connecting the device again
// delivers the cart on the next step without a new request.
TEST_F(CargoCartSourceTest, OffOrWithoutANextDeviceNothingIsMade) {
    source->RequestCargoCart();
    source->SetPower(0);
    EXPECT_EQ(source->UpdateStep(0.5f, FALSE, nullptr), 0);
    source->SetPower(1);
    source->SetNextDevice(nullptr);
    EXPECT_EQ(source->UpdateStep(0.5f, FALSE, nullptr), 1);
    EXPECT_EQ(source->IsCartRequested(), 1);
    EXPECT_EQ(doc.GetRunningNumber(), 2);
    source->SetNextDevice(next);
    source->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(next->taken.size(), 1u);
}

// ---- Sheet -------------------------------------------------------------------------------------

std::vector<CString> MessageTexts(const CHeadlessUiHost& ui) {
    std::vector<CString> out;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) out.push_back(box.text);
    return out;
}

TEST_F(CargoCartSourceTest, TheSheetShowsTheCartsRowsAndSetsTheCartForm) {
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    source->SetInterval(2.5f);
    source->SetGenerationStartTime(120.0f);
    source->SetLimit(1);
    source->SetDestination("GATE1");
    // Set to another form on purpose: opening the sheet is itself expected to put the source back
    // to form 3, before anything is confirmed.
    source->SetForm(0);
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(MessageTexts(ui).empty());
    EXPECT_EQ(source->GetForm(), 3);
    EXPECT_EQ(sheet->GetTitle(), CString("CargoCartSource Parameters"));
    const CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_strClass, "Part Source");
    EXPECT_EQ(general.m_strSpeed1Label, "时间间隔");
    EXPECT_FLOAT_EQ(general.m_fSpeed1, 2.5f);  // seconds as stored, whatever the time unit
    EXPECT_EQ(general.m_strCodeLabel, "托盘的目的地");
    EXPECT_EQ(general.m_strCode, "GATE1");
    // The pallet length is stored as 1.0 and shown in millimetres. Unlike the interval above, the
    // dimension and the start time do follow the document's units.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 1000.0f);
    const CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_FLOAT_EQ(page.m_fCheckValue[1], 2.0f);  // the start time in minutes
    EXPECT_EQ(page.m_strCheckText[5], "Generation.dat");
    EXPECT_EQ(page.m_strFormatBase[5], "<排>,<列>,<层>");
    // No destination row of the pallet source, no batch, working-area, work-type, batch-process,
    // second-colour or translucency rows.
    EXPECT_EQ(page.m_bParamShown[10], 0);
    EXPECT_EQ(page.m_bParamShown[9], 0);
    EXPECT_EQ(page.m_bParamShown[11], 0);
    EXPECT_EQ(page.m_bParamShown[12], 0);
    EXPECT_EQ(page.m_bSelectShown[3], 0);
    EXPECT_EQ(sheet->m_colorFormPage.m_bColorShown[2], 0);
    EXPECT_EQ(sheet->m_colorFormPage.m_bAlphaShown[2], 0);
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), 4);
    // The last of the four entries, so counting from zero it is the form 3 that the source was
    // just switched to.
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetTail(), "手推车");

    // Confirming: the interval as typed, the start time from minutes, the form list not read,
    // the load-limit check taken back.
    sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1, "4");
    // The sheet holds minutes, so confirming multiplies by 60: 3.0 becomes the 180 seconds checked
    // below.
    sheet->m_parameterPage.m_fCheckValue[1] = 3.0f;
    // Selects a different form in the sheet. The source must still report form 3 after confirming,
    // which shows that this choice has no effect.
    sheet->m_colorFormPage.m_nForm[1] = 0;
    sheet->m_generalPage.CheckDlgButton(CGeneralDialogPage1::IDC_LIMIT, 0);
    sheet->m_colorFormPage.m_fColor[1][0] = 1.0f;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(source->GetInterval(), 4.0f);
    EXPECT_FLOAT_EQ(source->GetGenerationStartTime(), 180.0f);
    EXPECT_EQ(source->GetForm(), 3);
    EXPECT_EQ(source->GetLimit(), 0);
    EXPECT_EQ(source->GetPalletColor()[0], 1.0f);
    EXPECT_EQ(source->EditProperties(), 1);  // open already: brought to the front
    EXPECT_EQ(source->GetPropertySheet(), sheet);
}

TEST_F(CargoCartSourceTest, ConfirmingChecksTheRangesAndClosesAChangedDataFile) {
    UseGenerationFile("1,1,1,C1\n1,1,2,C2\n", false);
    // Without a next device the step below still reads a line but cannot pass on a cart, so the
    // generation file stays open with one line read. That is the state in which the sheet must be
    // confirmed.
    source->SetNextDevice(nullptr);
    source->UpdateStep(0.1f, FALSE, nullptr);  // reads the first line
    // Held by reference, so the same cursor can be looked at again after confirming. A copy would
    // keep showing the open file.
    const GenerationFileCursor& cursor = source->GetGenerationFiles().m_generation;
    ASSERT_TRUE(cursor.file.IsOpen());
    source->SetRandomGeneration(1);
    // The smallest time is above the largest. Confirming reports this and lowers the smallest to
    // 2.0, whereas the reversed start and end times set below are reported while the start stays
    // at 20.
    source->SetRandomGenerationMinTime(3.0f);
    source->SetRandomGenerationMaxTime(2.0f);
    source->SetGenerationStartTimeFlag(1);
    source->SetGenerationEndTimeFlag(1);
    source->SetGenerationStartTime(20.0f);
    source->SetGenerationEndTime(10.0f);

    ASSERT_EQ(source->EditProperties(), 1);
    // A new file name must close the old file and set the line count back to 0. Otherwise reading
    // would go on in the middle of the file that is no longer selected.
    source->GetPropertySheet()->m_parameterPage.m_strCheckText[5] = "Other.dat";
    ASSERT_EQ(source->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(MessageTexts(ui), (std::vector<CString>{"随机时的最小时间间隔 =< 随机时的最大时间间隔",
                                                      "开始生成时间 =<生成结束时间"}));
    EXPECT_FLOAT_EQ(source->GetRandomGenerationMinTime(), 2.0f);
    EXPECT_FLOAT_EQ(source->GetGenerationStartTime(), 20.0f);
    EXPECT_FALSE(cursor.file.IsOpen());
    EXPECT_EQ(cursor.m_nLinesRead, 0);
}

// ---- Parameter rows ----------------------------------------------------------------------------

TEST_F(CargoCartSourceTest, TheRowsAreThePalletSourcesLessTwoColoursWithTheCartsOwnTypes) {
    CGLPalletSource pallets;
    // The expected names are built from the pallet source's live list, not from a written copy, so
    // a row added there is expected here too. The comparison covers the order as well as the
    // names.
    std::vector<std::string> expected = ParameterNames(CElementParamCache::Instance().GetParameterList(&pallets));
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const std::string& n) { return n.rfind("Color2", 0) == 0; }),
                   expected.end());
    // Names listed already keep their places; the two new ones follow.
    expected.push_back("PartInterval");
    expected.push_back("RandomGenerationTime");
    const CPtrList* list = CElementParamCache::Instance().GetParameterList(source);
    EXPECT_EQ(ParameterNames(list), expected);
    EXPECT_EQ(std::find(expected.begin(), expected.end(), "Color3R"), expected.end());

    struct Case {
        const char* name;
        const char* written;
        const char* readBack;
    };
    const Case cases[] = {
        {"PartInterval", "2.5", "FLOAT:2.500000"},
        {"RandomGenerationTime", "TRUE", "BOOL:TRUE"},
        // Float rows without a unit now: millimetres are not converted.
        {"LoadBoxLength", "0.4", "FLOAT:0.400000"},
        {"GenerationLimitCount", "7", "INTEGER:7"},
        {"AddBoxInterval", "1", "INTEGER:1"},
        {"GenerationFileName", "g.dat", "STRING:g.dat"},
    };
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    CElementParamCache& cache = CElementParamCache::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageValue value;
        // The value is handed over as text whatever the row's type. The type prefix in the
        // expected text, such as FLOAT or BOOL, shows that the row itself decided how the text was
        // converted.
        value.SetString(c.written);
        ASSERT_EQ(cache.SetValueByName(source, c.name, value), 1);
        CMessageValue read;
        ASSERT_EQ(cache.GetValueByName(source, c.name, read), 1);
        EXPECT_EQ(read.GetTypeName() + ":" + read.GetText(), CString(c.readBack));
    }
    EXPECT_FLOAT_EQ(source->GetInterval(), 2.5f);
    EXPECT_EQ(source->GetRandomGeneration(), 1);
    // Reading back would also succeed if both directions converted, so the stored field is checked
    // as well. With a conversion from millimetres, 0.4 would have been stored as 0.0004.
    EXPECT_FLOAT_EQ(source->GetLoadBoxLength(), 0.4f);
    EXPECT_EQ(source->GetGenerationLimitCount(), 7);
}

// ---- Record ------------------------------------------------------------------------------------

TEST_F(CargoCartSourceTest, InitSwitchesTheFilesOffAndTheRequestIsNotStored) {
    source->SetGenerationFile(1);
    source->SetGenerationFileName("Mine.dat");
    source->SetDistributionFile(1);
    source->SetBarcodeFile(1);
    source->RequestCargoCart();
    EXPECT_EQ(source->Init(), 0);
    // The three switches are added up, so a single check covers them all being 0. Init must also
    // bring back the default file names and drop a pending request.
    EXPECT_EQ(source->GetGenerationFile() + source->GetDistributionFile() + source->GetBarcodeFile(), 0);
    EXPECT_EQ(source->GetGenerationFileName(), CString("Generation.dat"));
    EXPECT_EQ(source->GetDistributionFileName(), CString("Distribution.dat"));
    EXPECT_EQ(source->GetBarcodeFileName(), CString("Barcode.dat"));
    EXPECT_EQ(source->IsCartRequested(), 0);

    source->SetInterval(7.5f);
    source->RequestCargoCart();
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLCargoCartSource>(back.FindElementByName("CARGO_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, "CGLCargoCartSource");
    EXPECT_EQ(copy->GetInterval(), 7.5f);
    EXPECT_EQ(copy->IsCartRequested(), 0);
    // Saving the loaded document again must give the same bytes although the original had a
    // request pending and the copy has none. So the request leaves no trace in the record, and
    // loading changes nothing that is stored.
    EXPECT_EQ(back.SaveToBytes(), saved);
}

// The source's own fields after the element's part, as the record lays them out in version 24.
std::vector<uint8_t> CurrentFields() {
    CArchive ar;
    // These helpers fix each field's width, so the type of a literal cannot alter the layout.
    // Chaining the calls with commas is deliberate: the comma operator evaluates from left to
    // right, so the fields are written in the order they are read on the page.
    auto i = [&](int v) { ar << int32_t(v); };
    auto f = [&](float v) { ar << v; };
    // The first value is the record version. Colours are not stored in red, green, blue order:
    // 0.3, 0.2, 0.1 here must read back with 0.1 as the first component.
    i(24), i(60), f(2.5f), f(0.5f), f(0.15f), f(1.2f), f(0.9f), f(0.3f), f(0.2f), f(0.1f);  // since 1
    i(1), f(3.0f), f(1.0f), i(1), f(500.0f), i(9), i(1), i(4), i(1), f(100.0f), f(0.0f);     // since 2
    i(0), ar << CString("D.dat"), i(1), ar << CString("G.dat") << CString("B.dat");          // since 3
    i(1), i(1), i(1), i(0), i(1), i(0), i(1), i(2), f(0.4f), f(0.35f), f(0.25f);
    i(0), i(0), f(0.0f), f(0.0f), f(0.0f), i(0), i(0), i(0), ar << CString("");              // since 4
    f(0.0f), ar << CString(""), i(2), ar << CString(""), i(0), i(0);
    // The 5 is the maximum load count. The last three values belong to the second colour, whose
    // first component is the middle one, 0.5.
    i(1), i(1), i(1), i(5), f(0.6f), f(0.5f), f(0.4f);                                         // since 5 to 9
    i(0), f(0.0f), ar << CString("") << CString("");                                           // since 10, 11
    i(0);                                                                                      // since 12
    // An empty batch reader writes its own part, so this stretch follows that class's layout. The
    // count of 0 after it stands for an empty list.
    CBatchFileReader().Serialize(ar);
    ar.WriteCount(0);
    i(0), i(0), ar << CString(""), ar.WriteCount(0), ar << CString("");                       // since 15 to 17
    f(0.02f), f(0.0f), f(0.02f), f(1.0f), i(0);                                                // since 18 to 20
    for (int c = 0; c < 28; ++c) i(0);
    f(1.0f), i(4), f(0.0105f);                                                                 // since 21 to 23
    return ar.TakeBuffer();
}

TEST_F(CargoCartSourceTest, TheRecordIsThePalletSourcesAndReadsBackByteForByte) {
    CGLCargoCartSource blank;
    CArchive base;
    // The qualified call bypasses the source's override and writes the element's part alone. In
    // the current layout that part comes first, and the source's own fields are appended behind
    // it.
    blank.CGLElement::Serialize(base);
    std::vector<uint8_t> fixture = base.TakeBuffer();
    const std::vector<uint8_t> own = CurrentFields();
    fixture.insert(fixture.end(), own.begin(), own.end());

    CGLCargoCartSource read;
    CArchive in(fixture);
    read.Serialize(in);
    // Matching values alone would not reveal leftover bytes. This check and the rewritten buffer
    // below together show that each stored field is read and written once and in the same place.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetInterval(), 2.5f);
    EXPECT_EQ(read.GetPalletLength(), 1.2f);
    EXPECT_EQ(read.GetPalletColor()[0], 0.1f);
    EXPECT_EQ(read.GetPalletColor2()[0], 0.5f);  // colour 2 is stored blue, red, green
    EXPECT_EQ(read.GetGenerationEndTime(), 500.0f);
    EXPECT_EQ(read.GetGenerationLimitCount(), 9);
    EXPECT_EQ(read.GetGenerationFile(), 1);
    EXPECT_EQ(read.GetGenerationFileName(), CString("G.dat"));
    EXPECT_EQ(read.GetGenerationFormatGenerationTime(), 0);
    EXPECT_EQ(read.GetGenerationFormatDestination(), 1);
    EXPECT_EQ(read.GetLoadBoxWidth(), 0.35f);
    EXPECT_EQ(read.GetBarcodeFile(), 1);
    EXPECT_EQ(read.GetAddBoxInterval(), 1);
    EXPECT_EQ(read.GetLimit(), 1);
    EXPECT_EQ(read.GetMaxLoadCount(), 5);
    EXPECT_EQ(read.IsCartRequested(), 0);
    CArchive out;
    read.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), fixture);

    // Files without the document header: the first fields, then the element's part.
    CKorvexDoc old;
    old.SetHost(&host);
    old.SetVersionHeader(FALSE);
    CGLCargoCartSource legacy;
    legacy.SetInterval(6.0f);
    legacy.RequestCargoCart();
    CArchive legacyOut;
    legacyOut.m_pDocument = &old;
    // The missing header is marked on the document and on the archive, when writing and again when
    // reading. Both directions have to agree, as the two layouts put the element's part in
    // different places.
    legacyOut.m_bVersionHeader = false;
    legacy.Serialize(legacyOut);
    CArchive head;
    // The old layout starts directly with the source's fields and has no version number in front.
    // The values are the defaults apart from the interval of 6.0.
    head << int32_t(60) << 6.0f << 0.0f << 1.0f << 1.0f << 1.0f << 0.3f << 0.8f << 0.4f;
    const std::vector<uint8_t>& bytes = legacyOut.GetBuffer();
    // Stops the test if the record is too short, because the comparison below builds a range of
    // the header's length and would run past the end of the buffer.
    ASSERT_GT(bytes.size(), head.GetBuffer().size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.GetBuffer().size())), head.GetBuffer());
    CGLCargoCartSource back;
    back.SetGenerationFile(1);
    CArchive legacyIn(bytes);
    legacyIn.m_pDocument = &old;
    legacyIn.m_bVersionHeader = false;
    back.Serialize(legacyIn);
    EXPECT_TRUE(legacyIn.IsAtEnd());
    EXPECT_EQ(back.GetInterval(), 6.0f);
    EXPECT_EQ(back.GetGenerationFile(), 0);  // the source is initialised before reading
}

// Pasting into the same document creates a second object beside the original. The stored settings
// come along, but the name has to change to stay unique, and the pending request is not carried
// over.
TEST_F(CargoCartSourceTest, ACopiedSourceIsPastedAsACargoCartSourceUnderANewName) {
    source->SetInterval(3.5f);
    source->RequestCargoCart();
    doc.SelectElement(source);
    CArchive out;
    doc.CopySelection(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    const int count = doc.GetModelList().GetCount();
    CArchive in(bytes);
    doc.MergeArchive(in, FALSE);
    ASSERT_EQ(doc.GetModelList().GetCount(), count + 1);
    // A pasted element is appended, so it is the last in the model list. The checked cast confirms
    // that it came back as this class and not as the pallet source whose record layout it shares.
    auto* pasted = DynamicDownCast<CGLCargoCartSource>(static_cast<CObject*>(doc.GetModelList().GetTail()));
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, source);
    EXPECT_NE(pasted->GetName(), source->GetName());
    EXPECT_EQ(pasted->GetInterval(), 3.5f);
    EXPECT_EQ(pasted->IsCartRequested(), 0);
}

TEST_F(CargoCartSourceTest, AMissingDestinationLabelIsReportedAndTheSheetOpens) {
    CString label;
    // The text is saved first because the string table is one shared instance: what is removed
    // here would also be missing for later tests. The last line of the test puts it back under the
    // same number and name.
    ASSERT_TRUE(LoadUiString(label, 11479));
    CStringTable::Instance().Remove(11479, "IDS_PALLET_DESTINATION");
    ASSERT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(MessageTexts(ui), std::vector<CString>{"Error Loading String: IDS_PALLET_DESTINATION"});
    EXPECT_NE(source->GetPropertySheet(), nullptr);
    CStringTable::Instance().Add(11479, "IDS_PALLET_DESTINATION", label.c_str());
}

} // namespace
