// The worker variables: typed values written as text, the document-wide "%" scope, and objects
// that stay with the store that holds them.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "worker/script/ParametersOfILM.h"

namespace {

TEST(ParametersOfILM, TypedValuesAreKeptAsText) {
    CParametersOfILM store;
    store.SetInt("@N", 7);
    store.SetFloat("@F", 1.5f);
    // Any non-zero number is stored as "TRUE". Reading back is case-sensitive: the text "true" set
    // below counts as false.
    store.SetBool("@B", 5);
    store.SetString("@S", "true");
    EXPECT_EQ(store.GetValue("@N"), "7");
    EXPECT_EQ(store.GetValue("@F"), "1.500000");
    EXPECT_EQ(store.GetValue("@B"), "TRUE");
    EXPECT_EQ(store.GetBool("@B"), 1);
    EXPECT_EQ(store.GetBool("@S"), 0);
    store.SetString("@S", "12.7x");
    // Reading a number takes the leading part that fits and ignores the rest: "12.7x" gives 12 as
    // an integer and 12.7 as a float.
    EXPECT_EQ(store.GetInt("@S"), 12);
    EXPECT_FLOAT_EQ(store.GetFloat("@S"), 12.7f);
    EXPECT_EQ(store.GetValue("@missing"), "");
    EXPECT_EQ(store.GetInt("@missing"), 0);
    CStringList names;
    store.GetNames(names);
    // Asking for "@missing" above returned defaults without creating an entry, so four names
    // remain, the first one set at the head.
    EXPECT_EQ(names.GetCount(), 4);
    EXPECT_EQ(names.GetHead(), "@N");
    store.Clear();
    // The list still holds the four names from before, so this also shows that `GetNames` empties
    // it first.
    store.GetNames(names);
    EXPECT_TRUE(names.IsEmpty());
}

TEST(ParametersOfILM, PercentNamesAreTheDocumentsAndObjectsStayLocal) {
    ScratchDir scratch;
    CKorvexDoc doc;
    CParametersOfILM a, b;
    a.SetDocument(&doc);
    b.SetDocument(&doc);
    // Both stores share the document, so a "%" value written through one is read through the
    // other; an "@" name stays private.
    a.SetInt("%X", 5);
    EXPECT_EQ(b.GetInt("%X"), 5);
    EXPECT_EQ(doc.GetParametersOfILM()->GetValue("%X"), "5");
    EXPECT_EQ(b.GetValue("@X"), "");

    auto* list = new CStringListObject;
    a.SetObject("%L", list);
    EXPECT_EQ(a.GetObject("%L"), list);
    EXPECT_EQ(b.GetObject("%L"), nullptr);
    EXPECT_EQ(a.IsObject("%L"), 1);
    a.SetValue("%L", "text", 1);  // goes to the document's store; the object stays here
    EXPECT_EQ(a.IsObject("%L"), 1);
    a.SetObject("@O", new CStringListObject);
    // Writing text over a local object entry turns the entry into text, but the object stays held
    // until it is replaced or cleared.
    a.SetValue("@O", "now text", 1);
    EXPECT_EQ(a.IsObject("@O"), 0);
    EXPECT_NE(a.GetObject("@O"), nullptr);
    a.SetObject("@O", new CStringListObject);  // the previous object is released
    doc.OnCloseDocument();
}

TEST(ParametersOfILM, FreeingAListOfListsFreesEveryLevelOnce) {
    // The sanitizer build reports whatever is left behind.
    CParametersOfILM store;
    auto* outer = new CObListObject;
    for (int i = 0; i < 3; ++i) {
        auto* inner = new CObListObject;
        inner->m_objects.AddTail(new CStringListObject);
        auto* texts = new CStringListObject;
        texts->m_texts.AddTail("a");
        inner->m_objects.AddTail(texts);
        outer->m_objects.AddTail(inner);
    }
    store.FreeObject(outer);
    store.FreeObject(nullptr);
    // An element listed twice, and a list that holds itself, are freed once.
    auto* shared = new CStringListObject;
    auto* twice = new CObListObject;
    twice->m_objects.AddTail(shared);
    twice->m_objects.AddTail(shared);
    // The list now contains itself, so freeing has to remember what it has already visited or it
    // would never end.
    twice->m_objects.AddTail(twice);
    store.FreeObject(twice);
    // Nesting deeper than the call stack would take.
    auto* deep = new CObListObject;
    for (int i = 0; i < 200000; ++i) {
        auto* up = new CObListObject;
        up->m_objects.AddTail(deep);
        deep = up;
    }
    // With 200000 levels, freeing must not call itself once per level.
    store.FreeObject(deep);
    // Replacing and clearing free the objects the entries hold.
    auto* held = new CObListObject;
    held->m_objects.AddTail(new CObListObject);
    store.SetObject("@L", held);
    // The store owns its objects: setting a new one under the same name frees the old one with
    // everything nested in it.
    store.SetObject("@L", new CObListObject);
    store.SetObject("@M", new CObListObject);
    static_cast<CObListObject*>(store.GetObject("@M"))->m_objects.AddTail(new CStringListObject);
    store.Clear();
    CStringList names;
    store.GetNames(names);
    EXPECT_TRUE(names.IsEmpty());
}

TEST(ParametersOfILM, AStoreReadBackKnowsItsObjectEntries) {
    CParametersOfILM store;
    store.SetInt("@N", 7);
    auto* list = new CStringListObject;
    list->m_texts.AddTail("a");
    store.SetObject("@L", list);
    CArchive out;
    store.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CParametersOfILM read;
    CArchive in(bytes);
    read.Serialize(in);
    // Reading must consume exactly what was written, or data stored behind it in an archive would
    // be misread.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetValue("@N"), "7");
    EXPECT_EQ(read.IsObject("@N"), 0);
    EXPECT_EQ(read.IsObject("@L"), 1);
    auto* readList = static_cast<CStringListObject*>(read.GetObject("@L"));
    ASSERT_NE(readList, nullptr);
    EXPECT_EQ(readList->m_texts.GetHead(), "a");
    CArchive again;
    read.Serialize(again);
    // Writing the restored store again must give identical bytes, which covers entry order and
    // kinds as well as values.
    EXPECT_EQ(again.TakeBuffer(), bytes);
}

}  // namespace
