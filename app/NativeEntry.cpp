#include "app/NativeEntry.h"

#include <jni.h>

#include <memory>

#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "engine/Jni.h"
#include "engine/Texture.h"

namespace {
// One per process, for the life of the process.
std::unique_ptr<AppDelegate> gApplication;
}  // namespace

void nativeInit(int widthPixels, int heightPixels) {
    if (!gApplication) {
        eng::Director::getInstance().setFrameSize(
            {static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
        gApplication = std::make_unique<AppDelegate>();
        gApplication->run();
        return;
    }
    // The drawing context was lost with the old surface: the GPU copies of the
    // pictures are gone, the scene graph is not.
    eng::TextureCache::getInstance().releaseGpuAll();
}

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    eng::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_ovenfrolic_engine_EngineRenderer_nativeInit(JNIEnv* env,
                                                                            jobject renderer,
                                                                            jint width,
                                                                            jint height) {
    (void)env;
    (void)renderer;
    nativeInit(width, height);
}

}  // extern "C"
