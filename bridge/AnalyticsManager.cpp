/*
 * Sends named analytics events to the host activity through one shared object.
 */
#include "bridge/AnalyticsManager.h"

#include <memory>

#include "bridge/HostActivity.h"
#include "engine/HostChannel.h"
#include "engine/Log.h"

AnalyticsManager* AnalyticsManager::getinstance() {
    // The constructor is private, so make_shared could not call it; new inside this member
    // function can.
    static std::shared_ptr<AnalyticsManager> instance = [] {
        eng::log("creating shared instance.........");
        return std::shared_ptr<AnalyticsManager>(new AnalyticsManager());
    }();
    return instance.get();
}

void AnalyticsManager::SendAnalyticsInfo(const std::string& event) {
    eng::HostChannel::get().callStaticVoid(kHostActivityClass, "SendAnalyticsInfo",
                                           "(Ljava/lang/String;)V", {event});
}
