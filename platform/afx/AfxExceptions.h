// The platform's exceptions. Memory exhaustion is std::bad_alloc (what operator new throws), shown
// as "Out of memory." where messages are dispatched; every other platform exception carries the
// text the user is shown when it escapes a message handler.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

class CException : public std::runtime_error {
public:
  // `message` is what the user is told when the exception escapes a message handler.
  explicit CException(std::u16string_view message)
      : std::runtime_error(Narrow(message)), m_message(message) {}

  const std::u16string& ReportText() const { return m_message; }

private:
  // what() keeps the message readable in a log; only ASCII survives the narrowing.
  static std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }

  std::u16string m_message;
};

// The platform's memory exception is the standard one, so every allocation of the language
// raises it without a replacement operator new.
using CMemoryException = std::bad_alloc;

// An operation the platform cannot do, such as binding a control the dialog's template lacks.
class CNotSupportedException : public CException {
public:
  CNotSupportedException() : CException(u"An unsupported operation was attempted.") {}
};
