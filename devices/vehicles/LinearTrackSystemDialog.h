#pragma once
// CLinearTrackSystemDialog: the in/out port page of the shuttle warehouse's sheet (dialog 203,
// "设定进出库口"). For each of the four ports: its kind (none, input, output), rack side (bank),
// span, place inside the span (front, back) and station length in cells (buffer). The system fills
// the values, adds the page and takes them back when the sheet is applied; a port that already has
// stations is shown disabled.
#include <array>

#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CLinearTrackSystemDialog : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CLinearTrackSystemDialog)
public:
    static constexpr UINT IDD = 203;
    static constexpr int kPorts = 4;
    // Per port (index 0..3): the caption, the first radio of the kind group, the bank and span edits,
    // the first radio of the side group and the buffer edit.
    static const UINT kCaptionIds[kPorts];
    static const UINT kKindIds[kPorts][3];
    static const UINT kBankIds[kPorts];
    static const UINT kSpanIds[kPorts];
    static const UINT kSideIds[kPorts][2];
    static const UINT kBufferIds[kPorts];

    CLinearTrackSystemDialog();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enables or disables every control of the port (1..4) together.
    void EnablePort(int port, bool enable);

    std::array<int, kPorts> m_nKind{};
    std::array<int, kPorts> m_nBank{};
    std::array<int, kPorts> m_nSpan{};
    std::array<int, kPorts> m_nSide{};
    std::array<int, kPorts> m_nBuffer{};
    // Ports shown disabled (they have stations).
    std::array<bool, kPorts> m_bLocked{};

private:
    void AddPortControls(int p);
};
