#pragma once
// Analytics events, handed to the host activity by name. A layer only by
// descent: it is never shown or initialised.

#include <string>

#include "engine/Layer.h"

class AnalyticsManager : public eng::Layer {
public:
    // The one instance, created on first use and never deleted.
    static AnalyticsManager* getinstance();

    void SendAnalyticsInfo(const std::string& event);

private:
    AnalyticsManager() = default;
};
