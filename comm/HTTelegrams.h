#pragma once
// The vocabulary and layouts of handheld-terminal telegrams: the long-form code and kind tables,
// the short-form codes, the product items and product block, the picking data record, and the
// fixed-width fields. Widths and positions count bytes; host data is cut with bounds, so missing
// characters give shorter or empty texts and counts without digits read 0.
#include "fw/List.h"
#include "fw/String.h"

class CPickingInfo;

namespace ht {

inline constexpr const char* kHostId = "NUX100000";
inline constexpr const char* kDefaultEquipment = "HTT";
inline constexpr const char* kDefaultMaxCount = "30";
inline constexpr const char* kLoginArea = "00000830";
inline constexpr const char* kLoginType = "999     ";
inline constexpr const char* kLoginProcess = "00005    ";
inline constexpr const char* kJobEndData = "00000000";

inline constexpr int kCodeCount = 25;
extern const char* const kCodes[kCodeCount];
enum Code { ARRIVAL = 5, STORE = 6, PICKING = 12, SHPLABEL = 13, RESTORE = 14, SHIPMENT = 20, LOGIN = 25 };

inline constexpr int kKindCount = 5;
extern const char* const kKinds[kKindCount];
enum Kind { REQUEST = 1, REPLY = 2, RESULT = 3, FINISH = 4 };

// Short-form codes.
inline constexpr const char* kPalletLink = "HPPALEID";
inline constexpr const char* kPalletLabel = "HPLABELR";
inline constexpr const char* kPalletCounts = "HPKAKUTE";
inline constexpr const char* kLocation = "HTLOCATN";
inline constexpr const char* kEntryLabel = "HTLABELR";
inline constexpr const char* kEntryCounts = "HTKAKUTE";
inline constexpr const char* kAKakute = "HAKAKUTE";
inline constexpr const char* kLabelQuery = "HSLABELR";
inline constexpr const char* kPickingCounts = "HSKAKUTE";
inline constexpr const char* kPersonInCharge = "HNTANTOU";
inline constexpr const char* kJobEnd = "HSYURYOU";

inline constexpr int kProductSlots = 9;
inline constexpr int kSlotWidth = 41;
inline constexpr int kItemWidth = 36;

// The 1-based number of the text in the code table (kind table); 0 when it is none of them.
int CodeNumber(const CString& code);
int KindNumber(const CString& kind);

// The first characters of the value up to the width, padded with blanks to it.
CString Field(const CString& value, int width);

// The item text of a product text: characters 0-12, 13-14, 32-35, 15-27, 28-29, 30-31.
CString ProductItem(const CString& product);
// Nine slots of 41 characters: item and "%05d" amount, "0" filler for a slot without an item.
CString ProductBlock(const CString items[], const int amounts[], int count);

// The records of a reply: one substring of the size at offsets 0, size, 2 x size ..., once per
// announced record.
void CutRecords(const CString& data, int size, int count, CStringList& records);

// The picking data record: location 0-7, product code 8-22 and 48-64, picking count 65-69, stock
// count 70-74.
CPickingInfo* ParsePickingRecord(const CString& data);

}  // namespace ht
