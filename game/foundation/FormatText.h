#pragma once
#include <string>
#include <vector>

// Replaces each {i} of `format` by the i-th argument; a placeholder without an argument, or
// braces around anything but a number, stay as they are.
std::string FormatText(const std::string& format, const std::vector<std::string>& args);
