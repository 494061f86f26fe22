/*
 * Drives a text input field and coin counters on a bare canvas, with no scene loaded. Each test
 * puts its widgets under the fixture's canvas, injects taps, keys or wallet changes, and steps the
 * engine wherever the widgets need a frame to react. The fixture swaps in new user data before a
 * test and unloads it afterwards, so coin totals do not carry over between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/wallet.h"
#include "data/user_data.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "shell/coin_ui_view.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

class HomeWidgets : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UserData::Unload();
        UserData::current = std::make_unique<UserData>();
        canvas = GameObject::CreateUI("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    // The base goes first, so the user data is still there while it tears down.
    void TearDown() override {
        EngineFixture::TearDown();
        UserData::Unload();
    }
    // The handler is attached after SetText, so nothing that call might report can end up in
    // `ended`. A limit of 0 does not cut the text: the test that passes it still reads back
    // "player". `sub` holds one subscription, so use one field per test.
    InputField* Field(int limit) {
        GameObject* g = GameObject::CreateUI("NameField", canvas);
        g->Rect()->sizeDelta = {600, 120};
        g->Rect()->anchoredPosition = {0, 400};
        g->AddComponent<Image>();
        auto* f = g->AddComponent<InputField>();
        f->textComponent = GameObject::CreateUI("Text", g)->AddComponent<Text>();
        f->characterLimit = limit;
        f->SetText("player");
        sub = f->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
        return f;
    }
    GameObject* canvas = nullptr;
    std::vector<std::string> ended;
    Subscription sub;
};

TEST_F(HomeWidgets, FieldEditsWithTypedTextAndEndsOnReturn) {
    InputField* f = Field(8);
    Step();
    Input::InjectTap(f->gameObject());
    Step();
    ASSERT_TRUE(f->IsFocused());
    // Six presses for the six letters of "player"; the comma keeps the Step inside the loop, so
    // each press is handled before the next.
    for (int i = 0; i < 6; ++i) Input::InjectKey(KeyCode::Backspace), Step(2);
    EXPECT_EQ(f->GetText(), "");
    Input::InjectText("Zoë");
    Step();
    Input::InjectText(" Ünal\n");  // the line break is dropped, the limit of 8 characters cuts the rest
    Step();
    // Eight characters but ten bytes in UTF-8, since ë and Ü take two each: a limit counted in
    // bytes would cut the name short.
    EXPECT_EQ(f->GetText(), "Zoë Ünal");
    Input::InjectKey(KeyCode::Backspace);  // removes the whole last character, not one byte of it
    Step(2);
    Input::InjectText("é");
    Step();
    EXPECT_EQ(f->GetText(), "Zoë Ünaé");
    EXPECT_TRUE(ended.empty());
    Input::InjectKey(KeyCode::Return);
    Step(2);
    EXPECT_FALSE(f->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Zoë Ünaé"});
    EXPECT_EQ(f->textComponent->GetText(), "Zoë Ünaé");  // no caret left behind
    Input::InjectText("ignored");
    Step();
    EXPECT_EQ(f->GetText(), "Zoë Ünaé");
}

TEST_F(HomeWidgets, FieldEndsOnEscapeWithTheOldTextAndOnATapElsewhere) {
    InputField* f = Field(0);
    Step();
    Input::InjectTap(f->gameObject());
    Step();
    Input::InjectText("Bob");
    Step();
    Input::InjectKey(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(f->GetText(), "player");
    Input::InjectTap(f->gameObject());
    Step();
    Input::InjectTap(f->gameObject());  // a second tap on the field itself keeps editing
    Step();
    EXPECT_TRUE(f->IsFocused());
    Input::InjectTapAt({270, 900});
    Step();
    // `ended` below gets one entry from Escape and one from the tap outside; the second tap on the
    // field adds none.
    EXPECT_FALSE(f->IsFocused());
    // Unchanged edits still report their text.
    EXPECT_EQ(ended, (std::vector<std::string>{"player", "player"}));
}

TEST_F(HomeWidgets, CoinCountersFollowTheWalletUntilDestroyed) {
    UserData::current->userStatus.coinCount = 42;
    auto counter = [&](const char* name) {
        auto* v = GameObject::CreateUI(name, canvas)->AddComponent<CoinUIView>();
        v->textCoin = v->gameObject()->AddComponent<Text>();
        return v;
    };
    CoinUIView* a = counter("A");
    CoinUIView* b = counter("B");
    Step();
    EXPECT_EQ(a->textCoin->GetText(), "42");
    Wallet::AddCoins(35);
    // 42 + 35 = 77, read without a Step: the counters must change within AddCoins itself.
    EXPECT_EQ(a->textCoin->GetText(), "77");
    EXPECT_EQ(b->textCoin->GetText(), "77");
    Destroy(b->gameObject());
    Step();
    // Only A is left. A counter that stayed subscribed after its object was destroyed would still
    // be called by the next AddCoins.
    EXPECT_EQ(Wallet::CoinsChanged().ListenerCount(), 1);
    Wallet::AddCoins(3);
    EXPECT_EQ(a->textCoin->GetText(), "80");
    Destroy(a->gameObject());
    Step();
    EXPECT_EQ(Wallet::CoinsChanged().ListenerCount(), 0);
}

}  // namespace
}  // namespace pf::testing
