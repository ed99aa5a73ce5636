/*
 * Holds the log text builders to their exact wording by comparing whole literal strings, so blanks
 * at either end, punctuation and zero padding all count. Some builders return a new text, others
 * write into a text the caller passes in, and the appenders add comma-separated fields to lines
 * that already exist.
 */
#include <gtest/gtest.h>

#include "text/LogText.h"

TEST(LogText, BuildersKeepTheirExactTexts) {
    struct Case { CString got; const char* want; };
    // Count is left out at -1 but printed at 0, so zero is a real count. Location numbers are
    // padded to two digits: 1, 2, 3 gives 01-02-03.
    const Case cases[] = {
        {LogTextArrivedAtHere("PALLET_1"), "PALLET_1 arrived at here."},
        {LogTextOperationRate(0.5, 0), " Rate = 0.500000, Count = 0"},
        {LogTextOperationRate(0.5, -1), " Rate = 0.500000"},
        {LogTextOperationRate(0.25, 7), " Rate = 0.250000, Count = 7"},
        {LogTextPickedUpAt("PALLET_1", "STOCK_1", 1, 2, 3), " Picked Up PALLET_1,STOCK_1-01-02-03"},
        {LogTextControlPower(0, 3), "Control Num = 3, All Device Power = Off."},
        {LogTextControlPower(1, 12), "Control Num = 12, All Device Power = On."},
        {LogTextUndo("BOX_1", "Move", TRUE), " Undo Element : BOX_1 Move."},
        {LogTextUndo("BOX_1", "Move", FALSE), " Undo Fail Element : BOX_1 Move."},
        {LogTextRedo("BOX_1", "Move", FALSE), " Redo Fail Element : BOX_1 Move."},
        {LogTextAutoDropFailed("L1"), " AutoDrop Failed  Deleted :L1."},
        {LogTextDeviceNotFound("a.csv", "CV_9", "12"), " Device not found.  file a.csv Device Name CV_9 Line no 12"},
        {LogTextSendRequestLoadMessageTo("CV_2"), " Send Reqest Load Message to CV_2."},
        {LogTextThrowPallet("CRANE_1", "P7"), " Throw Pallet CRANE_1's P7"},
        {LogTextInvalidLocation("01-02-03"), "Invalid Location ,01-02-03"},
        {LogTextJoin4("a", "b", "c", "d"), "a,b,c,d"},
        {LogTextAreaBatchStart(2, "B7", 40), " Area = 2 Batch = B7 Start. ShootCount 40"},
        {LogTextIllegalFormatAtLine(5, "job.txt"), " Illegal format at line 5 in job.txt"},
        {LogTextCraneDestinationReset(1, 2, 3),
         " CraneBankDestination 1 CraneBayDestination 2 CraneLevekDestination 3 Reset "},
        {LogTextFinishedBatchNoOf("B1", "3", "9"), " Finished Batch No B1 ( 3 / 9 ) "},
        {LogTextNotSpecified(), " is not specified."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Each line is judged by itself: the empty one stays empty, while "A" in the same call becomes
// "A,x,y".
TEST(LogText, FieldAppendersExtendOnlyStartedLines) {
    CString line1, line2 = "A";
    AppendLogFields2(line1, line2, "x", "y");
    EXPECT_EQ(line1, "");
    EXPECT_EQ(line2, "A,x,y");

    CString both1 = "L", both2 = "M";
    AppendLogFields5(both1, both2, "1", "2", "3", "4", "5");
    EXPECT_EQ(both1, "L,1,2,3,4,5");
    EXPECT_EQ(both2, "M,1,2,3,4,5");
}

// The in-place builders give the same texts and replace whatever the reused text held before.
TEST(LogText, InPlaceBuildersReplaceWhatTheTextHeld) {
    struct Case {
        // This pointer type selects the two-argument overload, since the same names also have a
        // form that returns the text.
        void (*inPlace)(CString&, const CString&);
        const char* want;
    };
    const Case cases[] = {
        {LogTextArrivedAtHere, "PALLET_00006 arrived at here."},
        {LogTextIsDelivered, "PALLET_00006 is delivered."},
        {LogTextInsert, "PALLET_00006 Insert. "},
    };
    // Longer than every expected text, so a builder that overwrote only the front would leave a
    // visible tail. It is not reset between rows.
    CString reused = "a much longer text left over from the line before this one";
    for (const Case& c : cases) {
        c.inPlace(reused, "PALLET_00006");
        EXPECT_EQ(reused, c.want);
    }
    EXPECT_EQ(LogTextIsDelivered(CString("P")), "P is delivered.");
    EXPECT_EQ(LogTextInsert(CString("P")), "P Insert. ");
}
