#pragma once
// The services' own panels share the scene's kit (scene/SceneKit.h) and their
// colours (layout::services); this adds their button and their shading layer.
// Positions are local to the parent, whose centre is the origin (default anchor).
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

namespace lumora::services::panel {

using namespace lumora::layout::services;
using shell::MakeImage;
using shell::MakeObject;
using shell::MakeText;

// The name every close button of an advertising panel carries, so a driver can find it.
inline constexpr char kCloseButtonName[] = "AdCloseButton";

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& label, engine::Color colour,
                           std::function<void()> onClick, int fontSize = 36);
// A full-canvas layer that shades the table and swallows the pointer.
engine::GameObject* Overlay(const std::string& name, engine::GameObject* parent);

}  // namespace lumora::services::panel
