/*
 * Keeps a program-wide table from command id to operation, filled and emptied by the registration
 * objects' lifetimes.
 */
#include "core/doc/PlacementOperations.h"

#include <map>
#include <utility>

namespace {

std::map<UINT, DocumentPlacementFn>& Operations() {
    static std::map<UINT, DocumentPlacementFn> operations;
    return operations;
}

}  // namespace

DocumentPlacementOperation::DocumentPlacementOperation(UINT id, DocumentPlacementFn place) : m_nId(id) {
    Operations()[id] = std::move(place);
}

DocumentPlacementOperation::~DocumentPlacementOperation() { Operations().erase(m_nId); }

const DocumentPlacementFn* FindDocumentPlacementOperation(UINT id) {
    auto it = Operations().find(id);
    // The pointer holds until the id is erased, as map entries do not move.
    return it == Operations().end() ? nullptr : &it->second;
}
