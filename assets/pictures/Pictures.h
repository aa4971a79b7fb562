#pragma once

// The game's pictures, 32 x 32 with a transparent surround, compiled into the program as the
// XPM files' own data. QImage and QPixmap decode such data directly: a picture read by name
// (from a file or a resource) would first go through the toolkit's image format plugins, whose
// first look-up reads the description of every plugin installed, at the start of the game.

namespace zelkomi::assets {

using XpmPicture = const char* const*;

extern const XpmPicture kChargePicture;

// Indexed by facing: 0 up (the back of the head), 1 left, 2 right, 3 down (the front face).
extern const XpmPicture kWhitePictures[4];
extern const XpmPicture kBlackPictures[4];

}  // namespace zelkomi::assets
