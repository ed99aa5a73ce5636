// The missing-goods transfer: cartons and containers of cartons moved onto a container by case
// type and struck off its pending rows; a load that is refused leaves the rows as they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/ScratchDir.h"
#include "core/CollectionRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/MissingLoadTransfer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;  // code, quantity

class MissingLoadTransferTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPalletOfBara* target = nullptr;
    int map[28] = {};
    CMissingLoadTransfer transfer;

    void SetUp() override {
        for (int i = 0; i < 28; ++i) map[i] = i;
        target = NewContainer<CGLPalletOfBara>("T");
        transfer.Init(&doc, nullptr);
    }
    template <class C>
    C* NewContainer(const char* barcode) {
        auto* c = new C;
        c->SetDocument(&doc);
        doc.AddElement(c, TRUE);
        c->SetBarcode(barcode);
        c->SetDimensions(1.0f, 1.0f, 0.3f);
        c->Reset();  // the deck grid starts from the size
        return c;
    }
    CGLBoxOfCarton* Carton(const char* code, int pieces, const char* ticket = "") {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetTicketNumber(ticket);
        carton->SetQuantity(pieces);
        return carton;
    }
    // Pending rows of 26 columns (a row with an empty code is cut short of the quantity column).
    void Pending(const Rows& rows) {
        auto* list = new CObList;
        for (const auto& [code, quantity] : rows) {
            auto* row = new CStringArrayObject;
            row->m_texts.SetSize(code.empty() ? 20 : 26);
            if (!code.empty()) {
                row->m_texts[8] = code.c_str();
                row->m_texts[25] = quantity.c_str();
            }
            list->AddTail(row);
        }
        DeleteObListAndItems(target->GetPendingList());
        target->SetPendingList(list);
    }
    Rows PendingRows() {
        Rows out;
        if (!target->GetPendingList()) return out;
        for (CObject* o : *target->GetPendingList()) {
            auto* row = static_cast<CStringArrayObject*>(o);
            out.emplace_back(row->m_texts.GetSize() > 25 ? row->m_texts[8].str() : "",
                             row->m_texts.GetSize() > 25 ? row->m_texts[25].str() : "");
        }
        return out;
    }
};

}  // namespace

TEST_F(MissingLoadTransferTest, ACartonIsStruckOffTheRowsOfItsCodeOrRefusedWhole) {
    struct Case {
        const char* name;
        Rows rows;
        const char* code;
        int pieces;
        bool moved;
        Rows left;
    };
    const Case cases[] = {
        {"a row used up, the next one lowered", {{"X", "3"}, {"X", "5"}}, "X", 4, true, {{"X", "4"}}},
        {"rows of other codes passed over", {{"Y", "2"}, {"X", "5"}}, "X", 5, true, {{"Y", "2"}}},
        {"codes compare exactly", {{"X", "5"}}, "x", 1, false, {{"X", "5"}}},
        {"no piece", {{"X", "5"}}, "X", 0, true, {{"X", "5"}}},
        // More than the rows cover: nothing is struck.
        {"a shortfall leaves the rows", {{"X", "3"}, {"X", "5"}}, "X", 9, false, {{"X", "3"}, {"X", "5"}}},
        {"a row without its columns never matches", {{"", ""}, {"X", "2"}}, "X", 2, true, {{"", ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Pending(k.rows);
        CGLBoxOfCarton* carton = Carton(k.code, k.pieces, k.name);
        EXPECT_EQ(transfer.TransferLoad("BARA", target, carton, map), k.moved);
        EXPECT_EQ(PendingRows(), k.left);
        EXPECT_EQ(carton->GetParent() == target, k.moved);
        if (!k.moved) doc.RemoveElement(carton, TRUE);
    }
}

TEST_F(MissingLoadTransferTest, TheLastRowStruckCompletesTheTarget) {
    Pending({{"X", "4"}});
    EXPECT_TRUE(transfer.TransferLoad("ORICON_AND_BARA", target, Carton("X", 4), map));
    EXPECT_EQ(target->GetPendingList(), nullptr);
    EXPECT_EQ(target->IsMissingComplete(), 1);
    // Without a pending list nothing moves any more.
    CGLBoxOfCarton* late = Carton("X", 1);
    EXPECT_FALSE(transfer.TransferLoad("BARA", target, late, map));
    EXPECT_EQ(late->GetParent(), nullptr);
}

TEST_F(MissingLoadTransferTest, ContainersMoveByCaseType) {
    // "BARA": an empty container leaves the model.
    Pending({{"X", "9"}});
    auto* empty = NewContainer<CGLOricon>("E");
    EXPECT_TRUE(transfer.TransferLoad("BARA", target, empty, map));
    EXPECT_FALSE(doc.IsInModel(empty));

    // "ORICON_AND_BARA": the second carton cannot be covered; all go back, no row is struck.
    Pending({{"X", "9"}, {"Y", "1"}});
    auto* oricon = NewContainer<CGLOricon>("O");
    for (auto [code, ticket, pieces] : {std::tuple{"X", "1", 2}, std::tuple{"Y", "2", 3}, std::tuple{"X", "3", 1}})
        oricon->AcceptLoad(Carton(code, pieces, ticket));
    EXPECT_FALSE(transfer.TransferLoad("ORICON_AND_BARA", target, oricon, map));
    EXPECT_EQ(oricon->SumChildProducts("X", ""), 3);
    EXPECT_EQ(oricon->SumChildProducts("Y", ""), 3);
    EXPECT_EQ(PendingRows(), (Rows{{"X", "9"}, {"Y", "1"}}));
    EXPECT_EQ(oricon->GetParent(), nullptr);

    // Covered: the container goes whole, its cartons struck off.
    Pending({{"X", "9"}, {"Y", "3"}});
    EXPECT_TRUE(transfer.TransferLoad("ORICON_AND_BARA", target, oricon, map));
    EXPECT_EQ(PendingRows(), (Rows{{"X", "6"}}));
    EXPECT_EQ(oricon->GetParent(), target);
    EXPECT_EQ(oricon->SumChildProducts("X", ""), 3);

    // Into the item oricon: a container of containers; a lone carton moves nothing.
    CGLBoxOfCarton* lone = Carton("X", 1);
    EXPECT_FALSE(transfer.TransferLoad("ORICON_AND_BARA_INTO_ITEM_ORICON", target, lone, map));
    EXPECT_EQ(lone->GetParent(), nullptr);
    auto* outer = NewContainer<CGLPalletOfBara>("OUT");
    auto* inner = NewContainer<CGLOricon>("IN");
    inner->AcceptLoad(Carton("X", 2));
    outer->AcceptLoad(inner);
    EXPECT_TRUE(transfer.TransferLoad("ORICON_AND_BARA_INTO_ITEM_ORICON", target, outer, map));
    EXPECT_EQ(PendingRows(), (Rows{{"X", "4"}}));

    // Onto a pallet nothing ever moves.
    EXPECT_FALSE(transfer.TransferLoad("ORICON_AND_BARA_INTO_PALLET", target, Carton("X", 1), map));
    EXPECT_FALSE(transfer.TransferLoad("CASE", target, Carton("X", 1), map));
    EXPECT_EQ(PendingRows(), (Rows{{"X", "4"}}));
}
