// The IP device's record: assembled field by field after the rule device's record, read at every
// version gate, and written back byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "logic/rules/IpDeviceModel.h"

namespace {

// The rule device's record of a fresh device, then the IP device's fields of that version with
// recognisable values; inMax is the saved In_max.
std::vector<uint8_t> IpRecord(int version, int inMax = 2) {
    CGLIntelligentDevice2 base;
    CArchive ar;
    base.CGLBatchDevice::Serialize(ar);
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto amounts = [&](std::initializer_list<double> values) {
        for (double x : values) {
            if (version >= 3) ar << x;
            else ar << float(x);
        }
    };
    auto doubles = [&](std::initializer_list<double> values) {
        ar.WriteCount(uint32_t(values.size()));
        for (double x : values) ar << x;
    };
    ints({version});
    amounts({1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5});  // Out .. Convert_out
    ints({1, 2, 0, 1, 0, 6, 2, 1});                          // Priority_in .. SwitchType
    ints({1});                                               // Sink
    ar << CString("bc.dat");
    ints({1, 0, 1, 0, 1, 0, 1, 0});                          // Ungen_flag, format flags
    ar.WriteCount(0), ar.WriteCount(0);                      // 3DS and DXF entries
    ints({-1, -1});
    ar << 0.4f << 0.5f << 0.6f;                              // work size
    ar << CString("r.csv") << CString("w.csv");
    ints({0});                                               // show hold colour
    doubles({2.0, 0.0});                                     // input amounts
    doubles({1.25});                                         // shares
    ar.WriteCount(2), ar << CString("A") << CString("B");    // input barcodes
    amounts({1.5, 2.5});                                     // Prop_Convert_in, _out
    ar << CString("PB");
    amounts({3.0});                                          // Prop_Capacity
    if (version >= 2) ints({1});                             // barcode file in use
    if (version >= 4) {
        ints({1, 0, 3});                                     // hold includes input, ungen; Ungen_max
        ar << 0.75;                                          // Ungen_work
        ints({inMax});
        ar << 2.0 << 4.25;                                   // In_work, stock
    }
    if (version >= 5) {
        ints({2});
        doubles({2.0, 0.0});
        doubles({0.0, 0.0});
    }
    if (version >= 6) ints({3});                             // load form
    if (version >= 7) ar << 0.5f;                            // load opacity
    return ar.TakeBuffer();
}

void Load(CGLIntelligentDevice2& d, const std::vector<uint8_t>& bytes) {
    CArchive in(bytes);
    d.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
}

} // namespace

TEST(IpDeviceRecord, VersionSevenRoundTripsByteForByte) {
    IpModel m;
    const std::vector<uint8_t> bytes = IpRecord(7);
    CGLIntelligentDevice2 d;
    Load(d, bytes);
    EXPECT_DOUBLE_EQ(d.GetOut(), 1.5);
    EXPECT_DOUBLE_EQ(d.GetConvertOut(), 9.5);
    EXPECT_EQ(d.GetDeviceType(), 2);
    EXPECT_EQ(d.GetSink(), 1);
    EXPECT_EQ(d.GetInMax(), 2);
    EXPECT_EQ(d.GetUngenMax(), 3);
    EXPECT_DOUBLE_EQ(d.GetStock(), 4.25);
    EXPECT_EQ(d.GetPropBarCode(), CString("PB"));
    ASSERT_EQ(d.GetInQueues().size(), 2u);
    EXPECT_EQ(d.GetInQueues()[0].vec(), (std::vector<double>{2.0, 0.0}));
    EXPECT_EQ(d.GetOutShares().vec(), std::vector<double>{1.25});
    EXPECT_EQ(d.GetInBarcodes()[1], CString("B"));
    CArchive out;
    d.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), bytes);

    // A fresh device's record reads back into a device that writes it again unchanged.
    CGLIntelligentDevice2 fresh;
    CArchive first;
    fresh.Serialize(first);
    CGLIntelligentDevice2 copy;
    Load(copy, first.GetBuffer());
    CArchive second;
    copy.Serialize(second);
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());
}

TEST(IpDeviceRecord, OlderVersionsReadWhatTheyHold) {
    IpModel m;
    {
        // Version 2: amounts as floats, nothing of versions 4 to 7.
        CGLIntelligentDevice2 d;
        Load(d, IpRecord(2));
        EXPECT_DOUBLE_EQ(d.GetSum(), 7.5);
        EXPECT_DOUBLE_EQ(d.GetPropCapacity(), 3.0);
        EXPECT_EQ(d.GetInMax(), 1);
        EXPECT_EQ(d.GetUngenMax(), 1);
        EXPECT_DOUBLE_EQ(d.GetStock(), 0.0);
        EXPECT_EQ(d.GetVersion(), 2);
    }
    {
        // Version 4 has no queues: the first load from a sender makes its queue.
        CGLElement* s = m.Add(new CGLElement, "S");
        CGLIntelligentDevice2* d = m.Ip("D");
        IpModel::Connect(s, d);
        Load(*d, IpRecord(4));
        d->SetDeviceType(0);
        d->SetInFlag(1);
        EXPECT_TRUE(d->GetInQueues().empty());
        EXPECT_EQ(d->GetEntrySpace(s, nullptr), 10.0f);
        auto* carton = new CGLBoxOfCarton;
        carton->SetQuantity(2);
        carton->SetParent(s);
        ASSERT_TRUE(d->AcceptLoad(carton));
        ASSERT_EQ(d->GetInQueues().size(), 1u);
        EXPECT_EQ(d->GetInQueues()[0].vec(), (std::vector<double>{3.0, 0.0}));
    }
    {
        // A saved In_max below 1 reads as 1.
        CGLIntelligentDevice2 d;
        Load(d, IpRecord(7, 0));
        EXPECT_EQ(d.GetInMax(), 1);
    }
    m.doc.OnCloseDocument();
}

// Each sender's queue is In_max slots, compared whole at every step: a record asking for more than
// a device takes is damage, named by its field; the most it takes reads and writes back unchanged.
TEST(IpDeviceRecord, AnInMaxBeyondTheMostAQueueTakesIsRefused) {
    IpModel m;
    for (int inMax : {CGLIntelligentDevice2::kMaxInMax + 1, 300000000, 2147483647}) {
        SCOPED_TRACE(inMax);
        CGLIntelligentDevice2 d;
        const std::vector<uint8_t> bytes = IpRecord(7, inMax);
        CArchive in(bytes);
        try {
            d.Serialize(in);
            ADD_FAILURE() << "the record was taken";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find("In_max " + std::to_string(inMax) + " exceeds 1000"), std::string::npos)
                << e.what();
        }
    }
    const std::vector<uint8_t> bytes = IpRecord(7, CGLIntelligentDevice2::kMaxInMax);
    CGLIntelligentDevice2 d;
    Load(d, bytes);
    EXPECT_EQ(d.GetInMax(), CGLIntelligentDevice2::kMaxInMax);
    CArchive out;
    d.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), bytes);
    // A parameter set from a message or a script is held to the same range.
    d.SetInMax(2147483647);
    EXPECT_EQ(d.GetInMax(), CGLIntelligentDevice2::kMaxInMax);
    m.doc.OnCloseDocument();
}
