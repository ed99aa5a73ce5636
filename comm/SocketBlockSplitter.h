#pragma once
// The sending side of the block link, without sockets: cuts one message at a time into blocks of
// at most 491 payload bytes ("W" alone; else "F", "001" ... "099", "100" ..., "L") and keeps the
// block being sent until it is acknowledged, so that it is sent again after a lost connection.
#include <functional>
#include <string>

class CSocketBlockSplitter {
public:
    static constexpr int kHeaderLength = 11;
    static constexpr int kLongestPayload = 491;

    // Makes the current block: the pending one again, else the next block of the message being
    // sent, else the first block of a message takeMessage hands over (a complete message with its
    // 11-character header; it answers false when there is none). 1 when the current block holds a
    // block to send, 0 when there is nothing to send.
    int NextBlock(const std::function<bool(std::string&)>& takeMessage);
    // The block to send, without its NUL; empty when none is pending.
    const std::string& GetCurrentBlock() const { return m_block; }
    // The peer acknowledged the current block.
    void Acknowledged() { m_block.clear(); }

private:
    std::string m_message;   // the message being sent
    std::string m_block;     // the current block
    char m_k = ' ', m_d1 = ' ', m_d2 = ' ';
    int m_chunk = 0, m_remaining = 0, m_offset = 0;
};
