#include "core/doc/PlacementOperations.h"

#include <map>
#include <utility>

namespace {

std::map<UINT, DocumentPlacementFn>& Operations() {
    static std::map<UINT, DocumentPlacementFn> operations;
    return operations;
}

std::map<std::pair<const CKorvexDoc*, UINT>, KeptPlacementValues>& Kept() {
    static std::map<std::pair<const CKorvexDoc*, UINT>, KeptPlacementValues> kept;
    return kept;
}

}  // namespace

DocumentPlacementOperation::DocumentPlacementOperation(UINT id, DocumentPlacementFn place) : m_nId(id) {
    Operations()[id] = std::move(place);
}

DocumentPlacementOperation::~DocumentPlacementOperation() { Operations().erase(m_nId); }

const DocumentPlacementFn* FindDocumentPlacementOperation(UINT id) {
    auto it = Operations().find(id);
    return it == Operations().end() ? nullptr : &it->second;
}

KeptPlacementValues& GetKeptPlacementValues(const CKorvexDoc* document, UINT id) { return Kept()[{document, id}]; }

void ForgetKeptPlacementValues(const CKorvexDoc* document) {
    auto& kept = Kept();
    for (auto it = kept.begin(); it != kept.end();) it = it->first.first == document ? kept.erase(it) : std::next(it);
}
