// The carton source: the cartons it makes (names, storage addresses shared by every carton source,
// the random look), its record in the current and legacy layouts, its sheet, parameter rows,
// copies and the add command that places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ElementParamCache.h"
#include "core/InstanceCounters.h"
#include "core/GLElementParamProperty.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Offers room and accepts whatever comes, so the source under test alone decides when a carton
// leaves and what it looks like.
class Receiver : public CGLElement {
public:
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    // The callback sets the document and header flags on the archive itself, so one helper serves
    // both the current and the old layout. The result is a copy and outlives the archive.
    CArchive out;
    write(out);
    return out.GetBuffer();
}

using Address = std::tuple<int, int, int>;
// Bank, bay and level in one tuple, so that an address can be compared in a single check.
Address AddressOf(CGLElement* e) { return {e->GetBank(), e->GetBay(), e->GetLevel()}; }

class CartonSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    Receiver* next = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetUnitCodes(0, 0, 0);  // millimetres and seconds
        next = new Receiver;
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(1);
        doc.AddElement(next, TRUE);
        // The receiver has number 1, so the first source made gets number 2 and the name
        // CARTONSOURCE_00002.
        doc.SetRunningNumber(1);
        // The storage address and the turn for the random look are shared by all carton sources of
        // the program, not kept per document. They are reset before and after each test, or the
        // expected addresses would depend on which tests ran earlier.
        CGLCartonSource::ResetSharedCounters();
    }
    void TearDown() override {
        CGLCartonSource::ResetSharedCounters();
        doc.OnCloseDocument();
    }
    CGLCartonSource* Make(CKorvexDoc& in, CGLElement* to) {
        CString name;
        // Fills in the name and returns the number that belongs to it. Both go to the constructor
        // so that they stay in step. The receiver passed in may be null for a source that is not
        // meant to deliver.
        const int n = in.MakeUniqueName("CARTONSOURCE_", name);
        auto* source = new CGLCartonSource(0, 0, 0, name, n, 0, &in);
        in.AddElement(source, TRUE);
        source->SetNextDevice(to);
        return source;
    }
    // One carton from the source (its due time passed at once).
    CGLElement* Release(CGLCartonSource* source, Receiver* to) {
        const size_t before = to->taken.size();
        // A step of 2 s exceeds the default interval of 1 s, so one call is enough for a carton to
        // fall due. The size comparison below turns the absence of a carton into a null result.
        source->UpdateStep(2.0f, FALSE, nullptr);
        return to->taken.size() > before ? to->taken.back() : nullptr;
    }
};

TEST_F(CartonSourceTest, CartonsAreNamedBySeriesAndRunningNumberAndCountDown) {
    CGLCartonSource* source = Make(doc, next);
    EXPECT_EQ(source->GetName(), CString("CARTONSOURCE_00002"));
    // The series appears in the name with two digits, so 7 becomes 07. The last part is the
    // running number after it has been advanced, 305 from the 304 set below, padded to five
    // digits.
    source->SetItemSeries(7);
    source->SetBarcode("BC-1");
    source->SetDestination("DEST-9");
    source->SetBoxForm(2);
    doc.SetRunningNumber(304);
    CGLElement* carton = Release(source, next);
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetName(), CString("OVREL_ITEM_07_00305"));
    EXPECT_EQ(carton->GetElementNumber(), 305);
    EXPECT_STREQ(carton->GetRuntimeClass()->m_lpszClassName, "CGLBox");
    EXPECT_EQ(carton->GetBarcode(), CString("BC-1"));
    EXPECT_EQ(carton->GetDestination(), CString("DEST-9"));
    EXPECT_EQ(carton->GetForm(), 2);
    EXPECT_FLOAT_EQ(carton->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(carton->GetHeight(), 0.005f);
    EXPECT_EQ(doc.FindElementByName("OVREL_ITEM_07_00305"), carton);
    // A new source starts with three cartons, and each release takes one off. At zero it delivers
    // nothing more, and UpdateStep answers 0.
    EXPECT_EQ(source->GetRemainingCount(), 2);
    // Three in all, then none however long it runs.
    ASSERT_NE(Release(source, next), nullptr);
    ASSERT_NE(Release(source, next), nullptr);
    EXPECT_EQ(Release(source, next), nullptr);
    EXPECT_EQ(Release(source, next), nullptr);
    EXPECT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(source->GetRemainingCount(), 0);
    EXPECT_EQ(source->UpdateStep(2.0f, FALSE, nullptr), 0);
}

TEST_F(CartonSourceTest, StorageAddressesRunThroughBaysLevelsAndBanksAcrossSourcesAndDocuments) {
    CGLCartonSource* first = Make(doc, next);
    // The default of three cartons would run out during this test, so the count is raised well
    // above the number it releases.
    first->SetRemainingCount(100);
    EXPECT_EQ(AddressOf(Release(first, next)), Address(1, 2, 1));  // the program's first carton

    struct Case {
        // The address that the next carton receives, not the one before it. Bay counts fastest up
        // to 10, then level up to 5, then bank: 2,10,5 is followed by 3,1,1, and 1,10,3 by 1,1,4.
        Address from;
        std::vector<Address> cartons;
    };
    const std::vector<Case> cases = {
        {{2, 9, 5}, {{2, 9, 5}, {2, 10, 5}, {3, 1, 1}}},
        {{1, 10, 3}, {{1, 10, 3}, {1, 1, 4}}},
    };
    for (const Case& c : cases) {
        CGLCartonSource::SetSharedAddress(std::get<0>(c.from), std::get<1>(c.from), std::get<2>(c.from));
        std::vector<Address> made;
        for (size_t i = 0; i < c.cartons.size(); ++i) made.push_back(AddressOf(Release(first, next)));
        EXPECT_EQ(made, c.cartons);
    }

    // A second source in a second document goes on from where the first stopped.
    CKorvexDoc other;
    other.SetHost(&host);
    auto* receiver = new Receiver;
    other.AddElement(receiver, TRUE);
    CGLCartonSource* second = Make(other, receiver);
    // The last case ended with bay 1 on level 4, so the other document's source continues with bay
    // 2 and the first source then gets bay 3. One sequence serves both documents.
    EXPECT_EQ(AddressOf(Release(second, receiver)), Address(1, 2, 4));
    EXPECT_EQ(AddressOf(Release(first, next)), Address(1, 3, 4));
    other.OnCloseDocument();

    CGLCartonSource::ResetSharedCounters();
    EXPECT_EQ(AddressOf(Release(first, next)), Address(1, 2, 1));
}

// The turn is counted over all sources together. With two sources taking turns, a makes cartons 1,
// 3 and 5 and b makes 2, 4 and 6, so a gets every random look although both have the switch on.
TEST_F(CartonSourceTest, EverySecondCartonOfAllSourcesGetsARandomLook) {
    CGLCartonSource* a = Make(doc, next);
    CGLCartonSource* b = Make(doc, next);
    a->SetRemainingCount(10), b->SetRemainingCount(10);
    a->SetRandomLook(1);
    b->SetRandomLook(1);
    // Alternating sources: the 1st, 3rd and 5th cartons over both get the look.
    std::vector<CGLElement*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(Release(a, next));
        made.push_back(Release(b, next));
    }
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        CGLElement* carton = made[i];
        if (i % 2 == 0) {
            EXPECT_FLOAT_EQ(carton->GetHeight(), 0.3f);
            // Length and red are random, so just their range can be checked, while the height of a
            // random look is a fixed 0.3 as against the plain 0.005.
            EXPECT_GE(carton->GetLength(), 0.2f);
            EXPECT_LT(carton->GetLength(), 0.61f);
            EXPECT_GE(carton->GetColor1Red(), 0.2f);
            EXPECT_LT(carton->GetColor1Red(), 0.61f);
        } else {
            EXPECT_FLOAT_EQ(carton->GetHeight(), 0.005f);
            EXPECT_FLOAT_EQ(carton->GetLength(), 0.3f);
            EXPECT_FLOAT_EQ(carton->GetWidth(), 0.3f);
            EXPECT_FLOAT_EQ(carton->GetColor1Red(), 0.8f);
            EXPECT_FLOAT_EQ(carton->GetColor1Blue(), 1.0f);
        }
    }
    // A source without the switch still takes its turn: its carton is the one the look skips.
    b->SetRandomLook(0);
    // This is the seventh carton, which would have had the random look, but source b is switched
    // off and the turn passes unused. The eighth, from a, is plain by turn, and the ninth, also
    // from a, gets the look.
    EXPECT_FLOAT_EQ(Release(b, next)->GetHeight(), 0.005f);
    EXPECT_FLOAT_EQ(Release(a, next)->GetHeight(), 0.005f);
    EXPECT_FLOAT_EQ(Release(a, next)->GetHeight(), 0.3f);
}

TEST_F(CartonSourceTest, TheRecordIsTheElementPartAndFourteenFields) {
    CGLCartonSource* source = Make(doc, nullptr);
    source->SetFrequency(40);
    source->SetInterval(1.5f);
    // The arguments are length, height and width, but the record stores height first: 0.25, 0.4,
    // 0.35. The colour is likewise written backwards, as blue, green, red.
    source->SetBoxSize(0.4f, 0.25f, 0.35f);
    source->SetBoxColor(0.1f, 0.2f, 0.3f);
    source->SetRandomLook(1);
    source->SetBoxForm(1);
    source->SetItemSeries(12);
    source->SetRemainingCount(7);
    const std::vector<uint8_t> whole = Bytes([&](CArchive& ar) {
        // The archive carries the document for writing and for reading. When the record is read
        // into another document, the source must end up belonging to that one, as the GetDocument
        // check below shows.
        ar.m_pDocument = &doc;
        source->Serialize(ar);
    });
    const std::vector<uint8_t> base = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        source->CGLElement::Serialize(ar);
    });
    const std::vector<uint8_t> fields = Bytes([](CArchive& ar) {
        // The leading 1 is the record's own version, followed by frequency, interval and elapsed
        // time. Size and colour come next, then the look switch, form, series and remaining count.
        // The int32_t casts fix the width of the whole numbers.
        ar << int32_t(1) << int32_t(40) << 1.5f << 0.0f << 0.25f << 0.4f << 0.35f << 0.3f << 0.2f << 0.1f
           << int32_t(1) << int32_t(1) << int32_t(12) << int32_t(7);
    });
    std::vector<uint8_t> expected = base;
    expected.insert(expected.end(), fields.begin(), fields.end());
    EXPECT_EQ(whole, expected);

    CKorvexDoc other;
    other.SetHost(&host);
    CGLCartonSource back;
    CArchive in(whole);
    in.m_pDocument = &other;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetDocument(), &other);
    EXPECT_EQ(back.GetName(), source->GetName());
    EXPECT_EQ(back.GetFrequency(), 40);
    EXPECT_EQ(back.GetInterval(), 1.5f);
    EXPECT_EQ(back.GetChildLength(), 0.4f);
    EXPECT_EQ(back.GetBoxColor()[2], 0.3f);
    EXPECT_EQ(back.GetItemSeries(), 12);
    EXPECT_EQ(back.GetRemainingCount(), 7);
    EXPECT_EQ(back.GetRandomLook(), 1);
    EXPECT_EQ(back.GetBoxForm(), 1);
}

TEST_F(CartonSourceTest, ALegacyRecordReadsTheFieldsItsClassSchemaWrote) {
    CKorvexDoc old;
    old.SetHost(&host);
    old.SetVersionHeader(FALSE);
    CGLCartonSource plain;
    const std::vector<uint8_t> element = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &old;
        ar.m_bVersionHeader = false;
        plain.CGLElement::Serialize(ar);
    });
    // Each schema adds fields to the one before: 2 brings the series and the remaining count, 3
    // the two timer values. For an older record the missing fields must keep their defaults of 10,
    // 3 and 0.
    for (unsigned schema : {1u, 2u, 3u}) {
        SCOPED_TRACE(schema);
        std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) {
            ar << int32_t(30) << 2.0f << 0.5f << 0.25f << 0.4f << 0.35f << 0.3f << 0.2f << 0.1f << int32_t(1)
               << int32_t(2);
            if (schema > 1) ar << int32_t(4) << int32_t(9);
            if (schema > 2) ar << 5.0f << 1.5f;
        });
        // In the old layout the element's part follows the source's fields, the reverse of the
        // current one, and there is no version number in front.
        bytes.insert(bytes.end(), element.begin(), element.end());
        CGLCartonSource back;
        CArchive in(bytes);
        in.m_pDocument = &old;
        in.m_bVersionHeader = false;
        // The record is read directly through Serialize, so the schema has to be supplied by hand.
        // Nothing in the bytes tells the three lengths apart.
        in.SetObjectSchema(schema);
        back.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(back.GetDocument(), &old);
        EXPECT_EQ(back.GetFrequency(), 30);
        EXPECT_EQ(back.GetInterval(), 2.0f);
        EXPECT_EQ(back.GetElapsed(), 0.5f);
        EXPECT_EQ(back.GetChildHeight(), 0.25f);
        EXPECT_EQ(back.GetBoxColor()[0], 0.1f);
        EXPECT_EQ(back.GetRandomLook(), 1);
        EXPECT_EQ(back.GetBoxForm(), 2);
        EXPECT_EQ(back.GetItemSeries(), schema > 1 ? 4 : 10);
        EXPECT_EQ(back.GetRemainingCount(), schema > 1 ? 9 : 3);
        EXPECT_EQ(back.GetTimerLimit(), schema > 2 ? 5.0f : 0.0f);
        EXPECT_EQ(back.GetTimerElapsed(), schema > 2 ? 1.5f : 0.0f);
    }
}

TEST_F(CartonSourceTest, TheSheetShowsTheRateAndCountAndAppliesThem) {
    CGLCartonSource* source = Make(doc, next);
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("Part Source"));
    CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_strClass, CString("Part Source"));
    // The sheet shows the frequency in cartons per minute, not the interval in seconds: 60 stands
    // for one carton a second.
    EXPECT_EQ(general.m_fSpeed1, 60.0f);
    EXPECT_EQ(general.m_strSpeed1Label, CString("部件生成周期"));
    CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    EXPECT_EQ(dims.m_bDimShown[4], 1);
    EXPECT_EQ(dims.m_strDimLabel[4], CString("Count"));
    EXPECT_EQ(dims.m_fDimension[4], 3.0f);
    EXPECT_FLOAT_EQ(dims.m_fDimension[1], 300.0f);  // the carton length in millimetres
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[1][2], 1.0f);

    // Confirming a frequency also recalculates the interval, here 60 / 30 = 2 s. The count field
    // is a float and loses its fraction, so the 5.7 set below is stored as 5.
    general.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1, "30");
    dims.m_fDimension[4] = 5.7f;
    sheet->m_colorFormPage.m_fColor[1][0] = 0.25f;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetFrequency(), 30);
    EXPECT_EQ(source->GetInterval(), 2.0f);
    EXPECT_EQ(source->GetRemainingCount(), 5);
    EXPECT_EQ(source->GetBoxColor()[0], 0.25f);
    // A second request brings the open sheet forward.
    EXPECT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetPropertySheet(), sheet);
    source->DestroyProperties();
}

TEST_F(CartonSourceTest, TheSpeedParameterSetsTheFrequencyButNotTheInterval) {
    CGLCartonSource* source = Make(doc, next);
    CPtrList list{10};
    source->BuildParameterList(&list);
    std::vector<std::string> names;
    // The names are copied out as strings because the next call frees the property objects that
    // the list points to.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    // Taking the last four names below needs at least four entries; with fewer, the iterator would
    // lie before the beginning.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"Destination", "Speed", "Random", "BarCode"}));
    for (const char* gone : {"Color2R", "Color3R", "Form", "Length", "Height", "Width"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;

    CMessageValue value;
    value.SetString("120");
    ASSERT_EQ(CElementParamCache::Instance().SetValueByName(source, "Speed", value), 1);
    EXPECT_EQ(source->GetFrequency(), 120);
    // Unlike the sheet, the parameter leaves the interval alone: at 120 a minute it would be 0.5
    // s, but it stays at 1 s.
    EXPECT_EQ(source->GetInterval(), 1.0f);
}

TEST_F(CartonSourceTest, CreateInstanceCountsOnTheSharedCounterAndCopyTakesTheCartonLook) {
    // Names made by CreateInstance come from a program-wide counter, so it is reset here to get
    // 00001 and again at the end for the tests that follow.
    ResetInstanceCounters();
    CGLElement* made = CGLCartonSource().CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), CString("PART_SOURCE_00001"));
    EXPECT_EQ(made->GetElementNumber(), 1);
    EXPECT_EQ(made->GetDocument(), nullptr);
    auto* copy = static_cast<CGLCartonSource*>(made);
    EXPECT_EQ(copy->GetFrequency(), 60);

    CGLCartonSource* source = Make(doc, next);
    source->SetBoxSize(0.5f, 0.2f, 0.45f);
    source->SetBoxColor(0.1f, 0.2f, 0.3f);
    source->SetFrequency(20);
    source->SetInterval(3.0f);
    source->SetItemSeries(44);
    source->SetRemainingCount(8);
    // Copies from the source into the argument. Size, colour and frequency go across, but
    // interval, series and remaining count do not. The copy therefore has a frequency of 20 with
    // its old interval of 1 s, not the source's 3 s.
    source->Copy(copy);
    EXPECT_EQ(copy->GetChildLength(), 0.5f);
    EXPECT_EQ(copy->GetChildHeight(), 0.2f);
    EXPECT_EQ(copy->GetChildWidth(), 0.45f);
    EXPECT_EQ(copy->GetBoxColor()[1], 0.2f);
    EXPECT_EQ(copy->GetColor1Blue(), 0.3f);
    EXPECT_EQ(copy->GetFrequency(), 20);
    EXPECT_EQ(copy->GetInterval(), 1.0f);
    EXPECT_EQ(copy->GetItemSeries(), 10);
    EXPECT_EQ(copy->GetRemainingCount(), 3);
    // The new element was not added to a document, so nothing else owns it and the test has to
    // delete it.
    delete made;
    ResetInstanceCounters();
}

TEST_F(CartonSourceTest, CartonsLeaveAtTheTraysFarEndAsItIsDrawn) {
    CGLCartonSource* source = Make(doc, next);
    source->SetPosition(1.0f, 0.0f, 2.0f);
    // A quarter turn about the vertical axis points the tray's length along z. The offset of 0.7
    // therefore changes z from 2.0 to 1.3 and leaves x at 1.0.
    source->SetRotation(0.0f, 90.0f, 0.0f);
    float x = 0, y = 0, z = 0;
    source->GetExitPosition(&x, &y, &z);
    // Lifted by a tenth of the tray height, 0.7 along the tray's turned length.
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(y, 0.0261f, 1e-5);
    EXPECT_NEAR(z, 1.3f, 1e-5);
    // The world coordinate gives the exit point, while GetPosition below still returns the place
    // where the source was put. The two must not be mixed up.
    EXPECT_NEAR(source->GetWorldZ(), 1.3f, 1e-5);
    source->GetPosition(&x, &y, &z);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(z, 2.0f, 1e-5);
}

TEST_F(CartonSourceTest, TheAddCommandPlacesASourceAtTheViewCentre) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33078).m_bEnabled);
    commands.Execute(33078);
    // A new element goes to the end of the model list, so the last entry is the one the command
    // has just placed.
    auto* source = DynamicDownCast<CGLCartonSource>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetName(), CString("CARTONSOURCE_00002"));
    EXPECT_EQ(source->GetFrequency(), 60);
    EXPECT_EQ(source->GetBarcode(), CString("barcode001"));
    // This is the length of the source's own tray, not that of its cartons, which is 0.3 by
    // default.
    EXPECT_FLOAT_EQ(source->GetLength(), 0.658f);
}

} // namespace
