#include "services/desktop/PanelKit.h"

namespace lumora::services::panel {

engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                        engine::Vec2 size) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->SetSize(size);
    obj->SetLocalPosition(pos);
    return obj;
}

engine::Image* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, engine::Color colour, bool blocking) {
    engine::Image* image = Box(name, parent, pos, size)->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = blocking;
    return image;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, const std::string& text, int fontSize, engine::Color colour) {
    engine::Text* label = Box(name, parent, pos, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = colour;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& label, engine::Color colour,
                           std::function<void()> onClick, int fontSize) {
    engine::Image* face = Rect(name, parent, pos, size, colour, true);
    engine::Button* button = face->gameObject()->AddComponent<engine::Button>();
    button->onClick = std::move(onClick);
    // The label keeps clear of the button's edge; a longer one shrinks to fit.
    Label("Label", face->gameObject(), {0, 0}, size - engine::Vec2{24, 8}, label, fontSize, kWhite)->style =
        engine::FontStyle::Bold;
    return button;
}

engine::GameObject* Overlay(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* layer = Box(name, parent, {0, 0}, {1920, 1080});
    engine::Image* shade = layer->AddComponent<engine::Image>();
    shade->color = kShade;
    shade->raycastTarget = true;
    return layer;
}

}  // namespace lumora::services::panel
