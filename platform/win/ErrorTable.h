// An error enumeration and its messages made from one list, so the two cannot drift apart. A
// room lists its errors once as X(Id, "message") and declares both with
//
//   #define NV_DIB_ERRORS(X) X(None, "decoded") X(TruncatedHeader, "shorter than its header")
//   NV_ERROR_ENUM(DibError, NV_DIB_ERRORS)
//
// which makes `enum class DibError { None, TruncatedHeader }` and `Message(DibError)`, found by
// argument-dependent lookup wherever the enumeration is.
#pragma once

#define NV_ERROR_ENUM_ID_(id, message) id,
#define NV_ERROR_ENUM_CASE_(id, message) \
  case ErrorEnum_::id:                   \
    return message;

#define NV_ERROR_ENUM(Enum, LIST)                \
  enum class Enum { LIST(NV_ERROR_ENUM_ID_) };   \
  constexpr const char* Message(Enum error) {    \
    using ErrorEnum_ = Enum;                     \
    switch (error) { LIST(NV_ERROR_ENUM_CASE_) } \
    return "an error without a message";         \
  }
