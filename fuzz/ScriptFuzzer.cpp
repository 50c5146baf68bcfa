// Runner scripts: any text either parses or is refused naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    runner::Script script;
    std::string error;
    if (runner::Script::parse(text, script, error)) {
        (void)script.takeLeadingRandom();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
