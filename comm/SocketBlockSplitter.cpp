#include "comm/SocketBlockSplitter.h"

#include <cstdio>

int CSocketBlockSplitter::NextBlock(const std::function<bool(std::string&)>& takeMessage) {
    if (!m_block.empty()) return 1;
    if (m_k == 'W' || m_k == 'L') m_k = m_d1 = m_d2 = ' ';
    if (m_k == ' ') {
        std::string message;
        if (!takeMessage(message)) return 0;
        if (message.size() < size_t(kHeaderLength)) message.resize(kHeaderLength, ' ');
        m_message = std::move(message);
        const int payload = int(m_message.size()) - kHeaderLength;
        m_offset = kHeaderLength;
        m_remaining = payload;
        if (payload > kLongestPayload) {
            m_k = 'F';
            m_chunk = kLongestPayload;
        } else {
            m_k = 'W';
            m_chunk = payload;
        }
        m_d1 = m_d2 = ' ';
    } else if (m_remaining > kLongestPayload) {
        if (m_k == 'F') {
            m_k = '0';
            m_d1 = '0';
            m_d2 = '1';
        } else if (m_d2 != '9') {
            ++m_d2;
        } else if (m_d1 != '9') {
            m_d2 = '0';
            ++m_d1;
        } else {
            m_d1 = m_d2 = '0';
            ++m_k;
        }
        m_chunk = kLongestPayload;
    } else {
        m_k = 'L';
        m_d1 = m_d2 = ' ';
        m_chunk = m_remaining;
    }
    m_block.assign(m_message, 0, kHeaderLength);
    m_block[3] = m_k;
    m_block[4] = m_d1;
    m_block[5] = m_d2;
    m_block.append(m_message, size_t(m_offset), size_t(m_chunk));
    char length[8];
    std::snprintf(length, sizeof length, "%03d", m_chunk);
    m_block.replace(0, 3, length, 3);
    m_offset += m_chunk;
    m_remaining -= m_chunk;
    if (m_k == 'W' || m_k == 'L') {
        m_message.clear();
        m_message.shrink_to_fit();
    }
    return 1;
}
