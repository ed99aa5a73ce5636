/*
 * Wraps the three included keyword arrays as pointer and count without copying, each length
 * deduced from its array at compile time.
 */
#include "worker/script/InstructionKeywordLists.h"

namespace {
#include "worker/script/InstructionKeywordLists.inc"

template <int N>
KeywordList ListOf(const KeywordListEntry (&entries)[N]) {
    return {entries, N};
}
}  // namespace

KeywordList CommonTableKeywords() { return ListOf(kCommonTableKeywords); }
KeywordList ExecuteMapKeywords() { return ListOf(kExecuteMapKeywords); }
KeywordList CompletionMapKeywords() { return ListOf(kCompletionMapKeywords); }
