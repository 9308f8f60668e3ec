#pragma once
// The interface components: Image, Text, Button, Slider, InputField.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Sprite.h"

namespace engine {

// A picture filling the object's rectangle, tinted by `color` (alpha included).
// Without a sprite it draws a plain rectangle of the colour.
class Image : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool raycastTarget = true;  // receives the pointer

    // Rectangle size = sprite size in pixels (nothing without a sprite).
    void SetNativeSize();
    void SetAlpha(float a) { color.a = a; }
    bool ReceivesPointer() const override { return raycastTarget; }
    DrawKind drawKind() const final { return DrawKind::Image; }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

// What a single line too wide for its rectangle shows (after any shrinking):
// all of it, sticking out; its end, the start cut away (a text field, which shows
// what is being typed); or its start, cut with "…" (a name plate).
enum class TextOverflow { Visible, KeepEnd, Ellipsis };

// UTF-8 text laid out in the object's rectangle. "\n" breaks a line; with
// `wrap` long lines also break at the rectangle's width. With `shrinkToFit` a text
// that would stick out of the rectangle at fontSize (a line or a word wider than
// it, or more lines than it holds) is drawn at the largest size that fits, so one
// box serves texts of every language.
class Text : public Component {
public:
    std::string text;
    Color color = Color::Black();
    int fontSize = 32;
    TextAlign alignment = TextAlign::MiddleCenter;
    FontStyle style = FontStyle::Normal;
    bool wrap = true;
    bool shrinkToFit = true;
    TextOverflow overflow = TextOverflow::Visible;  // for a text that does not wrap
    bool raycastTarget = false;

    void SetAlpha(float a) { color.a = a; }
    bool ReceivesPointer() const override { return raycastTarget; }
    DrawKind drawKind() const final { return DrawKind::Text; }
};

// Calls `onClick` when clicked while interactable. Needs something that
// receives the pointer on its object (normally an Image).
class Button : public Component, public IPointerClickHandler {
public:
    std::function<void()> onClick;
    bool interactable = true;

    void OnPointerClick(PointerEventData& e) override;
};

// Horizontal slider: pressing or dragging on its rectangle (or on a child that
// receives the pointer) sets the value from the pointer's x; a press on the handle
// grabs it instead, and the drag moves it from where it was. Optional visuals:
// `fill` gets width value * slider width, left-aligned; `handle` is placed at the
// value's x.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    Handle<GameObject> fill;
    Handle<GameObject> handle;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v);               // clamps, notifies when it changed
    void SetValueWithoutNotify(float v);  // clamps, no callback

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;
    void UpdateVisuals();

private:
    void setFromPointer(Vec2 canvasPoint);
    float clampValue(float v) const;
    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // knob centre minus the pointer, while the knob is held
};

// Single-line text entry. Clicking it selects it; while selected it takes text
// input (UTF-8; line breaks and other control characters dropped), Backspace/Delete
// and caret keys, Select-all (the next text typed replaces everything, Backspace or
// Delete clears it, a caret key keeps it), and Enter confirms (`onEndEdit`) and
// deselects; losing the selection also ends the edit. `textComponent`, when set,
// shows the text (or `placeholder` when empty); `selectionMark`, when set, is shown
// while everything is selected.
class InputField : public Component,
                   public IPointerClickHandler,
                   public ITextInputHandler,
                   public IDeselectHandler {
public:
    Handle<Text> textComponent;
    Handle<GameObject> selectionMark;
    std::string placeholder;
    int characterLimit = 0;  // in code points; 0 = none
    bool interactable = true;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string utf8);               // caret to the end, notifies
    int caretPosition() const { return caret_; }  // in code points
    void SetCaretPosition(int codePoint);
    bool allSelected() const { return allSelected_; }
    bool isFocused() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(EditKey key) override;
    void OnDeselect() override;  // ends the edit like Enter
    void RemapReferences(const CloneMap& map) override;
    void Start() override { refresh(); }

private:
    void refresh();
    void selectAll(bool on);
    std::string text_;
    int caret_ = 0;
    bool allSelected_ = false;
};

}  // namespace engine
