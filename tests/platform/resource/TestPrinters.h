// How the resource tests name and print their cases and error ids in gtest's output.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "resource/Resource.h"

namespace norvale::test {

// "HeaderSize 0" -> "HeaderSize_0": gtest names allow only letters, digits and underscores.
template <typename Case>
std::string WhatName(const testing::TestParamInfo<Case>& param) {
  std::string name;
  for (const char* c = param.param.what; *c; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

}  // namespace norvale::test

namespace platform::resource {

// Found by gtest through argument-dependent look-up: errors print as their id's message.
inline void PrintTo(ResError error, std::ostream* out) {
  *out << Message(error);
}

}  // namespace platform::resource
