#pragma once
#include <CLI/CLI.hpp>

// Checks of option values that say in words what is allowed, instead of printing the limits
// of the number type ("not in range 0.000000 to 1797693...").

// A whole number from `min` up to `max`; `allowed` words the range ("a whole number, 0 or more").
CLI::Validator WholeNumber(long long min, long long max, const std::string& allowed);
// A number above 0 (a factor).
CLI::Validator NumberAboveZero();
// A number from 0 to 1 (a chance, a share).
CLI::Validator NumberZeroToOne();
// A seed: a whole number from 0 to 18446744073709551615 (2^64 - 1), digits only.
CLI::Validator SeedNumber();
