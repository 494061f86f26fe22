/*
 * Checks that Resources::Find completes a name with its extension and finds nothing for names
 * leading out of the root.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include "data_dir_fixture.h"

namespace pf {
namespace {

TEST(ResourcesTest, FindStaysInsideTheRoot) {
    testing::TempDataDir temp;
    // The root is shared by the whole process, so it is restored at the end.
    const auto saved = Resources::Root();
    Resources::SetRoot(temp.root / "assets");
    testing::WriteText(temp.root / "assets" / "Text" / "Shape1.json", "{}");
    testing::WriteText(temp.root / "secret.json", "{}");

    EXPECT_EQ(Resources::Find("Text/Shape1"), temp.root / "assets" / "Text" / "Shape1.json");
    // The first three names lead to the existing secret.json, so a missing file cannot explain the
    // refusal.
    for (const std::string& outside : {std::string("../secret"), std::string("Text/../../secret"),
                                       (temp.root / "secret").string(), std::string("/etc/hostname")})
        EXPECT_EQ(Resources::Find(outside), std::nullopt) << outside;
    Resources::SetRoot(saved);
}

}  // namespace
}  // namespace pf
