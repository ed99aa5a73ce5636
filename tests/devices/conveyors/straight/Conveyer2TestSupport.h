#pragma once
// What the tray conveyor's tests share: a fixture that places tray conveyors in its document, and
// the positions of a conveyor's trays and sections.
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"

class Conveyer2Test : public ConveyorTest {
protected:
    // A tray conveyor of the document built by the placing constructor, with length and tray
    // length set and its chain and sections made again for them.
    CGLConveyer2* AddConveyer2(float length = 10.0f, float blockLength = 0.8f, float speed = 0.8f) {
        CString name;
        const int number = m_doc.MakeUniqueName(CGLConveyer2::kNamePrefix, name);
        auto* c = new CGLConveyer2(0.0f, 0.0f, 0.0f, name, number, &m_doc);
        m_doc.AddElement(c, TRUE);
        if (length != 10.0f || blockLength != 0.8f) {
            for (CGLElement* s : Sections(c)) m_doc.RemoveElement(s, 1);
            c->SetLength(length);
            c->SetBlockLength(blockLength);
            c->CreateBlocks();
            c->CreateInsertSections();
        }
        c->SetSpeed(speed);
        m_conveyors.push_back(c);  // stepped by Run
        return c;
    }
    static std::vector<float> BlockPositions(CGLConveyer2* c) {
        std::vector<float> out;
        for (CObject* o : c->GetBlocks()) out.push_back(static_cast<CGLElement*>(o)->GetX());
        return out;
    }
    static std::vector<CGLConveyerBlock*> Blocks(CGLConveyer2* c) {
        std::vector<CGLConveyerBlock*> out;
        for (CObject* o : c->GetBlocks()) out.push_back(static_cast<CGLConveyerBlock*>(o));
        return out;
    }
    static std::vector<CGLElement*> Sections(CGLConveyer2* c) {
        std::vector<CGLElement*> out;
        for (CObject* o : c->GetInsertSections()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }
    // Positions -B, 0, B, ... of n trays.
    static std::vector<float> Chain(int n, float b) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) out.push_back(-b + float(i) * b);
        return out;
    }
};

inline void ExpectPositions(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << i;
}
