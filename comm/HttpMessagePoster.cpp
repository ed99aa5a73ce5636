#include "comm/HttpMessagePoster.h"

#include <curl/curl.h>

#include <cstdio>
#include <iterator>
#include <mutex>

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kPosterStrings[] = {
    {CHttpMessagePoster::kConnectionErrorString, nullptr, "Session Error:GetHttpConnection(%s)失败了。"},
    {CHttpMessagePoster::kRequestErrorString, nullptr, "Session Error:OpenRequest(%s)失败了。"},
    {CHttpMessagePoster::kSendErrorString, nullptr, "Session Error:SendRequest(%s)失败了。"},
};
const StringTableRegistrar kRegisterPosterStrings(kPosterStrings, std::size(kPosterStrings));

// The answer is not read: whatever arrives is passed over.
size_t DropAnswer(char* /*data*/, size_t size, size_t count, void* /*user*/) { return size * count; }

void ShowFailure(UINT stringId, const CString& host) {
    const CString format = LoadUiString(stringId);
    UiMessageBox(FormatString(format.c_str(), host.c_str()).c_str());
}

} // namespace

CHttpMessagePoster::CHttpMessagePoster(const CString& host) {
    SetDefaults();
    m_strHost = host;
}

void CHttpMessagePoster::SetDefaults() {
    m_nPort = 8080;
    m_strHost = "localhost";
    m_strPath = "/servlets/ZolVemoMsgSet";
    m_strHeader = "Content-Type: application/x-www-form-urlencoded";
    m_strUserPrefix = "userid=";
    m_strSimulationPrefix = "&simcode=";
    m_strMessageCodePrefix = "&MSGCODE=";
    m_strMessagePrefix = "&MSG=";
    m_strSokPrefix = "&sokcode=";
}

CString CHttpMessagePoster::EncodeFormValue(const CString& value) {
    std::string out;
    for (const char c : value.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&' || c == '=' || c == '+' || c == '%' || byte < 0x20 || byte == 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return CString(std::move(out));
}

void CHttpMessagePoster::PostMessage(const CString& userId, const CString& simulationCode, const CString& messageCode,
                                     const CString& message) {
    if (m_strHost.IsEmpty()) return;
    SendForm(m_strUserPrefix + EncodeFormValue(userId) + m_strSimulationPrefix + EncodeFormValue(simulationCode) +
             m_strMessageCodePrefix + EncodeFormValue(messageCode) + m_strMessagePrefix + EncodeFormValue(message));
}

void CHttpMessagePoster::PostMessageWithSok(const CString& userId, const CString& simulationCode,
                                            const CString& sokCode, const CString& messageCode,
                                            const CString& message) {
    if (m_strHost.IsEmpty()) return;
    SendForm(m_strUserPrefix + EncodeFormValue(userId) + m_strSimulationPrefix + EncodeFormValue(simulationCode) +
             m_strSokPrefix + EncodeFormValue(sokCode) + m_strMessageCodePrefix + EncodeFormValue(messageCode) +
             m_strMessagePrefix + EncodeFormValue(message));
}

int CHttpMessagePoster::SendForm(const CString& body) {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* session = curl_easy_init();
    if (!session) {
        ShowFailure(kConnectionErrorString, m_strHost);
        return 0;
    }
    const CString url = FormatString("http://%s:%d%s", m_strHost.c_str(), m_nPort, m_strPath.c_str());
    curl_slist* headers = curl_slist_append(nullptr, m_strHeader.c_str());
    // Only http, whatever the host text holds; no redirects; bounded in time.
    const bool prepared =
        headers && curl_easy_setopt(session, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_POST, 1L) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_POSTFIELDS, body.c_str()) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_POSTFIELDSIZE, long(body.GetLength())) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(session, CURLOPT_WRITEFUNCTION, DropAnswer) == CURLE_OK;
    int sent = 0;
    if (!prepared) {
        ShowFailure(kRequestErrorString, m_strHost);
    } else {
        const CURLcode result = curl_easy_perform(session);
        if (result == CURLE_OK) sent = 1;
        else if (result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_URL_MALFORMAT)
            ShowFailure(kConnectionErrorString, m_strHost);
        else
            ShowFailure(kSendErrorString, m_strHost);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(session);
    return sent;
}
