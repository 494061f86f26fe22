/*
 * Checks how the game picks its language and turns English text into it: from the environment,
 * through the catalogue I18n::Use loads, to what Tr, TrFormat and a Text label show. The English
 * text is itself the lookup key, so a text without an entry comes back unchanged. Catalogues for
 * the reader tests are built byte by byte and then damaged one field at a time. The chosen
 * language and the environment belong to the whole process, so the fixture resets the one and a
 * scope guard restores the other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/i18n.h"
#include "engine/ui/text.h"

namespace pf {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which differs from setting it to "". The
    // name is kept as a bare pointer for the destructor, so it must outlive the guard; the callers
    // pass literals.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // getenv points into the environment, which the setenv below may change, so the old value
        // is copied first.
        if (const char* old = std::getenv(name)) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

class I18nTest : public ::testing::Test {
protected:
    void TearDown() override { I18n::Reset(); }
};

TEST_F(I18nTest, TheLanguageComesFromTheFirstSetOfLcAllLcMessagesAndLang) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *expected;
    };
    // The language is the part before the underscore, in lower case: "DE_de" gives "de". In the
    // third row LC_ALL wins, so the result is "es" though the other two are set.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "fr"},
        {"es_MX", "fr_FR", "de_DE", "es"},
        {"", "", "fr_BE.UTF-8@euro", "fr"},  // empty counts as unset
        {nullptr, nullptr, "it_IT.UTF-8", "en"},  // a language we do not ship
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "DE_de", "de"},
    };
    for (const Case& c : cases) {
        // Each case sets or removes all three variables, so the locale of the machine running the
        // test can't leak in.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(I18n::FromEnvironment(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(I18nTest, EachShippedCatalogueLoadsAndTranslatesAndFillsTemplates) {
    struct Case {
        const char* code;
        const char* next;
        const char* level;
    };
    for (const Case& c : {Case{"fr", "SUIVANT", "Niveau 7"}, Case{"de", "WEITER", "Level 7"},
                          Case{"es", "SIGUIENTE", "Nivel 7"}}) {
        ASSERT_TRUE(I18n::Use(c.code)) << c.code;
        EXPECT_EQ(I18n::Current(), c.code);
        EXPECT_EQ(Tr("NEXT"), c.next);
        EXPECT_EQ(TrFormat("Level {0}", {"7"}), c.level);
        EXPECT_EQ(Tr("a text nobody wrote"), "a text nobody wrote");
    }
    EXPECT_TRUE(I18n::Use("en"));
    EXPECT_EQ(Tr("NEXT"), "NEXT");
    EXPECT_FALSE(I18n::Has("NEXT"));
    // An unknown code is English, not an error the player sees.
    EXPECT_TRUE(I18n::Use("xx"));
    EXPECT_EQ(I18n::Current(), "en");
}

TEST_F(I18nTest, ALabelFollowsALanguageChangeWhileItIsUp) {
    Text label, level, name;
    label.SetText("NEXT");
    level.SetFormat("Level {0}", {"12"});
    name.SetText("NEXT");
    name.translate = false;  // a name the player typed
    ASSERT_TRUE(I18n::Use("fr"));
    EXPECT_EQ(label.Shown(), "SUIVANT");
    EXPECT_EQ(level.Shown(), "Niveau 12");
    EXPECT_EQ(level.GetText(), "Level 12");  // the English stays for the log and for tests
    EXPECT_EQ(name.Shown(), "NEXT");
    ASSERT_TRUE(I18n::Use("es"));
    EXPECT_EQ(label.Shown(), "SIGUIENTE");
    EXPECT_EQ(level.Shown(), "Nivel 12");
    level.SetText("plain");
    EXPECT_EQ(level.Shown(), "plain");
}

TEST_F(I18nTest, TemplatesTakeTheirHolesInAnyOrderAndIgnoreStrayBraces) {
    EXPECT_EQ(I18n::FillTemplate("{1} of {0}", {"a", "b"}), "b of a");
    EXPECT_EQ(I18n::FillTemplate("{0}{0}", {"x"}), "xx");
    // Argument 5 does not exist and becomes nothing, while the unclosed brace is copied as it is.
    EXPECT_EQ(I18n::FillTemplate("{5} and {", {"x"}), " and {");
    EXPECT_EQ(I18n::FillTemplate("{x}", {"x"}), "{x}");
}

// A hand-made catalogue: header plus one entry, in either byte order.
std::string MakeMo(bool bigEndian) {
    auto word = [bigEndian](std::uint32_t w) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char(bigEndian ? (w >> (24 - 8 * i)) & 0xff : (w >> (8 * i)) & 0xff);
        return s;
    };
    const std::string header = "Content-Type: text/plain; charset=UTF-8\n", id = "NEXT", text = "WEITER";
    // Layout: 28-byte head, two tables of 2 entries (16 bytes each), then the strings.
    const std::uint32_t strings = 28 + 16 + 16;
    std::string out = word(0x950412de) + word(0) + word(2) + word(28) + word(44) + word(0) + word(0);
    // The id table holds length and offset pairs: the header's empty id at 60, then "NEXT" with
    // length 4 at 61. Lengths leave out the closing zero.
    out += word(0) + word(strings) + word(std::uint32_t(id.size())) + word(strings + 1);
    const std::uint32_t tr = strings + 1 + std::uint32_t(id.size()) + 1;
    out += word(std::uint32_t(header.size())) + word(tr) + word(std::uint32_t(text.size())) +
           word(tr + std::uint32_t(header.size()) + 1);
    // The strings must follow in the order the offsets assume. The zeros are added as characters,
    // since a "\0" literal would append nothing.
    out += std::string(1, '\0') + id + '\0' + header + '\0' + text + '\0';
    return out;
}

TEST_F(I18nTest, TheCatalogueReaderTakesWellFormedFilesAndRefusesDamagedOnes) {
    for (bool big : {false, true}) {
        auto map = I18n::ParseMo(MakeMo(big));
        ASSERT_TRUE(map) << big;
        // The header, stored under the empty id, does not count as a translation.
        ASSERT_EQ(map->size(), 1u);
        EXPECT_EQ(map->at("NEXT"), "WEITER");
    }
    const std::string good = MakeMo(false);
    auto set = [](std::string s, std::size_t at, std::uint32_t w) {
        for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char((w >> (8 * i)) & 0xff);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the id table, byte 36 is the length of "NEXT" and byte 40 its offset. With length 5 the
    // string would end at 61 + 5 = 66, where the header's "C" stands instead of a zero. The major
    // revision is the upper 16 bits, here 2.
    const Case damaged[] = {
        {"empty", ""},
        {"not a catalogue", std::string(64, 'x')},
        {"cut in its head", good.substr(0, 20)},
        {"cut in its strings", good.substr(0, good.size() - 3)},
        {"a count beyond the file", set(good, 8, 0x7fffffff)},
        {"a table beyond the file", set(good, 12, 0xfffffff0)},
        {"a string beyond the file", set(good, 28 + 8 + 4, 0xfffffff0)},
        {"a string without its end", set(good, 28 + 8, 5)},
        {"an unknown major revision", set(good, 4, 0x00020000)},
    };
    for (const Case& c : damaged) EXPECT_FALSE(I18n::ParseMo(c.bytes)) << c.what;
}

TEST_F(I18nTest, ADamagedOrMissingCatalogueLeavesTheGameInEnglish) {
    const auto dir = std::filesystem::temp_directory_path() / ("pf-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "de" / "LC_MESSAGES");
    std::ofstream(dir / "de" / "LC_MESSAGES" / "pairflow.mo") << "garbage";
    std::filesystem::create_directories(dir / "fr" / "LC_MESSAGES" / "pairflow.mo");  // a folder in its place
    {
        ScopedEnv env("PF_LOCALEDIR", dir.c_str());
        // Unlike an unknown code, a damaged catalogue makes Use return false. It also ends the
        // search: the build's own German catalogue is not used instead.
        EXPECT_FALSE(I18n::Use("de"));
        EXPECT_EQ(I18n::Current(), "en");
        EXPECT_EQ(Tr("NEXT"), "NEXT");
        // A folder is skipped like a missing file: the build's own catalogue is found behind it.
        EXPECT_TRUE(I18n::Use("fr"));
        EXPECT_EQ(Tr("NEXT"), "SUIVANT");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pf
