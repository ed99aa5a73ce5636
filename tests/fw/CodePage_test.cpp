/*
 * Reads byte strings whose tail or middle does not decode, and checks that the text made from them
 * turns back into exactly the same bytes. The first test names the code page on each call; the
 * second goes through CArchive and CString, which take it from the system setting, so that setting
 * is swapped for the length of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/Archive.h"
#include "fw/CodePage.h"

namespace {

struct SystemCodePage {
    // This initializer runs before the constructor body, so it reads the old code page before the
    // new one is set; the destructor puts it back however the test ends.
    fw::CodePage saved = fw::GetSystemCodePage();
    explicit SystemCodePage(fw::CodePage cp) { fw::SetSystemCodePage(cp); }
    ~SystemCodePage() { fw::SetSystemCodePage(saved); }
};

} // namespace

TEST(CodePage, BytesThatDoNotDecodeAreKeptAndWrittenBack) {
    struct Case { fw::CodePage cp; std::string bytes; std::string shown; };
    const std::string mark = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {fw::CodePage::Gb18030, "QTX\x81", "QTX" + mark},                                 // lone lead byte at the end
        {fw::CodePage::Gb18030, "\xBA\xDD\xCD\xDE\xB1", fw::FromSystem("\xBA\xDD\xCD\xDE") + mark},
        {fw::CodePage::Gb18030, "\x81\x30x", mark + "0x"},                                // broken four-byte form
        {fw::CodePage::Gb18030, "\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD"},          // valid text: plain UTF-8
        {fw::CodePage::Cp932, "\x82\xA0\x82", "\xE3\x81\x82" + mark},
        {fw::CodePage::Utf8, "a\xED\xB2\xB1z", "a" + mark + mark + mark + "z"},          // an escape's own bytes
        {fw::CodePage::Utf8, "\xFF\xE3\x81\x82", mark + "\xE3\x81\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string text = fw::FromCodePageKeepingBytes(c.bytes, c.cp);
        EXPECT_EQ(fw::ShownText(text), c.shown);
        // Only the fully valid row lacks the mark, so it alone expects no kept bytes.
        EXPECT_EQ(fw::HasKeptBytes(text), c.shown.find(mark) != std::string::npos);
        EXPECT_EQ(fw::ToCodePage(text, c.cp), c.bytes);
        // The ordinary reader still replaces them.
        EXPECT_EQ(fw::FromCodePage(c.bytes, c.cp), c.shown);
    }
}

TEST(CodePage, ArchiveTextsKeepTheirBytes) {
    SystemCodePage gb(fw::CodePage::Gb18030);
    const std::string bytes = "\x05\xBA\xDD\xCD\xDE\xB1";
    CArchive in(bytes.data(), bytes.size());
    CString text;
    in >> text;
    CArchive out;
    // The + binds tighter than <<, so two texts are written, of 5 and 6 bytes, each behind its
    // length byte.
    out << text << text + "!";
    const std::vector<uint8_t>& written = out.GetBuffer();
    EXPECT_EQ(std::string(written.begin(), written.end()), bytes + "\x06\xBA\xDD\xCD\xDE\xB1!");
    // The byte lengths that fixed-width fields count are those of the file's bytes.
    EXPECT_EQ(fw::SystemByteLength(text.view()), 5u);
    // Four bytes hold both whole characters; the lone fifth byte is dropped.
    EXPECT_EQ(fw::CutToSystemBytes(text.view(), 4), fw::FromSystem("\xBA\xDD\xCD\xDE"));
}
