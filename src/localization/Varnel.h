#pragma once
#include <string>
#include <string_view>

// Static holder of the current language, the table loaders and a colour-tagged log.
class Varnel {
  public:
    class Localization {
      public:
        // Current language code: "tr", "en", "de", "fr" or "es". Any other code
        // shows English. Set at start-up by LocalizationManager.
        static inline std::string Language = "tr";

        // Builds all five tables on LocalizationManager::instance, which must be set;
        // without one the loaders log an error and do nothing.
        static void LoadAllLocalization();
        static void LoadTrText();
        static void LoadDeText();
        static void LoadEnText();
        static void LoadEsText();
        static void LoadFrText();
    };

    class Debug {
      public:
        // One info line: "<color=NAME>message</color>"; colorID 0..5 is red, blue,
        // orange, yellow, green, black, anything else white.
        static void Log(std::string_view message, int colorID);
        static std::string Tagged(std::string_view message, int colorID);
    };

    class Device {};
};
