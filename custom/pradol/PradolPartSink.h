#pragma once
// CPradolPartSink: a part sink that tells the elements linked to it (its second named links) of
// every load it consumes, so that a stock can forget a pallet that has left the model.
#include "devices/loads/sinks/GLPartSink.h"

class CPradolPartSink : public CGLPartSink {
    KX_DECLARE_SERIAL(CPradolPartSink)
public:
    static constexpr const char* kNamePrefix = "PART_SINK2_";
    CPradolPartSink() = default;

    // The sink takes the load, then each listener receives its own "PALLET_DELETED" message with
    // the sink as sender.
    BOOL AcceptLoad(CGLElement* load) override;
};
