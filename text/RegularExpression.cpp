#include "text/RegularExpression.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The program is a byte buffer of nodes. A node is its opcode byte, the 16-bit offset (native
// byte order) to the next node (0 = none; the loop-back node counts backwards), then its operand:
// a NUL-terminated text for the literal and the two set nodes, the single repeated node for the
// star and plus nodes, the branch's first node for a branch.
namespace {

enum : char {
    END = 0,       // end of the program: success
    BOL = 1,       // start of the text
    EOL = 2,       // end of the text
    ANY = 3,       // any one character
    ANYOF = 4,     // one character of the set
    ANYBUT = 5,    // one character not in the set
    BRANCH = 6,    // try the operand, else the next branch
    BACK = 7,      // loop back (no operation; the next offset counts backwards)
    EXACTLY = 8,   // the literal text
    NOTHING = 9,   // empty match
    STAR = 10,     // single-character operand repeated 0 or more times
    PLUS = 11,     // single-character operand repeated 1 or more times
    OPEN = 20,     // OPEN + n: group n starts here
    CLOSE = 30,    // CLOSE + n: group n ends here
};

// Flags of what a parsed item can match.
constexpr int WORST = 0;       // nothing known
constexpr int HASWIDTH = 1;    // never matches the empty text
constexpr int SIMPLE = 2;      // matches exactly one character: the star and plus nodes apply
constexpr int SPSTART = 4;     // starts with a star or plus

constexpr int kNodeSize = 3;
constexpr int kLargestProgram = 0x7FFF;   // every link must fit a 16-bit offset
constexpr int kDeepestRecursion = 10000;  // a longer chain of nested tries aborts the match
// The step budget of one match: this many steps per program byte and text position, at least
// kLeastStepBudget. Failed (node, position) pairs are remembered once a match has taken
// kStepsBeforeMemo steps, in a table of at most kLargestMemo bits (a longer text goes on without).
constexpr int64_t kStepsPerCell = 16;
constexpr int64_t kLeastStepBudget = int64_t(1) << 20;
constexpr int64_t kStepsBeforeMemo = 4096;
constexpr size_t kLargestMemo = size_t(1) << 26;
std::atomic<bool> g_budgetLogged{false};
constexpr const char* kMeta = "^$.[()|?+*\\";

bool IsRepeatSign(char c) { return c == '*' || c == '+' || c == '?'; }

} // namespace

CRegularExpression::CRegularExpression() = default;
CRegularExpression::~CRegularExpression() = default;

void CRegularExpression::FreeProgram() {
    m_pProgram.reset();
    m_chFirst = '\0';
    m_bAnchored = false;
    m_nMustOffset = -1;
    m_nMustLength = 0;
}

CRegularExpression* CRegularExpression::Compile(const char* pattern) {
    if (!pattern) return nullptr;
    m_bCompiled = true;
    m_strPattern = pattern;
    // A malformed pattern must not leave the previous pattern in force: callers do not test
    // the result, so the object then matches nothing.
    FreeProgram();

    // First pass: check the syntax and count the program's size.
    int flags = 0;
    m_pszParse = pattern;
    m_nNextGroup = 1;
    m_nProgramSize = 0;
    m_nEmit = 0;
    m_bEmitPass = false;
    if (ParseAlternation(false, flags) < 0) return nullptr;
    if (m_nProgramSize >= kLargestProgram) return nullptr;

    // Second pass: emit into a zero-filled buffer.
    m_pProgram = std::make_unique<char[]>(size_t(m_nProgramSize));
    m_pszParse = pattern;
    m_nNextGroup = 1;
    m_nEmit = 0;
    m_bEmitPass = true;
    if (ParseAlternation(false, flags) < 0) {
        FreeProgram();
        return nullptr;
    }
    m_bEmitPass = false;

    // Hints. The program starts with the first branch; a single branch is followed by END.
    int scan = 0;
    if (Op(NextNode(scan)) == END) {
        scan += kNodeSize;
        if (Op(scan) == EXACTLY)
            m_chFirst = m_pProgram[scan + kNodeSize];
        else if (Op(scan) == BOL)
            m_bAnchored = true;
        // A pattern that starts with a repetition gets no first character; give it the longest
        // literal every match must contain instead (the last of equal length).
        if (flags & SPSTART) {
            int longest = -1;
            int length = 0;
            for (; scan >= 0; scan = NextNode(scan)) {
                if (Op(scan) != EXACTLY) continue;
                int n = int(std::strlen(&m_pProgram[scan + kNodeSize]));
                if (n >= length) {
                    longest = scan + kNodeSize;
                    length = n;
                }
            }
            m_nMustOffset = longest;
            m_nMustLength = length;
        }
    }
    return this;
}

// Alternatives, at the top level or inside a group. The group's OPEN node (or the first branch)
// leads; every branch's end is linked to the closing node.
int CRegularExpression::ParseAlternation(bool group, int& flags) {
    flags = HASWIDTH;
    int ret = -1;
    int groupNumber = 0;
    if (group) {
        if (m_nNextGroup >= kGroupCount) return -1;
        groupNumber = m_nNextGroup++;
        ret = EmitNode(char(OPEN + groupNumber));
    }

    int branchFlags = 0;
    int branch = ParseBranch(branchFlags);
    if (branch < 0) return -1;
    if (group)
        LinkTail(ret, branch);
    else
        ret = branch;
    if (!(branchFlags & HASWIDTH)) flags &= ~HASWIDTH;
    flags |= branchFlags & SPSTART;
    while (*m_pszParse == '|') {
        ++m_pszParse;
        branch = ParseBranch(branchFlags);
        if (branch < 0) return -1;
        LinkTail(ret, branch);
        if (!(branchFlags & HASWIDTH)) flags &= ~HASWIDTH;
        flags |= branchFlags & SPSTART;
    }

    int ender = EmitNode(group ? char(CLOSE + groupNumber) : char(END));
    LinkTail(ret, ender);
    if (m_bEmitPass)
        for (int b = ret; b >= 0; b = NextNode(b)) LinkOperandTail(b, ender);

    if (group) {
        if (*m_pszParse != ')') return -1;
        ++m_pszParse;
    } else if (*m_pszParse != '\0') {
        return -1;   // an unmatched ")" or text left over
    }
    return ret;
}

// One alternative: a sequence of pieces behind a BRANCH node.
int CRegularExpression::ParseBranch(int& flags) {
    flags = WORST;
    int ret = EmitNode(BRANCH);
    int chain = -1;
    bool first = true;
    while (*m_pszParse != '\0' && *m_pszParse != '|' && *m_pszParse != ')') {
        int pieceFlags = 0;
        int latest = ParsePiece(pieceFlags);
        if (latest < 0) return -1;
        flags |= pieceFlags & HASWIDTH;
        if (first)
            flags |= pieceFlags & SPSTART;
        else
            LinkTail(chain, latest);
        chain = latest;
        first = false;
    }
    if (first) {
        // Only a last branch may be empty (the empty pattern, "a|"); an empty one before "|" or ")"
        // is a missing item.
        if (*m_pszParse == '|' || *m_pszParse == ')') return -1;
        EmitNode(NOTHING);   // an empty branch matches the empty text
    }
    return ret;
}

// An atom and its repetition sign. A single-character atom gets a STAR or PLUS node; any other
// atom is built from branches and a loop back: x* as (x&|), x+ as x(&|), x? as (x|).
int CRegularExpression::ParsePiece(int& flags) {
    int atomFlags = 0;
    int ret = ParseAtom(atomFlags);
    if (ret < 0) return -1;
    char op = *m_pszParse;
    if (!IsRepeatSign(op)) {
        flags = atomFlags;
        return ret;
    }
    if (!(atomFlags & HASWIDTH) && op != '?') return -1;   // a repeated item that can be empty
    flags = (op != '+') ? (WORST | SPSTART) : (WORST | HASWIDTH);

    if (op == '*' && (atomFlags & SIMPLE)) {
        InsertNode(STAR, ret);
    } else if (op == '*') {
        InsertNode(BRANCH, ret);
        LinkOperandTail(ret, EmitNode(BACK));
        LinkOperandTail(ret, ret);
        LinkTail(ret, EmitNode(BRANCH));
        LinkTail(ret, EmitNode(NOTHING));
    } else if (op == '+' && (atomFlags & SIMPLE)) {
        InsertNode(PLUS, ret);
    } else if (op == '+') {
        int next = EmitNode(BRANCH);
        LinkTail(ret, next);
        LinkTail(EmitNode(BACK), ret);
        LinkTail(next, EmitNode(BRANCH));
        LinkTail(ret, EmitNode(NOTHING));
    } else {
        InsertNode(BRANCH, ret);
        LinkTail(ret, EmitNode(BRANCH));
        int next = EmitNode(NOTHING);
        LinkTail(ret, next);
        LinkOperandTail(ret, next);
    }
    ++m_pszParse;
    if (IsRepeatSign(*m_pszParse)) return -1;   // two repetition signs in a row
    return ret;
}

int CRegularExpression::ParseAtom(int& flags) {
    flags = WORST;
    int ret = -1;
    char c = *m_pszParse++;
    switch (c) {
    case '^':
        ret = EmitNode(BOL);
        break;
    case '$':
        ret = EmitNode(EOL);
        break;
    case '.':
        ret = EmitNode(ANY);
        flags |= HASWIDTH | SIMPLE;
        break;
    case '[': {
        if (*m_pszParse == '^') {
            ret = EmitNode(ANYBUT);
            ++m_pszParse;
        } else {
            ret = EmitNode(ANYOF);
        }
        if (*m_pszParse == ']' || *m_pszParse == '-') EmitByte(*m_pszParse++);
        while (*m_pszParse != '\0' && *m_pszParse != ']') {
            if (*m_pszParse != '-') {
                EmitByte(*m_pszParse++);
                continue;
            }
            ++m_pszParse;
            if (*m_pszParse == ']' || *m_pszParse == '\0') {
                EmitByte('-');
                continue;
            }
            // Range: the start was emitted already; bounds compare as signed characters.
            int from = int(static_cast<signed char>(m_pszParse[-2])) + 1;
            int to = int(static_cast<signed char>(*m_pszParse));
            if (from > to + 1) return -1;
            for (; from <= to; ++from)
                if (from != 0) EmitByte(char(from));   // a NUL would end the set's text
            ++m_pszParse;
        }
        EmitByte('\0');
        if (*m_pszParse != ']') return -1;
        ++m_pszParse;
        flags |= HASWIDTH | SIMPLE;
        break;
    }
    case '(': {
        int groupFlags = 0;
        ret = ParseAlternation(true, groupFlags);
        if (ret < 0) return -1;
        flags |= groupFlags & (HASWIDTH | SPSTART);
        break;
    }
    case '\0':
    case '|':
    case ')':
    case '?':
    case '+':
    case '*':
        return -1;   // nothing to repeat, or an empty item
    case '\\':
        if (*m_pszParse == '\0') return -1;
        ret = EmitNode(EXACTLY);
        EmitByte(*m_pszParse++);
        EmitByte('\0');
        flags |= HASWIDTH | SIMPLE;
        break;
    default: {
        --m_pszParse;
        int len = int(std::strcspn(m_pszParse, kMeta));
        if (len <= 0) return -1;
        // A run followed by a repetition sign gives up its last character to it.
        if (len > 1 && IsRepeatSign(m_pszParse[len])) --len;
        flags |= HASWIDTH;
        if (len == 1) flags |= SIMPLE;
        ret = EmitNode(EXACTLY);
        while (len-- > 0) EmitByte(*m_pszParse++);
        EmitByte('\0');
        break;
    }
    }
    return ret;
}

// The emit helpers only count bytes during the first pass.
int CRegularExpression::EmitNode(char op) {
    int ret = m_nEmit;
    if (!m_bEmitPass) {
        m_nProgramSize += kNodeSize;
        return ret;
    }
    m_pProgram[m_nEmit] = op;
    m_pProgram[m_nEmit + 1] = '\0';
    m_pProgram[m_nEmit + 2] = '\0';
    m_nEmit += kNodeSize;
    return ret;
}

void CRegularExpression::EmitByte(char b) {
    if (!m_bEmitPass) {
        ++m_nProgramSize;
        return;
    }
    m_pProgram[m_nEmit++] = b;
}

// Inserts a node in front of the operand node (moving the operand and everything after it).
void CRegularExpression::InsertNode(char op, int operand) {
    if (!m_bEmitPass) {
        m_nProgramSize += kNodeSize;
        return;
    }
    char* at = &m_pProgram[operand];
    std::memmove(at + kNodeSize, at, size_t(m_nEmit - operand));
    m_nEmit += kNodeSize;
    at[0] = op;
    at[1] = '\0';
    at[2] = '\0';
}

int CRegularExpression::NextNode(int node) const {
    uint16_t offset = 0;
    std::memcpy(&offset, &m_pProgram[node + 1], sizeof offset);
    if (offset == 0) return -1;
    return Op(node) == BACK ? node - int(offset) : node + int(offset);
}

// Sets the next-offset of the last node of the chain that starts at node.
void CRegularExpression::LinkTail(int node, int target) {
    if (!m_bEmitPass) return;
    int scan = node;
    for (int next; (next = NextNode(scan)) >= 0;) scan = next;
    uint16_t offset = uint16_t(Op(scan) == BACK ? scan - target : target - scan);
    std::memcpy(&m_pProgram[scan + 1], &offset, sizeof offset);
}

// LinkTail on the operand of a BRANCH node; nothing for any other node.
void CRegularExpression::LinkOperandTail(int node, int target) {
    if (!m_bEmitPass || node < 0 || Op(node) != BRANCH) return;
    LinkTail(node + kNodeSize, target);
}

int CRegularExpression::Match(const char* text) {
    m_pMatchCopy.reset();
    for (int i = 0; i < kGroupCount; ++i) m_pszGroupStart[i] = m_pszGroupEnd[i] = nullptr;
    if (!text || !m_bCompiled || !m_pProgram) return -1;

    // Every match contains the required literal: look for it first.
    if (m_nMustOffset >= 0) {
        const char* must = &m_pProgram[m_nMustOffset];
        const char* s = text;
        while ((s = std::strchr(s, must[0])) != nullptr) {
            if (std::strncmp(s, must, size_t(m_nMustLength)) == 0) break;
            ++s;
        }
        if (!s) return -1;
    }

    m_pszSubject = text;
    m_bTooDeep = false;
    m_nSubjectLength = std::strlen(text);
    m_nSteps = 0;
    m_nStepBudget = std::max(kLeastStepBudget, kStepsPerCell * m_nProgramSize * int64_t(m_nSubjectLength + 1));
    m_failed.clear();
    const char* found = nullptr;
    if (m_bAnchored) {
        if (TryAt(text)) found = text;
    } else if (m_chFirst != '\0') {
        for (const char* s = text; (s = std::strchr(s, m_chFirst)) != nullptr; ++s)
            if (TryAt(s)) {
                found = s;
                break;
            }
    } else {
        // Every offset up to and including the terminating NUL.
        const char* s = text;
        do {
            if (TryAt(s)) {
                found = s;
                break;
            }
        } while (*s++ != '\0');
    }
    m_failed.clear();
    m_failed.shrink_to_fit();
    if (!found) {
        for (int i = 0; i < kGroupCount; ++i) m_pszGroupStart[i] = m_pszGroupEnd[i] = nullptr;
        return -1;
    }

    size_t length = size_t(m_pszGroupEnd[0] - m_pszGroupStart[0]);
    m_pMatchCopy = std::make_unique<char[]>(length + 1);
    std::memcpy(m_pMatchCopy.get(), m_pszGroupStart[0], length);
    m_pMatchCopy[length] = '\0';
    return int(found - text);
}

bool CRegularExpression::TryAt(const char* text) {
    if (m_bTooDeep) return false;
    m_pszInput = text;
    m_nDepth = 0;
    for (int i = 0; i < kGroupCount; ++i) m_pszGroupStart[i] = m_pszGroupEnd[i] = nullptr;
    if (!MatchNodes(0)) return false;
    m_pszGroupStart[0] = text;
    m_pszGroupEnd[0] = m_pszInput;
    return true;
}

void CRegularExpression::GiveUp() {
    m_bTooDeep = true;
    if (!g_budgetLogged.exchange(true))
        std::fprintf(stderr, "Pattern matcher: \"%s\" gave up after %lld steps on a text of %zu bytes (no match)\n",
                     m_strPattern.c_str(), static_cast<long long>(m_nSteps), m_nSubjectLength);
}

// Whether the rest of the program matches from a node at a text position depends on nothing else
// (group positions are kept only once the whole program has matched), so a pair that failed
// fails again and is not tried twice.
bool CRegularExpression::MatchNodes(int scan) {
    if (m_bTooDeep) return false;
    if (++m_nSteps > m_nStepBudget) {
        GiveUp();
        return false;
    }
    if (m_nSteps == kStepsBeforeMemo) {
        const size_t cells = size_t(m_nProgramSize) * (m_nSubjectLength + 1);
        if (cells <= kLargestMemo) m_failed.assign(cells, false);
    }
    if (m_failed.empty() || scan < 0) return MatchNodesOnce(scan);
    const size_t cell = size_t(scan) * (m_nSubjectLength + 1) + size_t(m_pszInput - m_pszSubject);
    if (m_failed[cell]) return false;
    const bool matched = MatchNodesOnce(scan);
    if (!matched && !m_bTooDeep) m_failed[cell] = true;
    return matched;
}

// Runs the program from node on at the current input position; true when the rest of the program
// matches. Alternatives and repetitions recurse; a chain deeper than the stack can bear ends the
// whole match without a match.
// Built into MatchNodes: one stack frame per level of recursion, as the depth bound assumes.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool CRegularExpression::MatchNodesOnce(int scan) {
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(m_nDepth);
    if (m_nDepth > kDeepestRecursion) m_bTooDeep = true;
    if (m_bTooDeep) return false;

    while (scan >= 0) {
        int next = NextNode(scan);
        char op = Op(scan);
        const char* operand = &m_pProgram[scan + kNodeSize];
        switch (op) {
        case BOL:
            if (m_pszInput != m_pszSubject) return false;
            break;
        case EOL:
            if (*m_pszInput != '\0') return false;
            break;
        case ANY:
            if (*m_pszInput == '\0') return false;
            ++m_pszInput;
            break;
        case EXACTLY: {
            if (*operand != *m_pszInput) return false;
            size_t len = std::strlen(operand);
            if (len > 1 && std::strncmp(operand, m_pszInput, len) != 0) return false;
            m_pszInput += len;
            break;
        }
        case ANYOF:
            if (*m_pszInput == '\0' || std::strchr(operand, *m_pszInput) == nullptr) return false;
            ++m_pszInput;
            break;
        case ANYBUT:
            if (*m_pszInput == '\0' || std::strchr(operand, *m_pszInput) != nullptr) return false;
            ++m_pszInput;
            break;
        case NOTHING:
        case BACK:
            break;
        case BRANCH: {
            if (next < 0 || Op(next) != BRANCH) {
                next = scan + kNodeSize;   // no choice: avoid recursing
                break;
            }
            do {
                const char* save = m_pszInput;
                if (MatchNodes(scan + kNodeSize)) return true;
                m_pszInput = save;
                scan = NextNode(scan);
            } while (!m_bTooDeep && scan >= 0 && Op(scan) == BRANCH);
            return false;
        }
        case STAR:
        case PLUS: {
            // Take as many as possible, then give back one at a time, trying the rest only
            // where the following literal's first character fits.
            char nextChar = (next >= 0 && Op(next) == EXACTLY) ? m_pProgram[next + kNodeSize] : '\0';
            int least = (op == STAR) ? 0 : 1;
            const char* save = m_pszInput;
            int count = RepeatCount(scan + kNodeSize);
            while (count >= least && !m_bTooDeep) {
                if (nextChar == '\0' || *m_pszInput == nextChar)
                    if (MatchNodes(next)) return true;
                --count;
                m_pszInput = save + count;
            }
            return false;
        }
        case END:
            return true;
        default:
            // Group start or end: the position is kept once the rest of the program has matched,
            // and only where no later pass of the group has set it already.
            if ((op > OPEN && op < OPEN + kGroupCount) || (op > CLOSE && op < CLOSE + kGroupCount)) {
                const char** slot = op < CLOSE ? &m_pszGroupStart[op - OPEN] : &m_pszGroupEnd[op - CLOSE];
                const char* save = m_pszInput;
                if (!MatchNodes(next)) return false;
                if (!*slot) *slot = save;
                return true;
            }
            return false;   // not a node of ours
        }
        scan = next;
    }
    return false;   // a chain that does not reach END
}

// How many times the single-character node matches from the input on; the input moves past them.
int CRegularExpression::RepeatCount(int node) {
    const char* scan = m_pszInput;
    const char* operand = &m_pProgram[node + kNodeSize];
    int count = 0;
    switch (Op(node)) {
    case ANY:
        count = int(std::strlen(scan));
        scan += count;
        break;
    case EXACTLY:
        while (*operand == *scan) {
            ++count;
            ++scan;
        }
        break;
    case ANYOF:
        while (*scan != '\0' && std::strchr(operand, *scan) != nullptr) {
            ++count;
            ++scan;
        }
        break;
    case ANYBUT:
        while (*scan != '\0' && std::strchr(operand, *scan) == nullptr) {
            ++count;
            ++scan;
        }
        break;
    default:
        break;
    }
    m_pszInput = scan;
    return count;
}
