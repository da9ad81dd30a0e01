#pragma once
#include <string>
#include <utility>

// An entry of a designer-edited list: a label for the editor and a value code only reads.
template <class T> class ListIdGeneric {
  public:
    ListIdGeneric() = default;
    ListIdGeneric(std::string aName, T aValue) : name(std::move(aName)), value_(std::move(aValue)) {}
    std::string name;
    const T& value() const { return value_; }

  private:
    T value_{};
};
