/*
 * Builds the validators that the subcommands attach to their number options. Each one reads the
 * option's whole text itself and returns an empty string to accept it, or a sentence that says
 * what is allowed and repeats what was typed.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The whole text read as a finite number, or false.
bool ReadNumber(const std::string& text, double& out) {
    // Reading must stop exactly at the end, so "1.5x" is refused. from_chars also accepts "inf"
    // and "nan", which is why the value is tested for being finite.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

CLI::Validator WholeNumber(long long min, long long max, const std::string& allowed) {
    // The limits and the wording are captured by value, since the validator is used after this
    // call has ended.
    return CLI::Validator(
        [min, max, allowed](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Both limits are allowed values. A number too large for long long sets an error code
            // and gets the same message as one out of range.
            if (ec == std::errc() && ptr == end && value >= min && value <= max) return {};
            return "must be " + allowed + ", not \"" + text + "\"";
        },
        allowed);
}

CLI::Validator NumberAboveZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            // 0.5 passes; 0, -1 and "abc" do not.
            if (ReadNumber(text, value) && value > 0) return {};
            return "must be a number above 0 (1 changes nothing), not \"" + text + "\"";
        },
        "a number above 0");
}

CLI::Validator NumberZeroToOne() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            if (ReadNumber(text, value) && value >= 0 && value <= 1) return {};
            return "must be a number from 0 to 1, not \"" + text + "\"";
        },
        "a number from 0 to 1");
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Read as an unsigned 64-bit number because seeds above the signed limit are valid;
            // 18446744073709551616, one past the top, is reported as out of range and refused.
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            // from_chars takes no sign for an unsigned number, so "-1" fails here.
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (!text.empty() && ec == std::errc() && ptr == end) return {};
            return "must be a whole number from 0 to 18446744073709551615 (2^64 - 1), not \"" + text + "\"";
        },
        "a whole number from 0 to 2^64 - 1");
}
