#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "localization/TextRows.h"

// The labels of the options that choose how the cards look and move and how loud the
// game is, in the five languages. Like the game's messages, each key is its Turkish
// wording; the tables hold them after the fixed interface labels.
namespace lumora {

inline constexpr std::size_t kOptionTextCount = 7;
extern const TextRow kOptionTextRows[kOptionTextCount];

namespace optionText {
inline constexpr char Volume[] = "SES";
inline constexpr char FourColourDeck[] = "DÖRT RENK";
inline constexpr char LargeCards[] = "BÜYÜK KARTLAR";
inline constexpr char FullScreen[] = "TAM EKRAN";
inline constexpr char MotionFull[] = "ANİMASYON: TAM";
inline constexpr char MotionShort[] = "ANİMASYON: KISA";
inline constexpr char MotionOff[] = "ANİMASYON: KAPALI";
}  // namespace optionText

// Keeps a label in the current language: shows the text of `key` and shows it again
// whenever the language changes (or the key does).
class LocalizedLabel : public engine::Component {
  public:
    std::string key;
    void LateUpdate() override;
    // Shows the text now.
    void Refresh();

  private:
    std::string shownLanguage_, shownKey_;
};

// Adds the component to the object of `label` and shows `key` at once.
LocalizedLabel* LocalizeLabel(engine::Text* label, std::string_view key);

}  // namespace lumora
