// One libFuzzer program; PANTHEON_FUZZ_TARGET names the entry it feeds.
#include "fuzz/entries/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Looked up on the first input only; later inputs reuse the pointer.
    static const FuzzEntry entry = FindFuzzEntry(PANTHEON_FUZZ_TARGET);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", PANTHEON_FUZZ_TARGET);
        std::abort();
    }
    const std::string failure = entry(data, size);
    // libFuzzer counts a crash as a finding, so a failure returned as text must end in an abort.
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", PANTHEON_FUZZ_TARGET, failure.c_str());
        std::abort();
    }
    return 0;
}
