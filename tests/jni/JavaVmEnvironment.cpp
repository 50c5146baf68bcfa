/*
 * Runs a Java VM inside the test process, points the engine's host calls at it, and lets tests
 * read and steer static state on the Java side. SetUp has to come first: it creates the VM, hands
 * it to the engine and fills the JNIEnv pointer that the helpers work through, and TearDown undoes
 * this in a fixed order. The helpers turn Java exceptions into test failures and delete the local
 * references they create, so that localReferenceCount is not disturbed by the measuring itself.
 */
#include "JavaVmEnvironment.h"

#include <jvmti.h>

#include "engine/HostChannel.h"
#include "engine/Jni.h"
#include "engine/JniHost.h"

namespace jnitest {

namespace {

// A JNIEnv belongs to one thread, so this is usable only on the thread that ran SetUp; it is null
// before SetUp and after TearDown.
JNIEnv* mainEnv = nullptr;

// Clears the exception after printing it, because most JNI functions may not be called while one
// is pending. The failure is non-fatal: the caller carries on and must cope with a null or zero
// result.
void failOnException(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

// Returns a local reference that the caller must delete, or null after a recorded failure.
jclass findClass(const char* classPath) {
    jclass cls = env()->FindClass(classPath);
    failOnException(env(), classPath);
    return cls;
}

// Asks Java for the id, since that is what JVMTI reports for a local root. Both references are
// deleted before returning, so they are not counted in the heap walk that follows.
jlong currentThreadId(JNIEnv* e) {
    jclass thread = e->FindClass("java/lang/Thread");
    jobject current = e->CallStaticObjectMethod(
        thread, e->GetStaticMethodID(thread, "currentThread", "()Ljava/lang/Thread;"));
    failOnException(e, "currentThread");
    const jlong id = e->CallLongMethod(current, e->GetMethodID(thread, "getId", "()J"));
    failOnException(e, "getId");
    e->DeleteLocalRef(current);
    e->DeleteLocalRef(thread);
    return id;
}

struct LocalRootCount {
    jlong threadId;
    int count;
};

// Called by JVMTI for each root during the walk. Only JNI locals of the wanted thread count; other
// root kinds and other threads' locals are passed over.
jint JNICALL countLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong,
                            jlong, jlong, jlong*, jlong*, jint, void* user) {
    auto* c = static_cast<LocalRootCount*>(user);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info != nullptr &&
        info->jni_local.thread_id == c->threadId) {
        ++c->count;
    }
    return 0;  // roots only: do not follow what they refer to
}

}  // namespace

void JavaVmEnvironment::SetUp() {
    // The option holds a bare pointer into this string, so the string must live until
    // JNI_CreateJavaVM returns.
    std::string classPathOption = "-Djava.class.path=" + classPath_;
    JavaVMOption options[] = {
        {classPathOption.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},  // JNI misuse is fatal or loud
        {const_cast<char*>("-Xrs"), nullptr},         // leave the test's signals alone
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    void* e = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm_, &e, &args), JNI_OK) << "cannot start a Java VM";
    mainEnv = static_cast<JNIEnv*>(e);
    // The VM is registered before the channel is reset, so that the default host picked next can
    // find it.
    eng::setJavaVM(vm_);
    // As on the device: with a VM, the default host goes through it.
    eng::HostChannel::set(nullptr);
    if (dynamic_cast<eng::JniHost*>(&eng::HostChannel::get()) == nullptr) {
        ADD_FAILURE() << "the default host does not go through the Java VM";
    }
}

void JavaVmEnvironment::TearDown() {
    // The engine lets go of the VM and of the host built on it before the VM is destroyed.
    eng::setJavaVM(nullptr);
    eng::HostChannel::set(nullptr);
    if (vm_ != nullptr) vm_->DestroyJavaVM();
    vm_ = nullptr;
    mainEnv = nullptr;
}

JNIEnv* env() {
    return mainEnv;
}

// Copies the Java array of string arrays into C++ strings. A missing class gives an empty list
// plus a test failure, so an empty result alone does not prove that no call was made.
std::vector<std::vector<std::string>> takeCalls(const char* classPath) {
    std::vector<std::vector<std::string>> calls;
    JNIEnv* e = env();
    jclass cls = findClass(classPath);
    if (cls == nullptr) return calls;
    jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/Object;");
    auto taken = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, take));
    failOnException(e, "takeCalls");
    // The null test covers a takeCalls that threw: its exception is already reported and the loop
    // is skipped.
    for (jsize i = 0; taken != nullptr && i < e->GetArrayLength(taken); ++i) {
        auto call = static_cast<jobjectArray>(e->GetObjectArrayElement(taken, i));
        failOnException(e, "takeCalls");
        std::vector<std::string> parts;
        for (jsize j = 0; j < e->GetArrayLength(call); ++j) {
            auto s = static_cast<jstring>(e->GetObjectArrayElement(call, j));
            failOnException(e, "takeCalls");
            if (s == nullptr) {
                parts.push_back("<null>");
                continue;
            }
            const char* chars = e->GetStringUTFChars(s, nullptr);
            failOnException(e, "takeCalls");
            parts.emplace_back(chars != nullptr ? chars : "");
            e->ReleaseStringUTFChars(s, chars);
            // Each element fetched is a new local reference, so deleting inside the loop keeps
            // their number flat however many calls were recorded.
            e->DeleteLocalRef(s);
        }
        e->DeleteLocalRef(call);
        calls.push_back(std::move(parts));
    }
    e->DeleteLocalRef(taken);
    e->DeleteLocalRef(cls);
    return calls;
}

void setStaticFloat(const char* classPath, const char* field, float value) {
    jclass cls = findClass(classPath);
    env()->SetStaticFloatField(cls, env()->GetStaticFieldID(cls, field, "F"), value);
    failOnException(env(), field);
    env()->DeleteLocalRef(cls);
}

void setStaticBool(const char* classPath, const char* field, bool value) {
    jclass cls = findClass(classPath);
    env()->SetStaticBooleanField(cls, env()->GetStaticFieldID(cls, field, "Z"),
                                 value ? JNI_TRUE : JNI_FALSE);
    failOnException(env(), field);
    env()->DeleteLocalRef(cls);
}

// Returns -1 after recording a failure when JVMTI is unavailable or the walk fails, so callers
// should check for a non-negative count first.
int localReferenceCount() {
    JavaVM* vm = eng::getJavaVM();
    jvmtiEnv* jvmti = nullptr;
    if (vm == nullptr ||
        vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) {
        ADD_FAILURE() << "no JVMTI";
        return -1;
    }
    jvmtiCapabilities caps{};
    // FollowReferences requires the tagging capability, even though nothing is tagged here.
    caps.can_tag_objects = 1;
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = countLocalRoot;
    // The thread id is fetched before the walk starts, because a heap callback may not call JNI
    // functions.
    LocalRootCount count{currentThreadId(env()), 0};
    if (jvmti->AddCapabilities(&caps) != JVMTI_ERROR_NONE ||
        jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        ADD_FAILURE() << "JVMTI cannot walk the heap roots";
        count.count = -1;
    }
    // GetEnv made a JVMTI environment for this call, so it is released on the failure path too.
    jvmti->DisposeEnvironment();
    return count.count;
}

}  // namespace jnitest
