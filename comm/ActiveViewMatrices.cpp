/*
 * Keeps one function pointer for the whole program and calls it on every request; registering
 * again replaces it.
 */
#include "comm/ActiveViewMatrices.h"

namespace {

ActiveViewMatricesSource& Source() {
    static ActiveViewMatricesSource source = nullptr;
    return source;
}

}  // namespace

void RegisterActiveViewMatricesSource(ActiveViewMatricesSource source) { Source() = source; }

ActiveViewMatrices GetActiveViewMatrices() { return Source() ? Source()() : ActiveViewMatrices{}; }
