#pragma once
// The 500-step auto test of the benchmarks, made of the real-looking steps of the conversion
// fixtures (every test function, with headers, settings, limits, results and environment items),
// and a translation set of realistic size.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::bench {

inline constexpr std::size_t STEPS = 500;

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline models::autos::AutoWrapper five_hundred_steps() {
    const char* names[] = {"rpe",      "riso",      "loop",        "ileak",
                           "rcd",      "up",        "ures",        "udrop",
                           "hv_adapt", "func_test", "visual_insp", "documentation"};
    std::vector<models::autos::StepHolder> pool;
    models::autos::AutoWrapper result;
    for (const char* name : names) {
        auto wrapper = models::autos::read_auto_wrapper(
            read_text(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
        if (!wrapper) {
            std::fprintf(stderr, "cannot read fixture %s\n", name);
            std::exit(1);
        }
        if (result.auto_.step_holder.empty()) result = *wrapper;
        for (const auto& s : wrapper->auto_.step_holder) pool.push_back(s);
    }
    result.auto_.step_holder.clear();
    for (std::size_t i = 0; result.auto_.step_holder.size() < STEPS; ++i) {
        auto s = pool[i % pool.size()];
        s.step.test_point += " #" + std::to_string(i);  // every step at a position of its own
        result.auto_.step_holder.push_back(std::move(s));
    }
    return result;
}

// Lookups take the same lock and map as with the shipped texts.
inline void set_realistic_translations() {
    std::unordered_map<std::string, std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.emplace("KEY_" + std::to_string(i), "Text " + std::to_string(i));
    texts.emplace("NOT_SPECIFIED", "Not specified");
    texts.emplace("OVERALL_RES", "Overall result");
    lang::set_translations_for_testing(std::move(texts));
}

}  // namespace tvk310_exporter::bench
