#include "engine/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "data_dir_fixture.h"
#include "engine/log.h"

namespace pf {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

  private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(DataDirTest, DefaultFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/share", "/h", "/x/share/pairflow"},
        {"", "/h", "/h/.local/share/pairflow"},
        {nullptr, "/h", "/h/.local/share/pairflow"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(DataDir::Default(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDirTest, OverrideIsCreatedOnFirstUseAndClearingItGoesBackToTheDefault) {
    testing::TempDataDir temp;
    const auto nested = temp.root / "a" / "b";
    DataDir::Set(nested);
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_EQ(DataDir::Path(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(DataDir::File("prefs.json"), nested / "prefs.json");
    EXPECT_EQ(Application::PersistentDataPath(), nested.string());

    EnvVar xdg("XDG_DATA_HOME", (temp.root / "xdg").c_str());
    DataDir::Set({});
    EXPECT_FALSE(DataDir::IsOverridden());
    EXPECT_EQ(DataDir::Path(), temp.root / "xdg" / "pairflow");
    EXPECT_TRUE(std::filesystem::is_directory(temp.root / "xdg" / "pairflow"));
}

TEST(DataDirTest, FolderThatCannotBeMadeIsLoggedOnce) {
    testing::TempDataDir temp;
    testing::WriteText(temp.root / "file", "x");
    LogCapture log;
    DataDir::Set(temp.root / "file" / "data");
    DataDir::Path();
    DataDir::Path();
    int errors = 0;
    for (auto& line : log.Lines()) errors += line.find("Cannot create the data folder") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // Writers then fail on their own instead of writing elsewhere.
    std::string error;
    EXPECT_FALSE(DataDir::WriteAtomically(DataDir::File("x.json"), "{}", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pf
