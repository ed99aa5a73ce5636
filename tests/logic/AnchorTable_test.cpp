// The destination-table entry's record and the owned entry array of an anchor point, checked
// against fixtures assembled byte by byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "logic/AnchorTable.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, so 1 becomes 01 00 00 00. The value is made unsigned before shifting so that
// negative numbers also give their plain bit pattern.
void AppendInt(Bytes& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// Low byte first here too: 0x8001 becomes 01 80.
void AppendWord(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Adds no length. The class name needs this form because its length goes before it as a two-byte
// word, unlike the one-byte length of a short text.
void AppendRaw(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
// A short text: one length byte, then the bytes in the system code page.
void AppendText(Bytes& out, const std::string& utf8) {
    // The length must be counted after the conversion, as a text can take a different number of
    // bytes in the system code page than in UTF-8. The single length byte limits this helper to
    // short texts.
    std::string bytes = fw::ToSystem(utf8);
    out.push_back(uint8_t(bytes.size()));
    AppendRaw(out, bytes);
}
// One entry's record: version, destination, key, terminal.
void AppendEntry(Bytes& out, int32_t version, const std::string& destination, const std::string& key, int32_t terminal) {
    // The record puts the destination before the key, while the CAnchorTable constructor takes the
    // key first. Swapping them here would make every fixture wrong.
    AppendInt(out, version);
    AppendText(out, destination);
    AppendText(out, key);
    AppendInt(out, terminal);
}

// Deletes its entries on leaving the scope, even when a failed ASSERT ends the test early. Two of
// these must not hold the same entry, or it would be deleted twice.
struct Entries {
    CObArray array;
    ~Entries() { DeleteAnchorTables(array); }
    // Checks neither the index nor the type, so the tests assert the size first.
    CAnchorTable& at(int i) { return *static_cast<CAnchorTable*>(array[i]); }
};

TEST(AnchorTable, RecordIsVersionDestinationKeyTerminalAndReadIgnoresTheVersion) {
    struct Case {
        const char* key;
        const char* destination;
        int terminal;
    };
    // The last case covers empty texts, each stored as a single zero length byte: the record is
    // then 4 + 1 + 1 + 4 = 10 bytes.
    const Case cases[] = {{"k1", "終端", 1}, {"K1", "ANCHOR_POINT_00002", 0}, {"", "", 0}};
    for (const Case& c : cases) {
        CAnchorTable entry(c.key, c.destination, c.terminal);
        CArchive out;
        entry.Serialize(out);
        Bytes expected;
        AppendEntry(expected, 1, c.destination, c.key, c.terminal);
        EXPECT_EQ(out.GetBuffer(), expected) << c.key;

        // Other version numbers must neither change how many bytes are read nor replace the
        // entry's own version, which stays 1.
        for (int32_t version : {1, 7, 0}) {
            Bytes fixture;
            AppendEntry(fixture, version, c.destination, c.key, c.terminal);
            CAnchorTable back;
            CArchive in(fixture);
            back.Serialize(in);
            EXPECT_TRUE(in.IsAtEnd());
            EXPECT_EQ(back.m_strKey, c.key);
            EXPECT_EQ(back.m_strDestination, c.destination);
            EXPECT_EQ(back.m_bTerminal, c.terminal);
            EXPECT_EQ(back.m_nVersion, 1) << version;
        }
    }
}

TEST(AnchorTable, ObjectArrayOfThreeEntriesRoundTrips) {
    Entries written;
    written.array.Add(new CAnchorTable("k1", "終端", 1));
    written.array.Add(new CAnchorTable("k2", "B", 0));
    written.array.Add(new CAnchorTable("k3", "C", 0));
    CArchive out;
    SerializeAnchorTables(out, written.array);

    // Count, the first entry with its class, the others by class index.
    Bytes expected;
    AppendWord(expected, 3);
    // The tag 0xFFFF announces a class described in place: its schema number 1, the length 12 of
    // its name, then the name.
    AppendWord(expected, 0xFFFF);
    AppendWord(expected, 1);
    AppendWord(expected, 12);
    AppendRaw(expected, "CAnchorTable");
    AppendEntry(expected, 1, "終端", "k1", 1);
    // The class took index 1 and the first entry index 2. 0x8001 is the class bit 0x8000 with
    // index 1, meaning another object of that class.
    AppendWord(expected, 0x8001);
    AppendEntry(expected, 1, "B", "k2", 0);
    AppendWord(expected, 0x8001);
    AppendEntry(expected, 1, "C", "k3", 0);
    EXPECT_EQ(out.GetBuffer(), expected);

    Entries read;
    // Reads the hand-made bytes, not the writer's output, so matching mistakes in writing and
    // reading cannot hide each other.
    CArchive in(expected);
    SerializeAnchorTables(in, read.array);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_EQ(read.array.GetSize(), 3);
    EXPECT_EQ(read.at(0).m_strKey, "k1");
    EXPECT_EQ(read.at(0).m_strDestination, "終端");
    EXPECT_EQ(read.at(0).m_bTerminal, 1);
    EXPECT_EQ(read.at(2).m_strKey, "k3");
    EXPECT_EQ(read.at(2).m_strDestination, "C");
    EXPECT_EQ(read.at(2).m_bTerminal, 0);

    CArchive again;
    SerializeAnchorTables(again, read.array);
    EXPECT_EQ(again.GetBuffer(), expected);
}

TEST(AnchorTable, DamagedArraysAreRefusedAndNullReferencesSkipped) {
    // An entry named twice (a back-reference) would be owned twice: the archive is refused and
    // the entry read before stays with the array alone.
    Bytes twice;
    AppendWord(twice, 2);
    AppendWord(twice, 0xFFFF);
    AppendWord(twice, 1);
    AppendWord(twice, 12);
    AppendRaw(twice, "CAnchorTable");
    AppendEntry(twice, 1, "B", "k1", 0);
    AppendWord(twice, 2);  // the object of index 2: the entry just read
    Entries owned;
    CArchive in(twice);
    EXPECT_THROW(SerializeAnchorTables(in, owned.array), CArchiveException);
    // The first entry was already added when the exception came. It must be there exactly once,
    // since owned deletes what its array holds.
    EXPECT_EQ(owned.array.GetSize(), 1);

    // A null reference is no entry.
    Bytes withNull;
    AppendWord(withNull, 1);
    // The object tag 0 stands for null. The stored count is 1, yet the array stays empty, so the
    // count is not a promise of the final size.
    AppendWord(withNull, 0);
    Entries none;
    CArchive nullIn(withNull);
    SerializeAnchorTables(nullIn, none.array);
    EXPECT_EQ(none.array.GetSize(), 0);

    // A count beyond the data is refused before anything is read.
    Bytes tooMany;
    // Announces 500 entries with no bytes after the count.
    AppendWord(tooMany, 500);
    Entries empty;
    CArchive countIn(tooMany);
    EXPECT_THROW(SerializeAnchorTables(countIn, empty.array), CArchiveException);
    EXPECT_EQ(empty.array.GetSize(), 0);
}

TEST(AnchorTable, CopiesAreNewEntriesWithTheSameValues) {
    Entries from, to;
    from.array.Add(new CAnchorTable("k1", "終端", 1));
    from.array.Add(new CAnchorTable("k2", "B", 0));
    AppendAnchorTableCopies(from.array, to.array);
    ASSERT_EQ(to.array.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both arrays delete their entries at the end of the test, so a shared pointer would be
        // deleted twice.
        EXPECT_NE(to.array[i], from.array[i]);
        EXPECT_EQ(to.at(i).m_strKey, from.at(i).m_strKey);
        EXPECT_EQ(to.at(i).m_strDestination, from.at(i).m_strDestination);
        EXPECT_EQ(to.at(i).m_bTerminal, from.at(i).m_bTerminal);
    }
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CAnchorTable"));
    auto* entry = DynamicDownCast<CAnchorTable>(created.get());
    ASSERT_NE(entry, nullptr);
    // An entry made by class name has to start with the current version and as a non-terminal one.
    EXPECT_EQ(entry->m_nVersion, 1);
    EXPECT_EQ(entry->m_bTerminal, 0);
}

}  // namespace
