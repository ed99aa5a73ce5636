#pragma once
// The message boxes a headless host showed from a mark on, as "caption: text".
#include <vector>

#include "fw/String.h"
#include "fw/ui/HeadlessUiHost.h"

inline std::vector<CString> MessageBoxesSince(const CHeadlessUiHost& host, size_t from) {
    std::vector<CString> boxes;
    for (size_t i = from; i < host.MessageBoxes().size(); ++i)
        boxes.push_back(host.MessageBoxes()[i].caption + ": " + host.MessageBoxes()[i].text);
    return boxes;
}
