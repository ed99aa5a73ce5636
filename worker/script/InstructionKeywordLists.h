#pragma once
// The keywords of the worker's three keyword tables (the common command table, the execute map and
// the completion map), each in its order of registration. Keywords of one handler group share one
// handler.

struct KeywordListEntry {
    const char* keyword;
    int group;
};

struct KeywordList {
    const KeywordListEntry* entries;
    int count;
    const KeywordListEntry* begin() const { return entries; }
    const KeywordListEntry* end() const { return entries + count; }
};

KeywordList CommonTableKeywords();
KeywordList ExecuteMapKeywords();
KeywordList CompletionMapKeywords();
