// The folding container: its branch stepping and work flags, the ready test of its outer packs,
// its forms and sizes, its record part, its parameters and its display marks on screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/GlTestContext.h"
#include "common/GlFeedback.h"
#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// One stepping case: the branch and work flags as strings of digits, where the container stands,
// and the answer expected from there.
struct StepCase {
    const char* branch;
    const char* work;
    // Counted from zero, so 1 is the second digit of the branch string. The table also tries -1
    // and 5, which lie outside a five-digit string.
    int current;
    // Counted from one, unlike the current position; -1 means there is no next stop.
    int expected;
};

} // namespace

// In "01101" the digits at indexes 1, 2 and 4 are set. From index 1 the search goes on to index 2
// and answers 3; from index 4 it wraps round to index 1 and answers 2. The current position is not
// its own successor, so "00100" from 2 gives -1. Work flags that are all clear stop the stepping,
// while the single set flag in "010" is enough to keep it going.
TEST(OriconFlags, BranchSteppingVisitsTheNextFlaggedPositionAndWraps) {
    const StepCase cases[] = {
        {"01101", "", 1, 3}, {"01101", "", 3, 5},  {"01101", "", 4, 2},   {"01101", "", 0, 2},
        {"00100", "", 2, -1}, {"0101", "", 1, 4},  {"0101", "", 3, 2},    {"0100", "", 1, -1},
        {"01101", "000", 1, -1}, {"01101", "010", 1, 3}, {"1", "", 0, -1}, {"01101", "", 5, -1},
        {"01101", "", -1, -1},
    };
    for (const StepCase& c : cases) {
        CGLOricon oricon;
        oricon.SetBoxFlagText(c.branch);
        oricon.SetWorkFlags(c.work);
        EXPECT_EQ(oricon.FindConveyorIndex(c.current), c.expected) << c.branch << " / " << c.work << " @" << c.current;
    }
}

// SetBoxText serves here as a question, whatever its name suggests: 1 when nothing is left to do,
// 0 otherwise. For (0, 0) the answer becomes 1 either through an all-zero branch string or through
// all-zero work flags.
TEST(OriconFlags, AClearBranchCodeIsDoneWhateverTheCurrentPosition) {
    CGLOricon oricon;
    oricon.SetBoxFlagText("0000");
    EXPECT_EQ(oricon.SetBoxText(0, 0), 1);
    for (int current = -1; current <= 4; ++current) EXPECT_EQ(oricon.FindConveyorIndex(current), -1) << current;
    // A set branch flag with work flags still to do is not done; with all work cleared it is.
    oricon.SetBoxFlagText("0100");
    // No work flags have been given yet, so the set branch digit decides. Absent work flags do not
    // count as finished work.
    EXPECT_EQ(oricon.SetBoxText(0, 0), 0);
    EXPECT_EQ(oricon.SetBoxText(1, 1), 1);
    oricon.SetWorkFlags("111");
    EXPECT_EQ(oricon.SetBoxText(0, 0), 0);
    // The digit index counts from zero at the left: clearing 1 turns "111" into "101" and reports
    // success with 1.
    EXPECT_EQ(oricon.ClearCodeDigit(1), 1);
    EXPECT_EQ(oricon.GetWorkFlags(), "101");
    // An index past the end or below zero answers 0 and leaves the flags as they were.
    EXPECT_EQ(oricon.ClearCodeDigit(5), 0);
    EXPECT_EQ(oricon.ClearCodeDigit(-1), 0);
    EXPECT_EQ(oricon.GetWorkFlags(), "101");
    // Clearing the two remaining digits gives "000", and the container is done although its branch
    // string is still "0100".
    oricon.ClearCodeDigit(0);
    oricon.ClearCodeDigit(2);
    EXPECT_EQ(oricon.SetBoxText(0, 0), 1);
}

namespace {

// Gives each test a document holding one container, with a headless UI in place. Members are
// destroyed in reverse order, so the document goes first, while the UI host and the scratch
// directory still exist.
class OriconStockTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    // Handed to the document in SetUp; the fixture itself never deletes it.
    CGLOricon* oricon = nullptr;

    void SetUp() override {
        oricon = new CGLOricon(0, 0, 0, "ORICON_BOX_00001", 1, &doc, nullptr);
        doc.AddElement(oricon, TRUE);
    }
    // d is the pieces in an inner pack and b the inner packs in an outer one, so the outer pack
    // holds d * b pieces: 6 and 2 give 12, and 0 and 0 give 0, an unknown outer pack. The
    // static_cast is unchecked and relies on the document creating this very type.
    CGLBoxOfCarton* NewCarton(const char* code, int quantity, int d, int b) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetQuantity(quantity);
        carton->SetInnerPieces(d);
        carton->SetInnersPerOuter(b);
        carton->SetOuterPieces(d * b);
        return carton;
    }
};

} // namespace

// An outer pack of P1 holds 6 * 2 = 12 pieces. With 11 the container is not ready; one more piece,
// arriving as a separate carton, completes the pack. One product without a known outer pack is
// then enough to make the whole container unready again.
TEST_F(OriconStockTest, ItIsReadyWhenEveryProductFillsAnOuterPack) {
    EXPECT_TRUE(oricon->IsFoldingContainer());
    EXPECT_FALSE(oricon->IsOuterPackComplete());  // empty stock
    oricon->AcceptLoad(NewCarton("P1", 11, 6, 2));
    EXPECT_FALSE(oricon->IsOuterPackComplete());
    oricon->AcceptLoad(NewCarton("P1", 1, 6, 2));
    EXPECT_TRUE(oricon->IsOuterPackComplete());
    oricon->AcceptLoad(NewCarton("P2", 5, 0, 0));  // no outer pack known
    EXPECT_FALSE(oricon->IsOuterPackComplete());
}

// An ordinary box placed in the container must not change the answer; only the second load, itself
// a folding container, does.
TEST_F(OriconStockTest, ItKnowsWhetherAFoldingContainerIsPlacedInIt) {
    EXPECT_FALSE(oricon->HasChildOricon());
    auto* box = new CGLBox;
    box->SetDimensions(0.1f, 0.1f, 0.1f);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(oricon->AcceptLoad(box));
    EXPECT_FALSE(oricon->HasChildOricon());
    auto* inner = new CGLOricon;
    inner->SetDimensions(0.1f, 0.1f, 0.1f);
    doc.AddElement(inner, TRUE);
    ASSERT_TRUE(oricon->AcceptLoad(inner));
    EXPECT_TRUE(oricon->HasChildOricon());
}

// CheckChildren starts at 1 for the container itself. The stock carton adds nothing, and the box
// and inner container together raise it to 2. On the pallet those 2 and the inner carton's 1 make
// 3. The pallet adds itself only in box form, giving 4, and SumInstructionValue drops from 1 to 0
// at the same moment, so the pallet is counted as one kind of unit or the other.
TEST_F(OriconStockTest, CaseAndPalletUnitsCountTheContainerAndItsPlacedLoads) {
    EXPECT_EQ(oricon->SumInstructionValue(), 0);
    EXPECT_EQ(oricon->CheckChildren(), 1);
    oricon->AcceptLoad(NewCarton("P1", 4, 2, 2));  // into the stock: not a placed load
    EXPECT_EQ(oricon->CheckChildren(), 1);
    auto* box = new CGLBox;
    box->SetDimensions(0.1f, 0.1f, 0.1f);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(oricon->AcceptLoad(box));
    auto* inner = new CGLOricon;
    inner->SetDimensions(0.1f, 0.1f, 0.1f);
    doc.AddElement(inner, TRUE);
    ASSERT_TRUE(oricon->AcceptLoad(inner));
    EXPECT_EQ(oricon->CheckChildren(), 2);

    // A pallet carrying the container and an inner carton; the box form counts as a case unit.
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 9, &doc, nullptr);
    pallet->SetDimensions(2.0f, 2.0f, 2.0f);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(pallet->AcceptLoad(oricon));
    CGLBoxOfCarton* inners = NewCarton("P2", 2, 2, 2);
    inners->SetPackUnitText("inner");
    ASSERT_TRUE(pallet->AcceptLoad(inners));
    EXPECT_EQ(inners->CheckChildren(), 1);
    EXPECT_EQ(pallet->CheckChildren(), 3);
    EXPECT_EQ(pallet->SumInstructionValue(), 1);
    pallet->SetForm(CGLPallet::FORM_BOX);
    EXPECT_EQ(pallet->CheckChildren(), 4);
    EXPECT_EQ(pallet->SumInstructionValue(), 0);
    // The base class on its own is a pallet unit and not a case unit, the reverse of the folding
    // container tested first.
    CGLPalletOfBara bara;
    EXPECT_EQ(bara.SumInstructionValue(), 1);
    EXPECT_EQ(bara.CheckChildren(), 0);
}

TEST(OriconForms, FormsDecideSelectionAndWidth) {
    CGLOricon oricon;
    EXPECT_EQ(oricon.GetPackUnit(), 1);
    oricon.SetDimensions(0.6f, 0.3f, 0.4f);
    oricon.SetRotation(0, 90, 0);
    // The qualified call bypasses the container's own GetWidth and keeps the base result for the
    // turned load. Forms other than 3 must agree with it, so it has to be read after the rotation
    // is set.
    const float rotatedWidth = oricon.CGLPalletOfBara::GetWidth();
    for (int form = 0; form <= 4; ++form) {
        oricon.SetForm(form);
        // Forms 2 and 4 are the two that cannot be selected.
        EXPECT_EQ(oricon.CanBeSelected(), form == 2 || form == 4 ? 0 : 1) << form;
        EXPECT_FLOAT_EQ(oricon.GetWidth(), form == 3 ? oricon.GetLength() : rotatedWidth) << form;
    }
}

// Out-of-range values are pulled to the nearer bound and not rejected: 40 becomes 24, 1 becomes 3,
// and 12 passes unchanged.
TEST(OriconForms, TheColumnDivisionStaysWithinThreeAndTwentyFour) {
    CGLOricon oricon;
    EXPECT_EQ(oricon.GetDivision(), 6);
    for (auto [typed, kept] : std::vector<std::pair<int, int>>{{40, 24}, {1, 3}, {12, 12}}) {
        oricon.SetDivision(typed);
        EXPECT_EQ(oricon.GetDivision(), kept) << typed;
    }
    EXPECT_EQ(oricon.ApplyProperties(), 1);
}

TEST(OriconForms, DefaultsAreAWhiteFrameAndHiddenContents) {
    CGLOricon oricon;
    // With channels no greater than 1, a sum of 3 is reached only when all three are full.
    EXPECT_EQ(oricon.GetColor2Red() + oricon.GetColor2Green() + oricon.GetColor2Blue(), 3.0f);
    EXPECT_EQ(oricon.GetDrawChildOricon(), 0);
    EXPECT_EQ(oricon.IsInUse(), 0);
}

// ---- Record --------------------------------------------------------------------------------------

namespace {

// Fixes the width of every number in the hand-built record at 32 bits.
void Int(CArchive& ar, int v) { ar << int32_t(v); }

// The element and pallet parts of a container, then a container part of the version given with
// recognisable values; the fields the version does not hold are left out.
std::vector<uint8_t> OriconRecord(int version) {
    // Builds the expected bytes by hand, so that the reader is checked against a layout that does
    // not come from the container's own Serialize.
    CGLOricon base;
    base.SetBoxFlagText("PALLET-BRANCH");
    base.SetAutoColorByName(0);
    base.SetShiwakeCode("SHIWAKE");  // the pallet part holds it too
    CArchive out;
    // The qualified call writes only the base part; an unqualified one would add the container's
    // own part as well.
    base.CGLPalletOfBara::Serialize(out);
    Int(out, version);
    // Up to version 6 the container part carries its own branch code. It differs from the one in
    // the pallet part, so a test can tell which of the two was kept.
    if (version < 7) out << CString("10110");
    out << CString("SHIWAKE");
    if (version > 1) Int(out, 9);
    // This flag exists only in versions 3 and 4. A version 3 record therefore ends with the
    // division 9 and this 1, while version 6 has the two marks and the in-use flag after the 9.
    if (version > 2 && version < 5) Int(out, 1);
    if (version > 3) Int(out, 1), Int(out, 1);
    if (version > 5) Int(out, 1);
    // Two object slots, both written as null. The version 8 test sees one of them as a null saved
    // DXF file.
    if (version > 7) out.WriteObject(nullptr), out.WriteObject(nullptr);
    return out.GetBuffer();
}

} // namespace

TEST(OriconRecord, TheCurrentVersionReadsEveryFieldAndWritesTheSameBytes) {
    ScratchDir dir;
    const std::vector<uint8_t> fixture = OriconRecord(8);
    CGLOricon oricon;
    CArchive in(fixture);
    oricon.Serialize(in);
    // Reaching the end shows that no field was skipped, which the value checks alone could miss.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(oricon.GetBunkiCode(), "PALLET-BRANCH");
    EXPECT_EQ(oricon.GetShiwakeCode(), "SHIWAKE");
    EXPECT_EQ(oricon.GetDivision(), 9);
    EXPECT_EQ(oricon.GetShowMarkInBlue(), 1);
    EXPECT_EQ(oricon.GetShowPendingInRed(), 1);
    EXPECT_EQ(oricon.IsInUse(), 1);
    EXPECT_EQ(oricon.GetSavedDxfFile(), nullptr);
    CArchive again;
    oricon.Serialize(again);
    const std::vector<uint8_t> written = again.GetBuffer();
    // The sizes must match before the loop indexes both buffers with one counter.
    ASSERT_EQ(written.size(), fixture.size());
    // The casts to int make a failure print numbers instead of characters, and the assertion stops
    // at the first differing byte.
    for (size_t i = 0; i < fixture.size(); ++i) ASSERT_EQ(int(written[i]), int(fixture[i])) << "byte " << i;
}

TEST(OriconRecord, OlderVersionsReadTheFieldsTheyHold) {
    ScratchDir dir;
    struct Case {
        int version;
        const char* branch;
        int drawChildren, inUse, marks;
    };
    // Version 3 has no marks and no in-use flag, so these stay 0. Version 6 has no draw-children
    // flag but still overrides the branch code with "10110". From version 7 on, the pallet part's
    // code stands.
    for (const Case& c : {Case{3, "10110", 1, 0, 0}, Case{6, "10110", 0, 1, 1}, Case{7, "PALLET-BRANCH", 0, 1, 1}}) {
        const std::vector<uint8_t> fixture = OriconRecord(c.version);
        // A new container for each version, so a field missing from the record shows its default
        // and not the value read for the previous version.
        CGLOricon oricon;
        CArchive in(fixture);
        oricon.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd()) << c.version;
        EXPECT_EQ(oricon.GetBunkiCode(), c.branch) << c.version;
        EXPECT_EQ(oricon.GetDrawChildOricon(), c.drawChildren) << c.version;
        EXPECT_EQ(oricon.IsInUse(), c.inUse) << c.version;
        EXPECT_EQ(oricon.GetShowMarkInBlue(), c.marks) << c.version;
        EXPECT_EQ(oricon.GetDivision(), 9) << c.version;
        EXPECT_EQ(oricon.GetShiwakeCode(), "SHIWAKE") << c.version;
    }
}

TEST(OriconParameters, TheContainerAddsItsFourParameters) {
    CGLOricon oricon;
    CPtrList list;
    oricon.BuildParameterList(&list);
    for (const char* name : {"CycleTime", "BunkiCode", "ShiwakeCode", "Division", "KenpinKubun"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
}

// ---- Drawing -------------------------------------------------------------------------------------

namespace {

// Prepares a container with a green first colour and a white second one under a view from above,
// so the pixels tell which colour was used.
class OriconDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CGLOricon oricon;

    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        oricon.SetDimensions(1.2f, 0.4f, 0.8f);
        oricon.SetAutoColorByName(0);
        oricon.SetColor1(0, 1, 0);
        oricon.SetColor2(1, 1, 1);
        GlTestContext::Get()->ResetToPlanView(1.0);
    }
    void TearDown() override {
        // Google Test runs TearDown even when SetUp has skipped, so the context may be null here.
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // Starts from a fresh view for every call, draws, and reads the pixel over the container's
    // origin, which in plan view shows its floor.
    std::array<uint8_t, 4> FloorPixel() {
        GlTestContext::Get()->ResetToPlanView(1.0);
        oricon.Draw(nullptr, 1, 1);
        const auto w = GlTestContext::Get()->Project(0.0, 0.0, 0.0);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    }
};

} // namespace

// The floor is first green (colour 1), turns red once work is pending, and turns blue when a mark
// is set as well. The pending list is still there in the last step, so the mark takes precedence.
TEST_F(OriconDrawTest, PendingWorkShowsRedAndAMarkShowsBlue) {
    auto plain = FloorPixel();
    EXPECT_EQ(plain[0], 0);
    EXPECT_EQ(plain[1], 255);
    oricon.SetShowPendingInRed(1);
    auto* pending = new CObList;
    pending->AddTail(new CGLBox);
    // The list and its box are handed over to the container; the test keeps no ownership.
    oricon.SetPendingList(pending);
    auto red = FloorPixel();
    EXPECT_EQ(red[0], 255);
    // The OR is zero only when both channels are zero, so the colour is pure red.
    EXPECT_EQ(red[1] | red[2], 0);
    oricon.SetShowMarkInBlue(5);
    oricon.SetMarkValue(3);
    auto blue = FloorPixel();
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[0] | blue[1], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OriconDrawTest, EveryFormDrawsOnTheSpot) {
    for (int form = 0; form <= 4; ++form) {
        oricon.SetForm(form);
        auto pixel = FloorPixel();
        EXPECT_NE(pixel[0] | pixel[1] | pixel[2], 0) << form;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << form;
    }
}

TEST_F(OriconDrawTest, TheBoxCartsSidesAreClosedWhereTheCageCartsAreMesh) {
    // Seen from the side (along -z): a point of the near side between the cage's posts and bars
    // (the container is 1.2 long, 0.4 wide, 0.8 high).
    auto sidePixel = [&](int form) {
        oricon.SetForm(form);
        GlTestContext* gl = GlTestContext::Get();
        gl->Reset();
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        // glOrtho multiplies the current matrix, so the Reset above must come first. The
        // projection is parallel along z, which means the z given to Project does not move the
        // pixel being read.
        glOrtho(-1.0, 1.0, -1.0, 1.0, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        oricon.Draw(nullptr, 1, 1);
        // Between two bars of the near side, away from the floor board and the shelf.
        const auto w = gl->Project(-0.48, 0.26, 0.4);
        return gl->ReadPixel(int(w[0]), int(w[1]));
    };
    const auto cage = sidePixel(2);
    // Black is the background, visible through the mesh.
    EXPECT_EQ(cage[0] | cage[1] | cage[2], 0);
    const auto boxCart = sidePixel(4);
    EXPECT_EQ(boxCart[0] & boxCart[1] & boxCart[2], 255);  // colour 2, white
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Colour 2 has a different value in each channel. Pending work shows only its red, 0.6 * 255 =
// 153, and a mark only its blue, 0.4 * 255 = 102. Its full green would show up at once if the
// whole colour were used.
TEST_F(OriconDrawTest, TheMarksTakeTheirChannelFromColourTwo) {
    oricon.SetColor2(0.6f, 1.0f, 0.4f);
    oricon.SetShowPendingInRed(1);
    auto* pending = new CObList;
    pending->AddTail(new CGLBox);
    oricon.SetPendingList(pending);
    auto red = FloorPixel();
    EXPECT_NEAR(red[0], 153, 1);
    EXPECT_EQ(red[1] | red[2], 0);
    oricon.SetShowMarkInBlue(1);
    oricon.SetMarkValue(3);
    auto blue = FloorPixel();
    EXPECT_NEAR(blue[2], 102, 1);
    EXPECT_EQ(blue[0] | blue[1], 0);
    oricon.SetMarkValue(0);  // no mark: the pending red again
    EXPECT_NEAR(FloorPixel()[0], 153, 1);
}

// The getters depend on a preceding Draw, which stores the points. A quarter turn about y carries
// (0.7, 0, 0) to (0, 0, -0.7), so the point ahead lies at z = 2.0 - 0.7 = 1.3.
TEST_F(OriconDrawTest, TheDrawingCachesTheOriginAndAPointAheadAsWorldPoints) {
    GlTestContext::Get()->Reset();  // the modelview is the world
    oricon.SetPosition(1.0f, 0.5f, 2.0f);
    oricon.SetRotation(0, 90, 0);
    oricon.Draw(nullptr, 1, 1);
    // Taking a member pointer lets one check serve all three getters, which share a signature.
    auto expectPoint = [&](void (CGLOricon::*get)(float*, float*, float*), float ex, float ey, float ez) {
        float x = 0, y = 0, z = 0;
        (oricon.*get)(&x, &y, &z);
        EXPECT_NEAR(x, ex, 1e-5);
        EXPECT_NEAR(y, ey, 1e-5);
        EXPECT_NEAR(z, ez, 1e-5);
    };
    expectPoint(&CGLOricon::GetPosition, 1.0f, 0.5f, 2.0f);
    expectPoint(&CGLOricon::GetExitPosition, 1.0f, 0.5f, 1.3f);  // (0.7, 0, 0) turned about y
    expectPoint(&CGLOricon::GetCenterPosition, 1.0f, 0.5f, 1.3f);

    // A carrier that places no loads answers where it stands: the cached points again.
    CGLElement standing;
    // Its position differs from the cached points, so an answer taken from the carrier's own place
    // would fail the check.
    standing.SetPosition(4.0f, 0.0f, 6.0f);
    oricon.SetParent(&standing);
    expectPoint(&CGLOricon::GetExitPosition, 1.0f, 0.5f, 1.3f);
    expectPoint(&CGLOricon::GetPosition, 1.0f, 0.5f, 2.0f);
    // Each override returns its own numbers, which shows which getter asks which method: position
    // the first, exit position the second, centre position the third.
    class Placing : public CGLElement {
    public:
        void GetLoadPositionFor(CGLElement*, float* x, float* y, float* z) override { *x = 1, *y = 2, *z = 3; }
        void GetLoadPositionFor2(CGLElement*, float* x, float* y, float* z) override { *x = 4, *y = 5, *z = 6; }
        void GetLoadPositionFor3(CGLElement*, float* x, float* y, float* z) override { *x = 7, *y = 8, *z = 9; }
    } placing;
    oricon.SetParent(&placing);
    expectPoint(&CGLOricon::GetPosition, 1, 2, 3);
    expectPoint(&CGLOricon::GetExitPosition, 4, 5, 6);
    expectPoint(&CGLOricon::GetCenterPosition, 7, 8, 9);
    // Both carriers are locals that die before the fixture's container does, so the pointer must
    // not be left behind.
    oricon.SetParent(nullptr);
}

namespace {

// A flat triangle figure that notes as whom it is drawn.
class ProbeFigure : public CGL3DSGraphic {
public:
    CGLElement* parentWhileDrawn = nullptr;
    int numberWhileDrawn = 0;

    // One triangle 0.2 wide with its normals pointing up, enough to give the drawing a measurable
    // width.
    ProbeFigure() {
        SetScale(1.0f, 1.0f, 1.0f);
        for (auto [x, z] : {std::pair{-0.1f, -0.1f}, std::pair{0.1f, -0.1f}, std::pair{0.0f, 0.1f}}) {
            Vertex v;
            v.x = x, v.z = z, v.ny = 1.0f;
            GetVertices().push_back(v);
        }
        Material m;
        m.indices = {0, 1, 2};
        m.triangles.resize(1);
        GetMaterials().push_back(m);
    }
    // Notes the parent and number during the call, because the container lends them only while it
    // draws the figure.
    void Draw(DrawingView* view, int showAll, int solid) override {
        parentWhileDrawn = GetParent();
        numberWhileDrawn = GetElementNumber();
        CGL3DSGraphic::Draw(view, showAll, solid);
    }
};

// The width in pixels of everything the container draws in the plan view.
double DrawnWidth(CGLOricon& oricon) {
    GlTestContext::Get()->ResetToPlanView(1.0);
    // The extremes start reversed. If nothing is drawn the result is hugely negative, and the
    // check for a positive width fails.
    double low = 1e9, high = -1e9;
    // Feedback reports vertices in window coordinates, so the difference in x is already in
    // pixels.
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { oricon.Draw(nullptr, 1, 1); }))
        for (const auto& v : p.vertices) low = std::min(low, double(v[0])), high = std::max(high, double(v[0]));
    return high - low;
}

} // namespace

TEST_F(OriconDrawTest, AFigureIsDrawnAtTheContainersScaleAsTheContainer) {
    auto* figure = new ProbeFigure;
    oricon.Set3dsModel(figure);
    oricon.SetElementNumberOnly(77);
    const double plain = DrawnWidth(oricon);
    EXPECT_GT(plain, 0.0);
    EXPECT_EQ(figure->parentWhileDrawn, &oricon);
    EXPECT_EQ(figure->numberWhileDrawn, 77);
    EXPECT_EQ(figure->GetParent(), nullptr);  // only for the drawing
    oricon.SetScaleX(2.0f);
    // Doubling the x scale doubles the drawn width; the tolerance is one pixel.
    EXPECT_NEAR(DrawnWidth(oricon), 2 * plain, 1.0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// ---- Sheet ---------------------------------------------------------------------------------------

TEST_F(OriconStockTest, TheSheetEditsTheDivisionsAndShowsTheStock) {
    oricon->AcceptLoad(NewCarton("AB", 4, 2, 2));
    ASSERT_EQ(oricon->EditProperties(), 1);
    CGeneralDialog* sheet = oricon->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Oricon Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Oricon");
    // No message box may appear while the sheet opens; one that does fails the test with its text.
    for (const MessageBoxRecord& box : ui.MessageBoxes()) ADD_FAILURE() << box.text;
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    std::vector<std::string> labels;
    for (const CString& label : page.m_strParamLabel) labels.push_back(label.str());
    for (const char* label : {"区分1", "区分2", "区分3", "分流代码", "目标设备的条形码", "分割数(圆柱)"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    CGeneralDialogPage7* cartons = oricon->GetCartonPage();
    ASSERT_NE(cartons, nullptr);
    EXPECT_GE(sheet->GetPageIndex(cartons), 0);
    EXPECT_EQ(cartons->GetLoadAt(0), oricon->GetStockList().GetHead());

    // Finds a row by its label, so the test does not depend on the order of the rows. A label that
    // is absent would give the row after the last one, so use only labels checked above.
    auto row = [&](const char* label) {
        return int(std::find(labels.begin(), labels.end(), label) - labels.begin());
    };
    page.m_strParam[row("区分2")] = "KENPIN";
    page.m_nParam[row("分割数(圆柱)")] = 40;
    // Values set in the page's fields reach the container through OK. The division goes through
    // the same limits as SetDivision, so 40 arrives as 24.
    sheet->OnOKButton();
    EXPECT_EQ(oricon->GetKenpinKubun(), "KENPIN");
    EXPECT_EQ(oricon->GetDivision(), 24);
}
