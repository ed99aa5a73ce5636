#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Message.h"
#include "fw/CodePage.h"
#include "tests/core/MessageTestSupport.h"

namespace {

// The GetValue request of a conveyor, laid out byte by byte as the text form defines it.
const std::string kGetValueFrame = std::string("     0")      // empty gateway
                                   + "    14" + "CONVEYER_00001"  // sender
                                   + "    11" + "NEXT_DEVICE"     // destination
                                   + "     8" + "GetValue"        // command
                                   + "     0"                     // empty report event name
                                   + "     0"                     // empty update event name
                                   + "    30"                     // parameter block
                                   + "     1"                     // one parameter
                                   + "    10" + "EntrySpace"      // its name
                                   + "     2" + " 6"              // VARIABLE, empty payload
                                   + "     6"                     // condition block
                                   + "     0";                    // no conditions

void BuildGetValue(CMessage& m) {
    m.SetSender("CONVEYER_00001");
    m.SetDestination("NEXT_DEVICE");
    m.SetCommand("GetValue");
    m.SetVariable("EntrySpace");
}

TEST(MessageText, GetValueRequestIsLaidOutExactly) {
    ASSERT_EQ(kGetValueFrame.size(), 117u);
    CMessage m;
    BuildGetValue(m);
    EXPECT_EQ(m.ToText().str(), kGetValueFrame);

    CMessage back;
    ASSERT_TRUE(back.FromText(kGetValueFrame));
    EXPECT_EQ(DescribeMessage(back), DescribeMessage(m));
    EXPECT_EQ(back.ToText().str(), kGetValueFrame);
}

TEST(MessageText, AnsweredValueAndConditionTexts) {
    CMessage m;
    BuildGetValue(m);
    m.GetValueObject("EntrySpace")->SetFloat(10.0f);
    EXPECT_EQ(m.GetValueObject("EntrySpace")->ToText(), " 310.000000");
    EXPECT_EQ(m.ParametersToText().GetLength(), 39);
    EXPECT_EQ(m.ParametersToText().str(), "     1    10EntrySpace    11 310.000000");

    m.AddReportCondition("ChildCount", ">=", 3);
    CMessageReportCondition condition;
    condition.SetVariableName("ChildCount");
    condition.SetOperator(">=");
    CMessageValue three;
    three.SetInt(3);
    condition.SetCompareValue(three);
    EXPECT_EQ(condition.ToText().str(), " 10ChildCount  2>=  3 23");
    EXPECT_EQ(m.ConditionsToText().str(), "     1    24 10ChildCount  2>=  3 23");

    // Read back: the condition gets a report variable of the comparison value's type.
    CMessage back;
    ASSERT_TRUE(back.FromText(m.ToText()));
    ASSERT_TRUE(back.GetReportVariable("ChildCount"));
    EXPECT_EQ(back.GetReportVariable("ChildCount")->GetTypeName(), "INTEGER");
    EXPECT_EQ(back.GetConditionCount(), 1);
    EXPECT_EQ(back.ParametersToText(), m.ParametersToText());
    EXPECT_EQ(back.ConditionsToText(), m.ConditionsToText());
}

TEST(MessageText, EmptyMessageHasZeroCountsAndReadsBack) {
    CMessage m;
    std::string expected;
    for (int header = 0; header < 6; ++header) expected += "     0";
    expected += "     6     0";  // parameter block: count 0
    expected += "     6     0";  // condition block: count 0
    EXPECT_EQ(m.ToText().str(), expected);
    CMessage back;
    EXPECT_TRUE(back.FromText(expected));
    EXPECT_EQ(back.GetParameterCount(), 0);
}

TEST(MessageText, ShortOrOverrunFramesFailAndKeepWhatWasRead) {
    for (const char* text : {"", "    14"}) {
        SCOPED_TRACE(text);
        CMessage m;
        BuildGetValue(m);
        m.SetGateway("GW");
        const std::string before = DescribeMessage(m);
        EXPECT_FALSE(m.FromText(CString(std::string(text).substr(0, 5))));
        EXPECT_EQ(DescribeMessage(m), before);
    }
    // The third length claims more than remains: gateway and sender are set, the rest stays.
    CMessage m;
    m.SetDestination("OLD");
    EXPECT_FALSE(m.FromText("     2GW     1S   100ABC"));
    EXPECT_EQ(m.GetGateway(), "GW");
    EXPECT_EQ(m.GetSender(), "S");
    EXPECT_EQ(m.GetDestination(), "OLD");
    // A negative length is no length at all.
    EXPECT_FALSE(m.FromText("    -1GW"));
}

TEST(MessageText, AFrameWhoseBlocksFailPartWayIsReadWithWhatTheyHeld) {
    // Six headers, then a parameter block announcing two parameters but holding one, and a
    // condition block whose one condition does not fit.
    const std::string headers = "     2GW     1S     1D     3CMD     0     0";
    const std::string parameters = "     2     1A     3 5x";
    const std::string conditions = "     1    99";
    const auto block = [](const std::string& b) { return FormatString("%6d", int(b.size())).str() + b; };
    CMessage m;
    EXPECT_TRUE(m.FromText(CString(headers + block(parameters) + block(conditions))));
    EXPECT_EQ(m.GetCommand(), "CMD");
    EXPECT_EQ(m.GetString("A"), "x");
    EXPECT_EQ(m.GetParameterCount(), 1);
    // Without the condition block's length the frame is short.
    CMessage shortFrame;
    EXPECT_FALSE(shortFrame.FromText(CString(headers + block(parameters))));
}

TEST(MessageText, AConditionTextThatDoesNotReadWholeIsFiledAndTheBlockGoesOn) {
    // The first condition's variable name announces 9 bytes and has 1; the second reads whole.
    CMessage m;
    EXPECT_TRUE(m.ParseConditionText("     2     4  9X    24 10ChildCount  2>=  3 23"));
    EXPECT_EQ(m.GetConditionCount(), 2);
    ASSERT_TRUE(m.GetReportVariable("ChildCount"));
    EXPECT_EQ(m.GetReportVariable("ChildCount")->GetTypeName(), "INTEGER");
    // A condition cut after its operator keeps its name and operator.
    CMessage cut;
    EXPECT_TRUE(cut.ParseConditionText("     1    14  1V  2>=  9 2"));
    EXPECT_EQ(cut.GetConditionCount(), 1);
    EXPECT_TRUE(cut.GetReportVariable("V"));
}

TEST(MessageText, BlocksAndValueTexts) {
    CMessage m;
    EXPECT_TRUE(m.ParseParameterText("     0"));
    EXPECT_EQ(m.GetParameterCount(), 0);
    EXPECT_FALSE(m.ParseParameterText("    "));
    EXPECT_TRUE(m.ParseConditionText("    -3"));
    EXPECT_FALSE(m.ParseConditionText("     1    99"));
    // A block that ends early keeps the parameters read before.
    EXPECT_FALSE(m.ParseParameterText("     2     1A     3 5x     1B"));
    EXPECT_EQ(m.GetString("A"), "x");
    EXPECT_EQ(m.GetParameterCount(), 1);

    // Code 6 keeps the value's earlier text.
    CMessageValue v;
    v.SetString("kept");
    EXPECT_TRUE(v.FromText(" 6ignored"));
    EXPECT_EQ(v.GetTypeName(), "VARIABLE");
    EXPECT_EQ(v.GetText(), "kept");
    // An unknown code, or no code, fails and changes nothing.
    for (const char* bad : {"", "9", " 9x", " 0x", "xx"}) {
        EXPECT_FALSE(v.FromText(bad)) << bad;
        EXPECT_EQ(v.GetTypeName(), "VARIABLE");
    }
    // An untyped value writes an empty value text, which does not read back.
    CMessageValue untyped;
    EXPECT_EQ(untyped.ToText(), "");
    EXPECT_FALSE(v.FromText(untyped.ToText()));
    EXPECT_EQ(v.GetText(), "kept");
}

TEST(MessageText, ListItemsKeepNamesAndOrder) {
    CMessage m;
    for (const char* name : {"A", "B"}) {
        auto item = std::make_unique<CMessageValue>();
        item->SetString(CString("item ") + name);
        m.AddListItem("L", name, std::move(item));
    }
    auto nested = std::make_unique<CMessageValue>();
    auto inner = std::make_unique<CMessageValue>();
    inner->SetDouble(1.5);
    nested->AddListItem("deep", std::move(inner));
    m.AddListItem("L", "C", std::move(nested));

    CMessage back;
    ASSERT_TRUE(back.FromText(m.ToText()));
    CMessageValue* list = back.GetValueObject("L");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetListItemCount(), 3);
    POSITION pos = list->GetListHeadPosition();
    EXPECT_EQ(list->GetNextListItem(pos)->GetItemName(), "A");
    EXPECT_EQ(list->GetNextListItem(pos)->GetItemName(), "B");
    EXPECT_EQ(DescribeMessage(back), DescribeMessage(m));

    // A list text cut short gives its last items short or empty pieces, and no more items than
    // the text holds: B's text is cut to nothing, C's name to "C", and a huge count adds nothing.
    struct Cut {
        const char* text;
        std::vector<std::string> names;
        std::vector<std::string> texts;
    } cuts[] = {{" 7     2     1A     3 5a     1B   900", {"A", "B"}, {"a", ""}},
                {" 7     3     1A     3 5a     9C", {"A", "C"}, {"a", ""}},
                {" 7     2     1A    20 5a", {"A"}, {"a"}},
                {" 7999999", {}, {}},
                {" 7    ", {}, {}}};
    for (const Cut& c : cuts) {
        CMessageValue truncated;
        EXPECT_TRUE(truncated.FromText(c.text)) << c.text;
        EXPECT_EQ(truncated.GetTypeName(), "LIST") << c.text;
        std::vector<std::string> names, texts;
        for (POSITION p = truncated.GetListHeadPosition(); p;) {
            CMessageValue* item = truncated.GetNextListItem(p);
            names.push_back(item->GetItemName().str());
            texts.push_back(item->GetText().str());
        }
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(texts, c.texts) << c.text;
    }

    // A list read into a message that holds a list of that name already appends its items.
    CMessage more;
    auto first = std::make_unique<CMessageValue>();
    first->SetString("item D");
    more.AddListItem("L", "D", std::move(first));
    ASSERT_TRUE(more.FromText(m.ToText()));
    CMessageValue* joined = more.GetValueObject("L");
    ASSERT_TRUE(joined);
    std::vector<std::string> names;
    for (POSITION p = joined->GetListHeadPosition(); p;) names.push_back(joined->GetNextListItem(p)->GetItemName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"D", "A", "B", "C"}));
}

TEST(MessageText, HeadersWithSeparatorsAndAllTypesRoundTrip) {
    CMessage m;
    m.SetGateway("a,b c");
    m.SetSender("line\r\nbreak");
    m.SetDestination("  blanks  ");
    m.SetCommand("Set,Value");
    m.SetReportEventName("ConditionChange");
    m.SetUpdateEventName("AddToWorkList");
    m.SetInt("I", -12);
    m.SetFloat("F", 0.25f);
    m.SetString("S", "   6 text with a length-like start");
    m.SetBool("B", TRUE);
    m.SetVariable("V");
    auto d = std::make_unique<CMessageValue>();
    d->SetDouble(2.0);
    m.SetValueObject("D", std::move(d));
    CMessage inner;
    inner.SetCommand("Inner");
    inner.AddReportCondition("X", "<", 2.5);
    m.SetSubMessage("Sub", &inner);
    m.AddReportConditionBool("B", "==", TRUE);
    m.AddReportCondition("S", "EveryChange", CString(""));

    CMessage back;
    ASSERT_TRUE(back.FromText(m.ToText()));
    EXPECT_EQ(back.GetSender(), "line\r\nbreak");
    EXPECT_EQ(back.GetDestination(), "  blanks  ");
    EXPECT_EQ(back.GetString("S"), "   6 text with a length-like start");
    auto sub = back.GetSubMessage("Sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetCommand(), "Inner");
    EXPECT_EQ(sub->CountConditions(), 1);
    // Report variables read from a text take the conditions' types; compare the rest.
    CMessage expected;
    ASSERT_TRUE(expected.FromText(m.ToText()));
    EXPECT_EQ(DescribeMessage(back), DescribeMessage(expected));
    EXPECT_EQ(back.CountConditions(), 2);
}

// Reading into a message that has content keeps it and reads same-named values into place.
TEST(MessageText, ReadingDoesNotEmptyTheMessage) {
    CMessage m;
    m.SetInt("Own", 1);
    m.SetString("EntrySpace", "old");
    CMessageValue* before = m.GetValueObject("EntrySpace");
    ASSERT_TRUE(m.FromText(kGetValueFrame));
    EXPECT_EQ(m.GetInt("Own"), 1);
    EXPECT_EQ(m.GetValueObject("EntrySpace"), before);
    EXPECT_EQ(before->GetTypeName(), "VARIABLE");
    EXPECT_EQ(before->GetText(), "old");
}

// Lengths count the bytes that travel: the system code page, not the UTF-8 inside.
TEST(MessageText, LengthsCountSystemCodePageBytes) {
    const CString sender = "托盘_1";  // 8 bytes of UTF-8, 6 of GB18030
    ASSERT_EQ(fw::GetSystemCodePage(), fw::CodePage::Gb18030);
    CMessage m;
    m.SetSender(sender);
    m.SetString("Name", "货架");
    const std::string text = m.ToText().str();
    EXPECT_EQ(text.substr(6, 12), "     6" + fw::ToSystem(sender.view()));
    EXPECT_NE(text.find("     6 5" + fw::ToSystem("货架")), std::string::npos);

    CMessage back;
    ASSERT_TRUE(back.FromText(text));
    EXPECT_EQ(back.GetSender(), sender);
    EXPECT_EQ(back.GetString("Name"), "货架");

    // A sub-message with such texts survives being carried inside another message.
    CMessage outer;
    outer.SetSubMessage("Sub", &m);
    CMessage outerBack;
    ASSERT_TRUE(outerBack.FromText(outer.ToText()));
    auto sub = outerBack.GetSubMessage("Sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetSender(), sender);
    EXPECT_EQ(sub->GetString("Name"), "货架");
}

TEST(MessageText, TextTheCodePageCannotCarryIsRefused) {
    struct Restore {
        fw::CodePage saved = fw::GetSystemCodePage();
        ~Restore() { fw::SetSystemCodePage(saved); }
    } restore;
    fw::SetSystemCodePage(fw::CodePage::Cp932);
    CMessage m;
    m.SetSender("ラベル");
    EXPECT_TRUE(m.FromText(m.ToText()));
    m.SetString("Face", "\xF0\x9F\x98\x80");  // not in CP932
    CString text = "unchanged";
    EXPECT_FALSE(m.ToText(text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(m.ToText(), "");
}

// Parts that would outgrow their length field make ToText refuse instead of writing a frame
// that reads back wrongly.
TEST(MessageText, PartsTooLongForTheirFieldAreRefused) {
    const std::string longest(999999, 'x');
    CMessage m;
    m.SetCommand(longest);
    CString text;
    ASSERT_TRUE(m.ToText(text));
    CMessage back;
    ASSERT_TRUE(back.FromText(text));
    EXPECT_EQ(back.GetCommand().GetLength(), 999999);

    m.SetCommand(longest + "x");
    EXPECT_FALSE(m.ToText(text));
    EXPECT_TRUE(m.ToText().IsEmpty());
    m.SetCommand("C");

    // A value of 999,998 bytes makes a value text of 1,000,000 bytes.
    m.SetString("Big", std::string(999998, 'v'));
    EXPECT_FALSE(m.ToText(text));
    // The largest value whose parameter block still fits: 6 + 6 + 3 + 6 + 2 + 999,976 bytes.
    m.SetString("Big", std::string(999976, 'v'));
    ASSERT_TRUE(m.ToText(text));
    EXPECT_TRUE(back.FromText(text));
    EXPECT_EQ(back.GetString("Big").GetLength(), 999976);
    m.SetString("Big", std::string(999977, 'v'));
    EXPECT_FALSE(m.ToText(text));
    EXPECT_TRUE(m.RemoveParameter("Big"));

    // Small parameters that add up to a block of a million bytes.
    for (int i = 0; i < 20; ++i) m.SetString(FormatString("P%02d", i), std::string(60000, 'p'));
    EXPECT_FALSE(m.ToText(text));
    for (int i = 0; i < 20; ++i) m.RemoveParameter(FormatString("P%02d", i));

    // Inside a condition every part stays below 1000 bytes.
    m.AddReportCondition("V", "==", CString(std::string(997, 'c')));  // value text " 5" + 997
    ASSERT_TRUE(m.ToText(text));
    ASSERT_TRUE(back.FromText(text));
    m.AddReportCondition("V", "==", CString(std::string(998, 'c')));
    EXPECT_FALSE(m.ToText(text));
    EXPECT_TRUE(m.ConditionsToText().IsEmpty());
    CMessage names;
    names.AddReportCondition(std::string(1000, 'n'), "==", 1);
    EXPECT_FALSE(names.ToText(text));
}

// --- robustness against arbitrary input ---------------------------------------------------

// Reads a frame from a heap buffer of exactly its size, so that any read past the end is
// caught by the address sanitizer.
BOOL ReadExactBuffer(CMessage& m, const std::string& frame) {
    std::unique_ptr<char[]> buffer(new char[frame.size() ? frame.size() : 1]);
    std::copy(frame.begin(), frame.end(), buffer.get());
    return m.FromBytes(std::string_view(buffer.get(), frame.size()));
}

std::vector<std::string> SampleFrames() {
    std::vector<std::string> frames;
    CMessage a;
    BuildGetValue(a);
    frames.push_back(a.ToText().str());
    CMessage b;
    b.SetGateway("SOCKET");
    b.SetCommand("SetReportEvent");
    b.SetInt("Priority", 3);
    b.SetString("Text", "托盘");
    for (const char* name : {"A", "B"}) {
        auto item = std::make_unique<CMessageValue>();
        item->SetString(name);
        b.AddListItem("L", name, std::move(item));
    }
    b.SetSubMessage("Sub", &a);
    b.AddReportCondition("ChildCount", ">=", 3);
    b.AddReportCondition("ChildCount", "<", 7);
    b.AddReportCondition("State", "EveryChange", CString("x"));
    frames.push_back(b.ToText().str());
    return frames;
}

TEST(MessageText, EveryCutOfAFrameFails) {
    for (const std::string& frame : SampleFrames()) {
        for (size_t n = 0; n < frame.size(); ++n) {
            CMessage m;
            ASSERT_FALSE(ReadExactBuffer(m, frame.substr(0, n))) << n;
        }
        CMessage whole;
        EXPECT_TRUE(ReadExactBuffer(whole, frame));
    }
}

TEST(MessageText, RandomAndMutatedFramesAreReadSafely) {
    std::mt19937 rng(20240611);
    const std::vector<std::string> samples = SampleFrames();
    const char alphabet[] = " 0123456789-+xA\xB0\xC1";
    auto randomByte = [&] { return char(alphabet[rng() % (sizeof alphabet - 1)]); };
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string frame;
        if (round % 4 == 0) {
            // Random text made of digits, blanks and a few other bytes.
            frame.resize(rng() % 200);
            for (char& c : frame) c = randomByte();
        } else {
            frame = samples[rng() % samples.size()];
            int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                size_t at = frame.empty() ? 0 : rng() % frame.size();
                switch (rng() % 4) {
                case 0: if (!frame.empty()) frame[at] = randomByte(); break;
                case 1: frame.insert(at, 1, randomByte()); break;
                case 2: if (!frame.empty()) frame.erase(at, 1 + rng() % 8); break;
                default: frame.resize(at); break;
                }
            }
        }
        CMessage m;
        BOOL ok = ReadExactBuffer(m, frame);
        // Whatever was read writes a frame that reads back to the same content.
        CString again;
        if (!m.ToText(again)) continue;
        CMessage back;
        ASSERT_TRUE(ReadExactBuffer(back, again.str())) << round;
        EXPECT_EQ(DescribeMessage(back), DescribeMessage(m)) << round;
        if (ok) ++accepted;
    }
    // Some mutations leave a readable frame (a changed letter inside a text, say).
    EXPECT_GT(accepted, 0);
}

} // namespace
