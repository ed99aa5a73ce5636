// The IP device's generated loads: folding containers made from the amount offered to an ordinary
// next device (a real part sink), refused loads, the barcode file and the 3DS entry check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/ElementParamCache.h"
#include "core/GL3DSGraphic.h"
#include "core/MessageValue.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "logic/rules/IpDeviceModel.h"
#include "logic/rules/ThreeDDetailInfo.h"

namespace {

// D -> part sink S; the sink refuses everything when its limit is on with no height.
struct GenerationModel : IpModel {
    ScratchDir dir;
    // Ip and Add belong to the base, which is complete before these members are initialised, so
    // the device and the sink can be put into the document right here.
    CGLIntelligentDevice2* d = Ip("D");
    CGLPartSink* sink = Add(new CGLPartSink, "S");

    // The model stands in the scratch folder, apart from the folder the program works in.
    GenerationModel() {
        doc.SetPathName(dir.file("model.emu").c_str());
        sink->SetInterval(1000.0f);
        Connect(d, sink);
    }
    void Refuse() {
        sink->SetLimitFlag(1);
        sink->SetHeight(0.0f);
    }
    // One step of 1 s that shares `stock` out to the sink (capacity = stock).
    void Offer(double stock, double convertOut, double remainder = 0.0) {
        // Every call overwrites the remainder of output 0, with 0 unless one is passed. What an
        // earlier step left over therefore does not carry into the next offer by itself.
        d->SetConvertOut(convertOut);
        d->SetUngenRemainder(0, remainder);
        d->SetStock(stock);
        // With the capacity equal to the stock, one second is enough to share out the whole
        // amount.
        d->SetFlowCapacity(stock);
        Step(d, 1.0f);
    }
    // Keeps the sink's own order, in which an earlier load stands before a later one; tests that
    // index the result depend on it.
    std::vector<CGLOricon*> Arrived() {
        std::vector<CGLOricon*> out;
        for (CObject* o : *sink->GetChildList())
            if (auto* c = DynamicDownCast<CGLOricon>(o)) out.push_back(c);
        return out;
    }
    static int Items(CGLOricon* c) {
        int n = 0;
        c->CountProduct("", n);
        return n;
    }
    bool Logged(const std::string& text) const {
        // Event lines start with the device name and a comma, so callers pass only what follows
        // "D,".
        return std::find(host.messages.begin(), host.messages.end(), "D," + text) != host.messages.end();
    }
    // A file beside the model.
    void WriteText(const std::string& name, const std::string& text) {
        // ASSERT_TRUE leaves the function it stands in, which must return void. A failed write
        // marks the test as failed, but the calling test body goes on.
        ASSERT_TRUE(fw::WriteFileBytes(dir.file(name), std::vector<uint8_t>(text.begin(), text.end())));
    }
};

} // namespace

TEST(IpDeviceLoads, SharesBecomeContainersOfOneCartonEach) {
    struct Case {
        // Remainder and share are added and divided by convertOut; the whole part is the number of
        // containers and the rest is the new remainder. In the first case 0.4 + 5.1 = 5.5 holds
        // 2.5 twice, so two containers leave, the sum is 5.0 and 0.5 stays. The item count is
        // convertOut rounded to a whole number.
        double remainder, share, convertOut;
        size_t containers;
        int items;
        double remainderAfter, sum;
    };
    const Case cases[] = {
        {0.4, 5.1, 2.5, 2, 3, 0.5, 5.0},  // 2.5 rounds up to 3 items
        {0.0, 2.4, 2.4, 1, 2, 0.0, 2.4},  // 2.4 rounds down to 2
        {0.5, 2.7, 1.0, 3, 1, 0.2, 3.0},
        {0.0, 0.8, 1.0, 0, 0, 0.8, 0.0},  // less than a load waits as remainder
    };
    for (const Case& c : cases) {
        GenerationModel m;
        m.Offer(c.share, c.convertOut, c.remainder);
        const std::vector<CGLOricon*> got = m.Arrived();
        ASSERT_EQ(got.size(), c.containers) << c.share;
        for (CGLOricon* container : got) {
            EXPECT_EQ(container->GetName().Left(7), "ORICON_");
            EXPECT_EQ(GenerationModel::Items(container), c.items);
            // The carton may hang in either of the two child lists, so both are counted, and the
            // lookup below takes its head from whichever is filled.
            EXPECT_EQ(container->GetChildList()->GetCount() + container->GetChildList2()->GetCount(), 1);
            EXPECT_EQ(container->GetForm(), 0);
            EXPECT_FLOAT_EQ(container->GetLength(), 0.3f);
            // A container that was handed over is registered in the model together with its
            // carton. One that is still pending is not.
            EXPECT_NE(m.doc.GetModelList().Find(container), nullptr);
            EXPECT_NE(m.doc.GetModelList().Find(container->GetChildList()->IsEmpty() ? container->GetChildList2()->GetHead()
                                                                                     : container->GetChildList()->GetHead()),
                      nullptr);
        }
        // The tolerance is for amounts such as 5.5 - 5.0 or 3.2 - 3.0, which need not come out
        // exact in binary.
        EXPECT_NEAR(m.d->GetUngenRemainders().vec()[0], c.remainderAfter, 1e-9) << c.share;
        EXPECT_NEAR(m.d->GetSum(), c.sum, 1e-9);
        EXPECT_NEAR(m.d->GetUngenWork(), c.remainderAfter, 1e-9);
        EXPECT_EQ(m.d->GetPendingLoad(), nullptr);
    }
}

TEST(IpDeviceLoads, ARefusedShareIsKeptUpToUngenMaxAndTheRestGoesBackToTheStock) {
    GenerationModel m;
    m.Refuse();
    m.d->SetUngenMax(2);
    // A count of 7 is planted so that the check for 0 below proves the step resets it rather than
    // leaving it alone.
    m.d->SetUngenSum(7);
    m.Offer(5.0, 1.0);
    // Of the 5.0 refused, UngenMax lets 2.0 stay as remainder. The other 3.0 stand in the output
    // share until the next step returns them to the stock.
    EXPECT_DOUBLE_EQ(m.d->GetUngenRemainders().vec()[0], 2.0);
    EXPECT_DOUBLE_EQ(m.d->GetOutShares().vec()[0], 3.0);
    EXPECT_EQ(m.d->GetUngenSum(), 0);
    EXPECT_DOUBLE_EQ(m.d->GetSum(), 0.0);
    // The refused container waits to be offered again.
    CGLElement* pending = m.d->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(m.doc.GetModelList().Find(pending), nullptr);
    // Next step, nothing shared out: the excess share is back in the stock.
    m.d->SetOutFlag(0);
    IpModel::Step(m.d, 1.0f);
    EXPECT_DOUBLE_EQ(m.d->GetStock(), 3.0);
    EXPECT_DOUBLE_EQ(m.d->GetUngenRemainders().vec()[0], 2.0);

    // The same pending container is taken once the sink takes loads again.
    m.sink->SetLimitFlag(0);
    m.d->SetOutFlag(1);
    // No stock is offered, so the two containers come from the remainder of 2.0 alone, and the
    // pending one goes first.
    m.Offer(0.0, 1.0, 2.0);
    ASSERT_EQ(m.Arrived().size(), 2u);
    EXPECT_EQ(m.Arrived()[0], pending);
    EXPECT_DOUBLE_EQ(m.d->GetSum(), 2.0);
}

TEST(IpDeviceLoads, WithUngenFlagRefusedLoadsAreDroppedAndCounted) {
    GenerationModel m;
    m.Refuse();
    m.d->SetUngenFlag(1);
    m.Offer(5.0, 1.0);
    // Five refused loads of 1.0 each are counted and nothing is kept, neither as remainder nor as
    // a share to give back. The count runs on over the steps: 5 + 3 = 8.
    EXPECT_EQ(m.d->GetUngenSum(), 5);
    EXPECT_DOUBLE_EQ(m.d->GetSum(), 0.0);
    EXPECT_DOUBLE_EQ(m.d->GetUngenRemainders().vec()[0], 0.0);
    EXPECT_DOUBLE_EQ(m.d->GetOutShares().vec()[0], 0.0);
    m.Offer(3.0, 1.0);
    EXPECT_EQ(m.d->GetUngenSum(), 8);
}

TEST(IpDeviceLoads, APendingContainerIsConfiguredAgainOnlyWhenTheBarcodeChanged) {
    GenerationModel m;
    m.Refuse();
    m.d->SetBarcode("A");
    m.Offer(1.0, 1.0);
    CGLElement* pending = m.d->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetBarcode(), "A");
    // Unchanged barcode: offered as it is, even after the work size changed.
    m.d->SetWorkLength(0.5f);
    m.d->SetUngenRemainder(0, 0.0);
    m.Offer(1.0, 1.0);
    // The same pointer shows that the container is reused, and its old length of 0.3 that it was
    // not configured again.
    EXPECT_EQ(m.d->GetPendingLoad(), pending);
    EXPECT_FLOAT_EQ(pending->GetLength(), 0.3f);
    // A new barcode: the same container, configured anew.
    m.d->SetBarcode("B");
    m.d->SetUngenRemainder(0, 0.0);
    m.Offer(1.0, 1.0);
    EXPECT_EQ(m.d->GetPendingLoad(), pending);
    EXPECT_EQ(pending->GetBarcode(), "B");
    EXPECT_FLOAT_EQ(pending->GetLength(), 0.5f);
    // A new conversion factor changes the count of its one carton.
    m.d->SetBarcode("C");
    m.d->SetUngenRemainder(0, 0.0);
    // 2.0 at a factor of 2.0 is one load of two items. The barcode set to C above is what gets the
    // pending container configured again.
    m.Offer(2.0, 2.0);
    EXPECT_EQ(m.d->GetPendingLoad(), pending);
    EXPECT_EQ(GenerationModel::Items(static_cast<CGLOricon*>(pending)), 2);
    // Configuring anew must not add a second carton beside the first.
    EXPECT_EQ(pending->GetChildList()->GetCount() + pending->GetChildList2()->GetCount(), 1);
    // Reset deletes it.
    m.d->Reset();
    EXPECT_EQ(m.d->GetPendingLoad(), nullptr);
}

TEST(IpDeviceLoads, ColumnShapeGivesFormThreeWithThreeDivisions) {
    GenerationModel m;
    m.d->SetLoadForm(3);
    m.Offer(1.0, 1.0);
    ASSERT_EQ(m.Arrived().size(), 1u);
    EXPECT_EQ(m.Arrived()[0]->GetForm(), 3);
    EXPECT_EQ(m.Arrived()[0]->GetDivision(), 3);
}

TEST(IpDeviceLoads, ATinyConvertOutMakesAtMostTenThousandLoadsPerStep) {
    GenerationModel m;
    m.Refuse();
    // At this factor 1.0 would make a billion loads, so without the limit the step would hardly
    // end.
    m.Offer(1.0, 1e-9);
    // Nothing was taken: the loads not handed over are kept as remainder, one load's worth.
    EXPECT_NEAR(m.d->GetUngenRemainders().vec()[0], 1e-9, 1e-15);
    // Remainder and returned share still add up to the 1.0 offered, so reaching the limit loses no
    // amount.
    EXPECT_NEAR(m.d->GetOutShares().vec()[0], 1.0 - 1e-9, 1e-12);
    const long lines = std::count_if(m.host.messages.begin(), m.host.messages.end(),
                                     [](const std::string& s) { return s.find("more than 10000 loads") != std::string::npos; });
    // The limit is reported once for the step, not once for each load.
    EXPECT_EQ(lines, 1);

    GenerationModel taken;
    taken.Offer(1.0, 1e-5);  // 100,000 would fit
    EXPECT_EQ(taken.Arrived().size(), size_t(CGLIntelligentDevice2::kMaxLoadsPerStep));
    // 10,000 loads of 1e-5 use up 0.1 of the amount. The 0.9 not yet made waits as remainder.
    EXPECT_NEAR(taken.d->GetUngenRemainders().vec()[0], 0.9, 1e-9);
}

TEST(IpDeviceLoads, UngenMaxBelowOneIsOneOnEveryPath) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    d->SetUngenMax(0);
    EXPECT_EQ(d->GetUngenMax(), 1);
    CMessageValue v;
    v.SetInt(-3);
    // Setting the parameter by name has to end at the same lower bound as the setter, so -3 also
    // becomes 1.
    ASSERT_TRUE(CElementParamCache::Instance().SetValueByName(d, "Ungen_max", v));
    EXPECT_EQ(d->GetUngenMax(), 1);
}

// ---- The barcode file ----------------------------------------------------------------------------

TEST(IpDeviceBarcodeFile, TheRecordSizesAndColoursTheContainer) {
    // A null file means that none is written, and a null logged text that no error may appear. A
    // red of 0.2 marks the cases in which the record gives no colour.
    struct Case {
        const char* file;
        float length, width, height, red;
        const char* logged;
    };
    // In the first case the commented line is skipped, blanks around the fields are ignored and
    // the first matching record wins over the later one. An empty or missing field rejects the
    // whole record: the valid length 0.6 is not used, the load keeps the 0.3 sizes and an error is
    // logged. B70 is a different barcode from B7, and finding no record is not an error.
    const Case cases[] = {
        {"// B7,0.9,0.9,0.9,0,1,0\n  B7 , 0.6, 0.5, 0.4, 1, 0, 0\r\nB7,0.1,0.1,0.1,0,0,1", 0.6f, 0.5f, 0.4f, 1.0f, nullptr},
        {"B7,0.6,,0.4,1,0,0\n", 0.3f, 0.3f, 0.3f, 0.2f, " Time Format Error. File barcodefile.dat Data B7"},
        {"B7,0.6,0.5,0.4\n", 0.3f, 0.3f, 0.3f, 0.2f, " Time Format Error. File barcodefile.dat Data B7"},
        {"B70,0.6,0.5,0.4,1,0,0\n", 0.3f, 0.3f, 0.3f, 0.2f, nullptr},
        {nullptr, 0.3f, 0.3f, 0.3f, 0.2f, "barcodefile.dat is not specified."},
    };
    for (const Case& c : cases) {
        GenerationModel m;
        if (c.file) m.WriteText("barcodefile.dat", c.file);
        m.d->SetUseBarcodeFile(1);
        // The flags decide which columns follow barcode, length, width and height. They are all
        // cleared first so that the record layout depends only on the flag set next.
        for (int k = 0; k < CGLIntelligentDevice2::kFormatColumnCount; ++k) m.d->SetFormatFlag(k, 0);
        m.d->SetFormatFlag(CGLIntelligentDevice2::kColourColumns, 1);
        m.d->SetBarcode("B7");
        m.d->SetColor1(0.2f, 0.2f, 0.2f);
        m.Offer(1.0, 1.0);
        ASSERT_EQ(m.Arrived().size(), 1u);
        CGLOricon* load = m.Arrived()[0];
        EXPECT_FLOAT_EQ(load->GetLength(), c.length) << (c.file ? c.file : "none");
        EXPECT_FLOAT_EQ(load->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(load->GetHeight(), c.height);
        // Where the record gives no colour, the colour of the load is left unchecked.
        if (c.red != 0.2f) {
            EXPECT_FLOAT_EQ(load->GetColor1Red(), c.red);
        }
        if (c.logged) {
            EXPECT_TRUE(m.Logged(c.logged)) << c.logged;
        } else {
            EXPECT_TRUE(std::none_of(m.host.messages.begin(), m.host.messages.end(), [](const std::string& s) {
                return s.find("Error") != std::string::npos || s.find("not specified") != std::string::npos;
            }));
        }
    }
}

TEST(IpDeviceBarcodeFile, ConvertInFromTheRecordForLoadsAndTheInputStep) {
    GenerationModel m;
    m.WriteText("barcodefile.dat", "B8,0.5,0.5,0.5,4\n");
    m.d->SetUseBarcodeFile(1);
    for (int k = 0; k < CGLIntelligentDevice2::kFormatColumnCount; ++k) m.d->SetFormatFlag(k, 0);
    // This is the only extra column switched on, so the 4 right after the three sizes is the
    // conversion factor.
    m.d->SetFormatFlag(CGLIntelligentDevice2::kConvertInColumn, 1);
    CGLElement* source = m.Add(new CGLBox, "SOURCE");
    IpModel::Connect(source, m.d);
    auto* box = new CGLBox;
    box->SetBarcode("B8");
    // The parent ties the box to the connected source, and its amount is then found at input 0.
    box->SetParent(source);
    ASSERT_TRUE(m.d->AcceptLoad(box));
    // One box counts as 4.0 as soon as it is accepted, before the device has made a step.
    EXPECT_DOUBLE_EQ(m.d->GetInAmounts().vec()[0], 4.0);
    m.d->SetHoldH(100.0);
    IpModel::Step(m.d, 1.0f);
    EXPECT_EQ(m.d->GetBarcode(), "B8");
    EXPECT_DOUBLE_EQ(m.d->GetConvertIn(), 4.0);
    // The record holds nothing beyond the sizes and the input factor, so the output factor and the
    // capacity stay at their property values.
    EXPECT_DOUBLE_EQ(m.d->GetConvertOut(), m.d->GetPropConvertOut());
    EXPECT_DOUBLE_EQ(m.d->GetFlowCapacity(), m.d->GetPropCapacity());
}

TEST(IpDeviceBarcodeFile, ALongLineIsOneRecordAndAChangedFileIsReadAgain) {
    GenerationModel m;
    // The padding makes the line longer than 400 characters. A reader that cut it into pieces
    // would miss the sizes at its end.
    const std::string padding(400, ' ');
    m.WriteText("barcodefile.dat", "B9," + padding + "0.7,0.6,0.5\nB9,0.1,0.1,0.1\n");
    m.d->SetUseBarcodeFile(1);
    for (int k = 0; k < CGLIntelligentDevice2::kFormatColumnCount; ++k) m.d->SetFormatFlag(k, 0);
    m.d->SetBarcode("B9");
    m.Offer(1.0, 1.0);
    ASSERT_EQ(m.Arrived().size(), 1u);
    EXPECT_FLOAT_EQ(m.Arrived()[0]->GetLength(), 0.7f);
    // The barcode stays the same while the file changes, so values remembered from the first
    // reading would give 0.7 again. The comma after the last size is accepted.
    m.WriteText("barcodefile.dat", "B9,0.8,0.6,0.5,\n");
    m.Offer(1.0, 1.0);
    ASSERT_EQ(m.Arrived().size(), 2u);
    EXPECT_FLOAT_EQ(m.Arrived()[1]->GetLength(), 0.8f);
}

// ---- 3DS entries ---------------------------------------------------------------------------------

TEST(IpDeviceModels, AnEntryWithoutDataIsRemovedWithABoxAndAnEventLine) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    // This entry has a model object without data, while the second one below has no model object
    // at all. Both count as having no data.
    auto* empty = new CThreeDDetailInfo;
    empty->m_strFileName = "empty.3ds";
    empty->m_pModel = new CGL3DSGraphic;
    d->Get3DSEntries().AddTail(empty);
    CArchive out;
    out.m_pDocument = &m.doc;
    // Storing the device runs the check itself, so the empty entry is gone from the list after the
    // save.
    d->Serialize(out);
    EXPECT_TRUE(d->Get3DSEntries().IsEmpty());
    const std::string text = "存在没有数据的3ds文件，并已经删除。设备名:D文件名：empty.3ds";
    ASSERT_FALSE(m.ui.MessageBoxes().empty());
    EXPECT_EQ(m.ui.MessageBoxes().back().text, text.c_str());
    EXPECT_NE(std::find(m.host.messages.begin(), m.host.messages.end(), "D," + text), m.host.messages.end());

    auto* none = new CThreeDDetailInfo;
    none->m_strFileName = "gone.3ds";
    d->Get3DSEntries().AddTail(none);
    // Here the check is called directly, and its message is worded differently from the one given
    // while saving.
    d->Check3dsModels();
    EXPECT_TRUE(d->Get3DSEntries().IsEmpty());
    EXPECT_EQ(m.ui.MessageBoxes().back().text, "存在没有数据的3ds文件。已删除(1)。设备名:D文件名：gone.3ds");
}

TEST(IpDeviceLoads, AModelSavedWithAPendingContainerOpensAgain) {
    std::vector<uint8_t> bytes;
    {
        GenerationModel m;
        m.Refuse();
        m.Offer(1.0, 1.0);
        // Without a pending container at this point, the checks after loading would prove nothing.
        ASSERT_NE(m.d->GetPendingLoad(), nullptr);
        bytes = m.doc.SaveToBytes();
    }
    IpModel back;
    ASSERT_TRUE(back.doc.LoadFromBytes(bytes));
    auto* d = DynamicDownCast<CGLIntelligentDevice2>(back.doc.FindElementByName("D"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetPendingLoad(), nullptr);
    // The refused amount of 1.0 is saved with the device, which is enough to make the container
    // again later.
    EXPECT_DOUBLE_EQ(d->GetUngenWork(), 1.0);
    // Neither the pending container nor its carton was saved: the device makes them again.
    EXPECT_EQ(back.doc.GetModelList().GetCount(), 2);
    back.doc.OnCloseDocument();
}
