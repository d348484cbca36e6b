#pragma once
#include "platform/os/Strings.h"

#include <exception>
#include <utility>

// The class library's exception: what a handler raises and the loop shows.
class Exception : public std::exception {
public:
  explicit Exception(AnsiString AMessage) : Message(std::move(AMessage)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};

// Raised when a file cannot be opened, read or written.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};
