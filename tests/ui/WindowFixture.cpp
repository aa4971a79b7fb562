/*
 * Builds a real main window around a temporary folder and logs what it does. The other
 * constructors hand over to the one that takes both a folder step and an opponent. Music commands
 * and the close action go into the same list, so a test can check their order as well as their
 * number. Field and picture images share one pixel format, so they can be compared directly.
 */
#include "tests/ui/WindowFixture.h"

#include <QPixmap>
#include <algorithm>

#include "assets/pictures/Pictures.h"
#include "platform/music/MciCommand.h"
#include "ui/PlayerPictures.h"

namespace zelkomi::ui::testing {

namespace {
constexpr auto kCloseAction = "close action";
}  // namespace

WindowFixture::WindowFixture() : WindowFixture([](const QString&) {}) {}

WindowFixture::WindowFixture(const game::OpponentChoice& opponent)
    : WindowFixture([](const QString&) {}, opponent) {}

WindowFixture::WindowFixture(const std::function<void(const QString& folder)>& prepareFolder,
                             const game::OpponentChoice& opponent) {
  prepareFolder(folder_.path());
  platform::MusicCommands music(
      [this](std::string_view command, char* reply, std::size_t length) {
        // Noted before it is sent, so a command the device refuses is in the list too.
        events_.emplace_back(command);
        return platform::MciSendString(command, reply, length);
      },
      platform::MusicTimeLeft);
  window_ = std::make_unique<MainWindow>(
      settings_, folder_.path().toStdString() + "/", std::move(music),
      [this] { events_.emplace_back(kCloseAction); }, opponent);
}

// Members go in reverse order of declaration: the window first, while the list its callbacks write
// to still exists.
WindowFixture::~WindowFixture() = default;

int WindowFixture::Closes() const {
  return static_cast<int>(std::ranges::count(events_, std::string(kCloseAction)));
}

QImage WindowFixture::GrabField() {
  return window_->Field().grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage WindowFixture::PictureOf(game::Picture picture, game::Facing facing) {
  // The facing counts for a player only; a charge looks the same whatever is passed.
  const assets::XpmPicture xpm =
      picture == game::Picture::Charge
          ? assets::kChargePicture
          : PlayerPicture(picture == game::Picture::Black ? game::Player::Black
                                                          : game::Player::White,
                          facing);
  return QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace zelkomi::ui::testing
