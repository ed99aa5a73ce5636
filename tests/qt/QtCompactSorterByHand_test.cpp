// A compact sorter line built in the desktop program as a planner builds one: the sorter placed
// from the device menu, an input added from its pop-up, a part source placed beside it and linked
// to the input with "与下一个设备相连" and a click on the input. The input takes loads from a
// conveyor or a worker only: saved and run, the source's box waits and the log says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QtPlannerLine.h"
#include "common/HostProgram.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/vehicles/GLTray.h"

namespace {

constexpr UINT kCompactSorter = 33229, kPartSource = 32855;

class QtCompactSorterByHandTest : public QtPlannerLine {
protected:
    // The item chosen in the element's own pop-up, with the element alone selected.
    void ChooseInPopup(CGLElement* e, const char* item, bool thenEscape = true) {
        // A piece is clicked half way along, clear of the trays at its start.
        // A section is clicked at its centre in the world.
        QPoint p = On(e);
        if (DynamicDownCast<CGLCompactSorter>(e)) {
            p = At(e->GetX() + e->GetLength() / 2, 0.5f, e->GetZ());
        } else if (e->GetParent()) {
            float x, y, z;
            e->GetCenterPosition(&x, &y, &z);
            p = At(x, y, z);
        }
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        Frame();
        ASSERT_EQ(w.Document().GetCurrentElement(), e);
        Choose({QString::fromUtf8(item)});
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        Frame();
        chooser.stop();
        ASSERT_TRUE(choices.empty()) << item;
        if (thenEscape) QTest::keyClick(w.gl, Qt::Key_Escape);
    }
    template <class T>
    T* Newest() {
        T* found = nullptr;
        for (CObject* o : w.Document().GetModelList())
            if (auto* e = DynamicDownCast<T>(o)) found = e;
        return found;
    }
    // Links from to the section with "与下一个设备相连" and a click on the section's centre.
    void ConnectToSection(CGLElement* from, CGLElement* section) {
        float x, y, z;
        section->GetCenterPosition(&x, &y, &z);
        ChooseInPopup(from, "与下一个设备相连(&N)", false);
        ASSERT_EQ(view->m_bConnectMode, 1);
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, At(x, y, z));
        Frame();
        QTest::keyClick(w.gl, Qt::Key_Escape);
    }
};

TEST_F(QtCompactSorterByHandTest, APartSourceIsLinkedToTheSortersInputByAClick) {
    CKorvexDoc& doc = w.Document();
    auto* sorter = DynamicDownCast<CGLCompactSorter>(Place(kCompactSorter, 0.0f));
    ASSERT_NE(sorter, nullptr);
    Click(sorter);
    ASSERT_EQ(doc.GetCurrentElement(), sorter);
    Choose({QString::fromUtf8("添加输入部件(&I)")});
    RightClick(sorter);
    chooser.stop();
    ASSERT_TRUE(choices.empty());
    CGLSorterInputSection* input = nullptr;
    for (CObject* o : doc.GetModelList())
        if (auto* in = DynamicDownCast<CGLSorterInputSection>(o)) input = in;
    ASSERT_NE(input, nullptr);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    CGLElement* source = Place(kPartSource, -3.0f, 3.0f);
    ASSERT_NE(source, nullptr);
    float x, y, z;
    input->GetCenterPosition(&x, &y, &z);
    Click(source);
    Choose({kConnectToNext});
    RightClick(source);
    chooser.stop();
    ASSERT_TRUE(choices.empty());
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, At(x, y, z));
    Frame();
    ASSERT_EQ(source->GetNextDevice(), input);

    const std::string model = w.scratch.file("sorter.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(model.c_str())));
    int status = -1;
    const std::string out = RunHostProgram(w.scratch, model + " --seconds 60", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find(source->GetName().str() + " can not put loads here"), std::string::npos) << out;
}

// Two pieces closed into a loop through their pop-ups, a tray on each, an input fed by a conveyor
// and an output leading to a sink: saved and run, the boxes ride round and leave by the output.
TEST_F(QtCompactSorterByHandTest, TwoPiecesLinkedIntoALoopSortTheirLoadsToTheOutput) {
    CKorvexDoc& doc = w.Document();
    auto* a = DynamicDownCast<CGLCompactSorter>(Place(kCompactSorter, -1.0f, 0.0f));
    auto* b = DynamicDownCast<CGLCompactSorter>(Place(kCompactSorter, -1.0f, -3.0f));
    ASSERT_TRUE(a && b);
    ConnectByContextMenu(a, b);
    ConnectByContextMenu(b, a);
    ASSERT_EQ(a->GetNextDevice(), b);
    ASSERT_EQ(b->GetNextDevice(), a);
    // The trays ride at the pieces' speed: slow enough (as set in the pieces' sheets) for a box to
    // slide onto a 0.192 m tray from the conveyor's feeder.
    for (CGLCompactSorter* piece : {a, b}) piece->SetSpeed(0.3f);
    for (CGLCompactSorter* piece : {a, b}) ChooseInPopup(piece, "添加货盘(&A)");
    EXPECT_EQ(a->GetChildList()->GetCount(), 1);
    EXPECT_EQ(b->GetChildList()->GetCount(), 1);

    ChooseInPopup(a, "添加输入部件(&I)");
    auto* input = Newest<CGLSorterInputSection>();
    ASSERT_NE(input, nullptr);
    ChooseInPopup(b, "添加输出部件(&Y)");
    auto* output = Newest<CGLSorterOutputSection>();
    ASSERT_NE(output, nullptr);
    // The input is set to take loads from a conveyor, as its sheet's choice does.
    input->SetSheetMode(CGLSorterInputSection::kConveyorInput);
    input->ApplyProperties();
    // Moved to the middle of its piece, as dragged there.
    input->SetPosition(1.0f, input->GetY(), input->GetZ());

    CGLElement* partSource = Place(kPartSource, -7.0f, 4.0f);
    CGLElement* conveyor = Place(kStraightConveyor, -4.0f, 4.0f);
    CGLElement* partSink = Place(kPartSink, 4.0f, -5.0f);
    ASSERT_TRUE(partSource && conveyor && partSink);
    ConnectByContextMenu(partSource, conveyor);
    ASSERT_EQ(partSource->GetNextDevice(), conveyor);
    ConnectToSection(conveyor, input);
    ASSERT_EQ(conveyor->GetNextDevice(), input);
    ConnectToSection(output, partSink);
    ASSERT_EQ(output->GetNextDevice(), partSink);
    // The boxes are sent to the output, as the source's destination row says.
    partSource->SetDestination(output->GetName());

    const std::string model = w.scratch.file("loop.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(model.c_str())));
    int status = -1;
    const std::string out = RunHostProgram(w.scratch, model + " --seconds 120", status);
    ASSERT_EQ(status, 0) << out;
    const size_t made = out.find(" loads made, ");
    ASSERT_NE(made, std::string::npos) << out;
    EXPECT_GE(std::atoi(out.c_str() + made + 13), 3) << out;
    EXPECT_EQ(out.find("open and stopped"), std::string::npos) << out;
}

}  // namespace
