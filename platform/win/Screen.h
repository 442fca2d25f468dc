// The device screen's size, known to every room that lays out or shows it.
#pragma once

namespace platform {

// The device screen: 240 x 320 pixels, 0x00RRGGBB, row by row from the top.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

}  // namespace platform
