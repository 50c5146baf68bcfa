/*
 * Checks a static Java-style call against its signature, hands it to the installed host and tells
 * the observer about it. callStaticVoid() and callStaticFloat() run argsMatch() first, then the
 * host's invoke method, and report() only if that method says the call went through. A mismatch is
 * logged and does not reach the host. One host serves the whole process and is made on first use
 * if none was set.
 */
#include "engine/HostChannel.h"

#include "DefaultHost.h"
#include "engine/Log.h"
#include "engine/Observer.h"

namespace eng {

namespace {

std::shared_ptr<HostChannel>& currentHost() {
    static std::shared_ptr<HostChannel> host;
    return host;
}

// Reads one parameter type at `pos` and moves past it; false for a type the
// channel cannot pass.
bool nextParameter(const std::string& sig, size_t& pos, char& type) {
    if (pos >= sig.size()) return false;
    static const std::string kString = "Ljava/lang/String;";
    if (sig.compare(pos, kString.size(), kString) == 0) {
        type = 's';
        pos += kString.size();
        return true;
    }
    // pos moves even when the type is refused; argsMatch() stops at the first false, so it does
    // not read on from there.
    type = sig[pos++];
    return type == 'I' || type == 'Z';
}

bool argHasType(const HostArg& arg, char type) {
    switch (type) {
        case 's':
            return std::holds_alternative<std::string>(arg);
        case 'I':
            return std::holds_alternative<int>(arg);
        case 'Z':
            return std::holds_alternative<bool>(arg);
        default:
            return false;
    }
}

}  // namespace

void HostChannel::set(std::shared_ptr<HostChannel> host) {
    // A null host makes the next get() build the default one. References from earlier get() calls
    // do not keep the replaced host alive.
    currentHost() = std::move(host);
}

HostChannel& HostChannel::get() {
    std::shared_ptr<HostChannel>& host = currentHost();
    if (!host) host = makeDefaultHost();
    return *host;
}

std::string HostChannel::argText(const HostArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    if (const auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    return std::get<bool>(arg) ? "true" : "false";
}

// Walks parameters and arguments in step, then demands that exactly ')' and the return type
// remain. For (Ljava/lang/String;I)V with a string and an int, pos goes 1, 19, 20, and 20 + 2
// equals the length 22. A missing argument leaves a type where ')' should be; an extra one makes
// nextParameter() read ')' and fail.
bool HostChannel::argsMatch(const std::string& signature, const std::vector<HostArg>& args,
                            char returnType) {
    if (signature.empty() || signature.front() != '(') return false;
    size_t pos = 1;
    for (const HostArg& arg : args) {
        char type = 0;
        if (!nextParameter(signature, pos, type) || !argHasType(arg, type)) return false;
    }
    return pos + 2 == signature.size() && signature[pos] == ')' && signature[pos + 1] == returnType;
}

// result is null for a void call, so the observer can tell it from a float call that returned 0.
void HostChannel::report(const Call& call, const float* result) {
    EngineObserver* o = observer();
    if (o == nullptr) return;
    std::vector<std::string> texts;
    texts.reserve(call.args.size());
    for (const HostArg& arg : call.args) texts.push_back(argText(arg));
    o->onHostCall(call.method, texts, result);
}

void HostChannel::callStaticVoid(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const std::vector<HostArg>& args) {
    if (!argsMatch(signature, args, 'V')) {
        log("host: %s%s does not take these %zu arguments; not called", method.c_str(),
            signature.c_str(), args.size());
        return;
    }
    const Call call{classPath, method, signature, args};
    if (invokeVoid(call)) report(call, nullptr);
}

std::optional<float> HostChannel::callStaticFloat(const std::string& classPath,
                                                  const std::string& method,
                                                  const std::string& signature,
                                                  const std::vector<HostArg>& args) {
    if (!argsMatch(signature, args, 'F')) {
        log("host: %s%s does not take these %zu arguments or return a float; not called",
            method.c_str(), signature.c_str(), args.size());
        return std::nullopt;
    }
    const Call call{classPath, method, signature, args};
    std::optional<float> result = invokeFloat(call);
    if (result) report(call, &*result);
    return result;
}

void openURL(const std::string& url) {
    // The url goes as the single string argument; argsMatch() drops the call if the signature
    // constant does not fit that.
    HostChannel::get().callStaticVoid(kEngineActivityClass, kOpenUrlMethod, kOpenUrlSignature,
                                      {url});
}

}  // namespace eng
