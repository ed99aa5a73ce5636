// The rack-combination file: what the writer puts into it, what the reader takes from it, and the
// files the reader refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <string>
#include <vector>

#include "devices/storage/MessageBoxTrail.h"
#include "common/ScratchDir.h"
#include "devices/storage/racks/RackXMLReader.h"
#include "devices/storage/racks/RackXMLWriter.h"
#include "fw/XmlDocument.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// CIntArray is filled with Add, so the values keep their order: entry k of a bank or bay list
// belongs to grid cell k. Ints({}) gives an empty array, which the writer test uses for a list
// with no entries.
CIntArray Ints(std::initializer_list<int> values) {
    CIntArray a;
    for (int v : values) a.Add(v);
    return a;
}

CFloatArray Floats(std::initializer_list<float> values) {
    CFloatArray a;
    for (float v : values) a.Add(v);
    return a;
}

class RackXMLTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // a reader can open it at once. Binary mode keeps the line ends as given. A second call with
    // the same name replaces the old content, which the loops over cases rely on.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = scratch.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A complete file of a 2 x 1 grid with two levels; the root's attributes can be replaced and
    // the children after the root's start tag given.
    std::string File(const std::string& attributes, const std::string& children) {
        return "<?xml version=\"1.0\"?>\n<combinationRack " + attributes + ">" + children + "</combinationRack>\n";
    }
    // The values are strings, not numbers, so that a case can put in text such as "abc" or "-3".
    // ycount is fixed at 1, so the grid has as many cells as xcount says, and a case changes the
    // grid through that one value.
    static std::string Attributes(const std::string& type = "1", const std::string& xcount = "2",
                                  const std::string& order = "1", const std::string& levelnum = "3") {
        return "type=\"" + type + "\" xcount=\"" + xcount +
               "\" ycount=\"1\" xspace=\"2.5\" yspace=\"1.000000\" between=\"0.3\" edge=\"0.5\" order=\"" + order +
               "\" rackturn=\"0\" baynum=\"12\" levelnum=\"" + levelnum + "\" cellwidth=\"1.1\" celllength=\"1.2\"";
    }
    // Row and column are 1 in each rack, even when a file holds several. The tests then expect the
    // banks in file order: Rack(4, 1) followed by Rack(5, 13) is read as banks 4 and 5.
    static std::string Rack(int bank, int bay) {
        return "<rack row=\"1\" column=\"1\"><BankID>" + std::to_string(bank) + "</BankID><BayStart>" +
               std::to_string(bay) + "</BayStart></rack>";
    }
    // The host keeps its boxes for the whole test. A loop takes the count before its step and
    // passes it here, so that only the boxes of that step are returned.
    std::vector<CString> Boxes(size_t from = 0) const { return MessageBoxesSince(host, from); }

    ScratchDir scratch;
    // Declared before scope, which is initialised with a reference to it. Members are destroyed in
    // reverse order, so the host also outlives the scope.
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(RackXMLTest, TheWriterListsTheRacksInGridOrderAndTheLevelHeightsAfterThem) {
    const std::string path = scratch.file("grid.xml");
    // Three racks across and two along need six banks and six bays, and four levels need three
    // heights. Neighbouring arguments mostly differ, so a swap of two of them shows up in the
    // attributes checked below.
    RackXMLWriter(path).Write(2, 3, 2, 2.0f, 1.0f, 0.25f, 0.5f, 0, 1, Ints({10, 11, 12, 13, 14, 15}),
                              Ints({1, 13, 25, 1, 13, 25}), 12, 4, 1.1f, 1.2f, Floats({1.2f, 1.3f, 1.4f}));
    EXPECT_TRUE(host.MessageBoxes().empty());

    CXmlDocument document;
    XmlParseError error;
    ASSERT_TRUE(document.Load(path, error)) << error.message.c_str();
    const CXmlNode root = document.GetDocumentElement();
    EXPECT_EQ(root.GetTagName(), CString("combinationRack"));
    // Whole numbers are written plainly and floats with six decimals, so 0.25f becomes "0.250000".
    // The comparison is on the text, so a change of format fails here even if the value stays the
    // same.
    const std::pair<const char*, const char*> attributes[] = {
        {"type", "2"},         {"xcount", "3"},           {"ycount", "2"},         {"xspace", "2.000000"},
        {"yspace", "1.000000"}, {"between", "0.250000"},   {"edge", "0.500000"},    {"order", "0"},
        {"rackturn", "1"},     {"baynum", "12"},          {"levelnum", "4"},       {"cellwidth", "1.100000"},
        {"celllength", "1.200000"},
    };
    for (const auto& [name, value] : attributes) {
        CString text;
        EXPECT_TRUE(root.GetAttribute(name, text)) << name;
        EXPECT_EQ(text, CString(value)) << name;
    }
    const std::vector<CXmlNode> children = root.GetChildElements();
    // Six racks and three heights. The size must be right before the loops below index the list.
    ASSERT_EQ(children.size(), 9u);
    // Row counts along xcount and column along ycount, with column running faster: row is k / 2 +
    // 1 and column is k % 2 + 1. For k = 3 that gives row 2, column 2, with bank 13 and bay 1.
    const int rows[6] = {1, 1, 2, 2, 3, 3}, columns[6] = {1, 2, 1, 2, 1, 2}, bays[6] = {1, 13, 25, 1, 13, 25};
    for (int k = 0; k < 6; ++k) {
        const CXmlNode& rack = children[size_t(k)];
        EXPECT_EQ(rack.GetTagName(), CString("rack"));
        CString row, column;
        ASSERT_TRUE(rack.GetAttribute("row", row) && rack.GetAttribute("column", column));
        EXPECT_EQ(row, FormatString("%d", rows[k])) << k;
        EXPECT_EQ(column, FormatString("%d", columns[k])) << k;
        const std::vector<CXmlNode> values = rack.GetChildElements();
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].GetTagName(), CString("BankID"));
        EXPECT_EQ(values[0].GetText(), FormatString("%d", 10 + k));
        EXPECT_EQ(values[1].GetTagName(), CString("BayStart"));
        EXPECT_EQ(values[1].GetText(), FormatString("%d", bays[k]));
    }
    const char* heights[3] = {"1.200000", "1.300000", "1.400000"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children[size_t(6 + i)].GetTagName(), CString("CellHeight"));
        EXPECT_EQ(children[size_t(6 + i)].GetText(), CString(heights[i]));
    }
}

TEST_F(RackXMLTest, AnUnknownTypeIsReportedAndTheFileStillWrittenWhole) {
    const std::string path = scratch.file("type4.xml");
    // Arrays shorter than the grid write 0 for the cells they lack; one level writes no height.
    RackXMLWriter(path).Write(4, 2, 1, 0, 0, 0, 0, 1, 0, Ints({7}), Ints({}), 12, 1, 1.1f, 1.1f, Floats({}));
    // Compared as a whole list, so a second box would fail the test as well as a missing one.
    ASSERT_EQ(Boxes(), std::vector<CString>{"RackXMLWriter class: xmax:ymax ERROR"});
    CXmlDocument document;
    XmlParseError error;
    ASSERT_TRUE(document.Load(path, error));
    const std::vector<CXmlNode> racks = document.GetDocumentElement().GetChildElements();
    // Two cells give two racks. As this counts the children of the root, it also shows that no
    // CellHeight follows them.
    ASSERT_EQ(racks.size(), 2u);
    // The bank list holds only the 7, so the first rack gets it and the second gets 0. The bay
    // list is empty.
    EXPECT_EQ(racks[0].GetChildElements()[0].GetText(), CString("7"));
    EXPECT_EQ(racks[1].GetChildElements()[0].GetText(), CString("0"));
    EXPECT_EQ(racks[1].GetChildElements()[1].GetText(), CString("0"));
}

TEST_F(RackXMLTest, AFileSavedAndReadBackGivesTheSameValues) {
    const std::string path = scratch.file("round.xml");
    RackXMLWriter(path).Write(3, 2, 3, 2.1234567f, -1.5f, 0.3f, 0.45f, 1, 1, Ints({1, 2, 3, 4, 5, 6}),
                              Ints({1, 13, 1, 13, 1, 13}), 10, 3, 1.05f, 0.95f, Floats({1.25f, 2.5f}));
    RackXMLReader reader(path);
    reader.Read();
    ASSERT_EQ(reader.IsLoaded(), 1);
    EXPECT_EQ(reader.GetType(), 3);
    EXPECT_EQ(reader.GetXCount(), 2);
    EXPECT_EQ(reader.GetYCount(), 3);
    // The file keeps six decimals, so 2.1234567 comes back as about 2.123457. The digits beyond
    // that are lost, hence a tolerance in place of the exact value that was written.
    EXPECT_NEAR(reader.GetXSpace(), 2.123457f, 1e-6f);
    EXPECT_FLOAT_EQ(reader.GetYSpace(), -1.5f);
    EXPECT_FLOAT_EQ(reader.GetBetween(), 0.3f);
    EXPECT_FLOAT_EQ(reader.GetEdge(), 0.45f);
    EXPECT_EQ(reader.GetOrder(), 1);
    EXPECT_EQ(reader.GetRackTurn(), 1);
    EXPECT_EQ(reader.GetBayNum(), 10);
    EXPECT_EQ(reader.GetLevelNum(), 3);
    EXPECT_FLOAT_EQ(reader.GetCellWidth(), 1.05f);
    EXPECT_FLOAT_EQ(reader.GetCellLength(), 0.95f);
    ASSERT_EQ(reader.GetBankIds().GetSize(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(reader.GetBankIds()[k], k + 1);
        EXPECT_EQ(reader.GetStartBays()[k], k % 2 ? 13 : 1);
    }
    // levelnum entries: the file's two heights, the top level's entry 0.
    ASSERT_EQ(reader.GetHeights().GetSize(), 3);
    EXPECT_FLOAT_EQ(reader.GetHeights()[0], 1.25f);
    EXPECT_FLOAT_EQ(reader.GetHeights()[1], 2.5f);
    EXPECT_FLOAT_EQ(reader.GetHeights()[2], 0.0f);
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(RackXMLTest, TheReaderIsLenientWithNumbersAndStopsAtAComment) {
    // The expected sizes follow two different counts. The banks have one entry per rack element in
    // the file: xcount 2 with one rack gives {4}, while two racks with a comment between them give
    // {4, 0}, the second entry being left unread. The heights have levelnum entries, and those the
    // file does not fill stay 0. Thus levelnum 3 with one height of 1.5 gives {1.5, 0, 0}.
    struct Case {
        const char* what;
        std::string text;
        int xcount, order;
        std::vector<int> banks;
        std::vector<float> heights;
    } cases[] = {
        {"order 2 reads 1", File(Attributes("1", "2", "2"), Rack(4, 1) + Rack(5, 13) + "<CellHeight>1.5</CellHeight>"),
         2, 1, {4, 5}, {1.5f, 0, 0}},
        {"xcount without digits reads 0", File(Attributes("1", "abc"), Rack(4, 1)), 0, 1, {4}, {0, 0, 0}},
        {"a comment ends the walk", File(Attributes(), Rack(4, 1) + "<!-- kept aside -->" + Rack(5, 13) +
                                                           "<CellHeight>1.5</CellHeight>"),
         2, 1, {4, 0}, {0, 0, 0}},
        {"whitespace between elements is not seen",
         File(Attributes(), "\n  " + Rack(4, 1) + "\n  " + Rack(5, 13) + "\n  <CellHeight>1.5</CellHeight>\n"), 2, 1,
         {4, 5}, {1.5f, 0, 0}},
        {"heights beyond levelnum are ignored",
         File(Attributes("1", "2", "1", "2"), Rack(4, 1) + Rack(5, 13) + "<a>1.5</a><b>2.5</b><c>3.5</c><d>x</d>"), 2,
         1, {4, 5}, {1.5f, 2.5f}},
        {"fewer racks than the grid", File(Attributes("1", "2"), Rack(4, 1) + "<CellHeight>1.5</CellHeight>"), 2, 1,
         {4}, {1.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string path = Write("lenient.xml", c.text);
        RackXMLReader reader(path);
        reader.Read();
        ASSERT_EQ(reader.IsLoaded(), 1) << c.what;
        EXPECT_EQ(reader.GetXCount(), c.xcount) << c.what;
        EXPECT_EQ(reader.GetOrder(), c.order) << c.what;
        // The sizes are asserted before the loops, which would otherwise index past the end of a
        // list that came back too short.
        ASSERT_EQ(reader.GetBankIds().GetSize(), int(c.banks.size())) << c.what;
        ASSERT_EQ(reader.GetStartBays().GetSize(), int(c.banks.size())) << c.what;
        for (size_t k = 0; k < c.banks.size(); ++k) EXPECT_EQ(reader.GetBankIds()[int(k)], c.banks[k]) << c.what;
        ASSERT_EQ(reader.GetHeights().GetSize(), int(c.heights.size())) << c.what;
        for (size_t k = 0; k < c.heights.size(); ++k)
            EXPECT_FLOAT_EQ(reader.GetHeights()[int(k)], c.heights[k]) << c.what;
    }
    // Checked once after the loop, as the host keeps the boxes of all the cases: none of these
    // oddities may be reported to the user.
    EXPECT_TRUE(host.MessageBoxes().empty());
}

// A type the wizard cannot build is read with the rest of the file; the wizard decides.
TEST_F(RackXMLTest, AFileOfAnUnknownTypeIsReadWhole) {
    // One type below and one above the types 1 to 3 that the layouts know.
    for (const char* type : {"0", "4"}) {
        const size_t shown = host.MessageBoxes().size();
        RackXMLReader reader(Write("other.xml", File(Attributes(type), Rack(5, 1) + Rack(6, 13))));
        reader.Read();
        EXPECT_EQ(reader.IsLoaded(), 1) << type;
        EXPECT_EQ(reader.GetType(), std::atoi(type));
        EXPECT_EQ(reader.GetXCount(), 2) << type;
        ASSERT_EQ(reader.GetBankIds().GetSize(), 2) << type;
        EXPECT_EQ(reader.GetBankIds()[1], 6) << type;
        EXPECT_EQ(reader.GetStartBays()[1], 13) << type;
        EXPECT_TRUE(Boxes(shown).empty()) << type;
    }
}

TEST_F(RackXMLTest, AFileThatCannotBeTakenIsReportedAndLeavesTheReaderEmpty) {
    // Each file breaks one thing. Text that is no number is refused in a height, though the same
    // in xcount is read as 0 by the lenient cases above. The count of 257 is refused although the
    // file holds just one rack, so it is the attribute that decides.
    struct Case {
        const char* what;
        std::string text;  // empty: no file
    } cases[] = {
        {"no file", ""},
        {"not well-formed", "<?xml version=\"1.0\"?>\n<combinationRack type=\"1\">"},
        {"an attribute missing", File("type=\"1\" xcount=\"1\" ycount=\"1\"", Rack(1, 1))},
        {"a rack without its bay", File(Attributes("1", "1"), "<rack><BankID>1</BankID></rack>")},
        {"a height that is no number", File(Attributes("1", "1"), Rack(1, 1) + "<CellHeight>high</CellHeight>")},
        {"more racks across than the wizard takes", File(Attributes("1", "257"), Rack(1, 1))},
        {"a negative level count", File(Attributes("1", "2", "1", "-3"), Rack(1, 1) + Rack(2, 1))},
    };
    for (const Case& c : cases) {
        const size_t shown = host.MessageBoxes().size();
        // An empty text picks a name that is not written by any case, so the reader finds no file
        // there.
        const std::string path = c.text.empty() ? scratch.file("missing.xml") : Write("bad.xml", c.text);
        RackXMLReader reader(path);
        reader.Read();
        EXPECT_EQ(reader.IsLoaded(), 0) << c.what;
        // Most of these files do state type 1. The 0 shows that a failed read keeps nothing of
        // what it had already seen, so a caller cannot pick up half a file.
        EXPECT_EQ(reader.GetType(), 0) << c.what;
        EXPECT_EQ(reader.GetBankIds().GetSize(), 0) << c.what;
        // One box per failed file, with the same text whatever the cause.
        EXPECT_EQ(Boxes(shown), std::vector<CString>{"Error: Exception occurred"}) << c.what;
    }
}

}  // namespace
