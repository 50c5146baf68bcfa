#include "DefaultHost.h"

#include "engine/DesktopHost.h"
#include "engine/Jni.h"
#include "engine/JniHost.h"

namespace eng {

// Inside a Java VM (JNI_OnLoad has run) the host is the app's Java side.
std::shared_ptr<HostChannel> makeDefaultHost() {
    if (getJavaVM() != nullptr) return std::make_shared<JniHost>();
    return std::make_shared<DesktopHost>();
}

}  // namespace eng
