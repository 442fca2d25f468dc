// One node of a version record (VS_VERSIONINFO and everything under it) and its byte layout:
// wLength, wValueLength, wType, the key in UTF-16 with its null, padding to 32 bits, the value,
// then each child at the next 32-bit boundary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace versionres {

struct VersionNode {
  std::u16string key;
  std::uint16_t type = 0;         // 0: the value is raw bytes; 1: it is text
  std::uint16_t valueLength = 0;  // bytes for raw values, UTF-16 units (with the null) for text
  std::vector<std::uint8_t> value{};
  std::vector<VersionNode> children{};
};

// A text entry. An empty text has no value at all: wValueLength 0 and not even a null.
VersionNode TextNode(std::u16string key, const std::u16string& text);
// A raw value: wValueLength is its size in bytes.
VersionNode BinaryNode(std::u16string key, std::vector<std::uint8_t> bytes);
// A node that only holds children (StringFileInfo, a string table, VarFileInfo).
VersionNode BlockNode(std::u16string key, std::vector<VersionNode> children);

// The node's bytes. Throws std::length_error when a node would not fit its 16-bit wLength.
std::vector<std::uint8_t> Serialize(const VersionNode& node);

}  // namespace versionres
