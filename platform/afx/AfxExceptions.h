// The platform's exceptions. Memory exhaustion is std::bad_alloc (what operator new throws), shown
// as "Out of memory." where messages are dispatched; an unsupported operation (a control the
// template lacks) ends the dialog.
#pragma once

#include <new>
#include <stdexcept>

class CException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The platform's memory exception is the standard one, so every allocation of the language
// raises it without a replacement operator new.
using CMemoryException = std::bad_alloc;

class CNotSupportedException : public CException {
public:
  CNotSupportedException() : CException("unsupported operation") {}
};
