// The main frame starts the element instance counter again: elements made by their creation
// operation are numbered from 1 in a new main window.
#include <gtest/gtest.h>

#include "TestFrameHost.h"
#include "app/MainFrame.h"
#include "core/InstanceCounters.h"
#include "fw/ui/HeadlessUiHost.h"

TEST(ElementInstanceCounter, MainFrameConstructionStartsItAgain) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    NextElementInstanceCount();
    NextElementInstanceCount();
    TestFrameHost host;
    CMainFrame frame(host, {});
    EXPECT_EQ(NextElementInstanceCount(), 1);
    ResetInstanceCounters();
}
