/*
 * Puts a label beside each device linked to a given element under a known port name.
 * ShowConnectionNames walks the port names, and AddLabelsFor finds the matching links, projects
 * the far device to the screen and keeps the labels that could be made. New labels are added to
 * those already held, so HideAll has to come first for a fresh set.
 */
#include "view/ConnectionLabelList.h"

#include "core/ConnectionNames.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "view/DeviceNameWnd.h"
#include "view/KorvexView.h"

CConnectionLabelList::CConnectionLabelList() = default;

CConnectionLabelList::~CConnectionLabelList() = default;

void CConnectionLabelList::HideAll() {
    // The labels move to a local list first, so the member list is already empty while hiding them
    // repaints the view. They are deleted when the local goes.
    std::vector<std::unique_ptr<CDeviceNameWnd>> labels = std::move(m_labels);
    m_labels.clear();
    for (auto& label : labels) label->HideLabel();
    m_bShowing = 0;
}

void CConnectionLabelList::Detach() {
    for (auto& label : m_labels) label->Detach();
    m_labels.clear();
    m_bShowing = 0;
}

// A label that closes on its own timer stays in the list, and m_bShowing stays 1 until HideAll or
// Detach.
void CConnectionLabelList::AddLabelsFor(CGLElement* element, const CString& port, int ownSide, CKorvexView* view) {
    CObList& links = ownSide ? element->GetControlLinks1() : element->GetControlLinks2();
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        auto* link = static_cast<CLinkInfo*>(links.GetNext(pos));
        if (!link || !link->m_pElement || link->m_strConnectionName != port) continue;
        double x = 0.0, y = 0.0;
        view->ProjectElementToScreen(link->m_pElement, x, y);
        CString text;
        MakeConnectionLabelText(element, port, ownSide, link->m_pElement, text);
        if (text.IsEmpty()) continue;
        auto label = std::make_unique<CDeviceNameWnd>();
        // The colour must be set before ShowLabel, which creates the window with it.
        label->SetColorKind(CDeviceNameWnd::kValueColor);
        if (!label->ShowLabel(int(x), int(y), text, view, kLabelControlId)) continue;
        m_labels.push_back(std::move(label));
        m_bShowing = 1;
    }
}

void CConnectionLabelList::ShowConnectionNames(CGLElement* element, CDeviceNameWnd* /*nameTip*/, CKorvexView* view) {
    if (!element || !view) return;
    auto numbered = [&](const char* family, int count, int ownSide) {
        for (int n = 1; n <= count; ++n) AddLabelsFor(element, FormatString("%s%d", family, n), ownSide, view);
    };
    for (int ownSide : {1, 0}) {
        numbered(kTargetDeviceConnect, 8, ownSide);
        numbered(kJobRequestConnect, 6, ownSide);
        numbered(kControlConnect, 8, ownSide);
    }
    numbered(kReserveTargetConnect, 1, 0);
    numbered(kReserveTargetConnect, 1, 1);
    for (const char* port : {kTakeJobConnect, kHelpConnect}) {
        AddLabelsFor(element, port, 1, view);
        AddLabelsFor(element, port, 0, view);
    }
}
