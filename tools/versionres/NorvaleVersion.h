// Norvale's version record: the fixed file information, the Italian string table and the
// translation, for a given four-part version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "VersionNode.h"

namespace versionres {

using FourPartVersion = std::array<std::uint16_t, 4>;

// "1.0.0.2" -> {1, 0, 0, 2}; nothing unless there are exactly four parts of 0 to 65535.
std::optional<FourPartVersion> ParseVersion(std::string_view text);

// The VS_VERSION_INFO root node, with the version both as numbers and as "1, 0, 0, 2" text.
VersionNode NorvaleVersionRecord(const FourPartVersion& version);

}  // namespace versionres
