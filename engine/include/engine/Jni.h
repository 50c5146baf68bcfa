#pragma once
// The Java VM the library was loaded by, and static method lookup on it. On
// the desktop there is no VM and every lookup fails. Every local reference
// handed out here is owned by a LocalRef and released by its destructor.

#include <jni.h>

#include <utility>

namespace eng {

// Kept from JNI_OnLoad. nullptr: no VM (desktop).
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();
// The calling thread's environment, attaching the thread to the VM on first
// use (it is detached when the thread ends); nullptr without a VM.
JNIEnv* getJniEnv();

// Owns one JNI local reference.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }
    LocalRef(LocalRef&& o) noexcept
        : env_(std::exchange(o.env_, nullptr)), ref_(std::exchange(o.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& o) noexcept {
        if (this != &o) {
            reset();
            env_ = std::exchange(o.env_, nullptr);
            ref_ = std::exchange(o.ref_, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset() {
        if (env_ != nullptr && ref_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// A static method found on a class: the thread's environment, the class (a
// local reference, released with this object) and the method id.
struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    LocalRef<jclass> classRef;
    jmethodID methodID = nullptr;

    explicit operator bool() const { return methodID != nullptr; }
};

// Looks up a static method by class path ("com/example/Host"), name and JNI
// signature ("(Ljava/lang/String;)V"). Fails (an empty info) without a VM,
// when the class or the method is missing (the lookup's Java exception is
// cleared), or when a Java exception is already pending on this thread (it is
// left for the Java caller; no JNI call is safe meanwhile).
StaticMethodInfo getStaticMethodInfo(const char* classPath, const char* methodName,
                                     const char* signature);

}  // namespace eng
