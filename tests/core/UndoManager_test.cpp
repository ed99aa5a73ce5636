/*
 * Exercises the document's undo history through whole user actions: begin, record, change, end,
 * then undo and redo. The fixture gives each test a fresh document whose messages go to a
 * recording host, and its helpers wrap a move or a delete as one action. The tests check how the
 * limit trims the history, who owns an element that has left the model, what a failed undo leaves
 * behind, and that a running model files nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoElementProperty.h"
#include "core/undo/UndoElements.h"
#include "core/undo/UndoManager.h"

namespace {

class UndoTest : public ::testing::Test {
protected:
    CKorvexDoc doc;
    RecordingHost host;

    void SetUp() override { doc.SetHost(&host); }

    // The element is handed to the document here; tests keep the raw pointer for checks and do not
    // delete it.
    ScriptedElement* Add(const char* name, int number) {
        auto* e = new ScriptedElement(name, number);
        doc.AddElement(e, TRUE);
        return e;
    }
    void MoveAction(CGLElement* e, float x) {
        doc.BeginUndo();
        // Recording comes before the change because the command has to capture the old placement.
        doc.RecordUndo(e, CUndoCommand::kMove);
        e->SetX(x);
        doc.EndUndoUnlessRunning();
    }
    void DeleteAction(CGLElement* e) {
        doc.BeginUndo();
        // The delete is recorded while the element is still in the model, with its links to
        // neighbours intact.
        doc.RecordUndo(e, CUndoCommand::kDelete);
        doc.RemoveElement(e, 0);
        doc.EndUndoUnlessRunning();
    }
    bool Logged(const std::string& text) {
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(UndoTest, LimitKeepsTheNewestActionsAndUndoRedoWalksThem) {
    auto* e = Add("A", 1);
    doc.SetUndoLimit(3);
    // The moves go 0 to 1, 2, 3 and 4. With a limit of 3 the step from 0 to 1 is dropped, so
    // undoing gives 3, 2, 1 and then stops.
    for (int i = 1; i <= 4; ++i) MoveAction(e, float(i));
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 3);
    for (float expected : {3.0f, 2.0f, 1.0f}) {
        ASSERT_EQ(doc.Undo(), 1);
        EXPECT_FLOAT_EQ(e->GetX(), expected);
    }
    EXPECT_EQ(doc.Undo(), 0);  // the first move was dropped by the limit
    EXPECT_FLOAT_EQ(e->GetX(), 1.0f);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(doc.Redo(), 1);
    EXPECT_FLOAT_EQ(e->GetX(), 4.0f);
    EXPECT_FALSE(doc.CanRedo());

    // A limit of 0 empties the existing history as well, while a negative limit means no limit.
    doc.SetUndoLimit(0);
    EXPECT_FALSE(doc.CanUndo());
    doc.SetUndoLimit(-1);
    for (int i = 0; i < 5; ++i) MoveAction(e, float(10 + i));
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 5);
    doc.SetUndoLimit(3);  // from unlimited, the history is cut at once
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 3);
}

TEST_F(UndoTest, LimitLoweredKeepsTheNewestEntries) {
    auto* e = Add("A", 1);
    doc.SetUndoLimit(10);
    for (int i = 1; i <= 8; ++i) MoveAction(e, float(i));
    doc.SetUndoLimit(4);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 4);
    // The moves to 5, 6, 7 and 8 survive, so four undos end at 4, where the oldest kept move
    // began.
    for (int i = 0; i < 4; ++i) doc.Undo();
    EXPECT_FLOAT_EQ(e->GetX(), 4.0f);
}

TEST_F(UndoTest, LimitZeroRecordsNothing) {
    auto* e = Add("A", 1);
    doc.SetUndoLimit(0);
    MoveAction(e, 5.0f);
    EXPECT_FALSE(doc.CanUndo());
    // The element must not be left with links to commands that were never filed.
    EXPECT_FALSE(e->HasListedObjects());
}

TEST_F(UndoTest, OneActionKeepsTheFirstPlacementAndUnchangedMovesLeaveNothing) {
    auto* e = Add("A", 1);
    doc.BeginUndo();
    doc.RecordUndo(e, CUndoCommand::kMove);
    e->SetX(1.0f);
    // One action holds one move per element. The second request gets null and the first placement,
    // 0, stays the one that undo returns to.
    EXPECT_EQ(doc.RecordUndo(e, CUndoCommand::kMove), nullptr);
    e->SetX(2.0f);
    doc.EndUndoUnlessRunning();
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_FLOAT_EQ(e->GetX(), 0.0f);

    int before = doc.GetUndoManager()->GetUndoCount();
    doc.BeginUndo();
    doc.RecordUndo(e, CUndoCommand::kMove);
    e->SetX(3.0f);
    // The element ends where it started, so closing the action finds no net move and files
    // nothing.
    e->SetX(0.0f);
    doc.EndUndoUnlessRunning();
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), before);
    // The conditions run left to right, so the tail is read only when the element has a list and a
    // tail.
    EXPECT_FALSE(e->HasListedObjects() && e->PeekTailA() && e->PeekTailA()->GetKind() == CUndoCommand::kMove &&
                 e->PeekTailA()->GetState() == 1);
}

TEST_F(UndoTest, DeletingADeviceTakesItsWorkerAndUndoBringsBothBack) {
    auto* device = Add("D", 1);
    auto* worker = Add("W", 2);
    auto* next = Add("N", 3);
    // The worker hangs on a control link and follows its device out of the model; the next device
    // is only a neighbour and stays, losing its back pointer.
    device->AddControlLink1("WorkerLink", worker);
    device->SetNextDevice(next);
    next->SetPreviousDevice(device);

    DeleteAction(device);
    EXPECT_FALSE(doc.IsInModel(device));
    EXPECT_FALSE(doc.IsInModel(worker));
    EXPECT_EQ(next->GetPreviousDevice(), nullptr);

    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_TRUE(doc.IsInModel(device));
    EXPECT_TRUE(doc.IsInModel(worker));
    // Both directions of the neighbour link have to return, not just the elements.
    EXPECT_EQ(next->GetPreviousDevice(), device);
    EXPECT_EQ(device->GetNextDevice(), next);

    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_FALSE(doc.IsInModel(device));
    EXPECT_EQ(next->GetPreviousDevice(), nullptr);
}

TEST_F(UndoTest, RecordingAfterUndoDeletesWhatTheDiscardedRedoOwned) {
    auto* keep = Add("K", 1);
    bool destroyed = false;
    auto* created = Add("C", 2);
    // The element reports its own destruction through this flag, since its pointer cannot be used
    // once it is freed.
    created->destroyed = &destroyed;
    doc.BeginUndo();
    // Unlike a delete, a creation is recorded when the element already stands in the model.
    doc.RecordUndo(created, CUndoCommand::kCreate);
    doc.EndUndoUnlessRunning();
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_FALSE(doc.IsInModel(created));
    EXPECT_FALSE(destroyed);  // kept for redo
    // A new action discards the redo list. The undone creation was the last holder of the element,
    // so the element is destroyed with it.
    MoveAction(keep, 2.0f);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(UndoTest, DeletedElementsOnlyTheHistoryHoldsGoWithTheDocument) {
    auto* e = Add("A", 1);
    DeleteAction(e);  // the element lives on in the undo list; the sanitizer checks it is freed
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(UndoTest, FailedUndoLeavesTheModelAsItWas) {
    auto* gone = Add("A", 1);
    auto* next = Add("N", 2);
    gone->SetNextDevice(next);
    next->SetPreviousDevice(gone);
    DeleteAction(gone);
    Add("A", 3);  // the name is taken meanwhile
    // Messages from the setup are cleared so that the exact comparison below sees just what the
    // undo reports.
    host.messages.clear();
    EXPECT_EQ(doc.Undo(), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"DOCUMENT_CLASS, Undo Fail Element : A DELETE."});
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    // The neighbour does not point at the deleted element, which is now freed.
    EXPECT_EQ(next->GetPreviousDevice(), nullptr);
    // The neighbour's own list of commands must be empty too, or it would refer to a discarded
    // action.
    EXPECT_FALSE(next->HasListedObjects());
}

TEST_F(UndoTest, NothingIsKeptWhileRunning) {
    auto* e = Add("A", 1);
    doc.SetRunning(TRUE);
    MoveAction(e, 1.0f);
    doc.PushUndo(new CUndoElements(&doc));  // deleted, not filed
    doc.SetRunning(FALSE);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(UndoTest, PropertyCommandNamesRenameAndLock) {
    auto* e = Add("A", 1);
    doc.BeginUndo();
    // The returned pointer stays usable after the action ends because the filed command lives in
    // the history.
    auto* command = doc.RecordUndo(e, CUndoCommand::kProperty);
    e->SetDeviceNameEx("B", TRUE);
    e->SetLocked(1);
    doc.EndUndoUnlessRunning();
    EXPECT_EQ(command->GetName(), "RENAME,LOCK");
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(e->GetName(), "A");
    EXPECT_EQ(e->IsLocked(), 0);
    // The name lists what differs between the two stored states, so it reads the same after undo
    // has swapped them.
    EXPECT_EQ(command->GetName(), "RENAME,LOCK");
    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_EQ(e->GetName(), "B");
    // The redo must also keep lookup by name in step with the restored name.
    EXPECT_EQ(doc.FindElementByName("B"), e);
}

}  // namespace

namespace {

TEST_F(UndoTest, SelectAllThenDeleteEmptiesTheModelAndOneUndoBringsItBack) {
    Add("A", 1);
    Add("B", 2);
    Add("C", 3);
    doc.OnSelectAll();
    EXPECT_EQ(doc.GetSelectedCount(), 3);
    host.messages.clear();
    doc.OnDelete();
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    int deleted = 0;
    for (const std::string& m : host.messages)
        if (m.find("deleted from element list.") != std::string::npos) ++deleted;
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(doc.IsModified());
    // The three deletions form one action, so a single undo restores them all.
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), 3);
}

TEST_F(UndoTest, DeleteWhileRunningWaitsForTheEndOfTheTick) {
    auto* a = Add("A", 1);
    Add("B", 2);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    doc.SelectElement(a);
    doc.OnDelete();
    // The element stays in the list after the command and goes during the next tick; being removed
    // from a running model, it leaves no undo entry.
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    doc.Tick(0.01);
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace
