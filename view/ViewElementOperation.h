#pragma once
// Operations of device classes above the views that a view command runs on the current element
// (the in-track device's arrival dialog for command 33112). The class registers its operation
// with one statement at namespace scope in its own source file; the registration ends with the
// object.
//
//   static const ViewElementOperation kEditArrivals(33112, "CGLInTrack", [](CGLElement* e) {
//       static_cast<CGLInTrack*>(e)->EditArrivals();
//   });
#include "fw/Types.h"

class CGLElement;

class ViewElementOperation {
public:
    using Operation = void (*)(CGLElement* element);
    ViewElementOperation(UINT id, const char* className, Operation operation);
    ~ViewElementOperation();
    ViewElementOperation(const ViewElementOperation&) = delete;
    ViewElementOperation& operator=(const ViewElementOperation&) = delete;

    // Runs the operation registered for the command on the element when the element is of its
    // class; FALSE when none ran.
    static BOOL Run(UINT id, CGLElement* element);

private:
    UINT m_id;
    const char* m_className;
    Operation m_operation;
};
