#include "assets/pictures/Pictures.h"

namespace zelkomi::assets {

namespace {

// Each file is C source: one array of strings, named after the file.
#include "assets/pictures/black_down.xpm"
#include "assets/pictures/black_left.xpm"
#include "assets/pictures/black_right.xpm"
#include "assets/pictures/black_up.xpm"
#include "assets/pictures/charge.xpm"
#include "assets/pictures/white_down.xpm"
#include "assets/pictures/white_left.xpm"
#include "assets/pictures/white_right.xpm"
#include "assets/pictures/white_up.xpm"

}  // namespace

const XpmPicture kChargePicture = charge;
const XpmPicture kWhitePictures[4] = {white_up, white_left, white_right, white_down};
const XpmPicture kBlackPictures[4] = {black_up, black_left, black_right, black_down};

}  // namespace zelkomi::assets
