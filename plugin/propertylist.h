#pragma once

// The plug-in's property list (kind, interface version, entry point and name), in the host's
// little-endian layout. Linux modules carry no resources, so it is kept as a constant.

#include <array>
#include <cstdint>

inline constexpr std::size_t kPropertyListSize = 106;
const std::array<std::uint8_t, kPropertyListSize>& PluginPropertyList();
