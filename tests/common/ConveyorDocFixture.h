#pragma once
// A document in a scratch folder with a host of the test's choice, and conveyors added to it with
// consecutive names and running numbers.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "common/ScratchDir.h"
#include "devices/conveyors/straight/GLConveyer.h"

template <class Host>
class ConveyorDocFixture : public ::testing::Test {
protected:
    ScratchDir dir;
    CKorvexDoc doc;
    Host host;
    int number = 0;

    void SetUp() override { doc.SetHost(&host); }

    CGLConveyer* Conveyor(float x, float z = 0.0f) {
        ++number;
        auto* c = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", number), number, &doc);
        doc.AddElement(c, TRUE);
        doc.SetRunningNumber(number);
        return c;
    }
};
