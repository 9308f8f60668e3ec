/*
 * Makes the scene's objects in layers. MakeObject gives a named object its place and size,
 * AddImage and AddClick put a component on an object that already exists, and the other builders
 * combine these and return the part the caller goes on to adjust. A press needs both a click
 * component and an image that takes the pointer, so the button builders set up the two together,
 * while plain images, pictures and selection marks let presses through.
 */
#include "scene/SceneKit.h"

#include "scene/Art.h"
#include "scene/Layout.h"

namespace lumora::shell {

namespace options = lumora::layout::options;

engine::GameObject* MakeObject(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 anchor) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name), parent);
    o->SetAnchor(anchor);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    return o;
}

engine::Image* MakeImage(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size, engine::Color color, engine::Vec2 anchor) {
    return AddImage(MakeObject(std::move(name), parent, pos, size, anchor), color, false);
}

engine::Image* MakePicture(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, engine::SpritePtr sprite, engine::Color color) {
    engine::Image* img = MakeImage(std::move(name), parent, pos, size, color);
    img->sprite = std::move(sprite);
    return img;
}

// The pointer flag is written either way, so the result does not depend on the component's
// default.
engine::Image* AddImage(engine::GameObject* o, engine::Color color, bool receivesPointer) {
    engine::Image* img = o->AddComponent<engine::Image>();
    img->color = color;
    img->raycastTarget = receivesPointer;
    return img;
}

engine::Button* AddClick(engine::GameObject* o, std::function<void()> onClick) {
    engine::Button* b = o->AddComponent<engine::Button>();
    b->onClick = std::move(onClick);
    return b;
}

engine::Text* MakeText(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                       engine::Vec2 size, std::string text, int fontSize, engine::Color color,
                       engine::Vec2 anchor) {
    engine::Text* t =
        MakeObject(std::move(name), parent, pos, size, anchor)->AddComponent<engine::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

// The line starts empty, and the caller sets its text afterwards, as MakeChoiceLabel does.
engine::Text* MakeLine(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                       engine::Vec2 size, int fontSize, engine::Color color,
                       engine::TextAlign align, engine::FontStyle style) {
    engine::Text* t = MakeText(std::move(name), parent, pos, size, "", fontSize, color);
    t->alignment = align;
    t->style = style;
    t->wrap = false;
    return t;
}

engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, std::string label, std::function<void()> onClick,
                           engine::Vec2 anchor) {
    engine::Image* img = MakeImage(std::move(name), parent, pos, size,
                                   engine::Color{0.93f, 0.86f, 0.62f, 1.0f}, anchor);
    // MakeImage has just made an image that ignores the pointer; without this the click added next
    // would never be reached.
    img->raycastTarget = true;
    engine::Button* b = AddClick(img->gameObject(), std::move(onClick));
    MakeText("Text", img->gameObject(), {0, 0}, size, std::move(label), 34,
             engine::Color{0.16f, 0.12f, 0.08f, 1.0f});
    return b;
}

engine::GameObject* MakeChoiceButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                                     engine::Vec2 size, std::function<void()> onClick) {
    engine::GameObject* b = MakeObject(std::move(name), parent, pos, size);
    // The picture is made for the button's size in whole units; the casts drop any fraction, so a
    // width of 150.5 asks for 150.
    AddImage(b, options::kControl, true)->sprite =
        art::Button(static_cast<int>(size.x), static_cast<int>(size.y));
    AddClick(b, std::move(onClick));
    return b;
}

// The box is taken from the choice's present size, so resizing the choice later leaves the label
// as it was.
engine::Text* MakeChoiceLabel(engine::GameObject* choice, const std::string& text, int fontSize) {
    engine::Text* t = MakeLine("Text", choice, {0, 0}, choice->size() - options::kButtonLabelInset,
                               fontSize, options::kControlText);
    t->text = text;
    return t;
}

// The frame is 24 units larger than the choice both ways and centred on it, so it stands out 12 on
// each side: a 100 by 60 choice gets a 124 by 84 frame.
engine::Image* MakeSelectionMark(engine::GameObject* choice) {
    const engine::Vec2 size = choice->size() + engine::Vec2{24, 24};
    engine::GameObject* mark = MakeObject("Selected", choice, {0, 0}, size);
    // Later siblings are drawn on top, so first place puts the mark behind the label even when the
    // label was made before it.
    mark->SetSiblingIndex(0);
    engine::Image* img = AddImage(mark, options::kMark, false);
    img->sprite = art::HighlightFrame(static_cast<int>(size.x), static_cast<int>(size.y));
    // Only the alpha is cleared; the colour stays, so showing the mark takes no more than raising
    // the alpha.
    img->color.a = 0;
    return img;
}

// The box spans exactly from kCaptionLeft to kCaptionRight: edges at -400 and -100 would give a
// centre of -250 and a width of 300. `row` is the height of the box's centre.
engine::Text* MakeRowCaption(engine::GameObject* content, float row, const char* name) {
    return MakeLine(name, content, {(options::kCaptionLeft + options::kCaptionRight) / 2, row},
                    {options::kCaptionRight - options::kCaptionLeft, 70}, 34, options::kCaption,
                    engine::TextAlign::MiddleRight);
}

}  // namespace lumora::shell
