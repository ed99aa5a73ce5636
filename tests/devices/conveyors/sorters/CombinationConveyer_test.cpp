// The sorting-line builder: command 33801 through the document's real command table, the wizard
// driven as a planner drives it, the parameter file, and the line the click lays out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/doc/PlacementOperations.h"
#include "devices/conveyors/sorters/CombinationConveyer.h"
#include "devices/conveyors/sorters/CombinationConveyorWizard.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"
#include "devices/conveyors/sorters/SortingLineCommand.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using W = CombinationConveyorWizard;

// Answers the document's question for the floor point with a fixed one. It stays at the origin in
// these tests, so the x and z values expected after a click are measured from 0.
class ClickHost : public CDocumentHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = clickX, z = clickZ;
        return true;
    }
    float clickX = 0.0f, clickZ = 0.0f;
};

// The wizard's fields as a planner types them.
struct Entries {
    // With these numbers the positions can be worked out by hand. Half the width plus the branch
    // length, 0.4 + 0.6, puts the start of the first segment 1.0 from the main line's centre.
    const char* width = "0.8";
    const char* speed = "0.5";
    const char* count = "2";
    const char* interval = "1.0";
    const char* branchLength = "0.6";
    const char* first = "1.0";
    const char* last = "1.0";
    const char* lengths[3] = {"1.0", "1.0", "1.0"};
    const char* angles[3] = {"20", "10", "5"};
};

class CombinationConveyerTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&clickHost);
        // The tests run the command through this table, so the document has to register its
        // handlers before RunCommand is used.
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // ASSERT_TRUE returns from this helper alone, so after a refused text Fill goes on with the
    // next field. The control's id is printed to tell which one failed.
    static void Type(W& w, UINT id, const char* text) { ASSERT_TRUE(w.UserSetText(id, text)) << id; }
    // The radio buttons are not touched, so a filled wizard keeps its opening choice of both sides
    // and three segments.
    static void Fill(W& w, const Entries& e) {
        Type(w, W::IDC_WIDTH, e.width);
        Type(w, W::IDC_SPEED, e.speed);
        Type(w, W::IDC_BRANCH_COUNT, e.count);
        Type(w, W::IDC_BRANCH_INTERVAL, e.interval);
        Type(w, W::IDC_BRANCH_LENGTH, e.branchLength);
        Type(w, W::IDC_FIRST_LENGTH, e.first);
        Type(w, W::IDC_LAST_LENGTH, e.last);
        const UINT lengths[3] = {W::IDC_FIRST_SEGMENT_LENGTH, W::IDC_SECOND_SEGMENT_LENGTH, W::IDC_THIRD_SEGMENT_LENGTH};
        const UINT angles[3] = {W::IDC_FIRST_SEGMENT_ANGLE, W::IDC_SECOND_SEGMENT_ANGLE, W::IDC_THIRD_SEGMENT_ANGLE};
        for (int k = 0; k < 3; ++k) {
            Type(w, lengths[k], e.lengths[k]);
            Type(w, angles[k], e.angles[k]);
        }
    }
    // Command 33801 with the script run in the wizard, as the menu runs it.
    void RunCommand(const std::function<void(W&)>& script) {
        // The script is queued first because Execute does not return until the modal wizard has
        // closed. The cast holds because this command opens no other dialog before the wizard.
        host.ScriptModal([script](CDialog& d) { script(static_cast<W&>(d)); });
        ASSERT_TRUE(commands.Execute(ID_MAKE_SORTING_CONVEYORS));
    }
    // Copies the pointers in the order of the model list, which the tests read as the order of
    // creation.
    std::vector<CGLElement*> Model() const {
        std::vector<CGLElement*> elements;
        for (CObject* o : doc.GetModelList()) elements.push_back(static_cast<CGLElement*>(o));
        return elements;
    }
    void Build(int count, double interval, double first, double last, int type, int segments,
               const double* lengths = kLengths, const double* angles = kAngles) {
        // Goes round the wizard and its checks, so a test can pass values such as branch type 4.
        // Width 0.8, speed 0.5 and branch length 0.6 are fixed here and match the default Entries.
        CCombinationConveyer builder(&doc, count, interval, 0.8, first, last, 0.5, 0.6, type, segments, lengths,
                                     angles);
        builder.Build(0.0f, 0.0f, 0.0f);
    }
    // A running total for the whole test; tests with several cases compare it with the count taken
    // before each case.
    size_t Boxes() const { return host.MessageBoxes().size(); }

    static constexpr double kLengths[3] = {1.0, 1.0, 1.0};
    static constexpr double kAngles[3] = {20.0, 10.0, 5.0};

    // Members are destroyed in reverse order, so the document goes before the click host it points
    // to, and the scope goes before the UI host it refers to.
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    ClickHost clickHost;
    CKorvexDoc doc;
    CCommandTable commands;
};

TEST_F(CombinationConveyerTest, TheCommandKeepsTheWizardValuesAndTheNextClickLaysOutTheLineOnce) {
    RunCommand([](W& w) {
        Fill(w, Entries{});
        ASSERT_TRUE(w.UserClick(IDOK));
    });
    // OK only stores the values and arms the click; the model must stay empty until the planner
    // picks the place.
    EXPECT_TRUE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    // The kept values: branch count, type, connection count; interval, width, first and last
    // length, speed, branch length, the segment lengths, the segment angles.
    const CIntArray& integers = doc.GetSortingLineIntegers();
    const CDoubleArray& doubles = doc.GetSortingLineDoubles();
    EXPECT_EQ(std::vector<int>(integers.vec().begin(), integers.vec().end()), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(std::vector<double>(doubles.vec().begin(), doubles.vec().end()),
              (std::vector<double>{1.0, 0.8, 1.0, 1.0, 0.5, 0.6, 1.0, 1.0, 1.0, 20.0, 10.0, 5.0}));
    doc.OnPlacementClick();
    EXPECT_EQ(integers.GetSize(), 0);
    EXPECT_EQ(doubles.GetSize(), 0);
    const std::vector<CGLElement*> e = Model();
    // One infeed, two decision points with six segments each, one interval conveyor and one
    // outfeed: 1 + 2 * 7 + 1 + 1 = 17.
    ASSERT_EQ(e.size(), 17u);

    // Creation order, names and classes.
    // One running number across the prefixes.
    const char* prefixes[17] = {"CONVEYER_", "DECISION_POINT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_",
                                "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_",
                                "CONVEYER_", "DECISION_POINT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_",
                                "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_", "STRAIGHT_CONVEYER_",
                                "CONVEYER_"};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i]->GetName(), FormatString("%s%05d", prefixes[i], int(i + 1))) << i;
    // A decision point is followed directly by its six segments, so the first takes places 1 to 7,
    // the interval conveyor 8, the second point 9 to 15 and the outfeed 16.
    CGLElement *infeed = e[0], *dp1 = e[1], *interval = e[8], *dp2 = e[9], *outfeed = e[16];
    EXPECT_EQ(dp1->GetRuntimeClass(), RUNTIME_CLASS(CGLDecisionPointConveyer3));
    EXPECT_EQ(dp2->GetRuntimeClass(), RUNTIME_CLASS(CGLDecisionPointConveyer3));
    for (CGLElement* c : {infeed, interval, outfeed}) EXPECT_EQ(c->GetRuntimeClass(), RUNTIME_CLASS(CGLConveyer));

    // The main line along x, linked in order.
    const float xs[5] = {0.0f, 0.9f, 1.8f, 2.7f, 3.6f};
    CGLElement* line[5] = {infeed, dp1, interval, dp2, outfeed};
    for (int i = 0; i < 5; ++i) {
        // The positions are centres, with the infeed's centre on the clicked point. Neighbours lie
        // half of both lengths apart: 0.5 + 0.4 = 0.9 from the infeed to the first point, and the
        // same again for the rest.
        EXPECT_NEAR(line[i]->GetX(), xs[i], 1e-4) << i;
        EXPECT_FLOAT_EQ(line[i]->GetWidth(), 0.8f) << i;
        EXPECT_FLOAT_EQ(line[i]->GetSpeed(), 0.5f) << i;
        // The links must agree in both directions, and the two outer ends of the line stay open.
        EXPECT_EQ(line[i]->GetPreviousDevice(), i ? line[i - 1] : nullptr) << i;
        EXPECT_EQ(line[i]->GetNextDevice(), i < 4 ? line[i + 1] : nullptr) << i;
    }
    auto* point = static_cast<CGLDecisionPointConveyer*>(dp1);
    // The decision point is as long as the line is wide, 0.8, and the branches leave at its
    // middle, which gives 0.4 before and 0.4 after.
    EXPECT_FLOAT_EQ(point->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(point->GetStartLength(), 0.4f);
    EXPECT_FLOAT_EQ(point->GetEndLength(), 0.4f);
    // Measured from the centre of the main line: half the width, 0.4, plus the branch length of
    // 0.6.
    EXPECT_FLOAT_EQ(point->GetBranchLength(), 1.0f);
    EXPECT_FLOAT_EQ(point->GetBranchLength2(), 1.0f);

    // Each decision point's six segments at its x: left 1, right 1, left 2, right 2, left 3, right 3.
    const double dz[3] = {1.4698463, 2.4320965, 3.4225978}, dy[3] = {0.1710, 0.4288, 0.5592};
    for (CGLElement* dp : {dp1, dp2}) {
        // The segments start right after their decision point, at place 2 for the first and 10 for
        // the second.
        const size_t first = dp == dp1 ? 2 : 10;
        const double top = dp->GetY() + dp->GetHeight();
        for (int k = 0; k < 3; ++k) {
            for (int side = 0; side < 2; ++side) {
                // The two sides alternate, so a segment's place is the first one plus twice its
                // number, plus one for the right side.
                CGLElement* s = e[first + 2 * k + side];
                SCOPED_TRACE(testing::Message() << s->GetName() << " k " << k << " side " << side);
                EXPECT_NEAR(s->GetX(), dp->GetX(), 1e-4);
                // The distance is to the segment's centre and adds up the level reach of those
                // before it. For k = 1 it is 1.0 + cos 20 + 0.5 * cos 10 = 2.4321. Left lies at
                // negative z.
                EXPECT_NEAR(s->GetZ(), side == 0 ? -dz[k] : dz[k], 1e-4);
                // The drop below the decision point's top adds up in the same way with sines: 0.5
                // * sin 20 = 0.1710 for the first segment, and sin 20 + 0.5 * sin 10 = 0.4288 for
                // the second.
                EXPECT_NEAR(top - s->GetY(), dy[k], 1e-4);
                EXPECT_FLOAT_EQ(s->GetHeight(), 0.0f);
                EXPECT_FLOAT_EQ(s->GetYRotation(), side == 0 ? 90.0f : -90.0f);
                // A segment is tilted by its own angle and not by the sum of the angles before it.
                // The sign changes with the side because the segments are turned to face opposite
                // ways, so both sides slope down outwards.
                EXPECT_NEAR(s->GetXRotation(), side == 0 ? -kAngles[k] : kAngles[k], 1e-4);
                EXPECT_EQ(static_cast<CGLConveyer*>(s)->GetLegs(), 0);
                CGLElement* before = k ? e[first + 2 * (k - 1) + side] : nullptr;
                // Later segments are joined by the ordinary previous and next links, while the
                // first one hangs on the decision point's branch links: the second pair for the
                // left side, the first pair for the right.
                if (k) {
                    EXPECT_EQ(s->GetPreviousDevice(), before);
                    EXPECT_EQ(before->GetNextDevice(), s);
                } else if (side == 0) {
                    EXPECT_EQ(dp->GetBranchNextDevice2(), s);
                    EXPECT_EQ(s->GetPreviousBranchDevice2(), dp);
                } else {
                    EXPECT_EQ(dp->GetBranchNextDevice(), s);
                    EXPECT_EQ(s->GetPreviousBranchDevice(), dp);
                }
                if (k == 2) { EXPECT_EQ(s->GetNextDevice(), nullptr); }
            }
        }
    }

    // The click took the values; a second click builds nothing.
    EXPECT_FALSE(doc.IsPlacementPending());
    // The stored values were emptied by the first click, so a second one has nothing to build from
    // and must not lay another line over the first.
    doc.OnPlacementClick();
    EXPECT_EQ(doc.GetModelList().GetCount(), 17);
}

TEST_F(CombinationConveyerTest, CancelKeepsAnEarlierSetAndTheArmedClick) {
    RunCommand([](W& w) {
        Fill(w, Entries{});
        ASSERT_TRUE(w.UserClick(IDOK));
    });
    ASSERT_TRUE(doc.IsPlacementPending());
    // The cancelled wizard has a different branch count typed in, so the size of the line built
    // afterwards tells which set the document used.
    RunCommand([](W& w) {
        Type(w, W::IDC_BRANCH_COUNT, "5");
        ASSERT_TRUE(w.UserClick(IDCANCEL));
    });
    EXPECT_TRUE(doc.IsPlacementPending());
    doc.OnPlacementClick();
    EXPECT_EQ(doc.GetModelList().GetCount(), 17);  // two decision points, not five
}

// The variants of the line, built by the builder at (0, 0, 0) with width 0.8 and branch length 0.6.
TEST_F(CombinationConveyerTest, BranchTypesIntervalsAndMissingEndsShapeTheLine) {
    struct Case {
        const char* name;
        int count, type, segments;
        double interval, first, last;
        std::vector<const char*> classes;  // one letter per element: C conveyor, D point, S segment
    };
    const Case cases[] = {
        {"left only", 1, 2, 2, 1.0, 1.0, 1.0, {"C", "D", "S", "S", "C"}},
        {"right only", 1, 3, 2, 1.0, 1.0, 1.0, {"C", "D", "S", "S", "C"}},
        {"no interval", 2, 1, 1, 0.0, 1.0, 1.0, {"C", "D", "S", "S", "D", "S", "S", "C"}},
        {"no ends", 2, 1, 1, 1.0, 0.0, 0.0, {"D", "S", "S", "C", "D", "S", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one document. Closing it empties the model, so the element count and the
        // places in the list start from zero again.
        doc.OnCloseDocument();
        Build(c.count, c.interval, c.first, c.last, c.type, c.segments);
        const std::vector<CGLElement*> e = Model();
        // This has to be an ASSERT: the loops below use the table's letters and the model's
        // elements by the same index.
        ASSERT_EQ(e.size(), c.classes.size());
        std::vector<CGLDecisionPointConveyer*> points;
        for (size_t i = 0; i < e.size(); ++i) {
            const std::string kind = c.classes[i];
            // The cast relies on the letter in the table; the class of the collected points is
            // checked in the next loop.
            if (kind == "D") points.push_back(static_cast<CGLDecisionPointConveyer*>(e[i]));
            if (kind == "S") { EXPECT_TRUE(e[i]->GetName().str().starts_with("STRAIGHT_CONVEYER_")) << i; }
            if (kind == "C") { EXPECT_TRUE(e[i]->GetName().str().starts_with("CONVEYER_")) << i; }
        }
        for (CGLDecisionPointConveyer* p : points) {
            const CRuntimeClass* expected = c.type == 1   ? RUNTIME_CLASS(CGLDecisionPointConveyer3)
                                            : c.type == 2 ? RUNTIME_CLASS(CGLLeftDecisionPointConveyer)
                                                          : RUNTIME_CLASS(CGLDecisionPointConveyer);
            EXPECT_EQ(p->GetRuntimeClass(), expected);
            // Only left-sided points lack the first branch link and only right-sided ones lack the
            // second, so type 1 must have both.
            EXPECT_EQ(p->GetBranchNextDevice() != nullptr, c.type != 2);
            EXPECT_EQ(p->GetBranchNextDevice2() != nullptr, c.type != 3);
            // One segment per side leaves it without a next device.
            if (c.segments == 1) {
                for (CGLElement* s : {p->GetBranchNextDevice(), p->GetBranchNextDevice2()})
                    if (s) { EXPECT_EQ(s->GetNextDevice(), nullptr); }
            }
        }
        if (std::string(c.name) == "left only" || std::string(c.name) == "right only") {
            const double sign = c.type == 2 ? -1.0 : 1.0;
            // With one side only, the segments follow each other without alternating. The
            // distances equal those of the full line because lengths, angles and width are the
            // same; only the sign depends on the side.
            EXPECT_NEAR(e[2]->GetZ(), sign * 1.4698463, 1e-4);
            EXPECT_NEAR(e[3]->GetZ(), sign * 2.4320965, 1e-4);
        }
        // Without an interval conveyor the points are joined directly, and their centres are two
        // half lengths apart: 0.4 + 0.4 = 0.8.
        if (c.interval == 0.0) {
            EXPECT_EQ(points[0]->GetNextDevice(), points[1]);
            EXPECT_EQ(points[1]->GetPreviousDevice(), points[0]);
            EXPECT_NEAR(points[1]->GetX() - points[0]->GetX(), 0.8, 1e-4);
        }
        if (c.first == 0.0) {
            // The infeed is centred on the start point, so its end lies at half its length. With
            // length 0 that end is at 0, and the first decision point's centre is half its own
            // length, 0.4, further on.
            EXPECT_NEAR(points[0]->GetX(), 0.4, 1e-4);
            EXPECT_EQ(points[0]->GetPreviousDevice(), nullptr);
            EXPECT_EQ(points[1]->GetNextDevice(), nullptr);
        }
    }
}

TEST_F(CombinationConveyerTest, AnUnknownBranchTypeIsReportedAndEndsTheBuildAfterTheInfeed) {
    // Type 4 is one past the last known type. The infeed is made before the type is looked at, so
    // it stays in the model without a next device, and the error is shown once although two
    // branches were asked for.
    Build(2, 1.0, 1.0, 1.0, 4, 3);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("CombinationConveyer Class ERROR"));
    EXPECT_EQ(host.MessageBoxes()[0].caption, CString("ERROR"));
    const std::vector<CGLElement*> e = Model();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->GetName(), CString("CONVEYER_00001"));
    EXPECT_EQ(e[0]->GetNextDevice(), nullptr);
}

TEST_F(CombinationConveyerTest, ValidationListsEveryWrongFieldInOneMessage) {
    struct Case {
        // These texts replace single entries of an otherwise valid set, so the message may name no
        // other field. The values lie just outside the limits or at zero: 1001 branches, an angle
        // of 91 or -1, a length of 0.
        std::vector<std::pair<UINT, const char*>> typed;
        int segments;
        const char* message;
    };
    const Case cases[] = {
        {{{W::IDC_SPEED, "0"}, {W::IDC_THIRD_SEGMENT_ANGLE, "-1"}},
         3,
         "速度是1000以内的正数、\nThirdBranchChangle是从0到90之间的数字、\n请输入。"},
        // A hidden field is still checked.
        {{{W::IDC_THIRD_SEGMENT_LENGTH, "0"}}, 1, "ThirdBranchLength是1000以内的正数、\n请输入。"},
        {{{W::IDC_LAST_LENGTH, "1500"}}, 3, "LastLength是1000以内的正数、\n请输入。"},
        {{{W::IDC_WIDTH, "abc"}, {W::IDC_BRANCH_COUNT, "1001"}, {W::IDC_FIRST_SEGMENT_ANGLE, "91"},
          {W::IDC_FIRST_SEGMENT_LENGTH, "0"}},
         3,
         "Width是1000以内的正数、\nBranchCount是从1到1000的正数、\nFirstBranchChangle是从0到90之间的数字、\n"
         "FirstBranchLength是1000以内的正数、\n请输入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const size_t before = Boxes();
        host.ScriptModal([&](CDialog& d) {
            W& w = static_cast<W&>(d);
            Fill(w, Entries{});
            for (const auto& [id, text] : c.typed) Type(w, id, text);
            if (c.segments == 1) {
                // Choosing one segment hides the third segment's fields but does not clear them,
                // so the 0 typed before must still be reported.
                ASSERT_TRUE(w.UserClick(W::IDC_ONE_SEGMENT));
                ASSERT_FALSE(w.IsControlVisible(W::IDC_THIRD_SEGMENT_LENGTH));
            }
            // The click itself succeeds because the button can be pressed; the refusal shows in
            // the dialog staying open. Cancel is then needed to let DoModal return.
            ASSERT_TRUE(w.UserClick(IDOK));
            EXPECT_TRUE(w.IsOpen());
            ASSERT_TRUE(w.UserClick(IDCANCEL));
        });
        W wizard;
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(host.MessageBoxes().back().text, CString(c.message));
        EXPECT_EQ(host.MessageBoxes().back().caption, CString("ERROR"));
    }
}

// Reading and writing are both in binary mode, so the \r\n line ends of the parameter file are
// compared and stored byte for byte on every platform.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST_F(CombinationConveyerTest, SavedParametersAreTwoLinesAndReadBackIntoTheFields) {
    const std::string path = scratch.file("line.xml");
    // The file picker's answer has to be waiting before the script presses the save button.
    host.AnswerFile(CString(path.c_str()));
    host.ScriptModal([&](CDialog& d) {
        W& w = static_cast<W&>(d);
        Type(w, W::IDC_WIDTH, "0.75");
        Type(w, W::IDC_BRANCH_COUNT, "4");
        // The value passes through a float before it is written with six decimals, so 999.9
        // appears in the file as 999.900024. 0.75 is exact in binary and comes back unchanged.
        Type(w, W::IDC_FIRST_LENGTH, "999.9");
        ASSERT_TRUE(w.UserClick(W::IDC_RIGHT_SIDE));
        ASSERT_TRUE(w.UserClick(W::IDC_TWO_SEGMENTS));
        ASSERT_TRUE(w.UserClick(W::IDC_SAVE));
        // Saving does not depend on OK: the file is written at the click, and closing with Cancel
        // leaves it in place.
        ASSERT_TRUE(w.UserClick(IDCANCEL));
    });
    W writer;
    writer.DoModal();
    EXPECT_EQ(ReadBytes(path),
              "<?xml version=\"1.0\" ?>\r\n"
              "<combinationConveyer check=\"ConveyerWiz\" allWidth=\"0.750000\" allSpeed=\"1.000000\" "
              "firstLength=\"999.900024\" lastLength=\"1.000000\" branchInterval=\"1.000000\" branchCount=\"4\" "
              "branchLength=\"1.000000\" firstBranchAngle=\"15.000000\" firstBranchLength=\"1.000000\" "
              "secondBranchAngle=\"10.000000\" secondBranchLength=\"1.000000\" thirdBranchAngle=\"5.000000\" "
              "thirdBranchLength=\"1.000000\" type=\"3\" branchNum=\"2\" ></combinationConveyer>\r\n");
    ASSERT_EQ(host.FileRequests().size(), 1u);
    EXPECT_FALSE(host.FileRequests()[0].open);
    EXPECT_EQ(host.FileRequests()[0].defaultExt, CString("xml"));
    EXPECT_EQ(host.FileRequests()[0].filter, CString("xml(*.xml)|*.xml|全て(*.*)|*.*|"));

    // Read back into a fresh wizard: the "%f" texts, right side and two segments.
    host.AnswerFile(CString(path.c_str()));
    host.ScriptModal([&](CDialog& d) {
        W& w = static_cast<W&>(d);
        ASSERT_TRUE(w.UserClick(W::IDC_READ));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_WIDTH), CString("0.750000"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_FIRST_LENGTH), CString("999.900024"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_BRANCH_COUNT), CString("4"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_FIRST_SEGMENT_ANGLE), CString("15.000000"));
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_RIGHT_SIDE), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_BOTH_SIDES), 0);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TWO_SEGMENTS), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_THREE_SEGMENTS), 0);
        EXPECT_FALSE(w.IsControlVisible(W::IDC_THIRD_SEGMENT_LENGTH));
        EXPECT_TRUE(w.IsControlVisible(W::IDC_SECOND_SEGMENT_LENGTH));
        // OK must accept the texts as they were read back; 999.900024 is still below the limit of
        // 1000.
        ASSERT_TRUE(w.UserClick(IDOK));
    });
    W reader;
    ASSERT_EQ(reader.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(reader.GetWidth(), 0.75);
    EXPECT_EQ(reader.GetBranchType(), 3);
    EXPECT_EQ(reader.GetConnectionCount(), 2);
    EXPECT_EQ(reader.GetBranchCount(), 4);
    // Both pickers of a wizard without a saved model start in the data folder.
    EXPECT_EQ(host.FileRequests()[0].initialDir, ModelFolder(nullptr));
    // Request 0 came from the saving wizard and request 1 from the reading one.
    EXPECT_EQ(host.FileRequests()[1].initialDir, ModelFolder(nullptr));
}

TEST_F(CombinationConveyerTest, RefusedParameterFilesLeaveTheFieldsAsTheMembersHadThem) {
    // The root element's name, the order of attributes, the single quotes and the line breaks all
    // differ from a saved file, and it is still accepted. The branch count 12abc must be read as
    // its leading number, 12.
    const std::string good =
        "<other type='2' branchNum='1' thirdBranchLength='3' thirdBranchAngle='4' secondBranchLength='5'\n"
        " secondBranchAngle='6' firstBranchLength='7' firstBranchAngle='8' branchLength='9' branchCount='12abc'\n"
        " branchInterval='2.5' lastLength='1.5' firstLength='0.5' allSpeed='0.25' allWidth='0.6' check='ConveyerWiz'/>";
    struct Case {
        const char* name;
        std::string file, content;
        const char* message;  // %s: the path; null: no message
        const char* width;    // the width field afterwards
    };
    // A refused file puts the width back to 1, the value the wizard opened with, because the
    // fields are filled again from the members. The fourth case cuts the good text before
    // allWidth, so the earlier attributes are readable and the width alone is not a number.
    const Case cases[] = {
        {"any order and quoting", "a.xml", good, nullptr, "0.600000"},
        {"no check", "b.xml", "<x allWidth='2'/>", "读取了错误文件%s。\n check标签不存在。", "1"},
        {"check in other case", "c.xml", "<x check='conveyerwiz' allWidth='2'/>", "读取了错误文件%s。\n", "1"},
        {"width no number", "d.xml", good.substr(0, good.find("allWidth")) + "allWidth='wide' check='ConveyerWiz'/>",
         "Exception occurred", "1"},
        {"upper-case extension", "b.XML", good, "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.file(c.file);
        WriteBytes(path, c.content);
        const size_t before = Boxes();
        host.AnswerFile(CString(path.c_str()));
        host.ScriptModal([&](CDialog& d) {
            W& w = static_cast<W&>(d);
            Type(w, W::IDC_WIDTH, "7");  // unsaved typing is discarded by a read
            ASSERT_TRUE(w.UserClick(W::IDC_READ));
            // With the extension in capitals the file is not read at all: no message appears and
            // even the typed 7 stays, unlike in the other cases, where the fields are refilled.
            const std::string expected = std::string(c.name) == "upper-case extension" ? "7" : c.width;
            EXPECT_EQ(w.GetDlgItemText(W::IDC_WIDTH), CString(expected.c_str()));
            if (std::string(c.name) == "any order and quoting") {
                EXPECT_EQ(w.GetDlgItemText(W::IDC_BRANCH_COUNT), CString("12"));
                EXPECT_EQ(w.GetDlgItemText(W::IDC_THIRD_SEGMENT_ANGLE), CString("4.000000"));
                EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_LEFT_SIDE), 1);
                EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_ONE_SEGMENT), 1);
            }
            ASSERT_TRUE(w.UserClick(IDCANCEL));
        });
        W wizard;
        wizard.DoModal();
        // Null and empty text both mean that no message is expected. They must be sorted out here,
        // since a std::string cannot be made from a null pointer below.
        if (!c.message || !*c.message) {
            EXPECT_EQ(Boxes(), before);
            continue;
        }
        ASSERT_EQ(Boxes(), before + 1);
        std::string text = c.message;
        // The path is known only at run time, so it is put in for the %s here; a message without a
        // %s is compared as it stands.
        if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
        EXPECT_EQ(host.MessageBoxes().back().text, CString(text.c_str()));
    }
}

TEST_F(CombinationConveyerTest, ATypeFourFromAFileIsKeptAndStopsTheBuildAtTheClick) {
    const std::string path = scratch.file("four.xml");
    WriteBytes(path,
               "<?xml version=\"1.0\" ?>\r\n<combinationConveyer check=\"ConveyerWiz\" allWidth=\"0.8\" "
               "allSpeed=\"0.5\" firstLength=\"1\" lastLength=\"1\" branchInterval=\"1\" branchCount=\"2\" "
               "branchLength=\"0.6\" firstBranchAngle=\"20\" firstBranchLength=\"1\" secondBranchAngle=\"10\" "
               "secondBranchLength=\"1\" thirdBranchAngle=\"5\" thirdBranchLength=\"1\" type=\"4\" branchNum=\"3\" "
               "></combinationConveyer>\r\n");
    host.AnswerFile(CString(path.c_str()));
    RunCommand([](W& w) {
        ASSERT_TRUE(w.UserClick(W::IDC_READ));
        // No radio button changes and no picture is drawn for the unknown type.
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_BOTH_SIDES), 1);
        ControlPicture picture;
        w.DrawControl(W::IDC_PREVIEW, 600, 480, picture);
        EXPECT_TRUE(picture.lines.empty());
        // The wizard's checks do not cover the branch type, so OK takes the 4 from the file and it
        // reaches the builder at the click.
        ASSERT_TRUE(w.UserClick(IDOK));
    });
    doc.OnPlacementClick();
    ASSERT_GE(Boxes(), 1u);
    EXPECT_EQ(host.MessageBoxes().back().text, CString("CombinationConveyer Class ERROR"));
    ASSERT_EQ(doc.GetModelList().GetCount(), 1);
    // The wizard opens with a width of 1, so 0.8 on the infeed proves that the file's values were
    // used.
    EXPECT_FLOAT_EQ(Model()[0]->GetWidth(), 0.8f);
}

TEST_F(CombinationConveyerTest, TheLayoutFollowsTypeAndCountAndThePreviewItsBitmap) {
    host.ScriptModal([](CDialog& d) {
        W& w = static_cast<W&>(d);
        // Opening: both sides, three segments, every segment field shown.
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_BOTH_SIDES), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_THREE_SEGMENTS), 1);
        EXPECT_TRUE(w.IsControlVisible(W::IDC_THIRD_SEGMENT_ANGLE));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_FIRST_SEGMENT_ANGLE), CString("15"));
        // The arithmetic is in integers and the order matters: 131 * 8 = 1048, divided by 13 and
        // cut to 80. Dividing 8 by 13 first would give 0.
        EXPECT_EQ(w.GetControl(W::IDC_BRANCH_LENGTH_LABEL)->rect.top, 131 * 8 / 13);
        ASSERT_TRUE(w.UserClick(W::IDC_LEFT_SIDE));
        ASSERT_TRUE(w.UserClick(W::IDC_ONE_SEGMENT));
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_BOTH_SIDES), 0);
        EXPECT_FALSE(w.IsControlVisible(W::IDC_SECOND_SEGMENT_LENGTH));
        EXPECT_FALSE(w.IsControlVisible(W::IDC_PART3_LABEL));
        // With the left side chosen the width field is at 193 * 8 / 13 = 118; the right side moves
        // it down to 266 * 8 / 13 = 163.
        EXPECT_EQ(w.GetControl(W::IDC_WIDTH)->rect.top, 193 * 8 / 13);
        ASSERT_TRUE(w.UserClick(W::IDC_RIGHT_SIDE));
        EXPECT_EQ(w.GetControl(W::IDC_BRANCH_LENGTH_LABEL)->rect.top, 174 * 8 / 13);
        // The third segment's field is hidden while one segment is chosen, yet the layout must
        // move it too, so that it is in place when it is shown again.
        EXPECT_EQ(w.GetControl(W::IDC_THIRD_SEGMENT_LENGTH)->rect.top, 223 * 8 / 13);
        EXPECT_EQ(w.GetControl(W::IDC_WIDTH)->rect.top, 266 * 8 / 13);
        ASSERT_TRUE(w.UserClick(IDCANCEL));
    });
    W wizard;
    wizard.DoModal();
    // Rows are the branch types 1 to 3 and columns the segment counts 1 to 3, so type 2 with one
    // segment is bitmap 377.
    const UINT bitmaps[3][3] = {{295, 289, 288}, {377, 376, 291}, {296, 378, 294}};
    for (int type = 0; type <= 4; ++type)
        for (int count = 0; count <= 4; ++count) {
            // Both loops run one past the valid range at either end. The test for inside also
            // guards the table, as type 0 or 4 would index outside it; for those pairs the answer
            // must be 0.
            const bool inside = type >= 1 && type <= 3 && count >= 1 && count <= 3;
            EXPECT_EQ(W::PreviewBitmap(type, count), inside ? bitmaps[type - 1][count - 1] : 0u) << type << count;
        }
}

}  // namespace
