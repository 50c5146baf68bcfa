// Property lists: any bytes either parse into a value tree or give an error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Plist.h"

namespace {

// Walks the whole tree through the typed accessors the loaders use.
void visit(const eng::PlistValue& v, int depth) {
    if (depth > 64) return;
    (void)v.asNumber();
    (void)v.asBool();
    (void)v.asString();
    float a = 0, b = 0, c = 0, d = 0;
    (void)eng::plist::parsePair(v.asString(), a, b);
    (void)eng::plist::parseRect(v.asString(), a, b, c, d);
    for (const auto& [key, child] : v.dict()) {
        (void)v.number(key);
        visit(child, depth + 1);
    }
    for (const auto& child : v.array()) visit(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto root = eng::plist::parse(text, &error)) visit(*root, 0);
    return 0;
}
