// The block link without sockets: messages cut by the splitter join back whole in the assembler,
// whatever the reads the bytes arrive in; blocks out of order, short or unterminated are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/SocketBlockAssembler.h"
#include "comm/SocketBlockSplitter.h"

namespace {

// The step of 7 visits all 26 letters before one returns, and i / 26 shifts the next run by one:
// index 0 gives 'a', 1 'h', 26 'b'. Neighbouring 491-character blocks therefore differ, and a lost
// or swapped one shows.
std::string Text(size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += char('a' + (i * 7 + i / 26) % 26);
    return s;
}

// Every block of one message, as the splitter makes them.
std::vector<std::string> Split(const std::string& message) {
    CSocketBlockSplitter splitter;
    bool handed = false;
    std::vector<std::string> blocks;
    // The callback hands the message over once, then reports nothing more, which ends the loop.
    // The cap keeps a splitter that never finishes from hanging the test; the longest message here
    // needs 102 blocks.
    while (blocks.size() < 2000 && splitter.NextBlock([&](std::string& out) {
        if (handed) return false;
        handed = true;
        out = message;
        return true;
    })) {
        blocks.push_back(splitter.GetCurrentBlock());
        splitter.Acknowledged();
    }
    return blocks;
}

TEST(SocketBlocks, MessagesCutIntoBlocksJoinBackWholeInAnyReads) {
    // 491 characters fill one block and 492 spill one into a second; 49592 is 101 * 491 + 1, which
    // takes the counter to 100 between F and L.
    for (size_t length : {0u, 1u, 491u, 492u, 982u, 983u, 2000u, 49592u, 49593u}) {
        SCOPED_TRACE(length);
        const std::string message = "           " + Text(length);
        std::string numbered = message;
        // The header is 3 characters of payload length, 3 of kind and 5 of message number, so the
        // text starts at 11.
        numbered.replace(6, 5, "00042");
        std::string wire;
        for (const std::string& b : Split(numbered)) wire += b + '\0';
        // A full block takes 11 + 491 + 1 = 503 bytes, so a read of 1024 can bring two blocks and
        // the start of a third.
        for (size_t readSize : {size_t(1), size_t(7), size_t(1024), wire.size()}) {
            CSocketBlockAssembler assembler;
            std::vector<std::string> messages;
            int accepted = 0;
            for (size_t at = 0; at < wire.size(); at += readSize) {
                assembler.Append(std::string_view(wire).substr(at, readSize));
                for (CSocketBlockAssembler::Step s; (s = assembler.Next()) != CSocketBlockAssembler::Step::NeedMore;) {
                    ASSERT_EQ(s, CSocketBlockAssembler::Step::Accepted);
                    ++accepted;
                    std::string m;
                    if (assembler.TakeMessage(m)) messages.push_back(m);
                }
            }
            ASSERT_EQ(messages.size(), 1u);
            // The first block's header heads the joined message.
            const std::string kind = length > 491 ? "F  " : "W  ";
            EXPECT_EQ(messages[0].substr(3, 8), kind + "00042");
            EXPECT_EQ(messages[0].substr(11), numbered.substr(11));
            // The division rounds up: 983 gives 1473 / 491 = 3. Length 0 would give 0, yet an
            // empty message still travels as one block.
            EXPECT_EQ(size_t(accepted), length <= 491 ? 1u : (length + 490) / 491);
        }
    }
}

// A previous kind of three spaces means that no message is under way. Counters must rise by
// exactly one, with the carry (009 to 010), and do not wrap from 099 to 000.
TEST(SocketBlocks, BlockKindsFollowOnlyInOrder) {
    struct Case {
        const char* previous;
        const char* next;
        bool follows;
    } cases[] = {
        {"   ", "W  ", true},  {"   ", "F  ", true},  {"   ", "L  ", false}, {"   ", "001", false},
        {"F  ", "001", true},  {"F  ", "L  ", true},  {"F  ", "002", false}, {"F  ", "W  ", false},
        {"001", "002", true},  {"009", "010", true},  {"099", "100", true},  {"001", "L  ", true},
        {"001", "003", false}, {"009", "000", false}, {"001", "W  ", false}, {"001", "F  ", false},
        {"019", "020", true},  {"100", "101", true},  {"099", "000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.previous) + " -> " + c.next);
        EXPECT_EQ(CSocketBlockAssembler::Follows(c.previous[0], c.previous[1], c.previous[2], c.next[0], c.next[1], c.next[2]),
                  c.follows);
    }
}

TEST(SocketBlocks, ShortUnterminatedAndOutOfOrderBlocksAreRefused) {
    struct Case {
        const char* what;
        // Built with an explicit size, as the bytes contain NULs. The literals are split after \0
        // because the digits that follow would otherwise be read as part of the octal escape.
        std::string bytes;
        int acceptedBefore;
    } cases[] = {
        {"NUL before the announced length", std::string("010W  00001ABC\0", 15), 0},
        {"shorter than a header", std::string("003W  0\0", 8), 0},
        {"W while an F message is assembled", std::string("003F  00001abc\0" "003W  00002def\0", 30), 1},
        {"002 right after F", std::string("003F  00001abc\0" "00300200001def\0", 30), 1},
        {"no NUL within a block's greatest length", std::string(1100, 'x'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSocketBlockAssembler assembler;
        assembler.Append(c.bytes);
        int accepted = 0;
        CSocketBlockAssembler::Step s;
        while ((s = assembler.Next()) == CSocketBlockAssembler::Step::Accepted) ++accepted;
        // NeedMore would also end the loop, so this tells a refusal from an assembler that merely
        // goes on waiting.
        EXPECT_EQ(s, CSocketBlockAssembler::Step::Refused);
        EXPECT_EQ(accepted, c.acceptedBefore);
        std::string m;
        EXPECT_FALSE(assembler.TakeMessage(m));
        // What followed the refused block is dropped with it.
        EXPECT_EQ(assembler.Next(), CSocketBlockAssembler::Step::NeedMore);
    }
}

} // namespace
