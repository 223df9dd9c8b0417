// Lookups against a bare hash-map find of the same upper-cased key; loading and switching.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "lang/databases.hpp"
#include "lang/lookup.hpp"

namespace lang = tvk310_exporter::lang;

namespace {

// Makes the build folder the working directory before any translation set is loaded.
void in_build_folder() { std::filesystem::current_path(TVK_BINARY_DIR); }

// Loads the English map directly and finds a key that is already upper-cased: the bare cost that
// tr is measured against.
void BM_bare_find(benchmark::State& state, const char* upper_key) {
    in_build_folder();
    const auto map = lang::load_translations(lang::Language::ENG).value();
    const std::string key = upper_key;
    for (auto _ : state) {
        // The key is opaque to the optimiser, so each round hashes it as a lookup must.
        benchmark::DoNotOptimize(key);
        // The iterator is kept from the optimiser too, so the find cannot be dropped.
        auto it = map.find(key);
        benchmark::DoNotOptimize(it);
    }
}

// Given the lower-case form of the key that the matching bare_find gets in upper case.
void BM_tr(benchmark::State& state, const char* key) {
    in_build_folder();
    lang::set_language(lang::Language::ENG);
    for (auto _ : state) benchmark::DoNotOptimize(lang::tr(key));
}

// Several threads looking texts up at once, as the GTK thread and an export do.
void BM_tr_threads(benchmark::State& state, const char* key) {
    // A static local is initialised once even when four threads enter together, so the folder and
    // language are set a single time.
    static const bool ready = (in_build_folder(), lang::set_language(lang::Language::ENG), true);
    benchmark::DoNotOptimize(ready);
    for (auto _ : state) benchmark::DoNotOptimize(lang::tr(key));
}

void BM_try_tr(benchmark::State& state, const char* key) {
    in_build_folder();
    lang::set_language(lang::Language::ENG);
    for (auto _ : state) benchmark::DoNotOptimize(lang::try_tr(key));
}

void BM_tr_or_original(benchmark::State& state, const char* key) {
    in_build_folder();
    lang::set_language(lang::Language::ENG);
    for (auto _ : state) benchmark::DoNotOptimize(lang::tr_or_original(key));
}

// Loads the German set each round and does not install it.
void BM_load_translations(benchmark::State& state) {
    in_build_folder();
    for (auto _ : state) benchmark::DoNotOptimize(lang::load_translations(lang::Language::GER));
}

// Alternates German and English, so every iteration really changes the language.
void BM_set_language(benchmark::State& state) {
    in_build_folder();
    bool german = false;
    for (auto _ : state) {
        german = !german;
        lang::set_language(german ? lang::Language::GER : lang::Language::ENG);
    }
}

}  // namespace

// Each bare_find registration sits beside a tr registration of the same key, which tr gets in
// lower case where the pair differs.
BENCHMARK_CAPTURE(BM_bare_find, found, "NOT_SPECIFIED");
BENCHMARK_CAPTURE(BM_tr, found, "not_specified");
BENCHMARK_CAPTURE(BM_bare_find, alias_key, "MEAS");
BENCHMARK_CAPTURE(BM_tr, through_alias, "meas");
BENCHMARK_CAPTURE(BM_bare_find, missing, "NO_SUCH_KEY");
BENCHMARK_CAPTURE(BM_tr, missing, "no_such_key");
BENCHMARK_CAPTURE(BM_bare_find, found_long, "ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH");
BENCHMARK_CAPTURE(BM_tr, found_long, "ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH");
// Variants only tr sees: a key in quotes and a missing key with a non-ASCII letter.
BENCHMARK_CAPTURE(BM_tr, quoted, "\"not_specified\"");
BENCHMARK_CAPTURE(BM_tr, missing_non_ascii, "nicht_übersetzt");
// Four threads at once; real time, since CPU time summed over threads would hide any waiting.
BENCHMARK_CAPTURE(BM_tr_threads, found, "not_specified")->Threads(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_try_tr, found, "not_specified");
BENCHMARK_CAPTURE(BM_tr_or_original, found, "not_specified");
BENCHMARK_CAPTURE(BM_tr_or_original, missing, "no_such_key");
BENCHMARK(BM_load_translations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_set_language)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
