#pragma once
// Calls into the host activity (the app's Java side): static methods named by
// class path, method name and JNI signature. On Android they go through the
// Java VM (JniHost); on the desktop DesktopHost answers the same names. Every
// call is fire-and-forget on the calling thread; a method the host lacks is
// skipped silently. Each call the host takes is reported to the observer.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The engine's own Java activity, which opens links.
inline constexpr const char* kEngineActivityClass = "org/ovenfrolic/engine/EngineActivity";
inline constexpr const char* kOpenUrlMethod = "openURL";
inline constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)V";

// One argument: a Java String, int or boolean, matching the signature's
// "Ljava/lang/String;", "I" and "Z".
using HostArg = std::variant<std::string, int, bool>;

class HostChannel {
public:
    virtual ~HostChannel() = default;

    // The host every call goes to. Default (made on first use): a JniHost when
    // a Java VM was handed over (setJavaVM), else a DesktopHost. nullptr
    // restores a fresh default.
    static void set(std::shared_ptr<HostChannel> host);
    static HostChannel& get();

    // A static method returning void ("(...)V"). Arguments that do not match
    // the signature are a programming error: logged, and nothing is called.
    void callStaticVoid(const std::string& classPath, const std::string& method,
                        const std::string& signature, const std::vector<HostArg>& args = {});
    // A static method returning float ("(...)F"); nothing when the host lacks
    // it (or the arguments do not match).
    std::optional<float> callStaticFloat(const std::string& classPath, const std::string& method,
                                         const std::string& signature,
                                         const std::vector<HostArg>& args = {});

    // The argument as the trace shows it: strings as they are, ints in
    // decimal, booleans as true / false.
    static std::string argText(const HostArg& arg);

protected:
    struct Call {
        const std::string& classPath;
        const std::string& method;
        const std::string& signature;
        const std::vector<HostArg>& args;
    };
    // False when the host lacks the method (nothing was called).
    virtual bool invokeVoid(const Call& call) = 0;
    virtual std::optional<float> invokeFloat(const Call& call) = 0;

private:
    static bool argsMatch(const std::string& signature, const std::vector<HostArg>& args,
                          char returnType);
    static void report(const Call& call, const float* result);
};

// Opens a web or store page through the engine's Java activity.
void openURL(const std::string& url);

}  // namespace eng
