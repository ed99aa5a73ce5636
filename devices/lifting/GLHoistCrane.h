#pragma once
// CGLHoistCrane: an overhead hoist that lifts loads between a pick-up and a delivery point. This is
// its least form: its state, the status groups scripts test it against, the queue of commands that
// workers send it and its home position; its motion, drawing, record and dialogs come with the
// hoists.
#include <memory>

#include "core/GLElement.h"
#include "fw/List.h"

class CMessage;

class CGLHoistCrane : public CGLElement {
    KX_DECLARE_SERIAL(CGLHoistCrane)
public:
    static constexpr const char* kNamePrefix = "HOIST_CRANE_";

    CGLHoistCrane() = default;
    ~CGLHoistCrane() override;
    CGLElement* CreateInstance() override { return new CGLHoistCrane; }
    bool IsSteppable() override { return false; }

    // The hoist keeps the command at the tail of its queue.
    virtual void AddCommandMessage(std::unique_ptr<CMessage> message);
    const CObList& GetCommandQueue() const { return m_listCommands; }
    // Whether the state lies in the named group: "WAKEUP" 1-3, "WAIT_PICKUP" 4-5, "GO" 6-8,
    // "WAIT_DELIVER" 9-10, "STOP" 0, 11 and 12 (exact names); -1 for any other name.
    virtual int IsInStatus(const CString& name);
    int GetState() const { return m_nHoistState; }
    void SetState(int state) { m_nHoistState = state; }
    virtual void SetHomePosition(float x, float y, float z);
    void GetHomePosition(float* x, float* y, float* z) const;

private:
    int m_nHoistState = 0;
    CObList m_listCommands{10};  // CMessage, owned
    float m_fHomeX = 0.0f, m_fHomeY = 0.0f, m_fHomeZ = 0.0f;
};
