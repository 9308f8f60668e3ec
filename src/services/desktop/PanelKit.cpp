/*
 * Assembles a button or a shading layer from the shared scene kit's pieces, under the parent the
 * caller passes in.
 */
#include "services/desktop/PanelKit.h"

namespace lumora::services::panel {

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& label, engine::Color colour,
                           std::function<void()> onClick, int fontSize) {
    engine::Image* face = MakeImage(name, parent, pos, size, colour);
    // Presses land on the face image, so it must be a raycast target for the click handler on the
    // same object to fire.
    face->raycastTarget = true;
    engine::Button* button = shell::AddClick(face->gameObject(), std::move(onClick));
    // The label keeps clear of the button's edge; a longer one shrinks to fit.
    MakeText("Label", face->gameObject(), {0, 0}, size - engine::Vec2{24, 8}, label, fontSize,
             kWhite)
        ->style = engine::FontStyle::Bold;
    return button;
}

engine::GameObject* Overlay(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* layer = MakeObject(name, parent, {0, 0}, {1920, 1080});
    shell::AddImage(layer, kShade, true);
    return layer;
}

}  // namespace lumora::services::panel
