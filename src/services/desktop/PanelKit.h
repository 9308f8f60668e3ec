#pragma once
// Small builders for the services' own panels, made of engine objects by code.
// Positions are local to the parent, whose centre is the origin (default anchor).
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"

namespace lumora::services::panel {

inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.72f};
inline constexpr engine::Color kCard{0.98f, 0.96f, 0.90f, 1.0f};
inline constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
inline constexpr engine::Color kAccent{0.85f, 0.18f, 0.16f, 1.0f};
inline constexpr engine::Color kButton{0.16f, 0.45f, 0.28f, 1.0f};
inline constexpr engine::Color kButtonGrey{0.45f, 0.45f, 0.48f, 1.0f};
inline constexpr engine::Color kWhite = engine::Color::White();

// The name every close button of an advertising panel carries, so a driver can find it.
inline constexpr char kCloseButtonName[] = "AdCloseButton";

engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                        engine::Vec2 size);
// A plain coloured rectangle; `blocking` makes it catch the pointer, so nothing
// under it can be pressed.
engine::Image* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, engine::Color colour, bool blocking = false);
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, const std::string& text, int fontSize,
                    engine::Color colour = kInk);
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& label, engine::Color colour,
                           std::function<void()> onClick, int fontSize = 36);
// A full-canvas layer that shades the table and swallows the pointer.
engine::GameObject* Overlay(const std::string& name, engine::GameObject* parent);

}  // namespace lumora::services::panel
