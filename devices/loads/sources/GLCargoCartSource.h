#pragma once
// CGLCargoCartSource: a pallet source that makes a cargo cart (a pallet) when one is requested,
// or by the lines of its generation file or the time bands of its distribution file, and hands it
// to its next device at once. It keeps no pending cart: a cart the next device has no room for, or
// refuses, is discarded. There are no batch, order or picking-pattern controls; the record, the
// settings-file defaults, the drawing and the menu are the pallet source's.
#include "devices/loads/sources/GLPalletSource.h"

class CGLCargoCartSource : public CGLPalletSource {
    KX_DECLARE_SERIAL(CGLCargoCartSource)
public:
    CGLCargoCartSource() = default;

    // Asks for one cart; asking again before it is made asks for the same cart.
    void RequestCargoCart() { WakeUp(); m_bCartRequested = 1; }
    int IsCartRequested() const { return m_bCartRequested; }

    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;

private:
    // Without files or gates, a source with no request sleeps until one comes; meanwhile only its
    // accumulated time runs (replayed on waking).
    void SleepUntilRequested(CGLElement* source);
    // The cart to offer: named and numbered by the document, sized and coloured as the source's
    // pallet, carried by the next device until it is handed over.
    CGLPallet* MakeCart();

    int m_bCartRequested = 0;  // not part of the record
};
