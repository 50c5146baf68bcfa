/*
 * Carries out HostChannel calls through JNI. Each call looks up the class and method, turns the
 * arguments into Java values and invokes the method; a failure in the first two steps reports the
 * call as not made. An exception thrown by the Java method stays pending for the Java code further
 * up the stack.
 */
#include "engine/JniHost.h"

#include <vector>

#include "engine/Jni.h"
#include "engine/Log.h"

namespace eng {

namespace {

// The call's arguments as Java values; the strings are local references,
// released when this goes out of scope (before the class reference).
class JavaArgs {
public:
    JavaArgs(JNIEnv* env, const std::vector<HostArg>& args) {
        values_.reserve(args.size());
        strings_.reserve(args.size());
        for (const HostArg& arg : args) {
            jvalue v{};
            if (const auto* s = std::get_if<std::string>(&arg)) {
                strings_.emplace_back(env, env->NewStringUTF(s->c_str()));
                if (env->ExceptionCheck() || !strings_.back()) {
                    env->ExceptionClear();  // out of memory: the call is dropped
                    // A constructor cannot return a failure, so callers must test ok() before
                    // using values(), which may be short.
                    ok_ = false;
                    return;
                }
                // Borrowed: strings_ owns the reference, so this JavaArgs must outlive the call.
                v.l = strings_.back().get();
            } else if (const auto* i = std::get_if<int>(&arg)) {
                v.i = jint(*i);
            } else {
                v.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
            }
            values_.push_back(v);
        }
    }
    bool ok() const { return ok_; }
    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

private:
    std::vector<LocalRef<jstring>> strings_;
    std::vector<jvalue> values_;
    bool ok_ = true;
};

void noteException(JNIEnv* env, const std::string& method) {
    // While it stays pending, getStaticMethodInfo() refuses further calls on this thread.
    if (env->ExceptionCheck()) log("host: %s threw; left to the Java caller", method.c_str());
}

}  // namespace

bool JniHost::invokeVoid(const Call& call) {
    StaticMethodInfo info =
        getStaticMethodInfo(call.classPath.c_str(), call.method.c_str(), call.signature.c_str());
    if (!info) return false;
    JavaArgs args(info.env, call.args);
    if (!args.ok()) return false;
    info.env->CallStaticVoidMethodA(info.classRef.get(), info.methodID, args.values());
    noteException(info.env, call.method);
    // Also true when the method threw: it was called, so HostChannel still reports it.
    return true;
}

std::optional<float> JniHost::invokeFloat(const Call& call) {
    StaticMethodInfo info =
        getStaticMethodInfo(call.classPath.c_str(), call.method.c_str(), call.signature.c_str());
    if (!info) return std::nullopt;
    JavaArgs args(info.env, call.args);
    if (!args.ok()) return std::nullopt;
    const jfloat result =
        info.env->CallStaticFloatMethodA(info.classRef.get(), info.methodID, args.values());
    noteException(info.env, call.method);
    return float(result);
}

}  // namespace eng
