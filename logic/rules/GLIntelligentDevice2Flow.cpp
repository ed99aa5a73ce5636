// The IP device's step: offers between IP devices, the normal, sink, switch and divide steps, and
// the loads it takes in.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string_view>

#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

// A round of sharing out that keeps leaving a floating leftover ends after this many rounds.
constexpr int kMaxRounds = 64;

double SumOf(const CDoubleArray& a) {
    double sum = 0.0;
    for (double v : a.vec()) sum += v;
    return sum;
}

// Grows only, with zeros in the new slots, so a longer saved list keeps its length. Growing can
// move the storage: take references to a slot after this call, not before.
void GrowTo(CDoubleArray& a, int size) {
    if (a.GetSize() < size) a.vec().resize(size_t(size), 0.0);
}

bool IsUnknown(const CString& barcode) {
    constexpr std::string_view unknown = CGLIntelligentDevice2::kUnknownBarcode;
    return barcode.IsEmpty() || (size_t(barcode.GetLength()) == unknown.size() && barcode == unknown.data());
}

} // namespace

// Leaves m_dOut alone: the caller has to bring the sum up to date, as StepByType does after a
// divide step. A negative position is ignored.
void CGLIntelligentDevice2::SetOutShare(int position, double amount) {
    if (position < 0) return;
    GrowTo(m_OutShares, position + 1);
    m_OutShares.vec()[size_t(position)] = amount;
}

// ---- Offers --------------------------------------------------------------------------------------

int CGLIntelligentDevice2::OfferSlotOf(const CGLElement* receiver) {
    // Only types 0 and 2 keep one share per receiver. A type 1 device offers its whole m_dOut, so
    // it has no slot, and SetOfferRemainderAt handles it without one.
    return m_nDeviceType == 0 || m_nDeviceType == 2 ? NextLinks().Find(receiver) : -1;
}

double CGLIntelligentDevice2::GetOfferTo(CGLElement* receiver) { return OfferAt(OfferSlotOf(receiver), receiver); }

int CGLIntelligentDevice2::SetOfferRemainder(CGLElement* receiver, double amount) {
    return SetOfferRemainderAt(OfferSlotOf(receiver), receiver, amount);
}

// The amount is what the receiver leaves, not what it takes: with a share of 10 and an amount of
// 4, 6 is added to m_dSum and 4 stays on offer. Returns 0 when this receiver has no offer here.
inline int CGLIntelligentDevice2::SetOfferRemainderAt(int slot, CGLElement* receiver, double amount) {
    if (m_nDeviceType == 1) {
        // With a single next IP device the receiver is not checked; with another count only the
        // selected one may change the offer.
        if (int(NextLinks().ip.size()) != 1 && (!receiver || receiver != SelectedNextDevice())) return 0;
        if (m_bSumFlag) m_dSum += m_dOut - amount;
        if (m_dOut != amount) NoteOfferChanged();
        m_dOut = amount;
        return 1;
    }
    if (m_nDeviceType != 0 && m_nDeviceType != 2) return 0;
    if (slot < 0) return 0;
    GrowTo(m_OutShares, slot + 1);
    double& share = m_OutShares.vec()[size_t(slot)];
    // What the receiver took of its own share counts as passed on.
    if (m_bSumFlag) m_dSum += share - amount;
    if (share != amount) NoteOfferChanged();
    share = amount;
    // m_dOut is the sum of the shares for these types, so it is rebuilt after a share changes.
    m_dOut = SumOf(m_OutShares);
    return 1;
}

void CGLIntelligentDevice2::Sender::SetRemainder(CGLElement* receiver, double amount) const {
    device->SetOfferRemainderAt(slot, receiver, amount);
}

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLIntelligentDevice2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Falling asleep takes two quiet steps in a row. The first compares only the numbers and sets
    // m_bWholeIdleCheck; the next also copies and compares the lists, which spares a busy device
    // that cost.
    const bool whole = m_bWholeIdleCheck;
    IdleNumbers before;
    TakeIdleNumbers(before);
    if (whole) TakeIdleLists(m_idleListsBefore);
    // The amounts moved depend on capacity times step length, so a step that changed nothing
    // proves nothing for a different length. The old length is kept for the comparison below.
    const double stepTime = m_dStepTime;
    m_dStepTime = dt;
    if (!CGLBatchDevice::UpdateStep(dt, logFlag, source)) return 0;
    StepByType();
    m_bWholeIdleCheck =
        stepTime == m_dStepTime && MatchesIdleNumbers(before) && (!whole || MatchesIdleLists(m_idleListsBefore));
    // Without the lists compared, a step that kept the numbers may still have changed something.
    if (!m_bWholeIdleCheck || !whole) WakeIpNeighbours();
    else if (MaySleepWhenIdle()) FallAsleep();
    return 1;
}

void CGLIntelligentDevice2::StepByType() {
    if (m_nDeviceType == 0) {
        if (m_bSink) SinkStep();
        else NormalStep();
    } else if (m_nDeviceType == 1) {
        SwitchStep();
    } else {
        // The merge step reads m_dOut as the amount already held, so it must match the shares
        // before the step. The second sum is needed because SetOutShare does not update it.
        m_dOut = SumOf(m_OutShares);
        DivideStep();
        m_dOut = SumOf(m_OutShares);
    }
}

// ---- Idle sleep ----------------------------------------------------------------------------------

void CGLIntelligentDevice2::TakeIdleLists(IdleLists& state) const {
    state.barcode = m_strBarcode;
    state.shares = m_OutShares.vec();
    state.remainders = m_UngenRemainders.vec();
    state.inAmounts = m_InAmounts.vec();
    state.queues.clear();
    state.queueSizes.clear();
    // The queues are laid end to end, with their lengths beside them: queues {5, 0} and {3} become
    // 5, 0, 3 with lengths 2, 1. MatchesIdleLists walks them in the same order.
    for (const CDoubleArray& queue : m_InQueues) {
        state.queues.insert(state.queues.end(), queue.vec().begin(), queue.vec().end());
        state.queueSizes.push_back(queue.vec().size());
    }
    state.inBarcodes.resize(size_t(m_InBarcodes.GetSize()));
    for (int i = 0; i < m_InBarcodes.GetSize(); ++i) state.inBarcodes[size_t(i)] = m_InBarcodes[i];
}

bool CGLIntelligentDevice2::MatchesIdleLists(const IdleLists& s) const {
    if (s.shares != m_OutShares.vec() || s.remainders != m_UngenRemainders.vec() || s.inAmounts != m_InAmounts.vec())
        return false;
    if (s.queueSizes.size() != m_InQueues.size()) return false;
    size_t at = 0;
    for (size_t q = 0; q < m_InQueues.size(); ++q) {
        const std::vector<double>& queue = m_InQueues[q].vec();
        // The lengths must agree before the values are read, or the running index could pass the
        // end of the flattened list. Values are compared exactly, without a tolerance.
        if (s.queueSizes[q] != queue.size()) return false;
        for (double v : queue)
            if (s.queues[at++] != v) return false;
    }
    if (s.inBarcodes.size() != size_t(m_InBarcodes.GetSize())) return false;
    for (int i = 0; i < m_InBarcodes.GetSize(); ++i)
        if (!(s.inBarcodes[size_t(i)] == m_InBarcodes[i])) return false;
    return s.barcode == m_strBarcode;
}

// Each of these conditions keeps the device awake even when two steps in a row changed nothing.
bool CGLIntelligentDevice2::MaySleepWhenIdle() {
    return !m_pPendingLoad && !m_bUseBarcodeFile && !m_bAnyCountingUp && m_Rules.IsEmpty() && m_Schedule.IsEmpty();
}

void CGLIntelligentDevice2::WakeWithNeighbours() {
    WakeUp();
    WakeIpNeighbours();
}

void CGLIntelligentDevice2::SetBarcode(CString barcode) {
    // The switch, merge and spread steps set the barcode again and again. Without this return an
    // unchanged one would wake the neighbours each time and they could not stay asleep.
    if (barcode == m_strBarcode) return;
    CGLBatchDevice::SetBarcode(barcode);
    WakeWithNeighbours();
}

// A derived value, so it has to be called again after the stock, the waiting input or the
// ungenerated remainders change. TakeInput reads it to find its room, which is why NormalStep
// refreshes it before that call.
void CGLIntelligentDevice2::UpdateHold() {
    m_dHold = m_dStock;
    if (m_bHoldIncludesInput) m_dHold += SumOf(m_InAmounts);
    if (m_bHoldIncludesUngen) m_dHold += SumOf(m_UngenRemainders);
}

// Output comes before input, so what is taken in during this step can be offered in the next one
// at the earliest.
void CGLIntelligentDevice2::NormalStep() {
    // What the next devices did not take comes back: to the stock, or, for an ordinary device,
    // towards its next generated load up to one load's amount.
    double back = 0.0;
    const Links& next = NextLinks();
    for (int i = 0; i < int(next.all.size()) && i < m_OutShares.GetSize(); ++i) {
        double& share = m_OutShares.vec()[size_t(i)];
        if (next.all[size_t(i)].ip) {
            back += share;
        } else {
            const double r = i < m_UngenRemainders.GetSize() ? m_UngenRemainders.vec()[size_t(i)] : 0.0;
            // The remainder is already at one load's amount, so the whole share returns to the
            // stock.
            if (r >= m_dConvertOut) {
                back += share;
            } else {
                GrowTo(m_UngenRemainders, i + 1);
                // With m_dConvertOut at 10, a remainder of 7 and a share of 5, the remainder is
                // filled to 10 and the other 2 go back to the stock.
                if (r + share <= m_dConvertOut) {
                    m_UngenRemainders.vec()[size_t(i)] = r + share;
                } else {
                    m_UngenRemainders.vec()[size_t(i)] = m_dConvertOut;
                    back += r + share - m_dConvertOut;
                }
            }
        }
        // Old offers are withdrawn whether or not output is on. With m_bOutFlag off they stay at
        // zero and the amount remains in the stock.
        share = 0.0;
    }
    m_dStock += back;
    m_dOut = 0.0;
    UpdateHold();
    if (m_bOutFlag) {
        // Nothing before the loads are made calls out: the links stand as they were read.
        const bool summed = Distribute(next);
        // Loads made for ordinary devices take their shares; else the sum stands.
        if (GenerateLoads(next) || !summed) m_dOut = SumOf(m_OutShares);
        m_dUngenWork = SumOf(m_UngenRemainders);
        UpdateHold();
    }
    if (m_bInFlag) TakeInput();
    m_dInWork = SumOf(m_InAmounts);
    UpdateHold();
    // The hold excludes what is on offer, so the net figure adds it. GetEntrySpace uses this
    // figure for its limit.
    m_dNetHold = m_dHold + m_dOut;
}

void CGLIntelligentDevice2::SinkStep() {
    const double a = m_dCapacity * m_dStepTime;
    // When the step's amount is smaller than m_dOut, only m_dOut shrinks: 10 less 3 leaves 7, and
    // the stock is not touched.
    if (a < m_dOut) {
        m_dOut -= a;
        if (m_bSumFlag) m_dSum += a;
    } else {
        const double out = m_dOut;
        const double taken = std::min(a, m_dStock);
        m_dOut = 0.0;
        m_dStock = m_dStock - a < 0.0 ? 0.0 : m_dStock - a;
        if (m_bSumFlag) m_dSum += out + taken;
    }
    m_dNetHold = m_dHold + m_dOut;
}

// Shares the stock out evenly, then shares out again what full receivers could not take. Returns
// true only when it has also summed m_dOut, so that NormalStep need not do it again.
bool CGLIntelligentDevice2::Distribute(const Links& next) {
    if (m_dStock <= 0.0) return false;
    const size_t count = next.all.size();
    const Linked* linked = next.all.begin();
    int n = 0;
    for (size_t i = 0; i < count; ++i)
        if (CanTakeMore(linked[i].ip, int(i))) ++n;
    // Also keeps the division below from dividing by zero.
    if (n == 0) return false;
    double stock = m_dStock;
    // With 12 to give and two IP devices with room for 2 and 20, each is first given 6. The first
    // takes 2 and leaves 4, which the second gets in the next round, ending at 2 and 10.
    double amount = std::min(m_dCapacity * m_dStepTime, stock) / n;
    // Every round visits every slot: the shares grow to the next devices' count once, before the
    // first round (none without one: the saved shares keep their length). Nothing in the rounds
    // calls out, so the shares stay where they are.
    if (amount > 0.0) GrowTo(m_OutShares, int(count));
    double* shares = m_OutShares.vec().data();
    for (int round = 0; round < kMaxRounds && amount > 0.0; ++round) {
        double leftover = 0.0, moved = 0.0;
        // The takers left after this round, counted as each slot is done with (a slot's share is
        // the only thing a round changes that the count reads).
        n = 0;
        for (size_t i = 0; i < count; ++i) {
            double& share = shares[i];
            const CGLIntelligentDevice2* ip = linked[i].ip;
            double got = 0.0;
            // An ordinary device has no limit here: it takes the full amount and remains a taker
            // in every round. An IP device with its input off gets nothing and is not counted.
            if (!ip) {
                got = amount;
                ++n;
            } else if (ip->m_bInFlag) {
                const double limit = LimitOf(ip);
                const double room = limit - (share + ip->m_dHold);
                if (!(room <= 0.0)) {
                    got = amount <= room ? amount : room;
                    leftover += amount - got;
                    share += got;
                    stock -= got;
                    moved += got;
                }
                if (limit > share + ip->m_dHold) ++n;
                continue;
            }
            share += got;
            stock -= got;
            moved += got;
        }
        // A round that moved nothing would move nothing again.
        if (n == 0 || leftover == 0.0 || moved == 0.0) break;
        amount = leftover / n;
    }
    m_dStock = stock;
    m_dOut = SumOf(m_OutShares);
    return true;
}

// Two kinds of claims compete for the room: the offers of the previous IP devices (J) and the
// amounts of loads already accepted (A). If everything fits it is taken at once; otherwise the
// room is divided among the claims in rounds.
void CGLIntelligentDevice2::TakeInput() {
    // Each sender finds this device among its receivers once; nothing in the input step changes
    // a connection. Up to two senders stay on the stack, clear of the device's own lines.
    const ShortList<Connected>& previous = PreviousLinks().ip;
    const size_t count = previous.size();
    Sender few[2];
    if (count > std::size(few)) m_Senders.resize(count);
    Sender* const senderAt = count > std::size(few) ? m_Senders.data() : few;
    const std::span<const Sender> senders(senderAt, count);
    double J = 0.0;
    // The least known barcode among the senders that offer and the loads that wait, read in place;
    // without one the device takes its own setting.
    const CString* barcode = nullptr;
    auto consider = [&barcode](const CString& text) {
        if (!IsUnknown(text) && (!barcode || text < *barcode)) barcode = &text;
    };
    for (size_t k = 0; k < count; ++k) {
        const Connected& c = previous[k];
        // The slot is looked up once and kept with the sender, so the rounds below can read and
        // change its offer without searching its links again.
        const Sender sender{c.device, c.device->OfferSlotOf(this)};
        senderAt[k] = sender;
        const double d = sender.Offer(this);
        J += d;
        if (d > 0.0) consider(c.device->m_strBarcode);
    }
    const double A = SumOf(m_InAmounts);
    // With nothing offered and nothing waiting, the barcode and the values taken from its record
    // stay as they are.
    if (J == 0.0 && A == 0.0) return;
    for (int i = 0; i < m_InAmounts.GetSize(); ++i)
        if (m_InAmounts.vec()[size_t(i)] > 0.0 && i < m_InBarcodes.GetSize()) consider(m_InBarcodes[i]);
    // Set only when it changes: setting it wakes the neighbours.
    if (const CString& chosen = barcode ? *barcode : m_strPropBarCode; !(chosen == m_strBarcode))
        SetBarcode(chosen);
    if (m_bUseBarcodeFile) {
        // The record's columns that are on, else the user's values.
        const std::vector<CString>* record = FindBarcodeRecord(GetBarcode());
        auto column = [&](int c, double fallback) {
            return record && m_FormatFlags[c] ? std::atof((*record)[size_t(RecordValueIndex(c))].c_str()) : fallback;
        };
        // These follow the barcode, since the record is found by it, and come before the limit
        // below, which may depend on the new capacity.
        m_dConvertIn = column(kConvertInColumn, m_dPropConvertIn);
        m_dConvertOut = column(kConvertOutColumn, m_dPropConvertOut);
        m_dCapacity = column(kCapacityColumn, m_dPropCapacity);
    }
    // A m_dHoldH of zero means no fixed limit; one step's capacity is used instead.
    const double limit = m_dHoldH != 0.0 ? m_dHoldH : m_dCapacity * m_dStepTime;
    const double room = limit - m_dHold - m_dOut;
    // When the hold already counts the waiting input, everything is taken whatever the room. In
    // that mode GetEntrySpace checks the limit before a load comes in.
    if (room >= A + J || m_bHoldIncludesInput) {
        m_dStock += A + J;
        for (const Sender& c : senders) c.SetRemainder(this, 0.0);
        for (double& v : m_InAmounts.vec()) v = 0.0;
        for (CDoubleArray& queue : m_InQueues)
            for (double& slot : queue.vec()) slot = 0.0;
        m_dInWork = 0.0;
        return;
    }
    // A sender with an offer and a waiting amount each count as one claim, so they get equal
    // portions.
    auto countSenders = [&] {
        int n = 0;
        for (const Sender& c : senders)
            if (c.Offer(this) > 0.0) ++n;
        for (double m : m_InAmounts.vec())
            if (m > 0.0) ++n;
        return n;
    };
    int n = countSenders();
    if (n <= 0) return;
    // With room 10 and claims of 2 and 20, each may give 5. The first gives its 2 and leaves 3
    // unused, the second gives 5, and the next round takes the remaining 3 from it, 10 in all. A
    // negative room skips the loop.
    double share = room / n;
    for (int round = 0; round < kMaxRounds && share > 0.0; ++round) {
        double took = 0.0, left = 0.0;
        for (const Sender& c : senders) {
            const double d = c.Offer(this);
            if (d <= 0.0) continue;
            if (share >= d) {
                c.SetRemainder(this, 0.0);
                took += d;
                left += share - d;
            } else {
                c.SetRemainder(this, d - share);
                took += share;
            }
        }
        for (int i = 0; i < m_InAmounts.GetSize(); ++i) {
            double& m = m_InAmounts.vec()[size_t(i)];
            if (m <= 0.0) continue;
            if (share >= m) {
                took += m;
                left += share - m;
                m = 0.0;
                // The queue is emptied together with its amount; otherwise GetEntrySpace would
                // still see the slots as occupied.
                if (size_t(i) < m_InQueues.size())
                    for (double& slot : m_InQueues[size_t(i)].vec()) slot = 0.0;
            } else {
                m -= share;
                if (size_t(i) < m_InQueues.size()) ConsumeFromQueue(m_InQueues[size_t(i)], share);
                took += share;
            }
        }
        m_dStock += took;
        n = countSenders();
        // A round that took nothing would take nothing again.
        if (n <= 0 || took == 0.0) break;
        share = left / n;
    }
}

// Takes x from the front of the queue, oldest load first, and closes the gap. Queue {4, 3, 5} with
// x = 6 uses up the 4, cuts the 3 to 1 and ends as {1, 5, 0}.
void CGLIntelligentDevice2::ConsumeFromQueue(CDoubleArray& queue, double x) {
    std::vector<double>& slots = queue.vec();
    size_t used = 0;
    for (double& slot : slots) {
        if (x == slot) {
            slot = 0.0;
            ++used;
            break;
        }
        if (x < slot) {
            slot -= x;
            break;
        }
        x -= slot;
        slot = 0.0;
        ++used;
    }
    if (used == 0) return;
    // Keeps the filled slots together at the front. AcceptLoad fills the first zero slot and
    // GetEntrySpace looks only at the last one, so both rely on this order.
    std::rotate(slots.begin(), slots.begin() + std::ptrdiff_t(used), slots.end());
    std::fill(slots.end() - std::ptrdiff_t(used), slots.end(), 0.0);
}

// ---- Switch and divide ---------------------------------------------------------------------------

CString CGLIntelligentDevice2::BarcodeOrFallback(const CString& barcode) {
    // A known barcode wins, then the user's setting, and the unknown mark only when that setting
    // is empty.
    if (!IsUnknown(barcode)) return barcode;
    return m_strPropBarCode.IsEmpty() ? CString(kUnknownBarcode) : m_strPropBarCode;
}

// Trades amounts with one source: with 3 held and 8 on offer, this device ends with 8 and the
// source with 3. With several next IP devices the source is the first previous one; otherwise it
// is the selected previous one.
void CGLIntelligentDevice2::SwitchStep() {
    CGLIntelligentDevice2* source = nullptr;
    double offer = 0.0;
    const int nextCount = int(NextLinks().ip.size());
    if (nextCount > 1) {
        const ShortList<Connected>& previous = PreviousLinks().ip;
        source = previous.empty() ? nullptr : previous.front().device;
        if (!source) return;
        if (m_nSwitchType == 0 && m_NextPriorityList.size() != size_t(nextCount))
            RebuildPriorityList(m_NextPriorityList, NextLinks(), true);
        offer = source->GetOfferTo(this);
        if (m_dOut >= offer) return;
    } else {
        // The selection is made before the list is brought up to date: a list still empty
        // selects nothing in this step.
        source = SelectedPreviousDevice();
        if (m_nSwitchType == 0 && m_PreviousPriorityList.size() != size_t(int(PreviousLinks().ip.size())))
            RebuildPriorityList(m_PreviousPriorityList, PreviousLinks(), false);
        if (!source) return;
        offer = source->GetOfferTo(this);
        // An equal offer passes this test, unlike the one above: the amounts stay the same but the
        // source's barcode is still taken over.
        if (m_dOut > offer) return;
    }
    SetBarcode(BarcodeOrFallback(source->GetBarcode()));
    // Must come before m_dOut is overwritten, because the old amount is what the source gets back.
    source->SetOfferRemainder(this, m_dOut);
    m_dOut = offer;
}

void CGLIntelligentDevice2::DivideStep() {
    if (int(PreviousLinks().ip.size()) > 1) MergeStep();
    else SpreadStep();
}

void CGLIntelligentDevice2::MergeStep() {
    const ShortList<Connected>& previous = PreviousLinks().ip;
    const ShortList<Connected>& next = NextLinks().ip;
    std::vector<double>& offers = m_MergeOffers;
    offers.clear();
    double J = 0.0;
    CString candidate;
    for (const Connected& c : previous) {
        // All offers are read before one is changed, as the portions given at the end are worked
        // out from these original figures.
        offers.push_back(c.device->GetOfferTo(this));
        J += offers.back();
        const CString& barcode = c.device->m_strBarcode;
        if (offers.back() > 0.0 && !IsUnknown(barcode) && (candidate.IsEmpty() || barcode < candidate))
            candidate = barcode;
    }
    // Without a next IP device there is no capacity to merge into.
    if (J <= 0.0 || next.empty()) return;
    // Only the first next IP device sets the capacity, and the merged amount is kept in share 0.
    const double C = next.front().device->m_dCapacity * m_dStepTime;
    if (m_dOut >= C) {
        SetOutShare(0, m_dOut);
        return;
    }
    SetBarcode(BarcodeOrFallback(candidate));
    double keep = 0.0;
    if (m_dOut + J <= C) {
        m_dOut += J;
        SetOutShare(0, m_dOut);
    } else {
        const double taken = C - m_dOut;
        m_dOut = C;
        SetOutShare(0, C);
        // With C = 10, 4 held and offers of 3 and 9, 6 of the 12 are taken. keep is then 0.5, and
        // the previous devices are left with 1.5 and 4.5.
        keep = 1.0 - taken / J;
    }
    // Each previous device gives in proportion to its offer.
    for (size_t k = 0; k < previous.size(); ++k) previous[k].device->SetOfferRemainder(this, offers[k] * keep);
}

void CGLIntelligentDevice2::SpreadStep() {
    const ShortList<Connected>& previous = PreviousLinks().ip;
    // Without a previous IP device there is nothing to spread: shares and Out stay.
    if (previous.empty()) return;
    const ShortList<Connected>& next = NextLinks().ip;
    // H is what the next IP devices with input on can take in one step, G what is already held in
    // the shares, and J what the source offers.
    double H = 0.0;
    for (const Connected& c : next)
        if (c.device->m_bInFlag) H += c.device->m_dCapacity * m_dStepTime;
    const double G = SumOf(m_OutShares);
    // All shares are cleared first, so a next device whose input is off ends with none. What they
    // held is kept in G.
    for (double& share : m_OutShares.vec()) share = 0.0;
    CGLIntelligentDevice2* source = previous.front().device;
    const double J = source->GetOfferTo(this);
    auto give = [&](double factor) {
        for (const Connected& c : next)
            if (c.device->m_bInFlag) SetOutShare(c.position, c.device->m_dCapacity * m_dStepTime * factor);
    };
    if (G >= H) {
        give(1.0);
        // What the next devices cannot take goes back to the source's offer.
        if (G > H) source->SetOfferRemainder(this, J + G - H);
        return;
    }
    const double S = J + G;
    SetBarcode(BarcodeOrFallback(source->GetBarcode()));
    if (S <= H) {
        source->SetOfferRemainder(this, 0.0);
        // Each gets the same fraction of its capacity: with S = 5 and step capacities of 6 and 4,
        // the factor is 0.5 and the shares are 3 and 2.
        give(S / H);
    } else {
        // The source keeps what does not fit beside the amount already held.
        source->SetOfferRemainder(this, S - H);
        give(1.0);
    }
}

// ---- Loads ---------------------------------------------------------------------------------------

int CGLIntelligentDevice2::CountBoxes(CGLElement* load) {
    if (!load) return 0;
    if (DynamicDownCast<CGLBox>(static_cast<CObject*>(load))) return 1;
    // A carton box answers with its item count and is not searched further. Other loads add up
    // both child lists at every depth, so two boxes beside a carton box of 12 items count as 14.
    if (DynamicDownCast<CGLBoxOfCarton>(static_cast<CObject*>(load))) return load->GetItemCount();
    int boxes = 0;
    for (CObList* list : {load->GetChildList(), load->GetChildList2()})
        if (list)
            for (CObject* o : *list) boxes += CountBoxes(static_cast<CGLElement*>(o));
    return boxes;
}

// Turns the load into an amount in its sender's slot and then disposes of it, so the caller must
// not use the load after a result of 1.
BOOL CGLIntelligentDevice2::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    WakeUp();
    CGLElement* sender = load->GetParent();
    int i = PreviousLinks().Find(sender);
    // Loads whose parent is not a previous device share one extra slot behind the linked ones.
    // GetEntrySpace picks its slot in the same way, and the two must agree.
    if (i < 0) i = int(PreviousLinks().all.size());
    const int boxes = CountBoxes(load);
    CString barcode = load->GetBarcode();
    if (barcode.IsEmpty()) barcode = kUnknownBarcode;
    // The factor is looked up by the load's own barcode, because m_dConvertIn belongs to the
    // device's current barcode, which may differ.
    double conversion = m_dPropConvertIn;
    if (m_bUseBarcodeFile && m_FormatFlags[kConvertInColumn])
        if (const std::vector<CString>* record = FindBarcodeRecord(barcode))
            conversion = std::atof((*record)[size_t(RecordValueIndex(kConvertInColumn))].c_str());
    GrowTo(m_InAmounts, i + 1);
    while (m_InQueues.size() < size_t(i + 1)) {
        m_InQueues.emplace_back();
        // At least one slot is made even when m_nInMax is zero or negative.
        m_InQueues.back().vec().assign(size_t(m_nInMax < 1 ? 1 : m_nInMax), 0.0);
    }
    if (m_InBarcodes.GetSize() < i + 1) m_InBarcodes.SetSize(i + 1);
    // Three boxes at a conversion of 2.5 add 7.5.
    const double amount = boxes * conversion;
    m_InAmounts.vec()[size_t(i)] += amount;
    for (double& slot : m_InQueues[size_t(i)].vec())
        if (slot == 0.0) {
            slot = amount;
            break;
        }
    // One barcode is kept per sender slot, so a newer load replaces that of the loads still
    // waiting there.
    m_InBarcodes[i] = barcode;
    load->SetParent(nullptr);
    if (m_pDocument) m_pDocument->ScheduleDeletion(load);
    else delete load;
    return 1;
}

// The answer is in effect yes or no: 10 lets the load in, 0 holds it back.
float CGLIntelligentDevice2::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (m_nDeviceType != 0 || !m_bInFlag || !sender) return 0.0f;
    int i = PreviousLinks().Find(sender);
    if (i < 0) i = int(PreviousLinks().all.size());
    // No load has come through this slot yet, so its queue has not been made and cannot be full.
    if (size_t(i) >= m_InQueues.size()) return 10.0f;
    const std::vector<double>& queue = m_InQueues[size_t(i)].vec();
    if (queue.size() < size_t(m_nInMax)) return 10.0f;
    // The slots fill from the front, so an amount in the last one means the queue is full.
    if (!queue.empty() && queue.back() > 0.0) return 0.0f;
    if (!m_bHoldIncludesInput) return 10.0f;
    // With 4 boxes at 2 each, a net hold of 95 and a limit of 100, the load would bring 103 and is
    // refused. Exactly 100 is let in.
    if (!load || CountBoxes(load) * m_dConvertIn + m_dNetHold > m_dHoldH) return 0.0f;
    return 10.0f;
}
