/*
 * Sends named events to the analytics provider and subscribes to push tokens once the provider's
 * dependencies are confirmed. Sending is static and needs no component, while the component itself
 * is listed among the running services from Awake until it is destroyed.
 */
#include "services/AnalyticsManager.h"

#include <exception>

#include "log/Log.h"
#include "services/Providers.h"
#include "services/ServiceControllers.h"

namespace lg = lumora::log;
using lumora::services::Analytics;

AnalyticsManager::~AnalyticsManager() {
    auto& running = lumora::services::ServiceControllers::Running();
    if (running.analytics == this) running.analytics = nullptr;
}

void AnalyticsManager::Awake() {
    // The hand end's events go out through this while it exists.
    auto& running = lumora::services::ServiceControllers::Running();
    running.analytics = this;
    running.Attach();
}

void AnalyticsManager::OnDestroy() {
    auto& running = lumora::services::ServiceControllers::Running();
    // Only the registered component removes itself, so a replacement that registered earlier stays
    // listed.
    if (running.analytics == this) {
        running.analytics = nullptr;
        running.DetachIfIdle();
    }
}

void AnalyticsManager::Start() {
    engine::Handle<AnalyticsManager> self(this);
    try {
        // The answer may come after the component is gone, so the handle is tested before anything
        // is touched.
        Analytics().CheckDependencies([self](bool available, const std::string& status) {
            if (!self) return;
            if (!available) {
                lg::error("Could not resolve all analytics dependencies: " + status);
                return;
            }
            // The token is not used: subscribing is what keeps messaging registered.
            lumora::services::Push().SubscribeTokenReceived([](const std::string&) {});
            self->isTokenSubscribed = true;
        });
    } catch (const std::exception& e) {
        lg::warning(std::string("Analytics start-up failed: ") + e.what());
    }
}

void AnalyticsManager::setAnalyticsEvent(const std::string& event_name) {
    lg::info(event_name);
    // Exceptions stop here, so a failed event cannot interrupt callers such as the consent step's
    // failure path.
    try {
        Analytics().LogEvent(event_name);
    } catch (const std::exception& e) {
        lg::warning(std::string("Analytics event not sent: ") + e.what());
    }
}
