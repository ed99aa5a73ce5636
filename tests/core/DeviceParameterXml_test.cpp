// The XML device-parameter file: its exact form, units across unit systems, and the reader's
// refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "common/ParamTestDevice.h"
#include "common/ScratchDir.h"
#include "fw/CodePage.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Binary mode keeps the carriage returns, which the tests compare byte for byte. A file that
// cannot be opened gives an empty string, so the comparison fails instead of the read.
std::string ReadFile(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is completely on
// disk before a test loads it.
void WriteFile(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Counts the calls of OnParametersLoaded, so that a test can see whether the load command reached
// the element.
class CountingDevice : public CParamTestDevice {
public:
    using CParamTestDevice::CParamTestDevice;
    void OnParametersLoaded() override { ++loaded; }
    int loaded = 0;
};

// Members are built in the order written: the UI host is in force before the document exists and,
// as destruction runs backwards, until after it is gone. The three elements are handed to the
// document in the constructor; the fixture itself does not delete them.
struct XmlFixture : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    CParamTestDevice* a = new CParamTestDevice("CV_00001");
    CParamTestDevice* b = new CParamTestDevice("CV_00002");
    CGLElement* plain = new CGLElement;  // no grouped parameters: left out of the file

    XmlFixture() {
        // The parameter files are named in the scratch folder, made current.
        std::filesystem::current_path(dir.path());
        plain->SetDeviceNameEx("PLAIN", FALSE);
        // The casts give the initializer list one common type. The element without parameters
        // stands between the two others, so the writer has to skip it in the middle of the list
        // and not just at an end.
        for (CGLElement* e : {static_cast<CGLElement*>(a), plain, static_cast<CGLElement*>(b)}) doc.AddElement(e, TRUE);
    }

    // Gives back just the result; the error text is dropped, as the tests that save through here
    // do not look at it.
    bool Save(const char* path) {
        CDeviceParameterXml xml;
        CString error;
        return xml.SaveParametersTo(path, doc.GetModelList(), &doc, error);
    }
    bool Load(const char* path) {
        CDeviceParameterXml xml;
        return xml.LoadParametersFrom(path, doc.GetModelList());
    }
};

} // namespace

TEST_F(XmlFixture, FileFormInMillimetres) {
    a->SetLength(5.0f);
    a->SetBarcode("");
    a->SetLayerMask(5);
    // The codes are for length, time and speed. Here they give mm, minutes and metres per minute:
    // a length of 5 is written as 5000, and the wait time of 1.5 minutes stands for 90 seconds.
    doc.SetUnitCodes(0, 1, 0);
    ASSERT_TRUE(Save("p.xml"));
    const std::string text = ReadFile("p.xml");
    // 98 is the length of the expected start: 44 characters of declaration and 2 of line end, then
    // 44 of root tag and 8 of the opening of the first device.
    EXPECT_EQ(text.substr(0, 98),
              "<?xml version = \"1.0\" encoding=\"Shift-JIS\"?>\r\n"
              "<Vemo_Device_Parameter Format_Version=\"1.0\"><Device ");
    const std::string device1 = text.substr(text.find("<Device Name=\"CV_00001\">"));
    EXPECT_EQ(device1.substr(0, 120),
              "<Device Name=\"CV_00001\"><Dimention><Length Unit=\"mm\">5000</Length><Height Unit=\"mm\">1000</Height>"
              "<Width Unit=\"mm\">1000</");
    // The file is declared as Shift-JIS, so the expected unit texts are converted to code page 932
    // before they are compared with its raw bytes.
    const std::string minutes = fw::ToCodePage("分", fw::CodePage::Cp932);
    const std::string speed = "<Speed Unit=\"" + fw::ToCodePage("m/分", fw::CodePage::Cp932) + "\">60</Speed>";
    EXPECT_NE(device1.find("<Rotate><X>0</X><Y>0</Y><Z>0</Z></Rotate>"), std::string::npos);
    EXPECT_NE(device1.find(speed + "<BarCode></BarCode><Power>TRUE</Power><Lock>FALSE</Lock>"), std::string::npos);
    // The layer mask is written as eight binary digits, highest bit first: 5 is 4 + 1 and gives
    // 00000101.
    EXPECT_NE(device1.find("<Layer>00000101</Layer><WaitTime Unit=\"" + minutes + "\">1.5</WaitTime>"),
              std::string::npos);
    // device1 runs from the first device to the end of the text, so this covers both devices.
    EXPECT_EQ(device1.find("Color3"), std::string::npos);
    EXPECT_EQ(text.find("PLAIN"), std::string::npos);
    // 35 characters: 9 for the device's end tag, 24 for the root's and 2 for the line end.
    EXPECT_EQ(text.substr(text.size() - 35), "</Device></Vemo_Device_Parameter>\r\n");
}

TEST_F(XmlFixture, AModelWithoutParametersGivesAnEmptyRoot) {
    // Leaves just the element without parameters. The root is then closed in its own tag, unlike
    // an empty barcode, which keeps a start and an end tag.
    doc.RemoveElement(a, 0);
    doc.RemoveElement(b, 0);
    ASSERT_TRUE(Save("p.xml"));
    EXPECT_EQ(ReadFile("p.xml"),
              "<?xml version = \"1.0\" encoding=\"Shift-JIS\"?>\r\n<Vemo_Device_Parameter Format_Version=\"1.0\"/>\r\n");
}

TEST_F(XmlFixture, ValuesWrittenInOneUnitSystemReadBackInAnother) {
    for (int length = 0; length <= 4; ++length)
        for (int time = 0; time <= 2; ++time)
            for (int speed : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << length << "/" << time << "/" << speed);
                a->SetLength(5.0f);
                a->SetX(-12.25f);
                // 5400 seconds are 90 minutes or 1.5 hours, so a time unit that is mixed up on
                // either side misses by a factor of at least 60.
                a->SetWaitTime(5400.0f);
                a->SetSpeed(0.5f);
                doc.SetUnitCodes(length, time, speed);
                ASSERT_TRUE(Save("p.xml"));
                // Other values are set before the load, so that the expected ones can come from
                // nowhere but the file.
                a->SetLength(1.0f);
                a->SetX(0.0f);
                a->SetWaitTime(1.0f);
                a->SetSpeed(1.0f);
                // The document's units are changed as well: the reader has to convert by the units
                // named in the file and not by those now in force.
                doc.SetUnitCodes(2, 0, 0);
                ASSERT_TRUE(Load("p.xml"));
                EXPECT_NEAR(a->GetLength(), 5.0f, 5e-5f);
                EXPECT_NEAR(a->GetX(), -12.25f, 1e-4f);
                EXPECT_NEAR(a->GetWaitTime(), 5400.0f, 0.01f);
                EXPECT_NEAR(a->GetSpeed(), 0.5f, 1e-6f);
            }
}

TEST_F(XmlFixture, ReaderMatchesDevicesByNameAndParametersByTag) {
    // One file with the forms the reader puts up with: version 1.00, an unknown tag, true in small
    // letters, a comment, a device inside a group and a name that no element has. CV_00002 comes
    // twice, and the second block adds its wait time without undoing the first.
    WriteFile("p.xml",
              "<?xml version=\"1.0\"?>\n"
              "<Vemo_Device_Parameter Format_Version=\"1.00\">\n"
              "  <Device Name=\"CV_00002\"><Dimention><Length Unit=\"mm\">2500</Length></Dimention>"
              "<Ratio>0.25</Ratio><Unknown>1</Unknown><Lock>true</Lock><!-- note --></Device>\n"
              "  <Group><Device Name=\"CV_00001\"><Position><Y>3</Y></Position></Device></Group>\n"
              "  <Device Name=\"NOBODY\"><Lock>TRUE</Lock></Device>\n"
              "  <Device Name=\"CV_00002\"><WaitTime>7</WaitTime></Device>\n"
              "</Vemo_Device_Parameter>\n");
    ASSERT_TRUE(Load("p.xml"));
    EXPECT_FLOAT_EQ(b->GetLength(), 2.5f);
    EXPECT_DOUBLE_EQ(b->GetRatio(), 0.25);
    EXPECT_EQ(b->IsLocked(), 1);
    EXPECT_FLOAT_EQ(b->GetWaitTime(), 7.0f);  // no unit: seconds
    EXPECT_FLOAT_EQ(a->GetZ(), 3.0f);         // nested deeper, still read; "Y" is the depth
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(XmlFixture, OnlyTheFirstElementOfAGivenNameChanges) {
    // Both devices now have the same name. a was added first and takes the value; b keeps the
    // ratio of 0.5 it was made with.
    b->SetDeviceNameEx("CV_00001", FALSE);
    WriteFile("p.xml", "<Vemo_Device_Parameter Format_Version=\"1\"><Device Name=\"CV_00001\"><Ratio>2</Ratio>"
                       "</Device></Vemo_Device_Parameter>");
    ASSERT_TRUE(Load("p.xml"));
    EXPECT_DOUBLE_EQ(a->GetRatio(), 2.0);
    EXPECT_DOUBLE_EQ(b->GetRatio(), 0.5);
}

TEST_F(XmlFixture, WrongRootOrVersionIsRefusedQuietly) {
    // A higher version, a missing version and a foreign root. Each text holds a valid ratio of 2
    // for CV_00001, so the unchanged 0.5 below shows that no device was read before the refusal.
    for (const char* text : {"<Vemo_Device_Parameter Format_Version=\"1.1\"><Device Name=\"CV_00001\"><Ratio>2</Ratio>"
                             "</Device></Vemo_Device_Parameter>",
                             "<Vemo_Device_Parameter><Device Name=\"CV_00001\"><Ratio>2</Ratio></Device>"
                             "</Vemo_Device_Parameter>",
                             "<Other Format_Version=\"1.0\"><Device Name=\"CV_00001\"><Ratio>2</Ratio></Device></Other>"}) {
        WriteFile("p.xml", text);
        EXPECT_FALSE(Load("p.xml")) << text;
    }
    EXPECT_DOUBLE_EQ(a->GetRatio(), 0.5);
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(XmlFixture, ADeviceWithoutNameStopsTheRead) {
    WriteFile("p.xml", "<Vemo_Device_Parameter Format_Version=\"1.0\">"
                       "<Device Name=\"CV_00001\"><Ratio>2</Ratio></Device>"
                       "<Device><Ratio>3</Ratio></Device>"
                       "<Device Name=\"CV_00002\"><Ratio>4</Ratio></Device></Vemo_Device_Parameter>");
    // The read fails but is not rolled back: the device before the nameless one keeps its new
    // ratio of 2, and the one after it is not reached.
    EXPECT_FALSE(Load("p.xml"));
    EXPECT_DOUBLE_EQ(a->GetRatio(), 2.0);
    EXPECT_DOUBLE_EQ(b->GetRatio(), 0.5);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "没有定义属性值[Name]。");
}

TEST_F(XmlFixture, UnreadableFileShowsTheLine) {
    WriteFile("bad.xml", "<Vemo_Device_Parameter Format_Version=\"1.0\">\n<Device>\n</Vemo_Device_Parameter>\n");
    EXPECT_FALSE(Load("bad.xml"));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "XML Read Error!\n\nFileName: bad.xml\nLine: 3");
}

TEST_F(XmlFixture, CommandsUseTheFileDialogsAndReportAFailedSave) {
    // The folder does not exist, so the file cannot be created and the save has to fail. The
    // message is expected to name the path.
    host.AnswerFile(CString("no-such-folder/p.xml"));
    SaveDeviceParameterFile(&doc);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_NE(host.MessageBoxes()[0].text.Find("no-such-folder"), -1);
    ASSERT_FALSE(host.FileRequests().empty());
    EXPECT_EQ(host.FileRequests()[0].fileName, "DeviceParameter.xml");
    EXPECT_FALSE(host.FileRequests()[0].open);

    auto* counting = new CountingDevice("CNT");
    doc.AddElement(counting, TRUE);
    host.AnswerFile(std::nullopt);  // cancelled: still every element hears of it
    LoadDeviceParameterFile(&doc);
    EXPECT_EQ(counting->loaded, 1);
}
