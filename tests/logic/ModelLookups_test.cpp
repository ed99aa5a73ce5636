// The document's look-ups over the model: the translation of a host's location code, elements by
// location text, the nearest anchor point on a floor, zone members of the zone managers and
// picking patterns of the catalogues, each asked in model order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/GLAnchorPoint.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/jobs/GLZoneManager.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

class LocatedElement : public CGLElement {
public:
    explicit LocatedElement(const char* text) : m_text(text) {}
    CString GetLocationText() override { return m_text; }
    CString m_text;
};

class LocatedAnchor : public CGLAnchorPoint {
public:
    explicit LocatedAnchor(const char* text) : m_text(text) {}
    CString GetLocationText() override { return m_text; }
    CString m_text;
};

std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& t : list) out.push_back(t.str());
    return out;
}

CStringList List(std::initializer_list<const char*> texts) {
    CStringList list;
    for (const char* t : texts) list.AddTail(t);
    return list;
}

class ModelLookupTest : public ::testing::Test {
protected:
    ScratchDir scratch;  // new anchor points write their defaults into the current directory
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    int numbers = 0;

    template <class E>
    E* Add(E* element, const char* name) {
        doc.AddElement(element, TRUE);
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++numbers);
        return element;
    }
    CGLAnchorPoint* Anchor(const char* name, float x, float z, int floor) {
        auto* anchor = Add(new CGLAnchorPoint, name);
        anchor->SetX(x);
        anchor->SetZ(z);
        anchor->SetFloor(floor);
        return anchor;
    }
    void TearDown() override { doc.OnCloseDocument(); }
};

}  // namespace

TEST(LocationCode, EightCharactersGiveTheStockAndLocationAndTheRoundRobinOnlyForEntries) {
    struct Case {
        const char* code;
        const char* kind;
        BOOL converts;
        const char* stock;
        const char* location;
    };
    const Case cases[] = {
        {"01020304", "PICKING", TRUE, "STOCK01", "02-03-04"},
        {"01020304", "ENTRY", TRUE, "STOCK01", "02-03-04"},
        {"AB12CD34", "SHIPPING", TRUE, "STOCKAB", "12-CD-34"},
        {"10000000", "ENTRY", TRUE, "ROUND_ROBIN_01", "0-0-0"},
        {"00000000", "ENTRY", TRUE, "ROUND_ROBIN_01", "0-0-0"},
        {"01000000", "ENTRY", TRUE, "ROUND_ROBIN_01", "0-0-0"},
        {"10000000", "SHIPPING", FALSE, "-", "-"},
        {"00000000", "PICKING", FALSE, "-", "-"},
        {"01000000", "entry", FALSE, "-", "-"},
        {"0102030", "ENTRY", FALSE, "-", "-"},
        {"010203040", "PICKING", FALSE, "-", "-"},
        {"1000000", "ENTRY", FALSE, "-", "-"},
        {"", "ENTRY", FALSE, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.kind);
        CString stock = "-", location = "-";
        EXPECT_EQ(CKorvexDoc::ConvertLocationCode(c.code, c.kind, stock, location), c.converts);
        EXPECT_EQ(stock, c.stock);
        EXPECT_EQ(location, c.location);
    }
}

TEST_F(ModelLookupTest, AnElementIsFoundByItsExactLocationTextAmongItsClass) {
    Add(new LocatedElement("A-1"), "E1");
    auto* anchor = Add(new LocatedAnchor("A-1"), "ANCHOR1");
    auto* other = Add(new LocatedElement("B-2"), "E2");
    EXPECT_EQ(doc.FindElementByLocationText("A-1", RUNTIME_CLASS(CGLAnchorPoint)), anchor);
    EXPECT_EQ(doc.FindElementByLocationText("A-1", RUNTIME_CLASS(CGLElement))->GetName(), "E1");
    EXPECT_EQ(doc.FindElementByLocationText("B-2", RUNTIME_CLASS(CGLElement)), other);
    EXPECT_EQ(doc.FindElementByLocationText("B-2", RUNTIME_CLASS(CGLAnchorPoint)), nullptr);
    EXPECT_EQ(doc.FindElementByLocationText("a-1", RUNTIME_CLASS(CGLElement)), nullptr);
}

TEST_F(ModelLookupTest, TheNearestAnchorIsTakenOnTheElementsOwnFloorOnly) {
    Anchor("NEAR_BELOW", 0.1f, 0.0f, 1);
    CGLAnchorPoint* far2 = Anchor("FAR", 30.0f, 0.0f, 2);
    CGLAnchorPoint* tie1 = Anchor("TIE1", 3.0f, 4.0f, 2);
    Anchor("TIE2", -4.0f, -3.0f, 2);
    auto* man = Add(new LocatedElement(""), "MAN");
    man->SetFloor(2);
    man->SetY(40.0f);  // height does not count
    EXPECT_EQ(doc.FindNearestAnchorPoint(man), tie1);
    man->SetX(25.0f);
    EXPECT_EQ(doc.FindNearestAnchorPoint(man), far2);
    man->SetFloor(3);
    EXPECT_EQ(doc.FindNearestAnchorPoint(man), nullptr);
    EXPECT_EQ(doc.FindNearestAnchorPoint(nullptr), nullptr);
}

TEST_F(ModelLookupTest, ZonesAndPatternsComeFromTheFirstDeviceInModelOrderThatKnowsThem) {
    auto* zones1 = Add(new CGLZoneManager, "ZONE1");
    auto* zones2 = Add(new CGLZoneManager, "ZONE2");
    zones1->SetZone("Z:WEST", List({"W1"}));
    zones2->SetZone("Z:EAST", List({"E1", "E2"}));
    zones1->SetZone("Z:EAST", List({"E9"}));
    zones2->SetZone("Z:NORTH", List({}));
    zones2->SetZone("SOUTH", List({"S1"}));  // without the prefix: no zone others can name

    CStringList out;
    EXPECT_TRUE(doc.GetZoneMembers("EAST", out));
    EXPECT_EQ(Texts(out), std::vector<std::string>{"E9"});
    out.AddTail("KEPT");
    EXPECT_TRUE(doc.GetZoneMembers("WEST", out));  // appended, not replaced
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"E9", "KEPT", "W1"}));
    CStringList none;
    EXPECT_FALSE(doc.GetZoneMembers("NORTH", none));
    EXPECT_FALSE(doc.GetZoneMembers("SOUTH", none));
    EXPECT_FALSE(doc.GetZoneMembers("Z:EAST", none));
    EXPECT_TRUE(none.IsEmpty());

    auto pattern = [](const char* name, int mode) {
        auto* p = new CPickingPatternInfo;
        p->SetName(name);
        p->SetRepeatFlag(mode);
        return p;
    };
    auto* catalogue1 = Add(new CGLPickingPatternCatalogue, "CAT1");
    auto* catalogue2 = Add(new CGLPickingPatternCatalogue, "CAT2");
    catalogue2->AddPattern(pattern("DAY", 1));
    catalogue1->AddPattern(pattern("NIGHT", 0));
    catalogue1->AddPattern(pattern("DAY", 0));
    catalogue1->AddPattern(pattern("DAY", 1));
    CPickingPatternInfo found;
    found.SetRepeatFlag(7);
    EXPECT_TRUE(doc.FindPickingPattern("DAY", &found));
    EXPECT_EQ(found.GetName(), "DAY");
    EXPECT_EQ(found.GetRepeatFlag(), 0);
    EXPECT_FALSE(doc.FindPickingPattern("day", &found));
    EXPECT_EQ(found.GetRepeatFlag(), 0);
}
