// The command line: the input is the arguments, separated by zero bytes, read and never run.
#include "app/CommandLine.h"
#include "fuzz/entries/FuzzEntries.h"

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {
// More arguments than any real command line has.
constexpr size_t kMaxArguments = 64;
// Longer runs of digits in a message are limits of a number type, not words ("not in range
// 0.000000 to 1797693..."), unless the input itself held them. 2^64 - 1 has 20 digits.
constexpr size_t kMaxDigitsInAMessage = 20;

// The longest run of digits in the text that the input does not hold too.
size_t LongestUntypedDigits(const std::string& text, const std::string& input) {
    size_t longest = 0;
    for (size_t i = 0; i < text.size();) {
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j - i > longest && input.find(text.substr(i, j - i)) == std::string::npos) longest = j - i;
        i = j == i ? i + 1 : j;
    }
    return longest;
}
} // namespace

std::string FuzzCommandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"pantheon"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < kMaxArguments; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() && args.size() < kMaxArguments) args.push_back(std::move(current));
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const CommandLineParse parsed = ParseCommandLine(static_cast<int>(args.size()), argv.data(), out, err);
    if (parsed.run && parsed.exitCode != 0) return "a run to do, with an exit code already";
    if (!parsed.run && parsed.exitCode != 0 && err.str().empty()) return "refused without a word";
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (LongestUntypedDigits(err.str(), input) > kMaxDigitsInAMessage)
        return "an error prints a number nobody typed: " + err.str();
    return {};
}
