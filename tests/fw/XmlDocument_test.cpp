// The XML wrapper: exact bytes of a Shift-JIS file with character references, reading back in
// every code page, parse errors and atomic saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/ScratchDir.h"
#include "fw/CodePage.h"
#include "fw/XmlDocument.h"

namespace {
CXmlDocument& BuildSample(CXmlDocument& doc) {
    doc.SetDeclaration("version = \"1.0\" encoding=\"Shift-JIS\"");
    CXmlNode root = doc.CreateRoot("Root");
    root.SetAttribute("Format_Version", "1.0");
    CXmlNode device = root.AppendElement("Device");
    device.SetAttribute("Name", "秒\"<&>");
    CXmlNode time = device.AppendElement("Time");
    time.SetAttribute("Unit", "时间");
    time.AppendText("1.5 & <2>");
    device.AppendElement("Empty").AppendText("");
    root.AppendElement("Leaf");
    return doc;
}
} // namespace

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(XmlDocument, ShiftJisFileBytesWithCharacterReferences) {
    CXmlDocument doc;
    std::string bytes;
    CString error;
    ASSERT_TRUE(BuildSample(doc).ToBytes(bytes, error)) << error.c_str();
    // "秒" is in CP932; the simplified "时间" is not and is written as references.
    const std::string expected = "<?xml version = \"1.0\" encoding=\"Shift-JIS\"?>\r\n"
                                 "<Root Format_Version=\"1.0\"><Device Name=\"" +
                                 fw::ToCodePage("秒", fw::CodePage::Cp932) +
                                 "&quot;&lt;&amp;&gt;\"><Time Unit=\"&#26102;&#38388;\">1.5 &amp; &lt;2&gt;</Time>"
                                 "<Empty></Empty></Device><Leaf/></Root>\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(XmlDocument, ReadsBackWhatItWrote) {
    CXmlDocument doc;
    std::string bytes;
    CString error;
    ASSERT_TRUE(BuildSample(doc).ToBytes(bytes, error));
    CXmlDocument back;
    XmlParseError parseError;
    ASSERT_TRUE(back.LoadBytes(bytes, parseError)) << parseError.message.c_str();
    CXmlNode root = back.GetDocumentElement();
    EXPECT_EQ(root.GetTagName(), "Root");
    std::vector<CXmlNode> devices = root.GetElementsByTagName("Device");
    ASSERT_EQ(devices.size(), 1u);
    CString name;
    ASSERT_TRUE(devices[0].GetAttribute("Name", name));
    EXPECT_EQ(name, "秒\"<&>");
    std::vector<CXmlNode> children = devices[0].GetChildElements();
    ASSERT_EQ(children.size(), 2u);
    CString unit;
    ASSERT_TRUE(children[0].GetAttribute("Unit", unit));
    EXPECT_EQ(unit, "时间");
    EXPECT_EQ(children[0].GetText(), "1.5 & <2>");
    EXPECT_FALSE(children[1].GetAttribute("Unit", unit));
    EXPECT_EQ(unit, "时间");  // unchanged
}

TEST(XmlDocument, NamesThatCannotBeWrittenAreRefused) {
    CXmlDocument doc;
    doc.SetDeclaration("version=\"1.0\" encoding=\"Shift-JIS\"");
    doc.CreateRoot("Root").AppendElement("时间");
    std::string bytes;
    CString error;
    EXPECT_FALSE(doc.ToBytes(bytes, error));
    EXPECT_FALSE(error.IsEmpty());
    CXmlDocument bad;
    bad.CreateRoot("Root").AppendElement("a b");
    EXPECT_FALSE(bad.ToBytes(bytes, error));
}

TEST(XmlDocument, ParseErrorsGiveTheLine) {
    CXmlDocument doc;
    XmlParseError error;
    EXPECT_FALSE(doc.LoadBytes("<?xml version=\"1.0\"?>\n<a>\n<b></a>\n", error));
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(doc.GetDocumentElement());
    EXPECT_FALSE(doc.Load("no-such-file.xml", error));
}

TEST(XmlDocument, UndeclaredFilesAreUtf8AndNamespacesKeepTheirPrefix) {
    CXmlDocument doc;
    XmlParseError error;
    ASSERT_TRUE(doc.LoadBytes("<r xmlns:p=\"urn:x\"><p:item>时间</p:item><!-- c --></r>", error));
    std::vector<CXmlNode> children = doc.GetDocumentElement().GetChildNodes();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].GetTagName(), "p:item");
    EXPECT_EQ(children[0].GetBaseName(), "item");
    EXPECT_EQ(children[0].GetText(), "时间");
    EXPECT_FALSE(children[1].IsElement());
}

TEST(XmlDocument, SaveReplacesTheFileOnlyWhenComplete) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    CXmlDocument doc;
    CString error;
    ASSERT_TRUE(BuildSample(doc).Save("out.xml", error));
    CXmlDocument back;
    XmlParseError parseError;
    EXPECT_TRUE(back.Load("out.xml", parseError));

    CXmlDocument bad;
    bad.SetDeclaration("version=\"1.0\" encoding=\"Shift-JIS\"");
    bad.CreateRoot("时间");
    EXPECT_FALSE(bad.Save("out.xml", error));
    EXPECT_TRUE(back.Load("out.xml", parseError));  // the earlier file is intact
    EXPECT_FALSE(doc.Save("no-such-folder/out.xml", error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
    EXPECT_FALSE(std::filesystem::exists("out.xml.tmp"));
}
