// The name cache answers from its map while the element is still the document's element of that
// name, and asks the document again once it was deleted or renamed.
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"
#include "core/doc/ElementNameCache.h"

TEST(ElementNameCache, CachesHitsAndNeverReturnsDeletedOrRenamedElements) {
    CKorvexDoc doc;
    auto* a = new ScriptedElement("A_00001", 1);
    auto* b = new ScriptedElement("B_00002", 2);
    doc.AddElement(a, TRUE);
    doc.AddElement(b, TRUE);

    CElementNameCache cache;
    EXPECT_EQ(cache.Find("A_00001"), nullptr);  // no document yet
    EXPECT_EQ(cache.GetCount(), 0);
    cache.SetDocument(&doc);
    EXPECT_EQ(cache.Find("A_00001"), a);
    EXPECT_EQ(cache.GetCount(), 1);
    EXPECT_EQ(cache.Find("A_00001"), a);        // answered from the map
    EXPECT_EQ(cache.GetCount(), 1);
    EXPECT_EQ(cache.Find("NONE"), nullptr);
    EXPECT_EQ(cache.GetCount(), 1);             // misses are not cached
    EXPECT_EQ(cache.Find("B_00002"), b);

    // Renamed: the old name finds nothing, the new one the element.
    ASSERT_EQ(a->SetDeviceNameEx("RENAMED", TRUE), 1);
    EXPECT_EQ(cache.Find("A_00001"), nullptr);
    EXPECT_EQ(cache.Find("RENAMED"), a);

    // Deleted: the entry is dropped without reading the element.
    doc.UnregisterElement(b);
    delete b;
    EXPECT_EQ(cache.Find("B_00002"), nullptr);
    EXPECT_EQ(cache.GetCount(), 1);

    // An entry added by hand for an element outside the model is not answered either.
    ScriptedElement outside("OUT_00009", 9);
    cache.Add("OUT_00009", &outside);
    EXPECT_EQ(cache.Find("OUT_00009"), nullptr);
    cache.RemoveAll();
    EXPECT_EQ(cache.GetCount(), 0);
}
