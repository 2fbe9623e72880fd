#pragma once

namespace pf {

// Style masks, numbered as the platform numbers them.
namespace windowstyle {
inline constexpr unsigned Borderless = 0;
inline constexpr unsigned Titled = 1;
inline constexpr unsigned Closable = 2;
inline constexpr unsigned Miniaturizable = 4;
inline constexpr unsigned Resizable = 8;
} // namespace windowstyle

enum class BackingStoreType { Retained = 0, Nonretained = 1, Buffered = 2 };

// Where a window or view goes relative to another: behind it, out of the list, or in front of it.
enum class WindowOrderingMode { Below = -1, Out = 0, Above = 1 };

// A window depth: a colour space with its bits per sample, numbered as the platform numbers them.
enum class WindowDepth { TwoBitGray = 258, EightBitGray = 264, TwelveBitRGB = 516, TwentyFourBitRGB = 520 };

// Windows of a higher level stay in front of those of a lower one.
namespace windowlevel {
inline constexpr int Normal = 0;
inline constexpr int Floating = 3;
inline constexpr int ModalPanel = 8;
inline constexpr int MainMenu = 20;
} // namespace windowlevel

} // namespace pf
