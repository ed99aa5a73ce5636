#pragma once
// CStockDatabase: the stock store of the automated-warehouse host. Per rack location of the
// automated warehouse it keeps a status (table `tanakanri`: "0" free, "3" reserved for an incoming
// pallet, "1" stored, "2" set apart), and per stored pallet one row for every product on it with
// its quantities and allocation state (table `zaikokanri`); the work table `WK_SORTTANA` holds the
// number of free locations per crane aisle to order allocation candidates. All columns are text;
// numbers are zero-padded decimal digits.
//
// The store is an SQLite file, "autowarehouse.mdb". A missing file or table is created (the three
// tables with their text columns in order); an existing SQLite file is used as it is. A file that
// is not an SQLite database leaves the object not open, with the error in GetOpenError: the host
// then reports it and drops the object. Every value a statement takes is bound as a parameter.
//
// Location code: eight digits "%d%02d%d%02d%02d" of group (0-9), crane, side (1 or 2), bay and
// level; its first three characters name one crane aisle.
#include <vector>

#include "fw/String.h"

struct sqlite3;

// One stock row as it leaves the database: sixteen fixed fields, each holding at most its width - 1
// characters and a terminating zero; a longer column value is cut to fit.
struct StockRow {
    char LOCATION[9];
    char PALLEID[7];
    char WAKU[2];
    char SHOCD[14];
    char SHOKUBUN[3];
    char DENNO[14];
    char DENGGYO[3];
    char SEQNO[3];
    char BUSYO[5];
    char SEKISAISU[6];
    char PINNO[10];
    char SETFLG[2];
    char NYUKABI[9];
    char HIKIATESU[6];
    char HIKIATEINFO[2];
    // The quantity an allocation took from the row ("%05d"); empty in rows read from a location.
    char ALLOCATED[6];
};

class CStockDatabase {
public:
    static constexpr const char* kFileName = "autowarehouse.mdb";

    // Where the host's database file is: beside the model (modelPath names the open model's file)
    // when the file is there, else in the per-user data folder. Never the process's current folder.
    static CString LocateFile(const CString& modelPath);

    // Opens the file, creating it and its tables when missing. IsOpen tells whether that worked.
    explicit CStockDatabase(const CString& path);
    virtual ~CStockDatabase();
    CStockDatabase(const CStockDatabase&) = delete;
    CStockDatabase& operator=(const CStockDatabase&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    // Why the file could not be opened ("" when open).
    const CString& GetOpenError() const { return m_strOpenError; }
    // The last database error an operation met ("" when none yet).
    const CString& GetLastError() const { return m_strLastError; }

    // Every operation first tests that the database is open and otherwise fails at once (count
    // outputs 0). A database error makes the operation fail; nothing it started stays half done
    // where the operation runs in one transaction. MarkLocationStored, ConsumeAllocation,
    // FindExactStock, AllocateStock, ReadLocationRows, ReadLocation, the crane query of
    // ReserveEmptyLocation and the filling of RefreshFreeCounts only answer the failure; the
    // error of any other statement is also shown to the planner in a message box.

    // The location is stored (status "1"). 1 done; 0 not open or a database error.
    virtual int MarkLocationStored(const char* location);
    // Records the products of a pallet at the location. The entry is a four-digit product count and
    // one 201-character record per product: pallet identifier = its first six characters, product
    // code = 13 characters at 42 + 201k (trailing blanks removed), quantity = 5 characters at
    // 176 + 201k. Each product becomes a row with allocation "0" and today's arrival date. A count
    // of 0 or below stores nothing and succeeds; a text too short for its count stores nothing and
    // fails.
    virtual bool StorePalletProducts(const char* location, const char* entry);
    // The location's status as an integer; false (status untouched) when the location has no row.
    virtual bool GetLocationStatus(const char* location, int& status);
    // The stock rows of the location, at most count (the capacity in; the rows read out), in the
    // database's order; pallet = the pallet of the last row read. False when no row was read.
    virtual bool ReadLocationRows(const char* location, CString& pallet, std::vector<StockRow>& rows, int& count);
    // Allocates stock of the product (its first 13 characters are the product code) for the
    // requested quantity (characters 5-9 of the quantity text) in the group: mode 0 whole rows
    // (state "1"), mode 1 by pieces (state "2", the amount in HIKIATESU). A row whose free quantity
    // equals the request is taken alone; otherwise rows are taken in loaded-quantity order until
    // the request is covered. rows/count: the rows allocated with the quantity taken from each;
    // remaining: what is still missing. True when stock was found; false with count 0 when none was
    // or a database error undid the allocation.
    virtual bool AllocateStock(int group, const char* product, const char* quantity, std::vector<StockRow>& rows,
                               int& count, int& remaining, int mode);
    // The location's status, pallet and stock rows; false (count 0) when the location has no row.
    virtual bool ReadLocation(const char* location, int& status, CString& pallet, std::vector<StockRow>& rows,
                              int& count);
    // Mode 0: frees the location (when given) and deletes every row of the pallet (when given, at
    // any location). Mode 2: sets the location's status "2". Another mode: false.
    virtual bool ChangeLocationState(const char* location, const char* pallet, int mode);
    // The picking of an allocation is reported: the row of the product key (SHOCD, SHOKUBUN, DENNO,
    // DENGGYO and SEQNO, 32 characters) at the location and pallet loses the quantity from both its
    // loaded and its allocated quantity ("%05d", a negative one as "-0003"); a row whose allocated
    // quantity reaches 0 is free again. The key's fields are compared without trailing blanks (the
    // rows keep them trimmed, the key comes padded). False, with the last error set, on a database
    // error and when no row matched. The last argument is not used.
    virtual bool ConsumeAllocation(const char* key, const char* location, const char* pallet, const char* quantity,
                                   const char* unused);
    // The stock rows of the pallet, wherever they are, in the database's order; false when it has none.
    virtual bool ReadPalletRows(const char* pallet, std::vector<StockRow>& rows);
    // The row of the product key (as ConsumeAllocation takes it) at the location and pallet gets the
    // loaded quantity ("%05d"). False when no row changed.
    virtual bool SetLoadedQuantity(const char* key, const char* location, const char* pallet, int quantity);
    // Creates the free locations of a crane aisle that are missing (side 0: both sides) and deletes
    // the locations and stock rows beyond the bay and level counts and of the side not named. Rows
    // that exist keep their status. False for a group outside 0-9.
    virtual bool InitLocations(int group, int crane, int side, int bays, int levels);
    // The oldest unallocated row (mode 0; mode 1 also rows allocated by pieces) of the product in
    // the group whose free quantity equals the quantity text: its location and pallet. Not found:
    // both "00000000" and false.
    virtual bool FindExactStock(const char* group, const char* shocd, const char* shokubun, const char* denno,
                                const char* denggyo, const char* seqno, const char* quantity, CString& location,
                                CString& pallet, int mode);
    // Rebuilds the work table: one row per crane aisle with its number of free locations.
    virtual bool RefreshFreeCounts();

    // Chooses a free location and reserves it (status "3"): the group with the most free locations
    // when group is negative, in it the crane and then the side with the most, there the lowest bay
    // and level. The code stays empty when nothing is free or the group is above 9.
    void ReserveEmptyLocation(CString& location, int group);

    void Close();

private:
    class Statement;
    // Marks an allocated row (by its location, pallet and product key); allocated fills ?1 where
    // the statement sets a quantity. Throws on a database error.
    void MarkRow(const char* sql, const StockRow& row, const char* allocated);

    sqlite3* m_db = nullptr;
    CString m_strOpenError;
    CString m_strLastError;
};
