/*
 * Finds the JNI environment of the current thread and looks up static Java methods through it.
 * setJavaVM() has to come first; until then getJniEnv() returns null and lookups come back empty.
 * A failed lookup clears the exception it raised, while one already pending is left alone and
 * stops the lookup.
 */
#include "engine/Jni.h"

#include "engine/Log.h"

namespace eng {

namespace {

JavaVM* javaVM = nullptr;

// Threads we attached must detach before they end, or the VM cannot shut down.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    javaVM = vm;
}

JavaVM* getJavaVM() {
    return javaVM;
}

JNIEnv* getJniEnv() {
    if (javaVM == nullptr) return nullptr;
    void* env = nullptr;
    const jint status = javaVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        log("jni: cannot get the thread's environment (error %d)", int(status));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (javaVM->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        log("jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only on threads attached here, so threads that were already attached are not detached by
    // ~ThreadAttachment().
    attachment.vm = javaVM;
    return attached;
}

StaticMethodInfo getStaticMethodInfo(const char* classPath, const char* methodName,
                                     const char* signature) {
    StaticMethodInfo info;
    if (classPath == nullptr || methodName == nullptr || signature == nullptr) return info;
    JNIEnv* env = getJniEnv();
    if (env == nullptr) return info;
    // FindClass may not be called with an exception pending, and clearing it would hide it from
    // its Java caller.
    if (env->ExceptionCheck()) {
        log("jni: a Java exception is pending; %s.%s not called", classPath, methodName);
        return info;
    }
    LocalRef<jclass> cls(env, env->FindClass(classPath));
    if (clearPendingException(env) || !cls) return info;
    jmethodID method = env->GetStaticMethodID(cls.get(), methodName, signature);
    if (clearPendingException(env) || method == nullptr) return info;
    // Filled only once both lookups succeed. env belongs to this thread, so the info must not be
    // passed to another.
    info.env = env;
    info.classRef = std::move(cls);
    info.methodID = method;
    return info;
}

}  // namespace eng
