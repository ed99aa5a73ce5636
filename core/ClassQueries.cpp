/*
 * Keeps one table of queries by name; asking with a null element, an unknown name or a null query
 * gives the fallback.
 */
#include "core/ClassQueries.h"

#include <map>
#include <string>

namespace {
std::map<std::string, ClassQuery>& Queries() {
    // Created on first use, so registration during static initialisation finds it ready.
    static std::map<std::string, ClassQuery> queries;
    return queries;
}
}  // namespace

ClassQuery SetClassQuery(const char* name, ClassQuery query) {
    ClassQuery& slot = Queries()[name];
    ClassQuery previous = slot;
    slot = query;
    return previous;
}

double AskClassQuery(const char* name, CGLElement* element, double fallback) {
    auto it = Queries().find(name);
    if (!element || it == Queries().end() || !it->second) return fallback;
    return it->second(element, fallback);
}
