/*
 * Settles on a language, loads its gettext catalogue and keeps it in one process-wide state that
 * later lookups read. Use drives the load: CatalogueFile finds the file, ReadCatalogue takes it in
 * whole, ParseMo turns the bytes into a map, and a failure at any of these steps ends in English.
 * Translate, Has and Format then work from that map. SetExecutableDir has to run before Use for
 * the folders near the program to be searched. Nothing locks the state, so a language change must
 * not overlap a lookup on another thread.
 */
#include "engine/i18n.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/log.h"

namespace pf {
namespace {

struct State {
    std::string current = "en";
    int generation = 0;
    // Empty while English is in force, since the msgids are the English texts.
    std::unordered_map<std::string, std::string> catalogue;
    std::filesystem::path executableDir;
};

// Built on the first call, so it also works from another file's static initialiser.
State& S() {
    static State s;
    return s;
}

// A catalogue is a few hundred texts; anything much larger is not ours.
constexpr std::size_t kMaxCatalogueBytes = 4 << 20;

// Copies the four bytes with memcpy because an offset taken from the file may be unaligned. The
// remaining length is found by subtraction after the first test, so a huge `at` cannot wrap round
// and pass.
std::optional<std::uint32_t> Word(std::string_view bytes, std::size_t at, bool swap) {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    std::uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    if (swap) w = __builtin_bswap32(w);
    return w;
}

// One (length, offset) entry of a string table; the string must lie inside the file and end in NUL.
std::optional<std::string_view> TableString(std::string_view bytes, std::uint32_t table, std::uint32_t i,
                                            bool swap) {
    // The sum is 64-bit because both numbers can come from the file and could overflow 32 bits.
    // With a table at 28, entry 2 starts at 44: length at 44, offset at 48.
    const std::uint64_t at = std::uint64_t(table) + std::uint64_t(i) * 8;
    if (at + 8 > bytes.size()) return std::nullopt;
    auto len = Word(bytes, std::size_t(at), swap), off = Word(bytes, std::size_t(at) + 4, swap);
    if (!len || !off) return std::nullopt;
    // The extra 1 is the closing NUL: offset 100 with length 5 needs 106 bytes, and byte 105 must
    // be zero. The range test has to come before the indexing.
    if (std::uint64_t(*off) + *len + 1 > bytes.size() || bytes[*off + *len] != '\0') return std::nullopt;
    return bytes.substr(*off, *len);
}

std::optional<std::string> ReadCatalogue(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(p, ec);
    if (ec || size > kMaxCatalogueBytes) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(size, '\0');
    in.read(bytes.data(), std::streamsize(size));
    // A file that shrank after its size was taken is refused, not parsed half empty.
    if (std::size_t(in.gcount()) != size) return std::nullopt;
    return bytes;
}

}  // namespace

const std::vector<I18n::Language>& I18n::Languages() {
    static const std::vector<Language> list{
        {"en", "English"}, {"fr", "Français"}, {"de", "Deutsch"}, {"es", "Español"}};
    return list;
}

// Cuts at the first of "_", "." or "@" and lower-cases the rest: "FR@euro" gives "fr", while
// "C.UTF-8" gives "c", which is not in the list and so becomes "en".
std::string I18n::FromLocaleName(std::string_view name) {
    std::string lang(name.substr(0, name.find_first_of("_.@")));
    for (char& c : lang) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& l : Languages())
        if (lang == l.code) return lang;
    return "en";
}

// The first variable with a value decides, even if its language is not in the list: LC_ALL=it with
// LANG=fr gives English, not French.
std::string I18n::FromEnvironment() {
    // POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return FromLocaleName(v);
    return "en";
}

void I18n::SetExecutableDir(const std::filesystem::path& dir) { S().executableDir = dir; }

// The first root that holds the file wins. Use does not go on to a later root if that file turns
// out damaged.
std::optional<std::filesystem::path> I18n::CatalogueFile(const std::string& code) {
    const std::filesystem::path rel = std::filesystem::path(code) / "LC_MESSAGES" / "pairflow.mo";
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("PF_LOCALEDIR"); env && *env) roots.emplace_back(env);
    if (!S().executableDir.empty()) {
        roots.push_back(S().executableDir / "locale");
        roots.push_back((S().executableDir / ".." / "share" / "locale").lexically_normal());
    }
#ifdef PF_BUILD_LOCALEDIR
    roots.emplace_back(PF_BUILD_LOCALEDIR);
#endif
    std::error_code ec;
    for (const auto& root : roots)
        if (std::filesystem::is_regular_file(root / rel, ec)) return root / rel;
    return std::nullopt;
}

std::optional<std::unordered_map<std::string, std::string>> I18n::ParseMo(std::string_view bytes) {
    // Read unswapped, because the magic number is what tells whether the file has this machine's
    // byte order.
    auto magic = Word(bytes, 0, false);
    if (!magic) return std::nullopt;
    bool swap;
    if (*magic == 0x950412deu) swap = false;
    else if (*magic == 0xde120495u) swap = true;
    else return std::nullopt;
    auto revision = Word(bytes, 4, swap), count = Word(bytes, 8, swap), originals = Word(bytes, 12, swap),
         translations = Word(bytes, 16, swap);
    if (!revision || !count || !originals || !translations || (*revision >> 16) != 0) return std::nullopt;
    // Each text takes 8 bytes in each of two tables, so 1000 texts need at least 16000 bytes.
    // Checking this first keeps a wild count from driving the reserve below.
    if (std::uint64_t(*count) * 16 > bytes.size()) return std::nullopt;
    std::unordered_map<std::string, std::string> map;
    map.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto id = TableString(bytes, *originals, i, swap), text = TableString(bytes, *translations, i, swap);
        // One bad entry rejects the whole catalogue, so a partly translated map never comes out of
        // a damaged file.
        if (!id || !text) return std::nullopt;
        if (id->empty()) continue;  // the header
        // Plural entries hold their forms NUL-separated; the singular is what our texts use.
        std::string_view singularId = id->substr(0, id->find('\0'));
        std::string_view singular = text->substr(0, text->find('\0'));
        // An untranslated entry is left out, so Translate falls back to the English text instead
        // of showing a blank.
        if (!singular.empty()) map.emplace(std::string(singularId), std::string(singular));
    }
    return map;
}

bool I18n::Use(const std::string& requested) {
    std::string code = requested.empty() || requested == "system" ? FromEnvironment() : requested;
    bool known = false;
    for (const auto& l : Languages()) known = known || code == l.code;
    // An unknown code is not a failure: it gives English and returns true. False is kept for a
    // listed language whose catalogue cannot be loaded.
    if (!known) code = "en";
    std::unordered_map<std::string, std::string> catalogue;
    bool ok = true;
    if (code != "en") {
        auto file = CatalogueFile(code);
        auto bytes = file ? ReadCatalogue(*file) : std::nullopt;
        auto parsed = bytes ? ParseMo(*bytes) : std::nullopt;
        if (parsed) {
            catalogue = std::move(*parsed);
        } else {
            Log::Warning(file ? "The " + code + " catalogue is damaged; the game shows English"
                              : "No " + code + " catalogue is installed; the game shows English");
            code = "en";
            ok = false;
        }
    }
    // Reloading the same language still counts as a change, as its texts may differ. Only English
    // to English, with both catalogues empty, leaves the generation alone.
    if (code != S().current || !catalogue.empty() || !S().catalogue.empty()) {
        S().current = code;
        S().catalogue = std::move(catalogue);
        ++S().generation;
    }
    return ok;
}

const std::string& I18n::Current() { return S().current; }
int I18n::Generation() { return S().generation; }

bool I18n::Has(const std::string& msgid) { return S().catalogue.count(msgid) != 0; }

// The result refers either to `msgid` itself or into the catalogue. Copy it if `msgid` is a
// temporary or if the text must outlast the next Use or Reset.
const std::string& I18n::Translate(const std::string& msgid) {
    if (S().catalogue.empty()) return msgid;
    auto it = S().catalogue.find(msgid);
    return it == S().catalogue.end() ? msgid : it->second;
}

std::string I18n::Format(const std::string& msgid, std::initializer_list<std::string> args) {
    return FillTemplate(Translate(msgid), std::vector<std::string>(args));
}

// Works in one pass, so braces inside an argument are not filled again. "{0} of {1}" with "3" and
// "10" gives "3 of 10". A hole without an argument vanishes, and "{10}" stays as written because a
// hole has a single digit.
std::string I18n::FillTemplate(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i + 1])) &&
            pattern[i + 2] == '}') {
            std::size_t n = std::size_t(pattern[i + 1] - '0');
            if (n < args.size()) out += args[n];
            // Skips the digit; the loop's own increment then passes the closing brace.
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

void I18n::Reset() {
    S().current = "en";
    S().catalogue.clear();
    ++S().generation;
}

}  // namespace pf
