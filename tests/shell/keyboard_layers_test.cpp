#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "boot_fixture.h"
#include "engine/ui/focus_navigator.h"
#include "platform/consent/consent_sdk.h"
#include "platform/consent/desktop_consent.h"
#include "popups/popup_setting.h"
#include "popups/popup_system.h"

namespace pf::testing {
namespace {

// The keyboard in the real app, with the desktop's own consent dialog on screen.
class KeyboardLayers : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        if (const char* old = std::getenv("LC_ALL")) previousLocale = old;
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);  // a region where the dialog asks
        // No double: the boot plugs in the desktop consent tool with the game's dialog.
        ConsentSdk::Set(std::make_unique<NullConsentSdk>());
    }
    void TearDown() override {
        if (previousLocale) ::setenv("LC_ALL", previousLocale->c_str(), 1);
        else ::unsetenv("LC_ALL");
        BootFixture::TearDown();
    }
    void Key(KeyCode key) {
        Input::InjectKey(key);
        Step(2);
    }
    ConsentDialog* Dialog() const {
        auto* tool = dynamic_cast<DesktopConsent*>(&ConsentSdk::Current());
        return tool ? tool->Dialog() : nullptr;
    }
    FocusNavigator* Navigator() const { return engine->FindObjectOfType<FocusNavigator>(); }
    std::string FocusedName() const {
        FocusNavigator* n = Navigator();
        return n && n->Focused() ? n->Focused()->name : std::string();
    }
    // Tabs until the focus is on `name` (a dozen presses at most).
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 12 && FocusedName() != name; ++i) Key(KeyCode::Tab);
        return FocusedName() == name;
    }
    bool SettingsOpen() const {
        PopupSystem* popups = PopupSystem::Instance();
        if (!popups) return false;
        for (const auto& r : popups->popupInfoList)
            if (r->type == PopupType::Setting) return true;
        return false;
    }

    std::optional<std::string> previousLocale;
};

TEST_F(KeyboardLayers, TheConsentDialogIsAnsweredByKeysAndEscOverItLeavesTheSettingsBeneathAlone) {
    Launch();
    ASSERT_GT(StepUntil([&] { return Dialog() != nullptr; }), 0);
    Step(5);
    // Enter before any key only shows the focus; Tab then walks the dialog's buttons.
    Key(KeyCode::Return);
    FocusNavigator* navigator = Navigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->RingShown());
    EXPECT_TRUE(navigator->RingObject()->ActiveInHierarchy());
    EXPECT_FALSE(Dialog()->Answered());
    ASSERT_TRUE(TabTo("AcceptAllButton"));
    Key(KeyCode::Return);
    ASSERT_GE(StepUntilHome(), 0);
    Step(30);
    ASSERT_EQ(Dialog(), nullptr) << "answered";

    // Home: the settings, the privacy entry, "Privacy choices": the dialog opens above the settings.
    Tap("SettingButton");
    Step(40);
    Tap("Btn_Privacy");
    Tap("Btn_PrivacyChoices");
    Step(5);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(SettingsOpen());

    // Esc belongs to the top layer: the dialog waits for its answer and the settings stay.
    Key(KeyCode::Escape);
    Step(30);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_TRUE(SettingsOpen());

    // The focus went to the dialog, not to the settings beneath.
    Key(KeyCode::Tab);
    ASSERT_TRUE(TabTo("DenyAllButton"));
    Key(KeyCode::Space);
    Step(5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(ads->consent) << "the new answer took effect";
    // Now the settings are the top layer and Esc closes them.
    EXPECT_TRUE(SettingsOpen());
    Key(KeyCode::Escape);
    Step(40);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_EQ(ActiveScene(), "GameStartScene");
}

}  // namespace
}  // namespace pf::testing
