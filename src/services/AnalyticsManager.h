#pragma once
// The three analytics events and the push-messaging subscription. Nothing else is sent.
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"

class AnalyticsManager : public engine::Component {
public:
    // Set when the analytics SDK's dependencies are usable and the token handler is on.
    bool isTokenSubscribed = false;

    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager&) = delete;
    ~AnalyticsManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Logs the event name and sends an event of that name. Safe with no component.
    static void setAnalyticsEvent(const std::string& event_name);
};
