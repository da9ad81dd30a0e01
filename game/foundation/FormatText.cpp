/*
 * Copies the format in one left-to-right pass, so braces inside an inserted argument are not
 * expanded again.
 */
#include "game/foundation/FormatText.h"

std::string FormatText(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i);
            // At most three digits pass, so std::stoul cannot overflow: {12} has length 2 and is
            // looked up, {} and {1234} stay text.
            if (close != std::string::npos && close > i + 1 && close - i - 1 < 4) {
                const std::string digits = format.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const std::size_t n = std::stoul(digits);
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}
