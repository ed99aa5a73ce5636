/*
 * Opens a database file by path for as long as the object lives, runs statements on it and returns
 * results as rows of text. Failed statements are reported through gtest at the call, with the SQL
 * in the message.
 */
#pragma once
// A second connection to a stock database file: fills a test's fixture and reads what the
// operations did.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

class FixtureConnection {
public:
    explicit FixtureConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~FixtureConnection() { sqlite3_close(m_db); }

    void Exec(const std::string& sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
        // ASSERT_EQ leaves only Exec itself; the calling test goes on unless it checks for the
        // failure.
        ASSERT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    }
    Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* stmt = nullptr;
        // On a failed prepare stmt stays null: the loop is skipped, finalizing null does nothing,
        // and the caller gets no rows.
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // SQLite owns the text only until the next step, so it is copied; "<null>" tells
                // NULL from an empty string.
                row.push_back(text ? text : "<null>");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        for (auto& row : Query(sql)) values.push_back(row.at(0));
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};
