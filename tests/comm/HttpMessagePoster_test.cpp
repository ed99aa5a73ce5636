// The HTTP message poster against a loopback listener of the test.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "comm/HttpMessagePoster.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tests/common/HttpTestListener.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/ScratchDir.h"

namespace {

class HttpMessagePosterTest : public ::testing::Test {
protected:
    // Takes just the port from the listener and leaves the host to the test, so an empty host is
    // tried with a port that would answer if a request went out.
    CHttpMessagePoster Poster(const char* host) {
        CHttpMessagePoster poster(host);
        poster.m_nPort = listener.Port();
        return poster;
    }
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Holds a reference to ui, so it must stay declared after it: members are destroyed in reverse
    // order and the scope ends while ui still exists.
    ScopedUiHost scope{ui};
    HttpTestListener listener;
};

TEST_F(HttpMessagePosterTest, PostsOneFormToTheServletPath) {
    CHttpMessagePoster poster = Poster("127.0.0.1");
    poster.PostMessageWithSok("U", "S", "K", "MSG01", "shipment");
    auto requests = listener.WaitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line, "POST /servlets/ZolVemoMsgSet HTTP/1.1");
    EXPECT_NE(requests[0].headers.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos)
        << requests[0].headers;
    EXPECT_EQ(requests[0].body, "userid=U&simcode=S&sokcode=K&MSGCODE=MSG01&MSG=shipment");

    // Four fields; a path goes as given, the form's own separators in a value are escaped.
    poster.PostMessage("user_01", "simulation01", "MSG03", "0001,/data/models/a-b_c.emu");
    // Traced by character: & becomes %26, = becomes %3D, % becomes %25, + becomes %2B and the line
    // break %0D%0A, while the comma and slashes of the message above stay as they are.
    poster.PostMessage("a&b=c", "50%+1", "MSG03", "line\r\nbreak");
    // The count includes the request from the first part of the test, so the two new ones are at
    // indexes 1 and 2.
    requests = listener.WaitFor(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].body, "userid=user_01&simcode=simulation01&MSGCODE=MSG03&MSG=0001,/data/models/a-b_c.emu");
    EXPECT_EQ(requests[2].body, "userid=a%26b%3Dc&simcode=50%25%2B1&MSGCODE=MSG03&MSG=line%0D%0Abreak");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(HttpMessagePosterTest, AnEmptyHostPostsAndShowsNothing) {
    CHttpMessagePoster poster = Poster("");
    poster.PostMessage("U", "S", "MSG03", "x");
    poster.PostMessageWithSok("U", "S", "K", "MSG02", "0000");
    // Waits for one request and expects the wait to run out; checking at once would also pass for
    // a request still on its way.
    EXPECT_TRUE(listener.WaitFor(1, 300).empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(HttpMessagePosterTest, AHostThatCannotBeReachedIsShownAndTheCallerGoesOn) {
    // The two cases fail at different stages: a valid address with an unused port gets as far as
    // SendRequest, while a name under the reserved .invalid domain already fails in
    // GetHttpConnection.
    struct Case {
        const char* host;
        int port;
        const char* shown;
    };
    const Case cases[] = {
        {"127.0.0.1", loopback_peer::UnusedPort(), "Session Error:SendRequest(127.0.0.1)失败了。"},
        {"no-such-host.invalid", 8080, "Session Error:GetHttpConnection(no-such-host.invalid)失败了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Boxes pile up in the shared ui over both cases, so the test checks growth by one, not a
        // total.
        const size_t before = ui.MessageBoxes().size();
        CHttpMessagePoster poster(c.host);
        poster.m_nPort = c.port;
        const auto started = std::chrono::steady_clock::now();
        poster.PostMessage("U", "S", "MSG03", "x");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
        ASSERT_EQ(ui.MessageBoxes().size(), before + 1);
        EXPECT_EQ(ui.MessageBoxes().back().text.str(), c.shown);
    }
}

} // namespace
