#pragma once
// Pattern matcher of name patterns, load conditions and script tests. A pattern is compiled into a
// program of nodes which a backtracking matcher runs against a text.
//
// Syntax: branches separated by "|"; a piece is an atom optionally followed by "*", "+" or "?"
// (greedy, with backtracking). Atoms: "^" start of text, "$" end of text, "." any character,
// "[set]" and "[^set]" (ranges a-b; "]" or "-" first is a member), "(...)" a numbered group (at
// most nine), "\c" the character c, or a run of ordinary characters. Texts are bytes.
//
// The matcher bounds its work: a part of the program that failed at a text position is not tried
// there again (nested or overlapping repeats such as "(.+)+b" or "(a|aa)*b" then stay polynomial),
// and a match that takes more steps than a budget proportional to the program's size times the
// text's length gives up with no match (logged once per process).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRegularExpression {
public:
    static constexpr int kGroupCount = 10;       // group 0 is the whole match

    CRegularExpression();
    ~CRegularExpression();
    CRegularExpression(const CRegularExpression&) = delete;
    CRegularExpression& operator=(const CRegularExpression&) = delete;

    // Compiles the pattern, replacing the previous program. Answers this object, or null when
    // the pattern is null or malformed (the object then holds no program and matches nothing).
    CRegularExpression* Compile(const char* pattern);

    // Offset of the leftmost match in the text, or -1 (null text, nothing compiled, no match).
    // On success the group positions point into the text and a copy of the match is kept.
    int Match(const char* text);

    // Group positions of the last match (null for a group that did not take part).
    const char* GetGroupStart(int n) const { return (n >= 0 && n < kGroupCount) ? m_pszGroupStart[n] : nullptr; }
    const char* GetGroupEnd(int n) const { return (n >= 0 && n < kGroupCount) ? m_pszGroupEnd[n] : nullptr; }
    // Copy of the text of the last successful match, or null.
    const char* GetMatchCopy() const { return m_pMatchCopy.get(); }
    // Whether the last Match gave up on its step or depth bound (it then answered no match).
    bool GaveUp() const { return m_bTooDeep; }

private:
    // compilation (each answers a node offset, or -1 on a malformed pattern)
    int ParseAlternation(bool group, int& flags);
    int ParseBranch(int& flags);
    int ParsePiece(int& flags);
    int ParseAtom(int& flags);
    int EmitNode(char op);
    void EmitByte(char b);
    void InsertNode(char op, int operand);
    void LinkTail(int node, int target);
    void LinkOperandTail(int node, int target);
    void FreeProgram();

    // program access
    char Op(int node) const { return m_pProgram[node]; }
    int NextNode(int node) const;

    // matching
    bool TryAt(const char* text);
    bool MatchNodes(int node);
    bool MatchNodesOnce(int node);
    void GiveUp();
    int RepeatCount(int node);

    std::unique_ptr<char[]> m_pProgram;
    std::unique_ptr<char[]> m_pMatchCopy;
    const char* m_pszGroupStart[kGroupCount] = {};
    const char* m_pszGroupEnd[kGroupCount] = {};

    // hints
    char m_chFirst = '\0';          // required first character, 0 when none
    bool m_bAnchored = false;
    int m_nMustOffset = -1;         // operand of the literal every match contains, -1 when none
    int m_nMustLength = 0;

    bool m_bCompiled = false;

    // compilation state
    const char* m_pszParse = nullptr;
    int m_nEmit = 0;
    int m_nNextGroup = 0;
    int m_nProgramSize = 0;
    bool m_bEmitPass = false;

    // matching state
    const char* m_pszInput = nullptr;
    const char* m_pszSubject = nullptr;
    int m_nDepth = 0;
    bool m_bTooDeep = false;            // also set when the step budget runs out

    // bounds of one Match: steps taken and allowed; (node, text position) pairs known to fail
    std::string m_strPattern;
    size_t m_nSubjectLength = 0;
    int64_t m_nSteps = 0;
    int64_t m_nStepBudget = 0;
    std::vector<bool> m_failed;
};
