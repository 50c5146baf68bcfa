#pragma once
// The host channel through the Java VM set with setJavaVM (Jni.h). A Java
// exception thrown by a host method is not caught here: it stays pending for
// the Java caller, and further calls are skipped until it is handled.

#include "engine/HostChannel.h"

namespace eng {

class JniHost : public HostChannel {
protected:
    bool invokeVoid(const Call& call) override;
    std::optional<float> invokeFloat(const Call& call) override;
};

}  // namespace eng
