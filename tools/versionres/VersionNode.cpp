// Writing version record nodes byte by byte, in little-endian order whatever the host.
//
// A node's wLength runs from its first byte to the end of its value when it has no children,
// or to the end of its last child: the padding after it belongs to the gap before the next
// sibling, as the resource compilers write it. The padding after the key always belongs to the
// node, so the value starts at the aligned offset even when it is empty.
#include "VersionNode.h"

#include <stdexcept>

namespace versionres {
namespace {

void PutU16(std::vector<std::uint8_t>* out, std::uint16_t value) {
  out->push_back(static_cast<std::uint8_t>(value & 0xFF));
  out->push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutUtf16(std::vector<std::uint8_t>* out, const std::u16string& text) {
  for (char16_t unit : text) PutU16(out, unit);
  PutU16(out, 0);
}

// Alignment is counted from the record's first byte, which the resource file keeps aligned.
void PadTo32Bits(std::vector<std::uint8_t>* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

// Appends the node at the end of `out`, which is 32-bit aligned.
void Append(const VersionNode& node, std::vector<std::uint8_t>* out) {
  const std::size_t start = out->size();
  PutU16(out, 0);  // wLength, filled in below
  PutU16(out, node.valueLength);
  PutU16(out, node.type);
  PutUtf16(out, node.key);
  PadTo32Bits(out);
  out->insert(out->end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) {
    PadTo32Bits(out);
    Append(child, out);
  }
  const std::size_t length = out->size() - start;
  if (length > 0xFFFF) throw std::length_error("a version record node is longer than 65535 bytes");
  (*out)[start] = static_cast<std::uint8_t>(length & 0xFF);
  (*out)[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

}  // namespace

VersionNode TextNode(std::u16string key, const std::u16string& text) {
  VersionNode node{.key = std::move(key), .type = 1};
  if (text.empty()) return node;
  if (text.size() + 1 > 0xFFFF) throw std::length_error("a version text is too long");
  node.valueLength = static_cast<std::uint16_t>(text.size() + 1);
  PutUtf16(&node.value, text);
  return node;
}

VersionNode BinaryNode(std::u16string key, std::vector<std::uint8_t> bytes) {
  if (bytes.size() > 0xFFFF) throw std::length_error("a version value is too long");
  const auto length = static_cast<std::uint16_t>(bytes.size());
  return VersionNode{
      .key = std::move(key), .type = 0, .valueLength = length, .value = std::move(bytes)};
}

VersionNode BlockNode(std::u16string key, std::vector<VersionNode> children) {
  return VersionNode{.key = std::move(key), .type = 1, .children = std::move(children)};
}

std::vector<std::uint8_t> Serialize(const VersionNode& node) {
  std::vector<std::uint8_t> out;
  Append(node, &out);
  return out;
}

}  // namespace versionres
