// Parameter properties: texts in display units, message values, array addressing, list editing,
// the parameter cache and the common lists.
#include <gtest/gtest.h>

#include <utility>

#include "common/ParamTestDevice.h"
#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"

namespace {

// A list that deletes its properties.
struct OwnedList {
    CPtrList list{10};
    // CPtrList holds plain void pointers, so the properties need this explicit call. As a
    // destructor it also runs when a failed ASSERT leaves the test early.
    ~OwnedList() { DeleteParameterList(&list); }
    // Turns the index into a list position and casts the untyped entry back, so i must lie within
    // the list.
    CGLElementParamProperty* at(int i) const {
        return static_cast<CGLElementParamProperty*>(list.GetAt(list.FindIndex(i)));
    }
    // Copies the names in list order, so an index into the result equals the property's place. The
    // copy does not follow later edits of the list.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (void* p : list) out.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        return out;
    }
};

// Reads by name through the shared cache and joins type and text, as in "FLOAT:2.500000". A name
// that is not answered leaves the message as constructed, which shows as ":".
CString Get(CGLElement& e, const char* name, int* answered = nullptr) {
    CMessageValue value;
    const int r = CElementParamCache::Instance().GetValueByName(&e, name, value);
    if (answered) *answered = r;
    return value.GetTypeName() + ":" + value.GetText();
}

// Sends a string whatever the property's type is, so each use also exercises the conversion from
// text, such as "7.25" to a float.
int Set(CGLElement& e, const char* name, const char* text) {
    CMessageValue value;
    value.SetString(text);
    return CElementParamCache::Instance().SetValueByName(&e, name, value);
}

// Searches the list the cache keeps for the element's class. The property belongs to that shared
// list and must not be deleted; it is not bound to e, which is why the tests pass the element
// again with every call.
CGLElementParamProperty* Find(CGLElement& e, const char* name) {
    return FindParameter(CElementParamCache::Instance().GetParameterList(&e), name);
}

} // namespace

TEST(ParamPropertyText, FloatsAreRoundedToSixDigitsThenConvertedByUnitKind) {
    CParamTestDevice d;
    d.SetLength(1.2345678f);
    CGLElementParamProperty* length = Find(d, "Length");
    // 1.2345678 first becomes 1.23457 (six significant digits), then times 1000 gives 1234.57.
    EXPECT_EQ(length->GetValueText(&d, 0), "1234.57");   // mm
    EXPECT_EQ(length->GetValueText(&d, -1), "1.23457");  // internal
    // This value pins the order of the steps: 1.23457 / 0.305 prints as 4.04777, while the
    // unrounded 1.2345678 / 0.305 would print as 4.04776.
    EXPECT_EQ(length->GetValueText(&d, 4), "4.04777");   // feet of 30.5 cm
    // Time and speed kinds use their own unit tables; a plain float is never converted.
    EXPECT_EQ(Find(d, "WaitTime")->GetValueText(&d, 1), "1.5");
    // The wait time is the fixture's starting value. The two texts differ by a factor of 60, as 90
    // seconds do in minutes and in hours: 90 / 60 = 1.5 and 90 / 3600 = 0.025.
    EXPECT_EQ(Find(d, "WaitTime")->GetValueText(&d, 2), "0.025");
    d.SetXRotation(1.0f / 3.0f);
    EXPECT_EQ(Find(d, "RotationX")->GetValueText(&d, 0), "0.333333");
    // Ratio is a double and keeps its trailing zeros, unlike the float texts above, where 1.5 is
    // not padded.
    EXPECT_EQ(Find(d, "Ratio")->GetValueText(&d, 0), "0.500000");
}

TEST(ParamPropertyText, LayerFloorAndFlagTexts) {
    CParamTestDevice d;
    d.SetLayerMask(5);
    d.SetFloor(0);
    d.SetLocked(0);
    // The mask is written as binary digits padded to eight: 5 = 4 + 1 gives 00000101.
    EXPECT_EQ(Find(d, "Layer")->GetValueText(&d, -1), "00000101");
    EXPECT_EQ(Find(d, "Floor")->GetValueText(&d, -1), "1");
    EXPECT_EQ(Find(d, "Lock")->GetValueText(&d, -1), "FALSE");
    EXPECT_EQ(Get(d, "Floor"), "INTEGER:0");  // the message carries the raw floor

    ASSERT_TRUE(Find(d, "Layer")->SetValueFromText(&d, "101", ""));
    EXPECT_EQ(d.GetLayerMask(), 5);
    // Ten binary digits: 512 + 1 = 513, so reading is not bound to the eight digits used for
    // writing.
    ASSERT_TRUE(Find(d, "Layer")->SetValueFromText(&d, "1000000001", ""));
    EXPECT_EQ(d.GetLayerMask(), 513);  // any length is read
}

// "True" is none of the four words, so it is read as a number and gives 0. "5x" gives its leading
// 5, and a number other than 0 counts as locked.
TEST(ParamPropertyText, BoolTextsAcceptTheFourWordsThenANumber) {
    CParamTestDevice d;
    CGLElementParamProperty* lock = Find(d, "Lock");
    const struct {
        const char* text;
        int locked;
    } cases[] = {{"TRUE", 1}, {"true", 1}, {"FALSE", 0}, {"false", 0}, {"True", 0}, {"2", 1}, {"0", 0}, {"5x", 1}};
    for (const auto& c : cases) {
        // Start from the opposite state, so a text that stores nothing fails the check.
        d.SetLocked(1 - c.locked);
        lock->SetValueFromText(&d, c.text, "");
        EXPECT_EQ(d.IsLocked(), c.locked) << c.text;
    }
}

TEST(ParamPropertyText, FloatsReadFromTextConvertFromTheNamedUnitOnly) {
    CParamTestDevice d;
    Find(d, "Length")->SetValueFromText(&d, "5000", "mm");
    EXPECT_FLOAT_EQ(d.GetLength(), 5.0f);
    // 10 feet of 0.305 each make 3.05 internal units.
    Find(d, "Length")->SetValueFromText(&d, "10", "feet");
    EXPECT_FLOAT_EQ(d.GetLength(), 3.05f);
    Find(d, "Length")->SetValueFromText(&d, "7", "yards");  // unknown unit: internal
    EXPECT_FLOAT_EQ(d.GetLength(), 7.0f);
    // 1.5 becomes 5400, a factor of 3600 for this unit name.
    Find(d, "WaitTime")->SetValueFromText(&d, "1.5", "时间");
    EXPECT_FLOAT_EQ(d.GetWaitTime(), 5400.0f);
    // A floor text counts from 1, as it is written; nothing reads below the first floor.
    for (auto [text, floor] : {std::pair{"2", 1}, {"1", 0}, {"0", 0}, {"-3", 0}, {"", 0}}) {
        // 5 is none of the expected floors, so a text that is ignored instead of stored as 0 would
        // show.
        d.SetFloor(5);
        Find(d, "Floor")->SetValueFromText(&d, text, "");
        EXPECT_EQ(d.GetFloor(), floor) << text;
    }
}

TEST(ParamPropertyMessage, ValuesTravelInInternalUnitsWithTheirTypes) {
    CParamTestDevice d;
    // Three different values, so that exchanged axes cannot go unnoticed: the property names Y and
    // Z are crossed against the element's own y and z.
    d.SetX(2.5f);
    d.SetZ(4.0f);
    d.SetY(1.0f);
    EXPECT_EQ(Get(d, "PositionX"), "FLOAT:2.500000");
    EXPECT_EQ(Get(d, "PositionY"), "FLOAT:4.000000");  // the element's depth
    EXPECT_EQ(Get(d, "PositionZ"), "FLOAT:1.000000");  // the element's height
    EXPECT_EQ(Get(d, "Lock"), "BOOL:FALSE");
    EXPECT_EQ(Get(d, "Label"), "STRING:first");
    EXPECT_EQ(Get(d, "Ratio"), "DOUBLE:0.500000");

    // Writing crosses the axes the same way as reading, so PositionY ends up in the element's z.
    EXPECT_EQ(Set(d, "PositionY", "7.25"), 1);
    EXPECT_FLOAT_EQ(d.GetZ(), 7.25f);
    EXPECT_EQ(Set(d, "Power", "FALSE"), 1);
    EXPECT_EQ(d.GetPower(), 0);
    EXPECT_EQ(Set(d, "Label", "second"), 1);
    EXPECT_EQ(d.GetLabel(), "second");

    // Starts at -1, so the 0 checked below must come from the call.
    int answered = -1;
    EXPECT_EQ(Get(d, "positionx", &answered), ":");  // names are case-sensitive; value untouched
    EXPECT_EQ(answered, 0);
}

// Item numbers count from 1, so "Color2" is index 1. With no number, no readable number, 0 or a
// negative one, the first item answers; a number above the count of three is refused, and so is
// another base name.
TEST(ParamPropertyArray, ItemsAreAddressedByNumberWithinTheItemCount) {
    CParamTestDevice d;
    const struct {
        const char* name;
        int answered;
        const char* value;
    } cases[] = {
        {"Color2", 1, "FLOAT:0.200000"}, {"Color", 1, "FLOAT:0.100000"},  {"ColorX", 1, "FLOAT:0.100000"},
        {"Color3", 1, "FLOAT:0.300000"}, {"Color4", 0, ":"},              {"Color99", 0, ":"},
        {"Color0", 1, "FLOAT:0.100000"}, {"Color-5", 1, "FLOAT:0.100000"}, {"Colour1", 0, ":"},
    };
    for (const auto& c : cases) {
        int answered = -1;
        EXPECT_EQ(Get(d, c.name, &answered), c.value) << c.name;
        EXPECT_EQ(answered, c.answered) << c.name;
    }
    // A refused item number is refused for writing too.
    EXPECT_EQ(Set(d, "Color99", "0.9"), 0);
    EXPECT_EQ(Set(d, "Color3", "0.9"), 1);
    EXPECT_FLOAT_EQ(d.m_aColors[2], 0.9f);
    EXPECT_LE(d.m_nHighestIndexSeen, 2);  // no index outside the items reached the accessors

    // With no items, even the plain name, which otherwise falls back to the first item, is
    // refused.
    d.m_nColorCount = 0;
    EXPECT_EQ(Set(d, "Color", "0.5"), 0);
    EXPECT_EQ(d.m_nHighestIndexSeen, 2);
}

TEST(ParamPropertyArray, TextsItemNamesAndLookUpFollowTheCount) {
    CParamTestDevice d;
    CGLElementParamProperty* color = Find(d, "Color");
    EXPECT_EQ(color->GetValueText(&d, 0), "0.100000, 0.200000, 0.300000");
    // The index counts from 0 and the name from 1, hence index 1 gives "Color2".
    EXPECT_EQ(static_cast<CGLElementParamPropertyArray*>(color)->GetItemName(1), "Color2");
    EXPECT_EQ(GetParameterTypeName(color), "FLOAT");
    // The joined text is for reading only; items are set one by one under their own names.
    EXPECT_FALSE(color->SetValueFromText(&d, "1, 2, 3", ""));

    auto& cache = CElementParamCache::Instance();
    // Each valid item name leads to the one array property, not to a property per item.
    EXPECT_EQ(cache.FindElementParameter(&d, "Color3"), color);
    EXPECT_EQ(cache.FindElementParameter(&d, "Color4"), nullptr);
    EXPECT_EQ(cache.FindElementParameter(&d, "Color"), nullptr);  // arrays answer item names only
    EXPECT_EQ(cache.FindElementParameter(&d, "Layer"), Find(d, "Layer"));
}

TEST(ParamCache, OneListPerClassBuiltOnce) {
    CParamTestDevice a("A"), b("B");
    CGLElement plain;
    auto& cache = CElementParamCache::Instance();
    CPtrList* list = cache.GetParameterList(&a);
    // Same pointer: the list depends on the class, not on the element asked for.
    EXPECT_EQ(cache.GetParameterList(&b), list);
    EXPECT_NE(cache.GetParameterList(&plain), list);
    EXPECT_EQ(cache.GetParameterList(&plain)->GetCount(), 23);
    a.SetWidth(2.0f);
    b.SetWidth(3.0f);
    // Both elements go through the same property object, so this shows that it keeps no value of
    // its own between them.
    EXPECT_EQ(Get(a, "Width"), "FLOAT:2.000000");
    EXPECT_EQ(Get(b, "Width"), "FLOAT:3.000000");
}

TEST(ParameterListEditing, ReplaceRemoveAndInsert) {
    OwnedList l;
    AddBaseParameters(&l.list);
    ASSERT_EQ(l.list.GetCount(), 23);
    EXPECT_EQ(l.names().front(), "PositionX");
    EXPECT_EQ(l.names()[9], "Power");
    EXPECT_EQ(l.names().back(), "Layer");

    // Replacing keeps length and position.
    AddIntParameter(&l.list, "Length", &CGLElement::GetForm, &CGLElement::SetForm);
    // The new property takes the place of the old "Length", so the count stays at 23 and index 6
    // now has an integer type.
    EXPECT_EQ(l.list.GetCount(), 23);
    EXPECT_EQ(l.names()[6], "Length");
    EXPECT_EQ(GetParameterTypeName(l.at(6)), "INTEGER");

    RemoveColor2Parameters(&l.list);
    RemovePowerParameter(&l.list);
    RemovePowerParameter(&l.list);  // already gone
    // The two kinds of removal take four entries together, 23 - 4 = 19, and the repeated call
    // takes none.
    EXPECT_EQ(l.list.GetCount(), 19);

    // The last argument names the entry to insert behind. "Form3" relies on "Form2" already being
    // in the list, so the order of these calls matters.
    InsertIntParameter(&l.list, "Form2", &CGLElement::GetForm, &CGLElement::SetForm, "Form");
    InsertIntParameter(&l.list, "Form3", &CGLElement::GetForm, &CGLElement::SetForm, "Form2");
    InsertIntParameter(&l.list, "Lost", &CGLElement::GetForm, &CGLElement::SetForm, "NoSuchAnchor");
    InsertIntParameter(&l.list, "Lost2", &CGLElement::GetForm, &CGLElement::SetForm, "");
    CGLElementParamPropertyGroup* group = InsertGroupParameter(&l.list, "Dimention", "");
    // The group goes to the front and moves the entries behind it up by one.
    EXPECT_EQ(group, l.at(0));
    const std::vector<std::string> names = l.names();
    // 19 entries plus Form2, Form3 and the group make 22; neither Lost nor Lost2 was entered.
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names[0], "Dimention");
    EXPECT_EQ(names[18], "Form");
    EXPECT_EQ(names[19], "Form2");
    EXPECT_EQ(names[20], "Form3");
    EXPECT_EQ(names[21], "Layer");
}
