/*
 * Small builders stacked on one another: MakeImage and MakeText start from MakeObject, and
 * MakeButton is a MakeImage with a click action and a MakeText child. All but MakeObject return
 * the component rather than its object, which gameObject() gives.
 */
#include "shell/SceneBuild.h"

namespace lumora::shell {

engine::GameObject* MakeObject(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 anchor) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name), parent);
    // The position below is measured from this anchor: {0, 0} is the parent's centre by default,
    // but its corner with kCanvasAnchor.
    o->SetAnchor(anchor);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    return o;
}

engine::Image* MakeImage(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size, engine::Color color, engine::Vec2 anchor) {
    engine::Image* img = MakeObject(std::move(name), parent, pos, size, anchor)
                             ->AddComponent<engine::Image>();
    img->color = color;
    // Plain pictures let the pointer through, so decoration over a button does not swallow its
    // presses.
    img->raycastTarget = false;
    return img;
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

engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, std::string label, std::function<void()> onClick,
                           engine::Vec2 anchor) {
    engine::Image* img = MakeImage(std::move(name), parent, pos, size,
                                   engine::Color{0.93f, 0.86f, 0.62f, 1.0f}, anchor);
    // Turns MakeImage's setting back on, since the button is pressed through this picture.
    img->raycastTarget = true;
    engine::Button* b = img->gameObject()->AddComponent<engine::Button>();
    b->onClick = std::move(onClick);
    MakeText("Text", img->gameObject(), {0, 0}, size, std::move(label), 34,
             engine::Color{0.16f, 0.12f, 0.08f, 1.0f});
    return b;
}

}  // namespace lumora::shell
