/*
 * Fixes the byte format of the archive by writing values, comparing the buffer with literal bytes
 * and reading that buffer back through a second archive. Two small record classes supply the
 * object references, class names and schema numbers that the format carries. Cut, altered and
 * random inputs then check that reading fails only with the archive's own exception. Later tests
 * store into a file descriptor and expect the same bytes as in memory. The last part runs the flat
 * hash tables side by side with std::unordered_map and compares them after each step.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/List.h"
#include "fw/Array.h"
#include "fw/PointerMap.h"

namespace {

// A small serialisable record: a name and a reference to another record.
class CTestRecord : public CObject {
    // The class name and the schema number given to the matching macro below are part of the
    // stored bytes, so changing either breaks the literal bytes expected in the tests.
    KX_DECLARE_SERIAL(CTestRecord)
public:
    CString m_name;
    // Not owned: records may share a target or point at each other in a ring, so the tests delete
    // each loaded record themselves.
    CTestRecord* m_pOther = nullptr;
    // Loading must read the fields in exactly the order they were stored, as nothing in the data
    // names them.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_name;
            ar.WriteObject(m_pOther);
        } else {
            ar >> m_name;
            m_pOther = ar.ReadObjectOf<CTestRecord>();
        }
    }
};
KX_IMPLEMENT_SERIAL(CTestRecord, CObject, 1)

class CVersioned : public CObject {
    KX_DECLARE_SERIAL(CVersioned)
public:
    unsigned m_readSchema = 0;
    void Serialize(CArchive& ar) override {
        // The schema belongs to the object being read at this moment, so it is picked up inside
        // Serialize.
        if (ar.IsLoading()) m_readSchema = ar.GetObjectSchema();
    }
};
// The flag lets objects stored under another schema load and ask for its number. Without it, as in
// the record above, a different number is an error.
KX_IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 3)

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    // Takes ints so that hex values and character literals can be mixed in one list; each is cut
    // down to one byte.
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(uint8_t(b));
    return out;
}

void Append(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

} // namespace

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(Archive, ObjectListWithBackReference) {
    CTestRecord a, b;
    a.m_name = "ControlConnect1";
    b.m_name = "B";
    CListT<CTestRecord*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    // The first record goes in twice on purpose: its second entry must be stored as a reference,
    // not as another copy.
    list.AddTail(&a);
    CArchive out;
    SerializeObList(out, list);

    // A count of 3, the mark 0xFFFF for a class not seen before, schema 1, and the name's length
    // of 11.
    std::vector<uint8_t> expect = Bytes({0x03, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00});
    Append(expect, "CTestRecord");
    expect.push_back(0x0F);
    Append(expect, "ControlConnect1");
    // The length is given explicitly because the text holds zero bytes, at which a plain literal
    // would end.
    Append(expect, std::string("\0\0", 2));               // null reference
    // Classes and objects share one numbering: the class took 1 and the first record 2. A known
    // class is its number with the top bit set, 0x8001; an object is its plain number, 0x0002.
    Append(expect, std::string("\x01\x80", 2));           // known class 1
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape. The four bytes are length 1, the letter and a null reference.
    Append(expect, std::string("\x01" "B" "\0\0", 4));
    Append(expect, std::string("\x02\x00", 2));           // back-reference to the first record
    EXPECT_EQ(out.GetBuffer(), expect);

    CArchive in(out.GetBuffer());
    CListT<CTestRecord*> back;
    SerializeObList(in, back);
    ASSERT_EQ(back.GetCount(), 3);
    CTestRecord* first = back.GetHead();
    CTestRecord* second = back.GetAt(back.FindIndex(1));
    // The reference must lead back to the same object, not to an equal one. Three entries
    // therefore mean only two records to delete.
    EXPECT_EQ(first, back.GetTail());
    EXPECT_EQ(first->m_name, "ControlConnect1");
    EXPECT_EQ(second->m_name, "B");
    EXPECT_TRUE(in.IsAtEnd());
    delete first;
    delete second;
}

TEST(Archive, TextLengthPrefixes) {
    struct Case { size_t len; std::vector<uint8_t> prefix; };
    // Up to 254 the length is one byte; then 0xFF and 16 bits, so 300 = 0x012C gives 2C 01; then
    // 0xFF, 0xFFFF and 32 bits, so 70000 = 0x11170. The 16-bit form stops at 0xFFFD because 0xFFFE
    // in that place marks a UTF-16 text.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {300, Bytes({0xFF, 0x2C, 0x01})},
        {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        CString text(std::string(c.len, 'x'));
        CArchive out;
        out << text;
        const auto& buf = out.GetBuffer();
        // Stops the test when the size is wrong, so the comparison below cannot run past the
        // buffer.
        ASSERT_EQ(buf.size(), c.prefix.size() + c.len) << c.len;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), buf.begin())) << c.len;
        CArchive in(buf);
        CString back;
        in >> back;
        EXPECT_EQ(back, text) << c.len;
    }
}

TEST(Archive, CountsEscapeAt0xFFFF) {
    CArchive out;
    out.WriteCount(0xFFFE);
    out.WriteCount(0xFFFF);
    // A count of 0xFFFE still fits the 16-bit form. Only 0xFFFF is the escape, followed by the
    // count in 32 bits, so that value has to be written the long way itself.
    EXPECT_EQ(out.GetBuffer(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    CArchive in(out.GetBuffer());
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
}

TEST(Archive, TextsUseTheSystemCodePage) {
    CArchive out;
    out << CString("数据库");
    // GB18030 (GBK) bytes of the three characters.
    EXPECT_EQ(out.GetBuffer(), Bytes({0x06, 0xCA, 0xFD, 0xBE, 0xDD, 0xBF, 0xE2}));
    CArchive in(out.GetBuffer());
    EXPECT_EQ(in.ReadString(), "数据库");
}

// Texts read where they stand in the input: the one-byte length must fit in what is left, and a
// text with a byte above 0x7F still goes through the code page.
TEST(Archive, ShortTextsReadUpToTheEndOfTheInput) {
    // A null text means that reading must throw; otherwise `left` is the number of bytes that must
    // remain unread afterwards.
    struct Case { const char* what; std::vector<uint8_t> data; const char* text; size_t left; };
    const Case cases[] = {
        {"empty text", Bytes({0x00}), "", 0},
        {"text then more", Bytes({0x03, 'a', 'b', 'c', 0x07}), "abc", 1},
        {"last byte is the text's", Bytes({0x01, 'z'}), "z", 0},
        {"code page text", Bytes({0x02, 0xCA, 0xFD, 'x'}), "数", 1},
        {"ASCII then code page", Bytes({0x03, 'A', 0xCA, 0xFD}), "A数", 0},
        {"cut one byte short", Bytes({0x03, 'a', 'b'}), nullptr, 0},
        {"length only", Bytes({0x05}), nullptr, 0},
        {"nothing", Bytes({}), nullptr, 0},
    };
    for (const auto& c : cases) {
        CArchive in(c.data);
        if (!c.text) {
            EXPECT_THROW(in.ReadString(), CArchiveException) << c.what;
            continue;
        }
        EXPECT_EQ(in.ReadString(), c.text) << c.what;
        EXPECT_EQ(in.GetRemaining(), c.left) << c.what;
    }
}

TEST(Archive, UnicodeMarkedTextReads) {
    // 0xFF 0xFEFF marks a UTF-16 text: length 2, "Aé".
    CArchive in(Bytes({0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0xE9, 0x00}));
    // The length counts 16-bit units, so 2 stands for the four bytes behind it.
    EXPECT_EQ(in.ReadString(), "Aé");
}

TEST(Archive, VersionableSchemaIsReported) {
    // A new class with schema 2 and a name of 10 letters. There is no count in front, because a
    // single object is read and not a list.
    std::vector<uint8_t> data = Bytes({0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00});
    Append(data, "CVersioned");
    CArchive in(data);
    std::unique_ptr<CObject> obj(in.ReadObject(RUNTIME_CLASS(CVersioned)));
    ASSERT_TRUE(obj);
    EXPECT_EQ(static_cast<CVersioned*>(obj.get())->m_readSchema, 2u);
    CArchive out;
    out.WriteObject(obj.get());
    // The schema's low byte follows the two bytes of the class mark. The object was read as schema
    // 2 but is written under the current 3.
    EXPECT_EQ(out.GetBuffer()[2], 0x03);  // the current schema, without the flag
}

TEST(Archive, DamagedInputsRaiseArchiveErrors) {
    CTestRecord a, b;
    a.m_name = "first";
    // Longer than 254, so the good data also contains an escaped text length and some of the cuts
    // fall inside a long text.
    b.m_name = std::string(300, 'q');
    // The second record is stored inside the first one, so its own entry in the list becomes a
    // back-reference.
    a.m_pOther = &b;
    CListT<CTestRecord*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    CArchive out;
    SerializeObList(out, list);
    const std::vector<uint8_t> good = out.GetBuffer();

    std::vector<uint8_t> wrongSchema = good;
    // Offsets into the good data: the count takes bytes 0 and 1, the class mark 2 and 3, the
    // schema starts at 4, the name's length at 6 and the name at 8.
    wrongSchema[4] = 7;
    std::vector<uint8_t> unknownClass = good;
    unknownClass[8] = 'X';
    std::vector<uint8_t> badBackRef = Bytes({0x01, 0x00, 0x09, 0x00});
    // The escape followed by 0x7FFFFFFF: the count alone must not be believed when no data
    // follows.
    std::vector<uint8_t> hugeCount = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    std::vector<uint8_t> classRefUnknown = Bytes({0x01, 0x00, 0x05, 0x80});
    std::vector<uint8_t> longName = Bytes({0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x10});
    struct Case { const char* what; std::vector<uint8_t> data; };
    std::vector<Case> cases = {
        {"empty", {}},
        {"wrong schema", wrongSchema},
        {"unknown class", unknownClass},
        {"back-reference to nothing", badBackRef},
        {"count beyond the data", hugeCount},
        {"unknown class index", classRefUnknown},
        {"over-long class name", longName},
    };
    // Steps of seven let the cuts fall into different fields, and each cut is shorter than the
    // full data.
    for (size_t cut = 1; cut < good.size(); cut += 7)
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(cut))});
    for (auto& c : cases) {
        CArchive in(c.data);
        CListT<CTestRecord*> back;
        EXPECT_THROW(SerializeObList(in, back), CArchiveException) << c.what;
        // Records read before the error are already in the list and still have to be deleted. The
        // same record can stand there twice and an entry can be null, so each pointer is gathered
        // once.
        std::vector<CTestRecord*> unique;
        for (CTestRecord* r : back)
            if (r && std::find(unique.begin(), unique.end(), r) == unique.end()) unique.push_back(r);
        for (CTestRecord* r : unique) delete r;
    }
}

TEST(Archive, RandomBytesNeverCrash) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> data(rng() % 64);
        for (auto& b : data) b = uint8_t(rng());
        // Chance would rarely produce the escaped 32-bit count, so every third input long enough
        // for it is made to start with one.
        if (data.size() > 2 && (i % 3) == 0) { data[0] = 0xFF; data[1] = 0xFF; }
        CArchive in(data);
        CListT<CTestRecord*> back;
        try {
            SerializeObList(in, back);
        } catch (const CArchiveException&) {
        }
        std::vector<CTestRecord*> unique;
        for (CTestRecord* r : back)
            if (r && std::find(unique.begin(), unique.end(), r) == unique.end()) unique.push_back(r);
        for (CTestRecord* r : unique) delete r;
    }
}

TEST(Archive, ValueArraysRoundTrip) {
    CDoubleArray d;
    d.Add(1.5);
    d.Add(-2.25);
    CIntArray n;
    n.Add(7);
    CArchive out;
    SerializeValueArray(out, d);
    SerializeValueArray(out, n);
    // Each array is a 16-bit count and its plain values: two doubles take 2 + 16 bytes, one int 2
    // + 4.
    EXPECT_EQ(out.GetBuffer().size(), 2u + 16u + 2u + 4u);
    CArchive in(out.GetBuffer());
    CDoubleArray d2;
    CIntArray n2;
    SerializeValueArray(in, d2);
    SerializeValueArray(in, n2);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(n2, n);
    // Claims 16 values but holds only three bytes of them.
    CArchive bad(Bytes({0x10, 0x00, 1, 2, 3}));
    EXPECT_THROW(SerializeValueArray(bad, d2), CArchiveException);
}

// An archive storing into a file writes it in blocks as it goes: the file holds the same bytes as
// an archive storing into memory, across block boundaries and for a single write larger than a
// block, and the position counts every byte written.
TEST(Archive, StoringIntoAFileGivesTheBytesOfMemory) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    // Both archives get the same calls. The records are new locals each time, yet the bytes agree
    // because references are numbers given in storing order, not addresses.
    auto fill = [](CArchive& ar) {
        CTestRecord a, b;
        a.m_name = "A";
        b.m_name = "B";
        a.m_pOther = &b;
        b.m_pOther = &a;
        // Twelve bytes a step, 3.6 million in all, so the output passes many block boundaries.
        for (int i = 0; i < 300000; ++i) ar << int32_t(i) << double(i) * 0.5;
        ar.WriteObject(&a);
        ar << CString(std::string(70000, 'y')) << CString("数据库");
        const std::string big(3 << 20, 'z');
        ar.Write(big.data(), big.size());
        for (int i = 0; i < 1000; ++i) ar << uint8_t(i);
        // This record was already stored inside the first one, so a reference is written here
        // although megabytes lie between the two.
        ar.WriteObject(&b);
    };
    CArchive memory;
    fill(memory);

    const int fd = ::open("out.bin", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    CArchive file(fd);
    fill(file);
    // Checked before the flush: the position also counts bytes that have not reached the file yet.
    EXPECT_EQ(file.GetPosition(), memory.GetBuffer().size());
    // The last part may still be held back in memory, so flushing has to come before closing the
    // descriptor.
    EXPECT_TRUE(file.Flush());
    ::close(fd);
    std::vector<uint8_t> written;
    ASSERT_TRUE(fw::ReadFileBytes("out.bin", written));
    EXPECT_EQ(written, memory.GetBuffer());

    // Bytes borrowed from elsewhere read as the same bytes held by the archive.
    CArchive in(CArchive::Borrowed{}, written.data(), written.size());
    int32_t first = -1;
    double second = -1;
    in >> first >> second;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0.0);
    // Twelve bytes are gone: four for the integer and eight for the double.
    EXPECT_EQ(in.GetRemaining(), written.size() - 12);
}

TEST(Archive, StoringIntoAFileThatCannotBeWrittenIsReported) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    // Opened for reading only, so creating the file succeeds but every write to the descriptor
    // fails.
    const int fd = ::open("read-only.bin", O_RDONLY | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    CArchive file(fd);
    // 1.6 million bytes. The failed writes do not throw from the loop; the caller learns of them
    // from the result of Flush.
    for (int i = 0; i < 400000; ++i) file << int32_t(i);
    EXPECT_FALSE(file.Flush());
    ::close(fd);
}

namespace {
// A flat table against the standard map, through inserts (both ways), erases and look-ups of keys
// drawn from `keyOf`, which wrap around the table and move entries back over the holes.
template <class Map, class Key>
void CheckAgainstStandardMap(Map& map, Key (*keyOf)(unsigned)) {
    std::mt19937 random(7);
    std::unordered_map<Key, int> expected;
    for (int step = 0; step < 200000; ++step) {
        // With 5000 keys over 200000 steps most keys come up many times, so inserts often meet an
        // existing key and erases often hit.
        const Key key = keyOf(unsigned(random() % 5000));
        switch (random() % 4) {
        case 0:
            // As with emplace, inserting a key that is present returns false and leaves the old
            // value alone.
            EXPECT_EQ(map.Insert(key, step), expected.emplace(key, step).second);
            break;
        case 1: {
            const auto [value, added] = map.FindOrInsert(key, step);
            const auto [it, inserted] = expected.emplace(key, step);
            EXPECT_EQ(added, inserted);
            // When the key was present, the pointer must lead to the old value and not to the one
            // offered.
            EXPECT_EQ(*value, it->second);
            break;
        }
        case 2:
            EXPECT_EQ(map.Erase(key), expected.erase(key) == 1);
            break;
        default: {
            const int* found = map.Find(key);
            auto it = expected.find(key);
            // Both must agree before either result is dereferenced.
            ASSERT_EQ(found != nullptr, it != expected.end());
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        }
        ASSERT_EQ(map.Size(), expected.size());
    }
    size_t visited = 0;
    map.ForEach([&](Key key, int value) {
        ++visited;
        EXPECT_EQ(expected.at(key), value);
    });
    // Each visited key was found in the standard map with the same value; the equal count shows
    // that none was left out.
    EXPECT_EQ(visited, expected.size());
    // The zero key is refused by the table and never found, so the key functions used below must
    // not return it.
    EXPECT_FALSE(map.Insert(Key{}, 1));
    EXPECT_EQ(map.Find(Key{}), nullptr);
}

// Supplies one distinct non-null address for each of the 5000 key numbers.
std::vector<char> g_storage(5000);
} // namespace

// The address table of the archive, and a table of running numbers whose look-ups start in
// neighbouring slots (runs of eight keys share a line).
TEST(PointerMap, AgreesWithTheStandardMap) {
    fw::PointerMap<int> map;
    CheckAgainstStandardMap<fw::PointerMap<int>, const void*>(map, [](unsigned i) -> const void* { return &g_storage[i]; });
    fw::FlatKeyMap<uint32_t, int, true> numbers;
    // The added 1 keeps the keys clear of zero.
    CheckAgainstStandardMap<fw::FlatKeyMap<uint32_t, int, true>, uint32_t>(numbers, [](unsigned i) { return i + 1; });
}
