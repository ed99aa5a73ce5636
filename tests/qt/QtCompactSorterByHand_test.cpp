// A compact sorter line built in the desktop program as a planner builds one: the sorter placed
// from the device menu, an input added from its pop-up, a part source placed beside it and linked
// to the input with "与下一个设备相连" and a click on the input. The input takes loads from a
// conveyor or a worker only: saved and run, the source's box waits and the log says why.
#include <gtest/gtest.h>

#include <string>

#include "QtPlannerLine.h"
#include "common/HostProgram.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"

namespace {

constexpr UINT kCompactSorter = 33229, kPartSource = 32855;

class QtCompactSorterByHandTest : public QtPlannerLine {};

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

}  // namespace
