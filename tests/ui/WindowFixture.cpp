#include "WindowFixture.h"

#include <QPixmap>

#include "assets/pictures/Pictures.h"

namespace zelkomi::ui::testing {

WindowFixture::WindowFixture() {
  window_ = std::make_unique<Fosk>(settings_, folder_.path().toStdString() + "/",
                                   [this] { ++closes_; });
}

WindowFixture::~WindowFixture() = default;

QImage WindowFixture::GrabField() {
  return window_->Field().grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage WindowFixture::PictureOf(game::Picture picture, game::Facing facing) {
  const char* path = picture == game::Picture::Charge
                         ? assets::kChargePicture
                         : assets::PlayerPicture(picture == game::Picture::Black,
                                                 static_cast<int>(facing));
  return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace zelkomi::ui::testing
