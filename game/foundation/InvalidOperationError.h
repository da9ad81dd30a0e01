#pragma once
#include <stdexcept>

// A call that the object's state does not allow (the caller broke a precondition).
class InvalidOperationError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};
