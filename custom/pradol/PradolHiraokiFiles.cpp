// The extended mode's data files behind CPradolHiraokiController: the index of eleven customer
// files, the floor tables built from them, and the location and stock files written for each flow
// rack, cage cart, cart supply rack and movable rack, which each element then loads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <set>
#include <string>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolTextFile.h"
#include "fw/CodePage.h"
#include "fw/Path.h"

namespace {

// Order matters in the index, because each line is recognised by its position. Lines after the
// eleventh are ignored, and a missing or blank one leaves an empty path, which ReadLines turns
// down.
constexpr int kIndexLines = 11;

// A line's tab-separated columns.
std::vector<CString> Columns(const CString& line) {
    // There is at least one column in the result, even for an empty line, so callers may read the
    // first column without a size check. Neighbouring tabs give empty columns: "A", tab, tab, "5"
    // yields three columns, the middle one empty.
    std::vector<CString> columns;
    int start = 0;
    for (;;) {
        const int tab = line.Find('\t', start);
        if (tab < 0) {
            columns.push_back(line.Mid(start));
            return columns;
        }
        columns.push_back(line.Mid(start, tab - start));
        start = tab + 1;
    }
}

// Text that doesn't start with a number counts as 0 and trailing characters are ignored, so a bad
// column shows up as a zero and not as an error.
int Number(const CString& text) { return std::atoi(text.c_str()); }

// The text cut to the field's size, on a whole character.
CString Cut(const CString& text, int size) {
    // The size counts bytes of UTF-8, not characters. With size 10 and four three-byte characters,
    // byte 10 is inside the fourth character, so the cut steps back to byte 9 and keeps three
    // whole characters.
    const std::string& s = text.str();
    if (int(s.size()) <= size) return text;
    size_t n = size_t(size);
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return CString(s.substr(0, n).c_str());
}

// Both ends are inclusive, and a range reaching past the last column is shortened. Columns 1 to 6
// of a line with four columns give columns 1 to 3, without trailing tabs.
CString Join(const std::vector<CString>& columns, size_t first, size_t last) {
    CString line;
    for (size_t k = first; k <= last && k < columns.size(); ++k) line += (k == first ? "" : "\t") + columns[k];
    return line;
}

// Fails on an empty path before trying to open anything, and treats a read error as failure even
// when the reader itself reports success, so callers don't work on a partial list.
bool ReadLines(const CKorvexDoc* document, const CString& path, std::vector<CString>& lines) {
    bool readError = false;
    return !path.IsEmpty() && ReadPradolTextLines(document, path, lines, readError) && !readError;
}

// The files written for the storage elements, in the model's folder, Shift-JIS text.
bool CreateEmptyFile(const CKorvexDoc* document, const CString& name) {
    // Truncating matters because AppendLine adds to whatever is there: without it, a second
    // initialisation would add its lines after those of the previous one.
    std::ofstream file(ModelFilePath(document, name).str(), std::ios::binary | std::ios::trunc);
    return bool(file);
}

bool AppendLine(const CKorvexDoc* document, const CString& name, const CString& line) {
    // The file is opened and closed again for each line, so lines for different elements can be
    // written in any order. Append mode also creates a file that doesn't exist yet. Binary mode
    // keeps the explicit line end as written on every platform.
    std::ofstream file(ModelFilePath(document, name).str(), std::ios::binary | std::ios::app);
    if (!file) return false;
    file << fw::ToCodePage(line.str(), fw::CodePage::Cp932) << "\r\n";
    return bool(file);
}

// The writers and the later load calls both build file names through these two helpers, so a
// changed suffix stays consistent between them.
CString LocationFileOf(const CString& element) { return element + "_LOC.txt"; }
CString StockFileOf(const CString& element) { return element + "_ZAIKO.txt"; }

}  // namespace

// Runs the four readers in a fixed order and stops at the first that fails, leaving the later
// groups unread. The cart reader must come before the supply rack reader, which loads the carts
// from the files written by it. The index lists stock before configuration for flow racks and
// supply racks, hence the crossed arguments.
int CPradolHiraokiController::ReadExtendedFiles(const CString& indexFile) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, indexFile, lines, readError)) return 0;
    const CString folder = fw::GetPathFolder(indexFile);
    CString files[kIndexLines];
    // File names in the index are relative to the folder of the index. A blank line is left as an
    // empty string, since prefixing it would produce the bare folder path and hide that the entry
    // is missing.
    for (int k = 0; k < kIndexLines && k < int(lines.size()); ++k)
        if (!lines[size_t(k)].IsEmpty()) files[k] = folder + lines[size_t(k)];
    return ReadFlowRackFiles(files[0], files[2], files[1], files[3]) &&
           ReadCageCartFiles(files[6], files[4], files[5]) && ReadCageSupplyRackFiles(files[8], files[7]) &&
           ReadMovableRackFiles(files[9], files[10]);
}

// ---- Flow racks ---------------------------------------------------------------------------------------

int CPradolHiraokiController::ReadFlowRackFiles(const CString& locationFile, const CString& configurationFile,
                                                const CString& stockFile, const CString& bufferFile) {
    // The tables are emptied first because the loops below only append, and a repeated
    // initialisation would otherwise double them.
    m_FlowLocations.clear();
    m_FlowLanes.clear();
    m_mapCodeToLocation.RemoveAll();
    std::vector<CString> lines;
    if (!ReadLines(m_pDocument, locationFile, lines)) {
        LogError(locationFile + " フローラックロケーションファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        // Lines with too few columns, blank ones included, are passed over without a message. The
        // other readers treat short lines the same way.
        if (c.size() < 3) continue;
        // Reaching the limit is logged but isn't a failure: the first 100 locations are kept and
        // reading goes on with the next file. The lane limit below works likewise.
        if (int(m_FlowLocations.size()) >= kMaxFlowLocations) {
            LogError(locationFile + FormatString(" %d locations at most", kMaxFlowLocations));
            break;
        }
        CFlowLocationRecord record{Cut(c[0], 10), Cut(c[1], 12), Number(c[2])};
        // When a code occurs on several lines, the map keeps the location of the last one, while
        // the table keeps every line.
        m_mapCodeToLocation.SetAt(record.m_strCode.c_str(), record.m_strLocation);
        m_FlowLocations.push_back(record);
    }

    lines.clear();
    if (!ReadLines(m_pDocument, configurationFile, lines)) {
        LogError(configurationFile + " フローラック構成ファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 10) continue;
        if (int(m_FlowLanes.size()) >= kMaxFlowLanes) {
            LogError(configurationFile + FormatString(" %d lanes at most", kMaxFlowLanes));
            break;
        }
        CFlowLaneRecord lane;
        lane.m_strName = Cut(c[0], 11);
        lane.m_nNumber = Number(c[1]);
        lane.m_nTier = Number(c[2]);
        // The record has room for three rack names, and the stock loop below uses this count as
        // its bound, so a larger value from the file would index past the array.
        lane.m_nRackCount = std::clamp(Number(c[3]), 0, 3);
        lane.m_nFlags = Number(c[4]);
        lane.m_nColumnA = Number(c[5]);
        lane.m_nColumnB = Number(c[6]);
        lane.m_nReserved = Number(c[7]);
        lane.m_strRacks[0] = Cut(c[8], 10);
        lane.m_strRacks[1] = Cut(c[9], 10);
        // The third rack is optional in the file; ten columns are enough for a lane with two
        // racks.
        if (c.size() >= 11) lane.m_strRacks[2] = Cut(c[10], 10);
        // A record with an empty name would end the table.
        if (lane.m_strName.IsEmpty()) continue;
        m_FlowLanes.push_back(lane);
    }
    // The configuration file carries no product code, so each lane takes it from the location with
    // the same name and number. The first match wins. This must be done before the files are
    // written, since both the location lines and the stock search use the code.
    for (CFlowLaneRecord& lane : m_FlowLanes)
        for (const CFlowLocationRecord& location : m_FlowLocations)
            if (location.m_strLocation == lane.m_strName && location.m_nNumber == lane.m_nNumber) {
                lane.m_strCode = location.m_strCode;
                break;
            }

    // Every rack of the lanes, in order of first appearance, with its location file and an empty
    // stock file.
    std::vector<CString> racks;
    for (const CFlowLaneRecord& lane : m_FlowLanes)
        for (const CString& rack : lane.m_strRacks) {
            // A rack may belong to several lanes but is listed once, so its files are created
            // once. This list also decides later which racks can receive stock.
            if (rack.IsEmpty() || std::find(racks.begin(), racks.end(), rack) != racks.end()) continue;
            if (!IsSafeFileStem(rack)) continue;
            if (int(racks.size()) >= kMaxFlowRacks) {
                LogError(configurationFile + FormatString(" %d racks at most", kMaxFlowRacks));
                break;
            }
            racks.push_back(rack);
        }
    for (const CString& rack : racks) {
        if (!CreateEmptyFile(m_pDocument, LocationFileOf(rack))) return 0;
        // A rack gets one location line for each lane record naming it, with column B before
        // column A. A lane with code X, column A 2 and column B 5 gives X, 5, 2.
        for (const CFlowLaneRecord& lane : m_FlowLanes)
            if (std::find(std::begin(lane.m_strRacks), std::end(lane.m_strRacks), rack) != std::end(lane.m_strRacks))
                AppendLine(m_pDocument, LocationFileOf(rack), lane.m_strCode + FormatString("\t%d\t%d", lane.m_nColumnB,
                                                                                lane.m_nColumnA));
        // The file is created even for a rack that ends up without stock, so that the load step
        // further down finds an empty file and not an old one.
        if (!CreateEmptyFile(m_pDocument, StockFileOf(rack))) {
            LogError(StockFileOf(rack) + " フローラックの在庫ファイルが生成できません");
            return 0;
        }
    }

    lines.clear();
    if (!ReadLines(m_pDocument, stockFile, lines)) {
        LogError(stockFile + " フローラック在庫ファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 3) continue;
        const CString name = c[0], code = c[1];
        CPradolProduct* product = PackedProduct(code);
        if (!product) continue;
        const int quantity = Number(c[2]);
        const int full = product->m_nPerCase * product->m_nPerPallet;
        // Besides dropping lines without stock, this keeps a zero pallet size away from the
        // remainder calculation below.
        if (quantity <= 0 || full <= 0) continue;
        // The first pallet holds the remainder, every further one a full pallet.
        int left = quantity;
        // With 10 pieces per case and 5 cases per pallet, a full pallet is 50. A quantity of 120
        // gives pallets of 20, 50 and 50. An exact multiple such as 100 would leave remainder 0,
        // so it starts with a full 50 instead.
        int pallet = quantity % full == 0 ? full : quantity % full;
        size_t record = 0;
        while (record < m_FlowLanes.size() &&
               !(m_FlowLanes[record].m_strName == name && m_FlowLanes[record].m_strCode == code))
            ++record;
        // Continues only through directly following records with the same name and code, so the
        // records of one lane must stand together in the configuration file. Pieces still left
        // when these records run out are not written anywhere.
        for (; left > 0 && record < m_FlowLanes.size() && m_FlowLanes[record].m_strName == name &&
               m_FlowLanes[record].m_strCode == code;
             ++record) {
            for (int place = 0; place < m_FlowLanes[record].m_nRackCount && left > 0; ++place) {
                const CString& rack = m_FlowLanes[record].m_strRacks[place];
                // A rack without prepared files is passed over before anything is subtracted, so
                // its pallet goes to the next usable place.
                if (rack.IsEmpty() || std::find(racks.begin(), racks.end(), rack) == racks.end()) continue;
                if (!AppendLine(m_pDocument, StockFileOf(rack), code + FormatString("\t%d", pallet))) {
                    LogError(StockFileOf(rack) + " 在庫情報が出力できません");
                    return 0;
                }
                left -= pallet;
                pallet = full;
            }
        }
    }

    for (const CString& rack : racks) {
        CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(rack) : nullptr;
        if (!element) continue;
        LinkBothWays(element);
        auto* stock = dynamic_cast<CPradolStock*>(element);
        // Locations are loaded before stock. A name that isn't in the model is skipped above, but
        // an element that exists and isn't a stock ends the initialisation here.
        if (!stock || !stock->LoadLocationFile(LocationFileOf(rack))) {
            LogError(rack + " ロケーション情報が設定できません");
            return 0;
        }
        if (!stock->LoadStockFile(StockFileOf(rack))) {
            LogError(rack + " 在庫情報が設定できません");
            return 0;
        }
    }

    lines.clear();
    if (!ReadLines(m_pDocument, bufferFile, lines)) {
        LogError(bufferFile + " 出荷仮置き構成ファイルが入力できません");
        return 0;
    }
    m_szShipBuffers.clear();
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        // The list of names ends at its first empty entry.
        if (c[0].IsEmpty()) break;
        if (int(m_szShipBuffers.size()) >= kMaxShipBuffers) {
            LogError(bufferFile + FormatString(" %d temporary storages at most", kMaxShipBuffers));
            break;
        }
        m_szShipBuffers.push_back(Cut(c[0], 10));
    }
    return 1;
}

// ---- Cage carts ---------------------------------------------------------------------------------------

int CPradolHiraokiController::ReadCageCartFiles(const CString& configurationFile, const CString& locationFile,
                                                const CString& stockFile) {
    // This reader only fills the tables and writes the carts' files. The carts load them in
    // ReadCageSupplyRackFiles, which therefore has to run afterwards.
    m_CageCarts.clear();
    m_mapCodeToCage.RemoveAll();
    std::vector<CString> lines;
    if (!ReadLines(m_pDocument, configurationFile, lines)) {
        LogError(configurationFile + " カゴ車構成ファイルが入力できません");
        return 0;
    }
    std::set<std::string> carts;  // the carts whose files were written
    CString previous;
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 3) continue;
        if (int(m_CageCarts.size()) >= kMaxCageCarts) {
            LogError(configurationFile + FormatString(" %d cage carts at most", kMaxCageCarts));
            break;
        }
        const CString cart = Cut(c[0], 10);
        m_CageCarts.push_back(CCageCartRecord{cart, Cut(c[1], 10), Cut(c[2], 17)});
        // A cart may have several configuration lines, each kept as its own record, while its
        // files are created once per run of equal names. If the cart comes up again later,
        // emptying its files again loses nothing, as the first lines are appended after this loop.
        if (cart == previous) continue;
        previous = cart;
        if (!IsSafeFileStem(cart)) continue;
        if (!CreateEmptyFile(m_pDocument, LocationFileOf(cart))) {
            LogError(configurationFile + " カゴ車ロケーションファイルが生成できません");
            return 0;
        }
        if (!CreateEmptyFile(m_pDocument, StockFileOf(cart))) {
            LogError(configurationFile + " カゴ車在庫ファイルが生成できません");
            return 0;
        }
        carts.insert(cart.str());
    }

    lines.clear();
    if (!ReadLines(m_pDocument, locationFile, lines)) {
        LogError(locationFile + " カゴ車ロケーションファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        // The name becomes part of a file name, so it's checked before use. A line whose name is
        // refused is left out without a message.
        if (c.size() < 4 || !IsSafeFileStem(c[0])) continue;
        if (!AppendLine(m_pDocument, LocationFileOf(c[0]), Join(c, 1, 3))) {
            LogError(locationFile + " カゴ車ロケーションファイルが出力できません");
            return 0;
        }
    }

    lines.clear();
    if (!ReadLines(m_pDocument, stockFile, lines)) {
        LogError(stockFile + " カゴ車在庫ファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 4 || !IsSafeFileStem(c[0])) continue;
        // Columns 4 to 6 are optional and are passed on when present; the check above guarantees
        // columns 1 to 3.
        if (!AppendLine(m_pDocument, StockFileOf(c[0]), Join(c, 1, 6))) {
            LogError(stockFile + " カゴ車在庫ファイルが出力できません");
            return 0;
        }
        // The product code is in the third column here. If several carts hold the same code, the
        // map names the cart of the last line.
        m_mapCodeToCage.SetAt(c[2].c_str(), c[0]);
    }
    return 1;
}

// ---- Cart supply racks ----------------------------------------------------------------------------------

int CPradolHiraokiController::ReadCageSupplyRackFiles(const CString& configurationFile, const CString& stockFile) {
    m_szCageSupplyRacks.clear();
    std::vector<CString> lines;
    if (!ReadLines(m_pDocument, configurationFile, lines)) {
        LogError(configurationFile + " カゴ車補充品ラック構成が入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const CString rack = Cut(Columns(line)[0], 15);
        // The list of names ends at its first empty entry.
        if (rack.IsEmpty()) break;
        // A refused name doesn't enter the list, so its stock lines are dropped by the lookup
        // further down as well.
        if (!IsSafeFileStem(rack)) continue;
        if (int(m_szCageSupplyRacks.size()) >= kMaxCageSupplyRacks) {
            LogError(configurationFile + FormatString(" %d supply racks at most", kMaxCageSupplyRacks));
            break;
        }
        m_szCageSupplyRacks.push_back(rack);
        if (!CreateEmptyFile(m_pDocument, StockFileOf(rack))) {
            LogError(StockFileOf(rack) + " カゴ車補充品ラック在庫ファイルが生成できません");
            return 0;
        }
    }

    lines.clear();
    if (!ReadLines(m_pDocument, stockFile, lines)) {
        LogError(stockFile + " カゴ車補充品ラック在庫が入力できません");
        return 0;
    }
    // Levels are filled by box volume: a level holds at most one full pallet's volume.
    CString previous;
    // Level, fresh and used carry over from line to line, so different products of one rack can
    // share a level. The lines of a rack must be grouped together: coming back to it after another
    // rack starts again at level 1.
    int level = 1;
    bool fresh = true;
    double used = 0.0;
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 3) continue;
        const CString rack = c[0], code = c[1];
        if (std::find(m_szCageSupplyRacks.begin(), m_szCageSupplyRacks.end(), rack) == m_szCageSupplyRacks.end())
            continue;
        CPradolProduct* product = PackedProduct(code);
        if (!product) continue;
        if (rack != previous) {
            previous = rack;
            level = 1;
            fresh = true;
            used = 0.0;
        }
        const int perCase = product->m_nPerCase;
        const int fullPieces = perCase * product->m_nPerPallet;
        const double box = double(product->m_fLength) * product->m_fWidth * product->m_fHeight;
        // The capacity is that of a full pallet of the product now being placed, whereas the used
        // volume may come from other products on the level. Comparing volumes instead of box
        // counts is what lets them mix.
        const double fullVolume = product->m_nPerPallet * box;
        // A part-filled box takes the space of a whole one: 25 pieces at 10 per case count as 3
        // boxes.
        auto boxesOf = [perCase](int pieces) { return (pieces + perCase - 1) / perCase; };
        auto write = [&](int amount) { return AppendLine(m_pDocument, StockFileOf(rack), FormatString("%d\t", level) + code +
                                                                               FormatString("\t%d", amount)); };
        int quantity = Number(c[2]);
        // With 10 pieces per case and 5 cases per pallet, 120 pieces on a fresh level give 50, 50
        // and 20 on levels 1 to 3. A further line of 40 for the same product finds room for 3
        // boxes on level 3, puts 30 there and the last 10 on level 4.
        while (quantity > 0) {
            int amount = quantity;
            bool next = false;  // the level is done once this amount is on it
            if (!fresh) {
                const double space = fullVolume - used;
                // Less than one box of space closes the level without writing. The small tolerance
                // accepts a gap that is one box short of rounding. A box volume of zero also ends
                // up here, before the division below. The loop still finishes, because a fresh
                // level takes at least one piece.
                if (space <= 0.0 || space < box * (1.0 - 1e-9)) {
                    ++level;
                    fresh = true;
                    used = 0.0;
                    continue;
                }
                // A whole box more, less the rounding of the volumes.
                const int fit = int(std::floor(space / box + 1e-6)) * perCase;
                // When the rest is larger than what fits, the level is topped up and closed. When
                // it fits, the level stays open for the next line, even if it's now exactly full;
                // the space check then moves on.
                if (fit < quantity) amount = fit, next = true;
                else used += boxesOf(quantity) * box;
            } else if (quantity < fullPieces) {
                // Less than a full pallet leaves the level open, so the next line of this rack can
                // use the remaining volume.
                used = boxesOf(quantity) * box;
                fresh = false;
            } else {
                amount = fullPieces;
                next = true;
            }
            if (!write(amount)) {
                LogError(StockFileOf(rack) + " カゴ車補充品ラック在庫ファイルが出力できません");
                return 0;
            }
            quantity -= amount;
            if (next) {
                ++level;
                fresh = true;
                used = 0.0;
            }
        }
    }

    for (const CCageCartRecord& record : m_CageCarts) {
        CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(record.m_strCart) : nullptr;
        if (!element) continue;
        LinkBothWays(element);
        auto* cart = dynamic_cast<CPradolStock*>(element);
        // The order is fixed: locations, then stock, then the pallets built from both. Any failing
        // step ends the initialisation, whereas a cart absent from the model is just skipped.
        if (!cart || !cart->ReadConsolidatedLocationFile(LocationFileOf(record.m_strCart))) {
            LogError(record.m_strCart + " ロケーション情報が設定できません");
            return 0;
        }
        if (!cart->ReadConsolidatedStockFile(StockFileOf(record.m_strCart))) {
            LogError(record.m_strCart + " 在庫情報が設定できません");
            return 0;
        }
        if (!cart->BuildConsolidatedPallets()) {
            LogError(record.m_strCart + " 在庫が生成できません");
            return 0;
        }
    }
    for (const CString& name : m_szCageSupplyRacks) {
        CPradolStock* rack = StockNamed(name);
        if (!rack) continue;
        // Supply racks have no location file; the level numbers written above go into their stock
        // file instead.
        if (!rack->ReadConsolidatedStockFile(StockFileOf(name))) {
            LogError(name + " 在庫情報が設定できません");
            return 0;
        }
        if (!rack->BuildConsolidatedPallets()) {
            LogError(name + " 在庫が生成できません");
            return 0;
        }
    }
    return 1;
}

// ---- Movable racks -------------------------------------------------------------------------------------

int CPradolHiraokiController::ReadMovableRackFiles(const CString& locationFile, const CString& stockFile) {
    m_szMovableRacks.clear();
    m_mapCodeToMovableRack.RemoveAll();
    std::vector<CString> lines;
    if (!ReadLines(m_pDocument, locationFile, lines)) {
        LogError(locationFile + " 移動棚ロケーションファイルが入力できません");
        return 0;
    }
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 5 || !IsSafeFileStem(c[0])) continue;
        const CString rack = Cut(c[0], 15);
        // The first line of a rack registers it and empties its location file; later lines append.
        // The lines of one rack therefore needn't be adjacent.
        if (std::find(m_szMovableRacks.begin(), m_szMovableRacks.end(), rack) == m_szMovableRacks.end()) {
            if (int(m_szMovableRacks.size()) >= kMaxMovableRacks) {
                LogError(locationFile + FormatString(" %d movable racks at most", kMaxMovableRacks));
                // Skips just this line and doesn't end the loop, because later lines may still
                // belong to racks already in the list.
                continue;
            }
            m_szMovableRacks.push_back(rack);
            if (!CreateEmptyFile(m_pDocument, LocationFileOf(rack))) {
                LogError(LocationFileOf(rack) + " 移動棚ロケーションファイルが生成できません");
                return 0;
            }
        }
        AppendLine(m_pDocument, LocationFileOf(rack), Join(c, 1, 4));
        m_mapCodeToMovableRack.SetAt(c[1].c_str(), rack);
    }

    lines.clear();
    if (!ReadLines(m_pDocument, stockFile, lines)) {
        LogError(stockFile + " 移動棚ロケーションファイルが入力できません");
        return 0;
    }
    std::set<std::string> started;
    for (const CString& line : lines) {
        const std::vector<CString> c = Columns(line);
        if (c.size() < 3 || !IsSafeFileStem(c[0])) continue;
        const CString rack = Cut(c[0], 15);
        // The insertion succeeds only the first time a rack is seen, so its file is emptied once,
        // before its first line, and later lines are kept.
        if (started.insert(rack.str()).second && !CreateEmptyFile(m_pDocument, StockFileOf(rack))) {
            LogError(StockFileOf(rack) + " 移動棚在庫ファイルが生成できません");
            return 0;
        }
        AppendLine(m_pDocument, StockFileOf(rack), Join(c, 1, 2));
    }

    for (const CString& name : m_szMovableRacks) {
        CPradolStock* rack = StockNamed(name);
        if (!rack) continue;
        // Unlike the flow racks and carts, a movable rack that fails to load is only logged: the
        // other racks are still loaded and the reader reports success.
        if (!rack->LoadLocationFile(LocationFileOf(name))) LogError(name + " ロケーション情報が設定できません");
        if (!rack->LoadStockFile(StockFileOf(name))) LogError(name + " 在庫情報が設定できません");
    }
    return 1;
}
