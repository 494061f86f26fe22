#include "partner/partner_store.h"

#include <openssl/rand.h>

#include "partner/store_postgres.h"
#include "partner/store_sqlite.h"

namespace pf::partner {

std::string NewPartnerId() {
    static const char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";  // 32 characters
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    std::string id = "QP-";
    // 256 is a multiple of 32, so the remainder favours no character. A byte of 200 gives index 8,
    // which is 'A'.
    for (unsigned char b : bytes) id.push_back(kAlphabet[b % 32]);
    return id;
}

std::string DefaultStoreUrl(const std::filesystem::path& dataDir) {
    return "sqlite:" + (dataDir / kDefaultDatabaseFile).string();
}

std::unique_ptr<PartnerStore> OpenPartnerStore(const std::string& url, std::string* error,
                                               const StoreLimits& limits) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<PartnerStore> {
        if (error) *error = why;
        return nullptr;
    };
    if (limits.maxEventsPerDevice < 0) return fail("the bound of events per device cannot be negative");
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) return fail("\"sqlite:\" needs the path of the database file after it");
        return SqliteStore::Open(path, limits, error);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return PostgresStore::Open(url, limits, error);
    return fail("the database \"" + RedactDatabaseUrl(url) +
                "\" is neither sqlite:PATH nor postgresql://USER@HOST/DATABASE");
}

std::string RedactDatabaseUrl(const std::string& url) {
    std::string out = url;
    // postgresql://user:secret@host/... -> postgresql://user@host/...
    const std::size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const std::size_t start = scheme + 3;
        const std::size_t end = out.find_first_of("/?", start);
        const std::size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
        if (at != std::string::npos && at >= start) {
            const std::size_t colon = out.find(':', start);
            if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
        }
    }
    // ...?password=secret&... -> ...?password=***&...
    for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        if (p > 0 && out[p - 1] != '?' && out[p - 1] != '&' && out[p - 1] != ' ') continue;
        const std::size_t value = p + 9;
        const std::size_t end = out.find_first_of("& ", value);
        out.replace(value, (end == std::string::npos ? out.size() : end) - value, "***");
    }
    return out;
}

}  // namespace pf::partner
