#pragma once
// A fresh database of either store kind for one test, on the PostgreSQL server the test command
// starts (tools/pg_test_server.sh) or in a temporary folder.
#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace pf::partner::testing_db {

namespace fs = std::filesystem;

// The PostgreSQL server the test command starts for the run (tools/pg_test_server.sh).
inline const char* PostgresUrl() {
    const char* url = std::getenv("PF_TEST_POSTGRES_URL");
    return url && *url ? url : nullptr;
}

inline std::string RandomName(const char* prefix) {
    std::random_device rd;
    return prefix + std::to_string(rd()) + "_" + std::to_string(rd());
}

// A fresh, empty database of one kind, removed afterwards: a file in a temporary folder, or a new
// database on the test server, so cases never see each other's rows.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind) {
        folder = fs::temp_directory_path() / RandomName("pf-store-");
        fs::create_directories(folder);
        if (kind == "sqlite") {
            url = "sqlite:" + (folder / "partner.sqlite3").string();
            return;
        }
        admin = PQconnectdb(PostgresUrl());
        if (PQstatus(admin) != CONNECTION_OK) {
            error = PQerrorMessage(admin);
            return;
        }
        name = RandomName("pf_store_");
        if (!Admin("CREATE DATABASE " + name)) return;
        url = std::string("postgresql:///") + name + "?host=" + PQhost(admin) + "&port=" + PQport(admin) +
              "&user=" + PQuser(admin);
    }
    ~TestDatabase() {
        if (!name.empty()) Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        if (admin) PQfinish(admin);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Runs a statement on the server as its administrator.
    bool Admin(const std::string& sql) {
        PGresult* r = PQexec(admin, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) error = PQresultErrorMessage(r);
        PQclear(r);
        return ok;
    }
    std::string UrlAs(const std::string& user) const {
        return std::string("postgresql:///") + name + "?host=" + PQhost(admin) + "&port=" + PQport(admin) +
               "&user=" + user;
    }

    fs::path folder;
    std::string url, name, error;
    PGconn* admin = nullptr;
};

}  // namespace pf::partner::testing_db
