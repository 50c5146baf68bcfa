#pragma once
// A host that writes down every call the game makes (class path, method,
// signature, arguments) and answers random numbers from a list. Methods named
// in `lacking` behave as missing on the host. Installed for its lifetime
// through HostScope.

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/HostChannel.h"

namespace hosttest {

struct HostCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const HostCall& c) {
    os << c.classPath << "." << c.method << c.signature;
    for (const std::string& a : c.args) os << " \"" << a << "\"";
    return os;
}

class RecordingHost : public eng::HostChannel {
public:
    std::vector<HostCall> calls;
    std::deque<float> randoms;  // answered in order; 0 when empty
    std::set<std::string> lacking;

protected:
    bool invokeVoid(const Call& call) override { return record(call); }
    std::optional<float> invokeFloat(const Call& call) override {
        if (!record(call)) return std::nullopt;
        if (randoms.empty()) return 0.f;
        const float v = randoms.front();
        randoms.pop_front();
        return v;
    }

private:
    bool record(const Call& call) {
        if (lacking.count(call.method) != 0) return false;
        HostCall c{call.classPath, call.method, call.signature, {}};
        for (const eng::HostArg& a : call.args) c.args.push_back(argText(a));
        calls.push_back(std::move(c));
        return true;
    }
};

// Makes a RecordingHost the current host until it goes out of scope.
class HostScope {
public:
    HostScope() : host_(std::make_shared<RecordingHost>()) { eng::HostChannel::set(host_); }
    ~HostScope() { eng::HostChannel::set(nullptr); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
    RecordingHost& operator*() const { return *host_; }
    RecordingHost* operator->() const { return host_.get(); }

private:
    std::shared_ptr<RecordingHost> host_;
};

}  // namespace hosttest
