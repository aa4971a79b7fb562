#pragma once

// Resource paths of the game's pictures (32 x 32 XPM files with a transparent surround),
// compiled in by the zelkomi_pictures library.

namespace zelkomi::assets {

inline constexpr const char* kChargePicture = ":/pictures/charge.xpm";

// Indexed by facing: 0 up (the back of the head), 1 left, 2 right, 3 down (the front face).
inline constexpr const char* kWhitePictures[4] = {
    ":/pictures/white_up.xpm",
    ":/pictures/white_left.xpm",
    ":/pictures/white_right.xpm",
    ":/pictures/white_down.xpm",
};
inline constexpr const char* kBlackPictures[4] = {
    ":/pictures/black_up.xpm",
    ":/pictures/black_left.xpm",
    ":/pictures/black_right.xpm",
    ":/pictures/black_down.xpm",
};

}  // namespace zelkomi::assets
