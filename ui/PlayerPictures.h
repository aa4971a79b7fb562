/*
 * Looks up a player's picture in his colour's table, using his facing as the index.
 */
#pragma once

#include <cstddef>

#include "assets/pictures/Pictures.h"
#include "game/Moves.h"
#include "game/Player.h"

namespace zelkomi::ui {

// A player's picture as he faces.
inline assets::XpmPicture PlayerPicture(game::Player player, game::Facing facing) {
  // Both tables must keep their pictures in the order of Facing's values.
  const auto index = static_cast<std::size_t>(facing);
  return player == game::Player::Black ? assets::kBlackPictures[index]
                                       : assets::kWhitePictures[index];
}

}  // namespace zelkomi::ui
