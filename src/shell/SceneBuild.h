#pragma once
// Small builders for the scene made by code. Positions are local to the parent's
// anchor point: children of the canvas use the bottom-left anchor (kCanvasAnchor)
// so their position is a canvas coordinate; children of other objects default to
// the parent's centre.
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"

namespace lumora::shell {

inline constexpr engine::Vec2 kCanvasAnchor{0.0f, 0.0f};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};

engine::GameObject* MakeObject(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 anchor = kCentre);
engine::Image* MakeImage(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size, engine::Color color, engine::Vec2 anchor = kCentre);
engine::Text* MakeText(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                       engine::Vec2 size, std::string text, int fontSize, engine::Color color,
                       engine::Vec2 anchor = kCentre);
// A rounded button with a centred label (child "Text").
engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, std::string label, std::function<void()> onClick,
                           engine::Vec2 anchor = kCentre);

}  // namespace lumora::shell
