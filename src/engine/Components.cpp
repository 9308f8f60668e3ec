/*
 * Turns pointer, text and key events into a value or a text, brings the linked visuals up to date
 * and then calls the callbacks, so a callback sees finished state. Slider changes its value only
 * through SetValueWithoutNotify, which clamps and redraws. InputField stores UTF-8 bytes but
 * counts its caret and limit in code points, so positions go through byteOfCodePoint before the
 * text is cut or extended.
 */
#include "engine/Components.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"

namespace engine {

// --- Image -----------------------------------------------------------------

void Image::SetNativeSize() {
    if (sprite && gameObject()) {
        gameObject()->SetSize(
            {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
    }
}

// --- Button ----------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    if (interactable && onClick) onClick();
}

// --- Slider ----------------------------------------------------------------

float Slider::clampValue(float v) const {
    // The limits may be given in either order, but std::clamp needs the lower one first. NaN is
    // replaced beforehand because it fails every comparison and would pass through the clamp.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Equal limits would divide by zero. Reversed limits work: from 10 to 0, value 4 gives (4 - 10) /
// (0 - 10) = 0.6.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = clampValue(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // The comparison uses the clamped value: asking for 5 when the value is already at a maximum
    // of 1 notifies nobody.
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Slider::setFromPointer(Vec2 canvasPoint) {
    GameObject* o = gameObject();
    if (!o || !interactable) return;
    // The inverse matrix brings the point into the slider's own space, so a moved, scaled or
    // rotated slider still works.
    Vec2 local = o->worldMatrix().Inverse().Apply(canvasPoint);
    Vec2 lo = o->rectMin(), hi = o->rectMax();
    float w = hi.x - lo.x;
    // With a rectangle from -100 to 100 and no grab offset, local x 50 gives 150 / 200 = 0.75. A
    // slider without width gives 0, which is minValue.
    float n = w > 0 ? std::clamp((local.x + grabOffset_ - lo.x) / w, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Cleared on each press, so an earlier grab of the knob cannot shift a press on the track.
    grabOffset_ = 0.0f;
    GameObject* o = gameObject();
    GameObject* h = handle.Get();
    if (o && h && h->activeInHierarchy()) {
        // A press on the knob grabs it where it is: it moves with the drag that
        // follows, without first jumping to the pointer.
        const Vec2 local = o->worldMatrix().Inverse().Apply(e.position);
        // The knob's local position is taken as its centre in slider space, so the handle should
        // be a direct child with a central pivot.
        const Vec2 knob = h->localPosition();
        const Vec2 half = h->size() * 0.5f;
        if (std::abs(local.x - knob.x) <= half.x && std::abs(local.y - knob.y) <= half.y) {
            // Knob at 20 and pointer at 26 give -6; dragging to 46 then puts the knob at 40. The
            // press alone changes no value.
            grabOffset_ = knob.x - local.x;
            return;
        }
    }
    setFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    setFromPointer(e.position);
}

void Slider::UpdateVisuals() {
    GameObject* o = gameObject();
    if (!o) return;
    float n = normalizedValue();
    float w = o->size().x;
    float left = o->rectMin().x;
    if (GameObject* f = fill.Get()) {
        // The fill is a child centred vertically; left edge on the slider's left edge.
        f->SetAnchor({o->pivot().x, f->anchor().y});
        // With the pivot on its left edge, the fill grows only to the right.
        f->SetPivot({0.0f, f->pivot().y});
        f->SetSize({w * n, f->size().y});
        f->SetLocalPosition({left, f->localPosition().y});
    }
    if (GameObject* h = handle.Get()) {
        h->SetAnchor({o->pivot().x, h->anchor().y});
        h->SetLocalPosition({left + w * n, h->localPosition().y});
    }
}

// Passes both links through the clone map so that a copied slider can drive its own children.
void Slider::RemapReferences(const CloneMap& map) {
    fill = map.Map(fill);
    handle = map.Map(handle);
}

// --- InputField ------------------------------------------------------------

namespace {
// Byte offset of code point `cp` in a UTF-8 string (clamped to the end).
size_t byteOfCodePoint(const std::string& s, int cp) {
    // Each step passes one lead byte and then its continuation bytes (10xxxxxx). In "aéb", code
    // point 2 starts at byte 3 because "é" takes two bytes.
    size_t i = 0;
    for (int n = 0; i < s.size() && n < cp; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

int codePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}
}  // namespace

bool InputField::isFocused() const {
    return gameObject() && Input::Selected() == gameObject();
}

// Notifies even when the text is unchanged, and does not apply characterLimit, which restricts
// typed text only.
void InputField::SetText(std::string utf8) {
    text_ = std::move(utf8);
    caret_ = codePoints(text_);
    selectAll(false);
    refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::SetCaretPosition(int codePoint) {
    caret_ = std::clamp(codePoint, 0, codePoints(text_));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!interactable || !gameObject()) return;
    Input::SetSelected(gameObject());
    caret_ = codePoints(text_);
    selectAll(false);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!interactable) return;
    std::string add;
    for (char c : utf8) {
        // The unsigned cast matters: bytes of multi-byte characters are 0x80 and above, and as
        // signed chars they would fail the control-character test.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) add.push_back(c);
    }
    // Checked before the selection is replaced, so input made only of control characters does not
    // erase the selected text.
    if (add.empty()) return;
    if (allSelected_) {
        // Typing over a selection replaces it.
        text_.clear();
        caret_ = 0;
        selectAll(false);
    }
    if (characterLimit > 0) {
        int room = characterLimit - codePoints(text_);
        // Room can be negative when SetText stored a text longer than the limit.
        if (room <= 0) return;
        // Cuts between code points, never inside one: with room for 2, "éab" keeps the 3 bytes of
        // "éa".
        if (codePoints(add) > room) add.resize(byteOfCodePoint(add, room));
    }
    if (add.empty()) return;
    text_.insert(byteOfCodePoint(text_, caret_), add);
    caret_ += codePoints(add);
    refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::OnEditKey(EditKey key) {
    if (!interactable) return;
    int len = codePoints(text_);
    bool changed = false;
    if (key == EditKey::SelectAll) {
        if (len > 0) selectAll(true);
        return;
    }
    // Keys other than Backspace and Delete drop the selection and still do their normal work
    // below, so Left also moves the caret.
    if (allSelected_) {
        selectAll(false);
        if (key == EditKey::Backspace || key == EditKey::Delete) {
            text_.clear();
            caret_ = 0;
            refresh();
            if (onValueChanged) onValueChanged(text_);
            return;
        }
    }
    switch (key) {
        case EditKey::Backspace:
            if (caret_ > 0) {
                // Removes all bytes of the code point before the caret: in "aé" with the caret at
                // 2, bytes 1 and 2 go.
                size_t from = byteOfCodePoint(text_, caret_ - 1),
                       to = byteOfCodePoint(text_, caret_);
                text_.erase(from, to - from);
                --caret_;
                changed = true;
            }
            break;
        case EditKey::Delete:
            if (caret_ < len) {
                size_t from = byteOfCodePoint(text_, caret_),
                       to = byteOfCodePoint(text_, caret_ + 1);
                text_.erase(from, to - from);
                changed = true;
            }
            break;
        case EditKey::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case EditKey::Right:
            caret_ = std::min(len, caret_ + 1);
            break;
        case EditKey::LineStart:
            caret_ = 0;
            break;
        case EditKey::LineEnd:
            caret_ = len;
            break;
        case EditKey::SelectAll:
            break;
        case EditKey::Enter:
            // Deselecting ends the edit (OnDeselect calls onEndEdit).
            if (isFocused()) {
                Input::SetSelected(nullptr);
            } else if (onEndEdit) {
                // An unfocused field gets no OnDeselect from this key, so the callback is made
                // directly.
                onEndEdit(text_);
            }
            return;
    }
    if (changed) {
        refresh();
        if (onValueChanged) onValueChanged(text_);
    }
}

void InputField::OnDeselect() {
    selectAll(false);
    if (onEndEdit) onEndEdit(text_);
}

// Sets the flag and its mark together so that they cannot disagree.
void InputField::selectAll(bool on) {
    allSelected_ = on;
    if (GameObject* mark = selectionMark.Get()) mark->SetActive(on);
}

void InputField::refresh() {
    // The placeholder goes only to the visible component; text_ stays empty, so callbacks never
    // receive it.
    if (Text* t = textComponent.Get()) t->text = text_.empty() ? placeholder : text_;
}

void InputField::RemapReferences(const CloneMap& map) {
    textComponent = map.Map(textComponent);
    selectionMark = map.Map(selectionMark);
}

}  // namespace engine
