#pragma once
// The receiving side of the block link, without sockets: gathers the bytes a connection delivers
// into blocks (everything up to a NUL byte), checks each block's order against the previous one
// and joins the payloads into whole messages.
//
// A block is "nnnKDDmmmmm" + payload + NUL: n the payload length ("%03d"), K "W" (whole message),
// "F" (first block), "L" (last block) or the hundreds character of the continuation counter, DD
// its tens and units (blanks for W, F and L), m the message number. A completed message is the
// first block's 11-character header followed by every block's payload.
#include <cstddef>
#include <string>
#include <string_view>

class CSocketBlockAssembler {
public:
    static constexpr int kHeaderLength = 11;
    // A block longer than this without its NUL cannot be one: the connection is given up.
    static constexpr size_t kLongestBlock = 1023;

    enum class Step {
        NeedMore,   // no whole block gathered yet
        Accepted,   // GetBlock holds the accepted block; a completed message waits in TakeMessage
        Refused,    // the block was refused: the message being assembled is dropped
    };

    // Adds bytes as they were read from the connection.
    void Append(std::string_view bytes);
    // Takes the next whole block from the gathered bytes and checks it. After Refused the
    // gathered bytes are dropped as well: the connection that sent them is given up.
    Step Next();
    // The block just accepted, without its NUL.
    const std::string& GetBlock() const { return m_block; }
    // Moves out the message the last accepted block completed; false when it completed none.
    bool TakeMessage(std::string& out);
    // Forgets everything: a new connection starts with a new message.
    void Reset();

    // True when a block of kind (k, d1, d2) may follow a block of kind (pk, pd1, pd2); a blank pk
    // means no message is being assembled.
    static bool Follows(char pk, char pd1, char pd2, char k, char d1, char d2);

private:
    Step Refuse();

    std::string m_gathered;
    std::string m_block;
    std::string m_message;        // the message being assembled
    std::string m_completed;
    bool m_hasCompleted = false;
    char m_prevK = ' ', m_prevD1 = ' ', m_prevD2 = ' ';
};
