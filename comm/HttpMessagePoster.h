#pragma once
// CHttpMessagePoster: sends one status message of the simulator to an outside web application as
// an HTML form posted over HTTP (one POST, the answer not read). Made for each message with the
// host to post to; an empty host posts nothing. A failed exchange shows a message box naming the
// host and goes no further.
#include "fw/String.h"
#include "fw/Types.h"

class CHttpMessagePoster {
public:
    static constexpr UINT kConnectionErrorString = 516;  // "Session Error:GetHttpConnection(%s)失败了。"
    static constexpr UINT kRequestErrorString = 520;     // "Session Error:OpenRequest(%s)失败了。"
    static constexpr UINT kSendErrorString = 521;        // "Session Error:SendRequest(%s)失败了。"
    // Limits of one exchange: connecting, and the whole transfer.
    static constexpr long kConnectTimeoutMs = 2000;
    static constexpr long kTransferTimeoutMs = 5000;

    CHttpMessagePoster() { SetDefaults(); }
    explicit CHttpMessagePoster(const CString& host);

    void SetDefaults();
    // "userid=" user + "&simcode=" simulation + "&MSGCODE=" code + "&MSG=" message.
    void PostMessage(const CString& userId, const CString& simulationCode, const CString& messageCode,
                     const CString& message);
    // The same with "&sokcode=" sok after the simulation code.
    void PostMessageWithSok(const CString& userId, const CString& simulationCode, const CString& sokCode,
                            const CString& messageCode, const CString& message);
    // One HTTP exchange posting the body; 1 when the request was sent.
    int SendForm(const CString& body);

    // A form value as the body carries it: "&", "=", "+", "%" and control characters are
    // percent-encoded, every other byte goes as given.
    static CString EncodeFormValue(const CString& value);

    int m_nPort = 8080;
    CString m_strHost;
    CString m_strPath;
    CString m_strHeader;
    CString m_strUserPrefix;
    CString m_strSimulationPrefix;
    CString m_strMessageCodePrefix;
    CString m_strMessagePrefix;
    CString m_strSokPrefix;
};
