#include "comm/SocketBlockAssembler.h"

#include <cstring>

namespace {

// The number in the first three characters, read as the C library reads a number: leading
// digits only.
int AnnouncedLength(const std::string& block) {
    int n = 0;
    for (size_t i = 0; i < 3 && i < block.size(); ++i) {
        const char c = block[i];
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

void CSocketBlockAssembler::Append(std::string_view bytes) {
    m_gathered.append(bytes.data(), bytes.size());
}

bool CSocketBlockAssembler::Follows(char pk, char pd1, char pd2, char k, char d1, char d2) {
    if (pk == ' ') return k == 'W' || k == 'F';
    if (k == 'L') return true;
    if (pk == 'F') return d2 == '1';
    // After a counter value: the counter one more, with its carries.
    if (k == pk && d1 == pd1 && d2 == pd2 + 1) return true;
    if (k == pk && d1 == pd1 + 1 && d2 == '0' && pd2 == '9') return true;
    if (k == pk + 1 && d1 == '0' && d2 == '0' && pd1 == '9' && pd2 == '9') return true;
    return false;
}

CSocketBlockAssembler::Step CSocketBlockAssembler::Refuse() {
    m_gathered.clear();
    m_message.clear();
    m_prevK = m_prevD1 = m_prevD2 = ' ';
    return Step::Refused;
}

CSocketBlockAssembler::Step CSocketBlockAssembler::Next() {
    m_hasCompleted = false;
    m_completed.clear();
    const size_t nul = m_gathered.find('\0');
    if (nul == std::string::npos) {
        // Still gathering; bytes no block can hold are refused as soon as they are there.
        if (m_gathered.size() > kLongestBlock) {
            m_block = m_gathered;
            return Refuse();
        }
        return Step::NeedMore;
    }
    m_block.assign(m_gathered, 0, nul);
    m_gathered.erase(0, nul + 1);
    if (m_block.size() < size_t(kHeaderLength)) return Refuse();
    if (m_block.size() < size_t(kHeaderLength + AnnouncedLength(m_block))) return Refuse();
    const char k = m_block[3], d1 = m_block[4], d2 = m_block[5];
    if (!Follows(m_prevK, m_prevD1, m_prevD2, k, d1, d2)) return Refuse();
    if (k == 'W' || k == 'F') {
        m_message.assign(m_block, 0, kHeaderLength);
    }
    m_message.append(m_block, kHeaderLength, std::string::npos);
    if (k == 'W' || k == 'L') {
        m_completed = std::move(m_message);
        m_message.clear();
        m_hasCompleted = true;
        m_prevK = m_prevD1 = m_prevD2 = ' ';
    } else {
        m_prevK = k;
        m_prevD1 = d1;
        m_prevD2 = d2;
    }
    return Step::Accepted;
}

bool CSocketBlockAssembler::TakeMessage(std::string& out) {
    if (!m_hasCompleted) return false;
    out = std::move(m_completed);
    m_completed.clear();
    m_hasCompleted = false;
    return true;
}

void CSocketBlockAssembler::Reset() {
    m_gathered.clear();
    m_block.clear();
    m_message.clear();
    m_completed.clear();
    m_hasCompleted = false;
    m_prevK = m_prevD1 = m_prevD2 = ' ';
}
