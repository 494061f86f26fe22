#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pf {

// The player's language. Texts are written in English in the code and looked up in the gettext catalogue
// of the language in force (built by msgfmt from po/); a text the catalogue lacks shows in English.
// Catalogues are read by our own reader of the .mo format, so the game needs no generated system locale
// and can switch languages while it runs without touching the process environment.
class I18n {
public:
    struct Language {
        const char* code;      // "fr"
        const char* nativeName;  // "Français"
    };
    // The preference that keeps the player's choice: a language code, or "system" for the environment's.
    static constexpr const char* kLanguageKey = "language";
    // English first; the others are the catalogues po/ ships.
    static const std::vector<Language>& Languages();

    // The language the environment asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set and
    // not empty, reduced to its language ("de_AT.UTF-8" -> "de"); "en" when that is none we ship.
    static std::string FromEnvironment();
    static std::string FromLocaleName(std::string_view localeName);

    // Makes `code` the language in force ("" or "system": the environment's). Returns false, and keeps
    // English, when its catalogue is missing or damaged.
    static bool Use(const std::string& code);
    static const std::string& Current();
    // Bumped on every change, so cached renderings of translated texts know to redo themselves.
    static int Generation();

    static const std::string& Translate(const std::string& msgid);
    // Whether the catalogue in force has the text (English has none).
    static bool Has(const std::string& msgid);
    // A template with numbered holes, "{0}" and "{1}", filled after translation, so a translator can
    // move them ("Level {0}" -> "Niveau {0}").
    static std::string Format(const std::string& msgid, std::initializer_list<std::string> args);
    // Fills the holes of a template that is already in the right language.
    static std::string FillTemplate(const std::string& pattern, const std::vector<std::string>& args);

    // Where the catalogues are: $PF_LOCALEDIR, else locale/ next to the program (the build tree), else
    // ../share/locale from it (an installed game), else the build tree this program came from.
    static void SetExecutableDir(const std::filesystem::path& dir);
    static std::optional<std::filesystem::path> CatalogueFile(const std::string& code);

    // Parses the bytes of a .mo file. Nullopt when they are not a well-formed catalogue.
    static std::optional<std::unordered_map<std::string, std::string>> ParseMo(std::string_view bytes);

    static void Reset();  // English, for tests
};

// Marks a text for the catalogue without translating it where it stands (a table's initialiser).
#define N_(text) text
// The shorthand every label and caption uses.
inline const std::string& Tr(const std::string& msgid) { return I18n::Translate(msgid); }
inline std::string TrFormat(const std::string& msgid, std::initializer_list<std::string> args) {
    return I18n::Format(msgid, args);
}

}  // namespace pf
