#pragma once
// Test doubles for the parameter properties and text commands: a device with the common lists plus
// an array, a time, a floor, a double and a text parameter (answering "GetValue"/"SetValue"
// through the parameter cache), and an element that keeps the messages it receives.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/Message.h"

class CParamTestDevice : public CGLElement {
    KX_DECLARE_DYNAMIC(CParamTestDevice)
public:
    explicit CParamTestDevice(const char* name = "DEV_00001") { SetDeviceNameEx(name, FALSE); }

    int GetColorCount() { return m_nColorCount; }
    // Item accessors trust their index: the highest index that reached them is noted.
    float GetColorItem(int i) { Note(i); return m_aColors[i]; }
    void SetColorItem(int i, float v) { Note(i); m_aColors[i] = v; }
    float GetWaitTime() { return m_fWaitTime; }
    void SetWaitTime(float t) { m_fWaitTime = t; }
    double GetRatio() { return m_dRatio; }
    void SetRatio(double r) { m_dRatio = r; }
    CString GetLabel() { return m_strLabel; }
    void SetLabel(const CString& text) { m_strLabel = text; }

    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    CString GetWriteValueSchema(int* count) override;

    // Takes loads until it holds m_nCapacity of them.
    BOOL AcceptLoad(CGLElement* load) override;

    float m_aColors[3] = {0.1f, 0.2f, 0.3f};
    int m_nColorCount = 3;
    int m_nHighestIndexSeen = -1;
    float m_fWaitTime = 90.0f;
    double m_dRatio = 0.5;
    CString m_strLabel = "first";
    int m_nCapacity = 100;

private:
    void Note(int i) { if (i > m_nHighestIndexSeen) m_nHighestIndexSeen = i; }
};

// Keeps every message delivered to it.
class CMessageCatcher : public CGLElement {
public:
    explicit CMessageCatcher(const char* name = "HOST") { SetDeviceNameEx(name, FALSE); }
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};
