/*
 * Edits one line of UTF-8 text at its end. A tap or ActivateInputField begins an edit and
 * remembers the text; Update then feeds in each frame's typing and keys, and every way out goes
 * through EndEdit, which raises onEndEdit. Refresh carries the state to the text and placeholder
 * objects, so it has to follow a change of text, focus or caret.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/text.h"

namespace pf {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx; skipping them counts characters
// instead of bytes.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Keeps printable text only: control characters (line breaks, tabs) have no place in a one-line field.
std::string Printable(const std::string& s) {
    // Bytes from 0x80 up pass, which keeps multi-byte characters whole; this relies on the loop's
    // unsigned char.
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
    return out;
}

// The first `limit` code points of `s`.
std::string CutToCharacters(const std::string& s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Cuts only where a character begins: "aéb" with limit 2 stops at byte 3 and gives "aé".
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

constexpr float kCaretBlink = 0.53f;

}  // namespace

int InputField::CharacterCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::SetText(const std::string& value) {
    text = Printable(value);
    if (characterLimit > 0) text = CutToCharacters(text, characterLimit);
    Refresh();
}

void InputField::Start() { Refresh(); }

void InputField::ActivateInputField() {
    // A second tap during an edit must not replace textAtEditStart, or Escape would lose the
    // original text.
    if (focused) return;
    focused = true;
    textAtEditStart = text;
    activatedFrame = static_cast<int>(Time::frameCount());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (focused) EndEdit(false);
}

void InputField::OnPointerClick() { ActivateInputField(); }

void InputField::Append(const std::string& typed) {
    std::string add = Printable(typed);
    if (add.empty()) return;
    if (characterLimit > 0) {
        int room = characterLimit - CharacterCount(text);
        if (room <= 0) return;
        add = CutToCharacters(add, room);
    }
    text += add;
}

void InputField::RemoveLastCharacter() {
    if (text.empty()) return;
    // Steps back to the character's first byte: in "aé" from byte 2 to byte 1, leaving "a".
    std::size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
}

void InputField::EndEdit(bool revert) {
    // Focus is cleared before the event, so a listener that deactivates the field does not end the
    // edit twice. Refresh also comes first, so it cannot run over what a listener shows.
    focused = false;
    if (revert) text = textAtEditStart;
    Refresh();
    std::string result = text;  // a listener may change the field
    onEndEdit.Raise(result);
}

void InputField::Update() {
    if (!focused) return;
    bool changed = false;
    // Typing is taken before Return is looked at, so characters arriving in the same frame are
    // part of the result.
    const std::string& typed = Input::TextInput();
    if (!typed.empty()) {
        Append(typed);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        RemoveLastCharacter();
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        EndEdit(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    // A press elsewhere ends the edit; the press that started it does not.
    if (Input::GetMouseButtonDown(0) && static_cast<int>(Time::frameCount()) != activatedFrame) {
        GameObject* hit = Input::HitObject(Input::PointerPosition());
        bool onSelf = false;
        // Walks up the parents, so a press on a child of the field counts as its own.
        for (GameObject* g = hit; g; g = g->Parent())
            if (g == gameObject()) onSelf = true;
        if (!onSelf) {
            EndEdit(false);
            return;
        }
    }
    // Shown for the first 0.53 s of each 1.06 s: at 1.3 s the remainder is 0.24, so visible.
    // Refresh runs only when the caret flips or the text was edited.
    bool caret = std::fmod(Time::unscaledTime(), 2.0 * kCaretBlink) < kCaretBlink;
    if (changed || caret != caretVisible) {
        caretVisible = caret;
        Refresh();
    }
}

void InputField::OnDisable() {
    if (focused) EndEdit(false);
}

void InputField::Refresh() {
    if (textComponent) textComponent->translate = false;  // what the player typed
    if (textComponent) textComponent->SetText(focused && caretVisible ? text + "|" : text);
    if (placeholder && placeholder->gameObject())
        placeholder->gameObject()->SetActive(text.empty() && !focused);
}

}  // namespace pf
