#pragma once
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/pointer_handler.h"

namespace pf {

class Text;

// A one-line text field. A tap on it starts editing: typed text (the system's text input, so any
// keyboard layout and composed characters work) is appended, Backspace removes the last character,
// Return ends the edit, Escape ends it with the text it had when the edit began, and a press anywhere
// else ends it too. `onEndEdit` is raised with the text each time an edit ends, changed or not.
// The field needs a raycast-target graphic on its object (its background image) to be tapped.
class InputField : public Component, public IPointerHandler {
public:
    Text* textComponent = nullptr;  // shows the text (and the caret while editing)
    Text* placeholder = nullptr;    // optional: shown while the text is empty and not edited
    int characterLimit = 0;         // in characters (code points); 0: no limit
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text without raising anything; it is cut to the limit.
    void SetText(const std::string& value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Code points of a UTF-8 text; invalid bytes count as one each.
    static int CharacterCount(const std::string& s);

private:
    void Append(const std::string& typed);
    void RemoveLastCharacter();
    void EndEdit(bool revert);
    void Refresh();

    std::string text;
    std::string textAtEditStart;
    bool focused = false;
    bool caretVisible = false;
    int activatedFrame = -1;
};

}  // namespace pf
