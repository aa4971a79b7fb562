#pragma once

namespace zelkomi::platform {

// The game measures positions in twips; at 96 dpi fifteen of them make one pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr double TwipsToPixels(double twips) { return twips / kTwipsPerPixel; }

constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace zelkomi::platform
