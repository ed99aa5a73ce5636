/*
 * The Occupancy tests drive the reservation of a place: ReserveAccess admits an element or puts it
 * on a waiting list, and ReleaseAccess takes it off again. Each key has its own record of
 * occupants and waiting elements, which exists only while someone is in it. Priority decides who
 * may enter a full place and the order of waiting. The remaining tests cover an element's string
 * attributes and its undo and redo lists, where the main concern is which calls delete a command
 * and which only move it.
 */
#include <gtest/gtest.h>

#include "core/undo/UndoCommand.h"
#include "core/GLElement.h"
#include "tests/core/TestDevices.h"

namespace {
struct Occupancy : ::testing::Test {
    CCountingElement place;
    CCountingElement P, Q, R, S;
    // Start at -1, a value no test expects, so an output that was never written shows up.
    int full = -1, managed = -1;

    // Answers 1 when admitted and 0 when refused, and overwrites full and managed for the checks
    // that follow.
    BOOL Reserve(CGLElement& who, int priority, const char* key = "LOC") {
        return place.ReserveAccess(&who, key, &full, &managed, priority, 0);
    }
    // Occupants in stored order; empty when the key has no record.
    std::vector<CObject*> Occupants(const char* key = "LOC") {
        std::vector<CObject*> v;
        if (auto* r = place.FindOccupancy(key))
            for (CObject* o : r->occupants) v.push_back(o);
        return v;
    }
};
}  // namespace

TEST_F(Occupancy, NoCapacityAdmitsEveryoneAndRecordsNothing) {
    EXPECT_EQ(Reserve(P, 1), 1);
    EXPECT_EQ(Reserve(Q, 1), 1);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(managed, 0);
    EXPECT_EQ(place.FindOccupancy("LOC"), nullptr);
}

TEST_F(Occupancy, HigherPriorityGoesBetweenAndFillsThePlace) {
    place.SetCapacity(2);
    EXPECT_EQ(Reserve(P, 5), 1);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(managed, 0);
    EXPECT_EQ(Reserve(Q, 3), 1);
    EXPECT_EQ(full, 1);
    // Both places are taken, but priority 4 beats Q's 3, so R is admitted and placed ahead of Q.
    // The count may therefore exceed the capacity: 3 in a place for 2.
    EXPECT_EQ(Reserve(R, 4), 1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(managed, 1);
    EXPECT_EQ(Occupants(), (std::vector<CObject*>{&P, &R, &Q}));
    EXPECT_EQ(place.FindOccupancy("LOC")->count, 3);
}

TEST_F(Occupancy, NoPlaceLeftPutsTheObjectAtTheHeadOfTheWaitingList) {
    place.SetCapacity(2);
    Reserve(P, 5);
    Reserve(Q, 3);
    // An equal priority is not enough to enter a full place: R's 3 does not beat Q's 3.
    EXPECT_EQ(Reserve(R, 3), 0);
    EXPECT_EQ(full, 1);
    // This pointer is used again after the release below, which works because P still occupies the
    // place and keeps the record alive.
    auto* r = place.FindOccupancy("LOC");
    EXPECT_EQ(r->waiting.GetHead(), &R);
    // Another object, even with a free place, queues behind by priority.
    int occupied = -1;
    place.ReleaseAccess(&Q, "LOC", &full, &occupied);
    EXPECT_EQ(occupied, 1);
    EXPECT_EQ(full, 0);
    // One of two places is free, but R waits ahead with priority 3, so S with 2 is refused and
    // queued.
    EXPECT_EQ(Reserve(S, 2), 0);
    EXPECT_EQ(Reserve(S, 2), 0);  // already waiting: not added twice
    EXPECT_EQ(r->waiting.GetCount(), 2);
    EXPECT_EQ(r->waiting.GetTail(), &S);
    // The head of the waiting list gets its place when it asks again.
    EXPECT_EQ(Reserve(R, 3), 1);
    EXPECT_EQ(Occupants(), (std::vector<CObject*>{&P, &R}));
    // Being admitted also took R off the waiting list, which moves S to its head.
    EXPECT_EQ(r->waiting.GetHead(), &S);
}

TEST_F(Occupancy, WaitingListIsOrderedByPriority) {
    place.SetCapacity(1);
    Reserve(P, 5);
    EXPECT_EQ(Reserve(Q, 1), 0);  // head of the waiting list
    EXPECT_EQ(Reserve(R, 2), 0);  // a higher priority goes before it
    EXPECT_EQ(Reserve(S, 3), 0);
    std::vector<CObject*> waiting;
    for (CObject* o : place.FindOccupancy("LOC")->waiting) waiting.push_back(o);
    EXPECT_EQ(waiting, (std::vector<CObject*>{&S, &R, &Q}));
}

TEST_F(Occupancy, PortKeysHaveCapacityOne) {
    // A capacity of 5 does not apply to keys starting with INPUT or OUTPUT followed by a bar.
    // Without the bar, as in the last two checks, it does.
    place.SetCapacity(5);
    for (const char* key : {"INPUT|x", "OUTPUT|y"}) {
        EXPECT_EQ(place.GetAccessCapacity(key, &P), 1) << key;
        // P holds both keys at once, since each is counted separately.
        EXPECT_EQ(Reserve(P, 1, key), 1);
        EXPECT_EQ(full, 1);
        EXPECT_EQ(Reserve(Q, 1, key), 0);
    }
    EXPECT_EQ(place.GetAccessCapacity("INPUT", &P), 5);
    EXPECT_EQ(place.GetAccessCapacity("OUTPUT:x", &P), 5);
}

TEST_F(Occupancy, ReleasingTheLastOccupantKeepsTheRecordWhileSomeoneWaits) {
    place.SetCapacity(1);
    Reserve(P, 1);
    Reserve(Q, 1);
    int occupied = -1;
    place.ReleaseAccess(&P, "LOC", &full, &occupied);
    // Nobody is inside any more, but Q still waits, so the record must stay or Q would lose its
    // turn.
    EXPECT_EQ(occupied, 0);
    ASSERT_NE(place.FindOccupancy("LOC"), nullptr);
    EXPECT_EQ(Reserve(Q, 1), 1);
    // Now nobody is inside or waiting, and the record goes.
    place.ReleaseAccess(&Q, "LOC", &full, &occupied);
    EXPECT_EQ(place.FindOccupancy("LOC"), nullptr);
    // Leaving while waiting takes the object off the waiting list.
    Reserve(P, 1);
    Reserve(Q, 1);
    place.ReleaseAccess(&Q, "LOC", &full, &occupied);
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(place.FindOccupancy("LOC")->waiting.IsEmpty());
}

TEST_F(Occupancy, ExclusiveElementIsFilledByABusyOccupant) {
    place.m_nExclusive = 1;
    EXPECT_EQ(Reserve(P, 1), 1);  // no capacity, but exclusive: recorded
    EXPECT_EQ(managed, 1);
    EXPECT_EQ(full, 0);
    Q.m_bBusy = TRUE;
    EXPECT_EQ(Reserve(Q, 1), 0);  // a busy newcomer is blocked by any occupant
    EXPECT_EQ(full, 1);

    // An empty exclusive element does admit a busy newcomer and is full at once, whereas the idle
    // P above left its place open.
    CCountingElement other;
    other.m_nExclusive = 1;
    EXPECT_EQ(other.ReserveAccess(&Q, "LOC", &full, &managed, 1, 0), 1);
    EXPECT_EQ(full, 1);
}

TEST_F(Occupancy, ResetDeletesEveryRecord) {
    place.SetCapacity(1);
    Reserve(P, 1, "A");
    // Q is refused here, so Reset has to clear a record with a waiting element as well as one with
    // only an occupant.
    Reserve(Q, 1, "A");
    Reserve(P, 1, "B");
    place.Reset();
    EXPECT_EQ(place.FindOccupancy("A"), nullptr);
    EXPECT_EQ(place.FindOccupancy("B"), nullptr);
}

TEST(ElementAttributes, SetLookUpRemove) {
    CGLElement e;
    CString value = "unchanged";
    EXPECT_EQ(e.LookupAttribute("k", value), 0);
    // A failed lookup leaves the caller's string untouched.
    EXPECT_EQ(value, "unchanged");
    EXPECT_EQ(e.RemoveAttribute("k"), 0);  // no map yet: nothing to remove
    e.RemoveAttributeIfAny("k");
    EXPECT_EQ(e.SetAttribute("k", "v"), 1);
    EXPECT_EQ(e.LookupAttribute("k", value), 1);
    EXPECT_EQ(value, "v");
    EXPECT_EQ(e.RemoveAttribute("other"), 0);
    EXPECT_EQ(e.RemoveAttribute("k"), 1);
    e.SetAttribute("x", "y");
    e.DeleteAttributes();
    // The map itself is gone, not just emptied.
    EXPECT_EQ(e.GetAttributes(), nullptr);
    e.SetAttribute("left", "for the destructor");
}

namespace {
// Undo logs the negative id and Redo the positive one, and their distinct results 7 and 8 show
// that the list calls pass the command's answer on.
struct Command : CUndoCommand {
    int* log;
    int id;
    Command(int* l, int i) : log(l), id(i) {}
    int Undo() override { *log = -id; return 7; }
    int Redo() override { *log = id; return 8; }
};
}  // namespace

TEST(ElementUndoLists, UndoAndRedoMoveTheSameCommand) {
    CGLElement e;
    int log = 0;
    // On empty lists all three calls answer 0 and do nothing.
    EXPECT_EQ(e.MoveTailAToB(), 0);
    EXPECT_EQ(e.MoveTailBToA(), 0);
    EXPECT_EQ(e.PopHeadA(), 0);
    EXPECT_FALSE(e.HasListedObjects());
    auto* c1 = new Command(&log, 1);
    auto* c2 = new Command(&log, 2);
    e.AddToListA(c1);
    e.AddToListA(c2);
    EXPECT_EQ(c2->GetState(), 1);
    // Takes the newest command, runs its Undo and moves it to list B, so the log reads -2 and its
    // state drops from 1 to 0.
    EXPECT_EQ(e.MoveTailAToB(), 7);
    EXPECT_EQ(log, -2);
    EXPECT_EQ(c2->GetState(), 0);
    EXPECT_EQ(e.PeekTailB(), c2);
    EXPECT_EQ(e.MoveTailBToA(), 8);
    EXPECT_EQ(log, 2);
    EXPECT_EQ(e.PeekTailA(), c2);
    EXPECT_EQ(e.PeekHeadA(), c1);
    EXPECT_EQ(e.GetRedoList()->GetCount(), 0);
    EXPECT_EQ(e.PopHeadA(), 0);  // c1 deleted
    EXPECT_EQ(e.PeekHeadA(), c2);
    // Removing hands the command back without deleting it, which is why c2 can be added to list B
    // below.
    EXPECT_EQ(e.RemoveFromListA(c2), 1);
    EXPECT_EQ(e.RemoveFromListA(c2), 0);
    EXPECT_FALSE(e.HasListedObjects());
    e.AddToListB(c2);
    EXPECT_TRUE(e.HasListedObjects());
    // The list goes too: GetRedoList answers null here, but an existing list with count 0 after
    // the redo above. c2 must not be used from here on.
    e.DeleteAllB();
    EXPECT_EQ(e.GetRedoList(), nullptr);
    e.AddToListA(new Command(&log, 3));  // deleted with the element
}
