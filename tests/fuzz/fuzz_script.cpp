// Headless script parser: bytes as a script; every event it accepts must be one the player can
// carry out without checking again (a finite point for press and drag, times in order).
#include <cmath>
#include <sstream>
#include <string>

#include "app/headless/script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::optional<headless::ScriptError> error;
    const std::vector<headless::ScriptEvent> events = headless::ParseScript(in, error);
    if (error && !events.empty()) fuzz::Fail("a script with an error gave events");
    double last = 0.0;
    for (const headless::ScriptEvent& e : events) {
        if (!std::isfinite(e.time) || e.time < last) fuzz::Fail("an event time out of order or not finite");
        last = e.time;
        if ((e.verb == "press" || e.verb == "drag") && e.args.size() == 2 &&
            (!e.point || !std::isfinite(e.point->x) || !std::isfinite(e.point->y)))
            fuzz::Fail("a press or drag without a finite point");
    }
    return 0;
}
