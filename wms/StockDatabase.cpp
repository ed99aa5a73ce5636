/*
 * Keeps warehouse stock in an SQLite file with three text tables: tanakanri holds a status per
 * location, zaikokanri the stock rows, WK_SORTTANA the free count per aisle. The operations run
 * Statement objects; a failing one throws DatabaseError, which is caught inside the operation and
 * becomes m_strLastError and a failure answer. Storing a pallet, consuming, laying out locations
 * and allocating run in a Transaction that rolls back unless committed. AllocateStock refreshes
 * the free counts, tries FindExactStock for a single fitting row, and otherwise marks candidate
 * rows until the request is covered.
 */
#include "wms/StockDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"

namespace {

// A database error inside an operation; the operation catches it and answers failure.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tables the file must hold, all columns text, in their order.
const char* const kCreateTables =
    "CREATE TABLE IF NOT EXISTS tanakanri (location TEXT, status TEXT);"
    "CREATE TABLE IF NOT EXISTS zaikokanri (LOCATION TEXT, PALLEID TEXT, WAKU TEXT, SHOCD TEXT, SHOKUBUN TEXT,"
    " DENNO TEXT, DENGGYO TEXT, SEQNO TEXT, BUSYO TEXT, SEKISAISU TEXT, PINNO TEXT, SETFLG TEXT, NYUKABI TEXT,"
    " HIKIATESU TEXT, HIKIATEINFO TEXT);"
    "CREATE TABLE IF NOT EXISTS WK_SORTTANA (tana TEXT, akinum TEXT);";

// The columns of a stock row, in the order of StockRow's first fifteen fields.
#define KX_STOCK_COLUMNS(A)                                                                                    \
    A "LOCATION," A "PALLEID," A "WAKU," A "SHOCD," A "SHOKUBUN," A "DENNO," A "DENGGYO," A "SEQNO," A "BUSYO," \
    A "SEKISAISU," A "PINNO," A "SETFLG," A "NYUKABI," A "HIKIATESU," A "HIKIATEINFO"

// The candidates of an allocation, with the free count of their aisle: exact free quantity
// (?1 group, ?2 location, ?3 pallet, ?4 quantity, ?5-?9 product key) or the product (?1 group,
// ?2-?6 product key). Only rows whose aisle has locations (a work-table row) take part.
#define KX_CANDIDATES_FROM                                                                                     \
    "SELECT " KX_STOCK_COLUMNS("A.") ",B.AKINUM FROM ZAIKOKANRI A, wk_sorttana B WHERE "
// HIKIATEINFO '0' marks a row open to whole allocation. The first three characters of a location
// are its aisle, which finds the work-table row. Arrival dates are stored as yyyymmdd, so text
// order puts the oldest first; the smaller free count breaks a tie.
const char* const kExactRowFree = KX_CANDIDATES_FROM
    "substr(A.location,1,1) = ?1 AND A.location = ?2 AND A.PALLEID = ?3"
    " AND (CAST(A.SEKISAISU AS INTEGER) - CAST(A.HIKIATESU AS INTEGER)) = CAST(?4 AS INTEGER)"
    " AND A.SHOCD = ?5 AND A.SHOKUBUN = ?6 AND A.DENNO = ?7 AND A.DENGGYO = ?8 AND A.SEQNO = ?9"
    " AND A.HIKIATEINFO = '0' AND substr(A.LOCATION,1,3) = B.TANA"
    " ORDER BY A.NYUKABI, CAST(B.AKINUM AS INTEGER)";
// Also takes '2' rows, of which pieces are already allocated: 00010 loaded with 00004 allocated
// matches a request for 6. A '1' row, allocated whole, stays out.
const char* const kExactRowFreeOrPieces = KX_CANDIDATES_FROM
    "substr(A.location,1,1) = ?1 AND A.location = ?2 AND A.PALLEID = ?3"
    " AND (CAST(A.SEKISAISU AS INTEGER) - CAST(A.HIKIATESU AS INTEGER)) = CAST(?4 AS INTEGER)"
    " AND A.SHOCD = ?5 AND A.SHOKUBUN = ?6 AND A.DENNO = ?7 AND A.DENGGYO = ?8 AND A.SEQNO = ?9"
    " AND (A.HIKIATEINFO = '0' OR A.HIKIATEINFO = '2') AND substr(A.LOCATION,1,3) = B.TANA"
    " ORDER BY A.NYUKABI, CAST(B.AKINUM AS INTEGER)";
// SEKISAISU is sorted as text, which equals numeric order while quantities are five digits padded
// with zeros: 00005 comes before 00012. Small loads are therefore used up before large ones.
const char* const kCandidatesFree = KX_CANDIDATES_FROM
    "substr(A.location,1,1) = ?1 AND A.SHOCD = ?2 AND A.shokubun = ?3 AND A.denno = ?4 AND A.DENGGYO = ?5"
    " AND A.SEQNO = ?6 AND A.HIKIATEINFO = '0' AND substr(A.LOCATION,1,3) = B.TANA"
    " ORDER BY A.SEKISAISU, A.NYUKABI, CAST(B.AKINUM AS INTEGER)";
// The order goes by the loaded quantity, not the free one: a row of 00020 with 00018 allocated
// comes after an untouched row of 00010.
const char* const kCandidatesFreeOrPieces = KX_CANDIDATES_FROM
    "substr(A.location,1,1) = ?1 AND A.SHOCD = ?2 AND A.shokubun = ?3 AND A.denno = ?4 AND A.DENGGYO = ?5"
    " AND A.SEQNO = ?6 AND (A.HIKIATEINFO = '0' OR A.HIKIATEINFO = '2') AND substr(A.LOCATION,1,3) = B.TANA"
    " ORDER BY A.SEKISAISU, A.NYUKABI, CAST(B.AKINUM AS INTEGER)";

// A row's product key fields against a padded key of 32 characters (the parameter given), each
// field without its trailing blanks.
#define KX_PRODUCT_KEY(p)                                                                              \
    " AND rtrim(SHOCD) = rtrim(substr(" p ", 1, 13)) AND rtrim(SHOKUBUN) = rtrim(substr(" p ", 14, 2))" \
    " AND rtrim(DENNO) = rtrim(substr(" p ", 16, 13)) AND rtrim(DENGGYO) = rtrim(substr(" p ", 29, 2))" \
    " AND rtrim(SEQNO) = rtrim(substr(" p ", 31, 2))"

// Marking an allocated row; ?1 is the allocated quantity where the statement sets one, ?2-?8 the
// row's location, pallet and product key.
#define KX_ROW_KEY " WHERE LOCATION = ?2 AND PALLEID = ?3 AND SHOCD = ?4 AND shokubun = ?5 AND denno = ?6" \
                   " AND DENGGYO = ?7 AND SEQNO = ?8"
// Takes the row out of both kinds of candidate query, even when only part of its quantity was
// asked for. HIKIATESU stays as it was.
const char* const kMarkWhole = "UPDATE zaikokanri SET HIKIATEINFO = '1'" KX_ROW_KEY;
// Overwrites the allocated quantity. AllocateStock passes the row's own SEKISAISU, which brings
// the free quantity to 0.
const char* const kMarkPieces = "UPDATE zaikokanri SET HIKIATEINFO = '2', HIKIATESU = ?1" KX_ROW_KEY;
// Adds to what earlier allocations took: 00004 plus 7 gives 00011, padded back to the five digits
// of the stored quantities.
const char* const kAddPieces =
    "UPDATE zaikokanri SET HIKIATEINFO = '2',"
    " HIKIATESU = printf('%05d', CAST(HIKIATESU AS INTEGER) + CAST(?1 AS INTEGER))" KX_ROW_KEY;

// Copies a column value into a fixed field, cut to fit.
template <size_t N>
void CopyField(char (&field)[N], const char* value) {
    // Takes at most N - 1 bytes and ends the field with a zero byte; a null value gives an empty
    // field.
    std::snprintf(field, N, "%s", value ? value : "");
}

CString FormatNumber(const char* format, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The text of at most count characters from position first ("" beyond the end).
std::string Slice(const char* text, size_t length, size_t first, size_t count) {
    // Without this test the subtraction below would wrap around, as both operands are unsigned.
    // With it, Slice("00021", 5, 4, 6) gives "1".
    if (first >= length) return {};
    return std::string(text + first, std::min(count, length - first));
}

} // namespace

// A prepared statement; every failure throws DatabaseError.
class CStockDatabase::Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        // When preparing fails SQLite leaves the handle null, so nothing is left to finalize
        // although the destructor does not run after a throwing constructor.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass the c_str() of a temporary.
    // Null is bound as "", because a comparison with an SQL NULL matches no row.
    Statement& Bind(int index, const char* value) {
        if (sqlite3_bind_text(m_stmt, index, value ? value : "", -1, SQLITE_TRANSIENT) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Bind(int index, int value) {
        if (sqlite3_bind_int(m_stmt, index, value) != SQLITE_OK) Fail();
        return *this;
    }
    // True when a row is there to read; false when the statement is done.
    bool Step() {
        // Besides a row and the end, each result code counts as a failure, a busy or locked
        // database included.
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    void Run() {
        while (Step()) {}
    }
    // Ready to run again (the bound values stay).
    void Reset() { sqlite3_reset(m_stmt); }
    // The pointer belongs to SQLite and ends with the next Step, Reset or the statement itself, so
    // callers copy or convert the text at once. A NULL column reads as "".
    const char* Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? text : "";
    }

private:
    // The exception copies the message, which the next SQLite call on the connection may
    // overwrite.
    [[noreturn]] void Fail() { throw DatabaseError(sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

namespace {

// Runs an operation's body; a database error becomes the last error and the answer false. A
// statement whose error nothing on its way catches (shown) also shows it to the planner in a
// message box; the run goes on.
template <class Body>
bool Guarded(CString& lastError, Body&& body, bool shown = false) {
    try {
        // The body's Transaction and statements are destroyed before the handler is entered, so a
        // rollback is finished by the time the message box waits for the planner. Other exception
        // types pass through.
        return body();
    } catch (const DatabaseError& e) {
        lastError = e.what();
        if (shown) UiMessageBox(lastError.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

template <class Body>
bool Reported(CString& lastError, Body&& body) {
    return Guarded(lastError, std::forward<Body>(body), true);
}

// Undoes everything since its start unless committed.
class Transaction {
public:
    // SQLite does not nest BEGIN, so an operation holding a Transaction must not call another that
    // opens one. If BEGIN fails, the constructor throws and no rollback follows.
    explicit Transaction(sqlite3* db) : m_db(db) { Exec("BEGIN"); }
    ~Transaction() {
        // The result is ignored because a destructor that runs during an exception must not throw.
        if (!m_bDone) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        // A failed COMMIT throws before m_bDone is set, so the destructor still rolls back.
        Exec("COMMIT");
        m_bDone = true;
    }

private:
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before sqlite3_free releases it.
            std::string text = message ? message : sqlite3_errmsg(m_db);
            sqlite3_free(message);
            throw DatabaseError(text);
        }
    }

    sqlite3* m_db;
    bool m_bDone = false;
};

// The fifteen columns of a stock row from a statement whose first columns are these.
template <class S>
StockRow ReadStockRow(const S& statement) {
    // Zeroed first, so ALLOCATED starts empty; only AllocateStock fills it. The column numbers
    // follow KX_STOCK_COLUMNS, and both must change together.
    StockRow row{};
    CopyField(row.LOCATION, statement.Text(0));
    CopyField(row.PALLEID, statement.Text(1));
    CopyField(row.WAKU, statement.Text(2));
    CopyField(row.SHOCD, statement.Text(3));
    CopyField(row.SHOKUBUN, statement.Text(4));
    CopyField(row.DENNO, statement.Text(5));
    CopyField(row.DENGGYO, statement.Text(6));
    CopyField(row.SEQNO, statement.Text(7));
    CopyField(row.BUSYO, statement.Text(8));
    CopyField(row.SEKISAISU, statement.Text(9));
    CopyField(row.PINNO, statement.Text(10));
    CopyField(row.SETFLG, statement.Text(11));
    CopyField(row.NYUKABI, statement.Text(12));
    CopyField(row.HIKIATESU, statement.Text(13));
    CopyField(row.HIKIATEINFO, statement.Text(14));
    return row;
}

} // namespace

CString CStockDatabase::LocateFile(const CString& modelPath) {
    // A database beside the model is used only if it already exists there. Otherwise the path in
    // the user data folder is answered whether or not that file exists; the constructor creates it
    // on opening. A model path without a folder goes straight to the second choice.
    CString folder = fw::GetPathFolder(modelPath);
    if (!folder.IsEmpty()) {
        CString beside = fw::ResolvePath(fw::JoinPath(folder, kFileName));
        if (fw::FileExists(beside)) return beside;
    }
    return fw::JoinPath(fw::GetUserDataFolder(), kFileName);
}

CStockDatabase::CStockDatabase(const CString& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    // Creating the tables reads the file first: a file that is not an SQLite database fails here.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTables, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message comes from the table script if it left one, then from the connection, then
        // from the bare result code when no connection could be allocated. It is put together
        // before the free and the close, which end the SQLite texts.
        m_strOpenError = CString(path) + ": " + (message ? message : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_free(message);
        // SQLite usually hands out a connection even when opening fails, and that one has to be
        // closed too; closing null does nothing.
        sqlite3_close(db);
        return;
    }
    // Taken over only after both the opening and the table script succeeded; from here on Close
    // releases it.
    m_db = db;
}

CStockDatabase::~CStockDatabase() { Close(); }

void CStockDatabase::Close() {
    // sqlite3_close refuses while statements remain; those here are locals that end with their
    // operation. Clearing the pointer lets Close be called again without effect.
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

int CStockDatabase::MarkLocationStored(const char* location) {
    if (!IsOpen()) return 0;
    // Answers 1 whenever the statement ran, even if no location matched; 0 means a closed database
    // or a database error.
    return Guarded(m_strLastError, [&] {
        Statement(m_db, "UPDATE tanakanri SET status = '1' WHERE location = ?1").Bind(1, location).Run();
        return true;
    }) ? 1 : 0;
}

bool CStockDatabase::StorePalletProducts(const char* location, const char* entry) {
    if (!IsOpen() || !entry) return false;
    const size_t length = std::strlen(entry);
    // The entry starts with a four-digit product count and the six-character pallet ID. Product k,
    // counted from 0, has its 13-character code at 42 + 201k and its five-character quantity at
    // 176 + 201k.
    if (length < 4) return false;
    const int products = std::atoi(Slice(entry, length, 0, 4).c_str());
    // Two products need 406 characters, while the last field read, the second quantity, ends at
    // 382, so no product slice runs short. A count of 0 passes, stores no row and answers true.
    if (products > 0 && length < 4 + 201 * size_t(products)) return false;
    const CString today = COleDateTime::GetCurrentTime().Format("%Y%m%d");
    const std::string pallet = Slice(entry, length, 4, 6);
    return Reported(m_strLastError, [&] {
        // Either all products of the pallet are stored or none: an error on the third one removes
        // the first two again.
        Transaction transaction(m_db);
        // The blanks have the full column widths (13 for DENNO, two each for SHOKUBUN, DENGGYO and
        // SEQNO), and AllocateStock searches for exactly these. The new row has nothing allocated.
        Statement insert(m_db, "INSERT INTO zaikokanri VALUES(?1, ?2, ' ', ?3, '  ', ?4, '  ', '  ', ?5, ?6, ?7, ' ',"
                               " ?8, '00000', '0')");
        insert.Bind(1, location).Bind(2, pallet.c_str()).Bind(4, std::string(13, ' ').c_str());
        insert.Bind(5, "    ").Bind(7, std::string(9, ' ').c_str()).Bind(8, today);
        for (int k = 0; k < products; ++k) {
            std::string code = Slice(entry, length, 42 + 201 * size_t(k), 13);
            // For a code of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // the whole text is erased.
            code.erase(code.find_last_not_of(' ') + 1);
            const std::string quantity = Slice(entry, length, 176 + 201 * size_t(k), 5);
            // Only the code and the quantity change from product to product; the other values
            // bound above survive Reset.
            insert.Bind(3, code.c_str()).Bind(6, quantity.c_str()).Run();
            insert.Reset();
        }
        transaction.Commit();
        return true;
    });
}

bool CStockDatabase::GetLocationStatus(const char* location, int& status) {
    if (!IsOpen()) return false;
    return Reported(m_strLastError, [&] {
        Statement query(m_db, "SELECT * FROM tanakanri WHERE location = ?1");
        // An unknown location answers false with status untouched and records no error.
        if (!query.Bind(1, location).Step()) return false;
        status = std::atoi(query.Text(1));
        return true;
    });
}

bool CStockDatabase::ReadLocationRows(const char* location, CString& pallet, std::vector<StockRow>& rows, int& count) {
    // count comes in as the largest number of rows wanted and goes out as the number read.
    const int capacity = count;
    count = 0;
    rows.clear();
    if (!IsOpen()) return false;
    const bool read = Guarded(m_strLastError, [&] {
        Statement query(m_db, "SELECT " KX_STOCK_COLUMNS("") " FROM ZAIKOKANRI WHERE LOCATION = ?1");
        query.Bind(1, location);
        // The size is tested before stepping, so a capacity of 0 reads nothing and answers false.
        // pallet ends up as that of the last row read.
        while (int(rows.size()) < capacity && query.Step()) {
            rows.push_back(ReadStockRow(query));
            pallet = rows.back().PALLEID;
        }
        return !rows.empty();
    });
    // After an error midway the rows already read are dropped, so the caller gets no partial
    // result.
    if (!read) rows.clear();
    count = int(rows.size());
    return read;
}

bool CStockDatabase::ReadPalletRows(const char* pallet, std::vector<StockRow>& rows) {
    rows.clear();
    if (!IsOpen()) return false;
    const bool read = Reported(m_strLastError, [&] {
        Statement query(m_db, "SELECT " KX_STOCK_COLUMNS("") " FROM ZAIKOKANRI WHERE PALLEID = ?1");
        query.Bind(1, pallet);
        while (query.Step()) rows.push_back(ReadStockRow(query));
        // A pallet without stock rows answers false just as an error does, but without a message
        // box.
        return !rows.empty();
    });
    if (!read) rows.clear();
    return read;
}

bool CStockDatabase::SetLoadedQuantity(const char* key, const char* location, const char* pallet, int quantity) {
    if (!IsOpen()) return false;
    return Reported(m_strLastError, [&] {
        // The key must equal the stored columns joined as they are, with the code free of trailing
        // blanks. A key padded to fixed widths, as ConsumeAllocation takes it, does not match a
        // code shorter than 13 characters.
        Statement(m_db, "UPDATE zaikokanri SET SEKISAISU = printf('%05d', ?1)"
                        " WHERE (location = ?2) AND (PALLEID = ?3)"
                        " AND (SHOCD || SHOKUBUN || DENNO || DENGGYO || SEQNO) = ?4")
            .Bind(1, quantity).Bind(2, location).Bind(3, pallet).Bind(4, key).Run();
        // SQLite counts the rows the WHERE found, even if the quantity was already the same, so 0
        // means that no row fits the key.
        return sqlite3_changes(m_db) > 0;
    });
}

bool CStockDatabase::ReadLocation(const char* location, int& status, CString& pallet, std::vector<StockRow>& rows,
                                  int& count) {
    count = 0;
    rows.clear();
    // status is filled as soon as the location is found and keeps its value if reading the rows
    // fails afterwards.
    if (!IsOpen() || !GetLocationStatus(location, status)) return false;
    int rowCount = 0;
    const bool counted = Guarded(m_strLastError, [&] {
        Statement query(m_db, "SELECT count(*) FROM zaikokanri WHERE LOCATION = ?1");
        if (query.Bind(1, location).Step()) rowCount = std::atoi(query.Text(0));
        return true;
    });
    if (!counted) return false;
    // The counted number becomes the capacity of ReadLocationRows. For a location without stock it
    // is 0, so the answer is false although status has been filled.
    count = rowCount;
    return ReadLocationRows(location, pallet, rows, count);
}

bool CStockDatabase::ChangeLocationState(const char* location, const char* pallet, int mode) {
    if (!IsOpen()) return false;
    const bool hasLocation = location && *location;
    return Reported(m_strLastError, [&] {
        // Mode 0 frees the location and removes the pallet's stock. The delete goes by pallet
        // alone, so it also takes rows stored under another location. A null or empty argument
        // skips its half, and the answer is still true.
        if (mode == 0) {
            if (hasLocation)
                Statement(m_db, "UPDATE tanakanri SET status = '0' WHERE location = ?1").Bind(1, location).Run();
            if (pallet && *pallet)
                Statement(m_db, "DELETE FROM zaikokanri WHERE palleid = ?1").Bind(1, pallet).Run();
            return true;
        }
        // Mode 2 changes the location's status and leaves the stock rows alone; the pallet is not
        // looked at.
        if (mode == 2) {
            if (hasLocation)
                Statement(m_db, "UPDATE tanakanri SET status = '2' WHERE location = ?1").Bind(1, location).Run();
            return true;
        }
        // Another mode changes nothing and answers false without recording an error.
        return false;
    });
}

bool CStockDatabase::ConsumeAllocation(const char* key, const char* location, const char* pallet,
                                       const char* quantity, const char* /*unused*/) {
    if (!IsOpen()) return false;
    return Guarded(m_strLastError, [&] {
        // The subtraction and the release of the row belong together, so they are committed as one
        // change.
        Transaction transaction(m_db);
        // Both quantities as five places; a negative result keeps the sign in the first ("-0003").
        // The rows keep their key fields with trailing blanks removed while the key comes padded
        // to its widths (code 13, kind 2, slip 13, slip line 2, sequence 2): each field is
        // compared without its trailing blanks.
        Statement(m_db, "UPDATE zaikokanri SET"
                        " SEKISAISU = trim(printf('%05d', CAST(SEKISAISU AS INTEGER) - CAST(?1 AS INTEGER))),"
                        " HIKIATESU = trim(printf('%05d', CAST(HIKIATESU AS INTEGER) - CAST(?1 AS INTEGER)))"
                        " WHERE (location = ?2) AND (PALLEID = ?3)" KX_PRODUCT_KEY("?4"))
            .Bind(1, quantity).Bind(2, location).Bind(3, pallet).Bind(4, key).Run();
        // Read at once, because sqlite3_changes reports on the latest statement and the next
        // UPDATE would replace the number.
        const int changed = sqlite3_changes(m_db);
        // Has to follow the subtraction, as it tests the new HIKIATESU. Loaded 00010 with 00004
        // allocated and 4 consumed becomes 00006 and 00000, and the row returns to '0'.
        Statement(m_db, "UPDATE zaikokanri SET HIKIATEINFO = '0' WHERE (location = ?1) AND (PALLEID = ?2)"
                        KX_PRODUCT_KEY("?3") " AND CAST(HIKIATESU AS INTEGER) = 0")
            .Bind(1, location).Bind(2, pallet).Bind(3, key).Run();
        transaction.Commit();
        // A missing row is not an SQLite error, so the text is composed here. In that case the
        // commit above had no changed row to write.
        if (changed > 0) return true;
        m_strLastError = FormatString("no stock row of %s at %s on %s", key, location, pallet);
        return false;
    });
}

bool CStockDatabase::InitLocations(int group, int crane, int side, int bays, int levels) {
    // The group is the single first digit of a location code, so only 0 to 9 fit. Crane, bay and
    // level have two digits each, and the substr positions below hold only up to 99.
    if (!IsOpen() || group < 0 || group > 9) return false;
    // Everything of the aisle beyond the new size (?1 the level or bay count, ?2 crane, ?3 group).
    struct BeyondSize {
        const char* sql;
        bool byBay;
    };
    static const BeyondSize kBeyondSize[] = {
        {"DELETE FROM tanakanri WHERE CAST(substr(location,7,2) AS INTEGER) > ?1"
         " AND CAST(substr(location,2,2) AS INTEGER) = ?2 AND CAST(substr(location,1,1) AS INTEGER) = ?3", false},
        {"DELETE FROM tanakanri WHERE CAST(substr(location,5,2) AS INTEGER) > ?1"
         " AND CAST(substr(location,2,2) AS INTEGER) = ?2 AND CAST(substr(location,1,1) AS INTEGER) = ?3", true},
        {"DELETE FROM zaikokanri WHERE CAST(substr(location,7,2) AS INTEGER) > ?1"
         " AND CAST(substr(location,2,2) AS INTEGER) = ?2 AND CAST(substr(location,1,1) AS INTEGER) = ?3", false},
        {"DELETE FROM zaikokanri WHERE CAST(substr(location,5,2) AS INTEGER) > ?1"
         " AND CAST(substr(location,2,2) AS INTEGER) = ?2 AND CAST(substr(location,1,1) AS INTEGER) = ?3", true},
    };
    // The rows of the side not named: side 2 and above, or side 1 and below.
    static const char* const kOtherSide[2][2] = {
        {"DELETE FROM tanakanri WHERE CAST(substr(location,4,1) AS INTEGER) > 1"
         " AND CAST(substr(location,1,1) AS INTEGER) = ?1 AND CAST(substr(location,2,2) AS INTEGER) = ?2",
         "DELETE FROM zaikokanri WHERE CAST(substr(location,4,1) AS INTEGER) > 1"
         " AND CAST(substr(location,1,1) AS INTEGER) = ?1 AND CAST(substr(location,2,2) AS INTEGER) = ?2"},
        {"DELETE FROM tanakanri WHERE CAST(substr(location,4,1) AS INTEGER) < 2"
         " AND CAST(substr(location,1,1) AS INTEGER) = ?1 AND CAST(substr(location,2,2) AS INTEGER) = ?2",
         "DELETE FROM zaikokanri WHERE CAST(substr(location,4,1) AS INTEGER) < 2"
         " AND CAST(substr(location,1,1) AS INTEGER) = ?1 AND CAST(substr(location,2,2) AS INTEGER) = ?2"},
    };
    return Reported(m_strLastError, [&] {
        Transaction transaction(m_db);
        // With 10 bays and 5 levels this drops levels above 5 and bays above 10 of this aisle,
        // stock rows included, so that no stock stays at a removed location.
        for (const BeyondSize& beyond : kBeyondSize)
            Statement(m_db, beyond.sql).Bind(1, beyond.byBay ? bays : levels).Bind(2, crane).Bind(3, group).Run();
        int firstSide = 1, lastSide = 2;
        // Naming side 1 or 2 deletes the locations and stock of the opposite side; another value
        // lays out both sides.
        if (side == 1 || side == 2) {
            std::fputs("左右片側指定\n", stdout);
            for (const char* sql : kOtherSide[side == 1 ? 0 : 1]) Statement(m_db, sql).Bind(1, group).Bind(2, crane).Run();
            firstSide = lastSide = side;
        } else {
            std::fputs("左右両方指定\n", stdout);
        }
        // Both statements are prepared once and reused for each location, which saves parsing the
        // SQL thousands of times in a large aisle.
        Statement find(m_db, "SELECT * FROM tanakanri WHERE location = ?1");
        Statement insert(m_db, "INSERT INTO tanakanri VALUES(?1, '0')");
        for (int s = firstSide; s <= lastSide; ++s) {
            for (int bay = 1; bay <= bays; ++bay) {
                for (int level = 1; level <= levels; ++level) {
                    char code[64];
                    // Group 1, crane 2, side 1, bay 3, level 4 gives "10210304", the layout that
                    // the substr calls in these queries take apart.
                    std::snprintf(code, sizeof code, "%d%02d%d%02d%02d", group, crane, s, bay, level);
                    const bool exists = find.Bind(1, code).Step();
                    // SQLite refuses to bind to a statement that was stepped and not reset, so
                    // this must come before the next location's Bind.
                    find.Reset();
                    // An existing location keeps its status, so laying out an aisle again does not
                    // free its occupied places.
                    if (exists) continue;
                    insert.Bind(1, code).Run();
                    insert.Reset();
                }
            }
        }
        transaction.Commit();
        return true;
    });
}

bool CStockDatabase::FindExactStock(const char* group, const char* shocd, const char* shokubun, const char* denno,
                                    const char* denggyo, const char* seqno, const char* quantity, CString& location,
                                    CString& pallet, int mode) {
    if (!IsOpen()) return false;
    return Guarded(m_strLastError, [&] {
        // Mode 0 looks at rows in state '0' only; another mode adds the '2' rows. Only the first
        // result is used, so the oldest arrival wins when several rows fit.
        Statement query(m_db, mode == 0
            ? "SELECT LOCATION, PALLEID, NYUKABI FROM ZAIKOKANRI WHERE SHOCD = ?1 AND shokubun = ?2"
              " AND substr(location,1,1) = ?3 AND denno = ?4 AND DENGGYO = ?5 AND SEQNO = ?6 AND HIKIATEINFO = '0'"
              " AND (CAST(SEKISAISU AS INTEGER) - CAST(HIKIATESU AS INTEGER)) = CAST(?7 AS INTEGER) ORDER BY NYUKABI"
            : "SELECT LOCATION, PALLEID, NYUKABI FROM ZAIKOKANRI WHERE SHOCD = ?1 AND shokubun = ?2"
              " AND substr(location,1,1) = ?3 AND denno = ?4 AND DENGGYO = ?5 AND SEQNO = ?6"
              " AND (HIKIATEINFO = '0' OR HIKIATEINFO = '2')"
              " AND (CAST(SEKISAISU AS INTEGER) - CAST(HIKIATESU AS INTEGER)) = CAST(?7 AS INTEGER) ORDER BY NYUKABI");
        query.Bind(1, shocd).Bind(2, shokubun).Bind(3, group).Bind(4, denno).Bind(5, denggyo).Bind(6, seqno);
        if (query.Bind(7, quantity).Step()) {
            location = query.Text(0);
            pallet = query.Text(1);
            return true;
        }
        // Eight zeros tell the caller that no row fits; after a database error both texts keep
        // their former values.
        location = pallet = "00000000";
        return false;
    });
}

bool CStockDatabase::RefreshFreeCounts() {
    if (!IsOpen()) return false;
    // The emptying's error reaches the planner; the filling's is only answered.
    if (!Reported(m_strLastError, [&] {
            // Emptied first, because the filling adds one row per aisle and a leftover row would
            // make the join return each stock row twice.
            Statement(m_db, "DELETE FROM wk_sorttana").Run();
            return true;
        }))
        return false;
    return Guarded(m_strLastError, [&] {
        // The LEFT JOIN keeps an aisle with no free location and gives it the count 0. Without it
        // the aisle would be absent, and its stock would never become a candidate.
        Statement(m_db, "INSERT INTO WK_SORTTANA (tana, akinum)"
                        " SELECT A.guncrane AS TANA, ifnull(B.mynum, 0) AS AKINUM"
                        " FROM (SELECT substr(location,1,3) AS guncrane FROM tanakanri GROUP BY substr(location,1,3))"
                        " AS A LEFT JOIN (SELECT substr(location,1,3) AS guncrane, count(status) AS mynum"
                        " FROM tanakanri WHERE status = '0' GROUP BY substr(location,1,3))"
                        " AS B ON A.guncrane = B.guncrane")
            .Run();
        return true;
    });
}

void CStockDatabase::MarkRow(const char* sql, const StockRow& row, const char* allocated) {
    // Errors leave here as DatabaseError, so the caller needs a handler and, for several rows, a
    // Transaction.
    Statement update(m_db, sql);
    // Null is meant for kMarkWhole, which has no ?1; with the other two statements an unbound ?1
    // would write NULL to HIKIATESU.
    if (allocated) update.Bind(1, allocated);
    update.Bind(2, row.LOCATION).Bind(3, row.PALLEID).Bind(4, row.SHOCD).Bind(5, row.SHOKUBUN);
    update.Bind(6, row.DENNO).Bind(7, row.DENGGYO).Bind(8, row.SEQNO).Run();
}

bool CStockDatabase::AllocateStock(int group, const char* product, const char* quantity, std::vector<StockRow>& rows,
                                   int& count, int& remaining, int mode) {
    count = 0;
    remaining = 0;
    rows.clear();
    if (!IsOpen()) return false;
    const std::string quantityText = quantity ? quantity : "";
    // The last five of nine digits count: "000000012" gives 12. Null or a text of up to four
    // characters gives 0.
    const int requested = std::atoi(Slice(quantityText.c_str(), quantityText.size(), 4, 5).c_str());
    remaining = requested;
    // The product key of the rows StorePalletProducts writes.
    const std::string shocd = Slice(product ? product : "", product ? std::strlen(product) : 0, 0, 13);
    const char* const shokubun = "  ";
    const std::string denno(13, ' ');
    const char* const denggyo = "  ";
    const char* const seqno = "  ";
    const CString groupText = FormatNumber("%d", group);
    const CString requestedText = FormatNumber("%05d", requested);

    try {
        // Holds the refresh, the search and all marks, so an error midway leaves no row allocated.
        // RefreshFreeCounts and FindExactStock open no transaction of their own and can run inside
        // it.
        Transaction transaction(m_db);
        // Comes before the searches because the candidate queries join the work table and sort by
        // its counts.
        RefreshFreeCounts();

        // A row whose free quantity is the request is taken alone.
        CString location, pallet;
        if (FindExactStock(groupText, shocd.c_str(), shokubun, denno.c_str(), denggyo, seqno, requestedText, location,
                           pallet, mode)) {
            // FindExactStock gives only location and pallet; this reads the full row under the
            // same conditions plus the aisle join. If it finds nothing, the candidates below are
            // tried.
            Statement exact(m_db, mode == 0 ? kExactRowFree : kExactRowFreeOrPieces);
            exact.Bind(1, groupText).Bind(2, location).Bind(3, pallet).Bind(4, requestedText);
            exact.Bind(5, shocd.c_str()).Bind(6, shokubun).Bind(7, denno.c_str()).Bind(8, denggyo).Bind(9, seqno);
            if (exact.Step()) {
                StockRow row = ReadStockRow(exact);
                CopyField(row.ALLOCATED, requestedText);
                // Mode 0 closes the row as a whole. Otherwise its last free pieces go: 10 loaded,
                // 4 allocated and a request for 6 leave all 10 allocated.
                if (mode == 0)
                    MarkRow(kMarkWhole, row, nullptr);
                else
                    MarkRow(kMarkPieces, row, row.SEKISAISU);
                transaction.Commit();
                rows.push_back(row);
                count = 1;
                remaining = 0;
                return true;
            }
        }

        // Otherwise the candidates in loaded-quantity order until the request is covered.
        Statement candidates(m_db, mode == 0 ? kCandidatesFree : kCandidatesFreeOrPieces);
        candidates.Bind(1, groupText).Bind(2, shocd.c_str()).Bind(3, shokubun).Bind(4, denno.c_str());
        candidates.Bind(5, denggyo).Bind(6, seqno);
        // The rows are collected before the first mark, since the updates change the very columns
        // this query filters on.
        std::vector<StockRow> found;
        while (candidates.Step()) found.push_back(ReadStockRow(candidates));
        // Leaving here also rolls back the refreshed counts; remaining still holds the full
        // request.
        if (found.empty()) return false;

        std::vector<StockRow> taken;
        int total = 0;
        for (StockRow& row : found) {
            // A request for 12 meets free quantities 5 and 10. The first row gives 00005 and total
            // is 5; for the second need is 7, total reaches 15, and only 00007 is allocated.
            const int free = std::atoi(row.SEKISAISU) - std::atoi(row.HIKIATESU);
            const int need = requested - total;
            total += free;
            const bool covered = total >= requested;
            const CString allocated = FormatNumber("%05d", covered ? need : free);
            CopyField(row.ALLOCATED, allocated);
            // In mode 0 even the covering row is closed whole. Otherwise a used-up row gets its
            // full load as allocated quantity, and the covering row has just the needed pieces
            // added, so its rest stays available.
            if (mode == 0)
                MarkRow(kMarkWhole, row, nullptr);
            else if (!covered)
                MarkRow(kMarkPieces, row, row.SEKISAISU);
            else
                MarkRow(kAddPieces, row, FormatNumber("%d", need));
            taken.push_back(row);
            if (covered) {
                std::fputs("nTotalsekisai >= atoi(hikiatesu)\n", stdout);
                break;
            }
        }
        // A shortfall still counts as success: a request for 12 with only 5 and 4 free commits
        // both rows, answers true and leaves remaining at 3.
        transaction.Commit();
        rows = std::move(taken);
        count = int(rows.size());
        remaining = total < requested ? requested - total : 0;
        return true;
    } catch (const DatabaseError& e) {
        // The transaction has already rolled back at this point, so the outputs are set to match:
        // nothing allocated and the whole request open.
        m_strLastError = e.what();
        rows.clear();
        count = 0;
        remaining = requested;
        return false;
    }
}

void CStockDatabase::ReserveEmptyLocation(CString& location, int group) {
    location.Empty();
    // An empty location is the sign that nothing was reserved, and each early return below leaves
    // it so.
    if (!IsOpen() || group > 9) return;
    try {
        CString groupText;
        // A negative group leaves the choice to the counts: the group with the most free
        // locations, or the lowest digit on a tie.
        if (group < 0) {
            Statement groups(m_db, "SELECT substr(location,1,1) AS gun, COUNT(location) AS counnum FROM tanakanri"
                                   " WHERE status = '0' GROUP BY substr(location,1,1)"
                                   " ORDER BY COUNT(location) DESC, gun");
            if (!groups.Step()) return;
            groupText = groups.Text(0);
        } else {
            groupText = FormatNumber("%d", group);
        }
        // The crane query's error ends the choice quietly; every other statement's is shown.
        CString crane;
        // Picks the crane with the most free locations in the group: 15 free on crane 02 beat 12
        // on crane 01. Successive reservations thus even out the load between cranes.
        if (!Guarded(m_strLastError, [&] {
                Statement cranes(m_db, "SELECT substr(location,2,2) AS crane, COUNT(location) AS counnum"
                                       " FROM tanakanri WHERE status = '0' AND substr(location,1,1) = ?1"
                                       " GROUP BY substr(location,2,2) ORDER BY COUNT(location) DESC, crane");
                if (!cranes.Bind(1, groupText).Step()) return false;
                crane = cranes.Text(0);
                return true;
            }))
            return;
        // The side is chosen like the crane, by the larger free count and then the lower number.
        Statement sides(m_db, "SELECT substr(location,4,1) AS r_f, COUNT(location) AS counnum FROM tanakanri"
                              " WHERE status = '0' AND substr(location,1,1) = ?1 AND substr(location,2,2) = ?2"
                              " GROUP BY substr(location,4,1) ORDER BY COUNT(location) DESC, r_f");
        if (!sides.Bind(1, groupText).Bind(2, crane).Step()) return;
        const CString side = sides.Text(0);
        // Within the side the lowest bay with a free place wins, and then the lowest level in that
        // bay. Two-digit text sorts like the numbers, and only the first row is read.
        Statement bays(m_db, "SELECT substr(location,5,2) AS bb FROM tanakanri WHERE status = '0'"
                             " AND substr(location,1,1) = ?1 AND substr(location,2,2) = ?2"
                             " AND substr(location,4,1) = ?3 ORDER BY substr(location,5,2)");
        if (!bays.Bind(1, groupText).Bind(2, crane).Bind(3, side).Step()) return;
        const CString bay = bays.Text(0);
        Statement levels(m_db, "SELECT location AS location1 FROM tanakanri WHERE status = '0'"
                               " AND substr(location,1,1) = ?1 AND substr(location,2,2) = ?2"
                               " AND substr(location,4,1) = ?3 AND substr(location,5,2) = ?4"
                               " ORDER BY substr(location,7,2)");
        if (!levels.Bind(1, groupText).Bind(2, crane).Bind(3, side).Bind(4, bay).Step()) return;
        const CString found = levels.Text(0);
        if (found.IsEmpty()) return;
        // Status '3' takes the location out of the '0' rows, so later reservations and the free
        // counts pass it over. The caller's text is filled only after this update succeeded.
        Statement(m_db, "UPDATE tanakanri SET status = '3' WHERE location = ?1").Bind(1, found).Run();
        location = found;
    } catch (const DatabaseError& e) {
        m_strLastError = e.what();
        location.Empty();
        UiMessageBox(m_strLastError.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}
