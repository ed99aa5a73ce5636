// Linking an element in front of another, and the reversed-heading test.
#include <gtest/gtest.h>

#include <limits>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"

namespace {

CGLElement* Named(CKorvexDoc& doc, const char* name) {
    auto* e = new CGLElement;
    e->SetDeviceNameEx(name, FALSE);
    doc.AddElement(e, TRUE);
    return e;
}

}  // namespace

TEST(ElementFrontLink, ConnectBeforeMovesTheNextLinkAndRefusesATakenDevice) {
    CKorvexDoc doc;
    CGLElement* worker = Named(doc, "W");
    CGLElement* first = Named(doc, "D1");
    CGLElement* second = Named(doc, "D2");
    CGLElement* other = Named(doc, "O");

    EXPECT_EQ(worker->ConnectBefore(nullptr), 0);
    ASSERT_EQ(worker->ConnectBefore(first), 1);
    EXPECT_EQ(worker->GetNextDevice(), first);
    EXPECT_EQ(first->GetPreviousDevice(), worker);

    // Moving on to the second device: the first forgets the worker.
    ASSERT_EQ(worker->ConnectBefore(second), 1);
    EXPECT_EQ(worker->GetNextDevice(), second);
    EXPECT_EQ(second->GetPreviousDevice(), worker);
    EXPECT_EQ(first->GetPreviousDevice(), nullptr);

    // A device that already has something in front of it is refused and nothing changes.
    EXPECT_EQ(other->ConnectBefore(second), 0);
    EXPECT_EQ(other->GetNextDevice(), nullptr);
    EXPECT_EQ(second->GetPreviousDevice(), worker);

    // Leaving the device from its side clears both links.
    second->DetachFromPreviousDevice();
    EXPECT_EQ(second->GetPreviousDevice(), nullptr);
    EXPECT_EQ(worker->GetNextDevice(), nullptr);
}

TEST(ElementFrontLink, ARotationIsReversedWhenItsWholeDegreesLeaveAtLeastAQuarterOfAHalfTurn) {
    const struct {
        float degrees;
        int reversed;
    } cases[] = {
        {0.0f, 0},   {0.5f, 0},    {89.9f, 0},  {90.0f, 1},   {90.7f, 1},   {179.0f, 1},  {180.0f, 1},
        {269.0f, 0}, {270.0f, 1},  {360.0f, 0}, {450.0f, 1},  {540.0f, 1},  {-90.0f, 1},  {-89.5f, 0},
        {-180.0f, 1}, {-269.0f, 0}, {-270.0f, 1}, {-360.0f, 0},
    };
    for (const auto& c : cases) {
        CGLElement e;
        e.SetRotation(0.0f, c.degrees, 0.0f);
        EXPECT_EQ(e.IsRotationReversed(), c.reversed) << c.degrees;
    }
    // A damaged file's huge or undefined turn still answers plainly.
    for (float degrees : {1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN()}) {
        CGLElement e;
        e.SetRotation(0.0f, degrees, 0.0f);
        const int reversed = e.IsRotationReversed();
        EXPECT_TRUE(reversed == 0 || reversed == 1) << degrees;
    }
}
