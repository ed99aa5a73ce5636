#pragma once
// CGLPowerControler: switches groups of devices on and off together. Channel c (1 to 8) holds the
// devices linked to the controller under "ControlConnect" + c. When one of them asks to change its
// own power (CGLElement::RequestPower), the request comes here instead, and the channel's timing
// rule decides whether the whole channel is switched: at once (timing 0), once every device of the
// channel has asked (timing 1), or only when the device that last switched it the other way asks
// (timing 2). A controller that is switched off is passed over by the requests.
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/StringMap.h"

struct ProfileTarget;

class CGLPowerControler : public CGLElement {
    KX_DECLARE_SERIAL(CGLPowerControler)
public:
    static constexpr const char* kIniSection = "Power Controller";
    static constexpr const char* kNamePrefix = "POWER_CONTROLLER_";
    static constexpr int kChannelCount = 8;
    // Its pop-up of the element context menu.
    static constexpr int kPopup = 149;

    CGLPowerControler();
    ~CGLPowerControler() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    float GetWorldY() override { return m_fPositionY + m_fHeight * 0.5f; }
    BOOL OpenView() override { return TRUE; }
    // The views' mouse connection does not take the controller as its target.
    BOOL GetArrowState() override { return 0; }
    // A switched-on controller takes the request of a device of the channel (the port number) and
    // answers TRUE; switched off it answers FALSE and the request passes it by.
    BOOL HandlePowerRequest(CGLElement* requester, int value, int port) override;

    // ---- The controller's own operations ------------------------------------------------------
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    // Switches every device of the channel to the state (when the channel has links), with one log
    // line for the channel.
    void SwitchChannel(int channel, int state);
    // Drops from the channel's tables every name that is not a device of the channel.
    void PruneChannelTables(int channel);

    int GetOnTiming() const { return m_nOnTiming; }
    void SetOnTiming(int timing) { m_nOnTiming = timing; }
    int GetOffTiming() const { return m_nOffTiming; }
    void SetOffTiming(int timing) { m_nOffTiming = timing; }
    int GetResetMode() const { return m_nResetMode; }
    void SetResetMode(int mode) { m_nResetMode = mode; }
    // The tables of channel 1 to 8.
    CMapStringToString& GetChannelStates(int channel) { return m_ChannelStates[channel - 1]; }
    CStringList& GetOnRequests(int channel) { return m_OnRequests[channel - 1]; }
    CStringList& GetOffRequests(int channel) { return m_OffRequests[channel - 1]; }
    CStringList& GetSwitchedOnBy(int channel) { return m_SwitchedOnBy[channel - 1]; }
    CStringList& GetSwitchedOffBy(int channel) { return m_SwitchedOffBy[channel - 1]; }
    // "ControlConnect" + the channel number.
    static CString ChannelPortName(int channel);

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    void EmptyTables();
    // A request to be on (state 1) or off (state 0) by the timing rule of that direction.
    void RequestChannelState(CGLElement* device, int channel, int state);
    // Notes "1" or "0" for every device of the channel by its power.
    void TakeChannelStates(int channel);

    CMapStringToString m_ChannelStates[kChannelCount];
    CStringList m_OnRequests[kChannelCount];
    CStringList m_OffRequests[kChannelCount];
    CStringList m_SwitchedOnBy[kChannelCount];
    CStringList m_SwitchedOffBy[kChannelCount];
    int m_nOnTiming = 0;
    int m_nOffTiming = 0;
    int m_nResetMode = 0;
    int m_nVersion = 1;
};
