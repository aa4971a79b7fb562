#pragma once

#include <string>
#include <string_view>

#include "game/OpponentLevel.h"

namespace zelkomi::game {

// The opponent menu's captions, exactly as the players see them. "&" marks an access key.
inline constexpr std::string_view kMenuOpponent = "対戦(&O&ﾀ)";
inline constexpr std::string_view kMenuTwoPlayers = "キーボードで二人(&K&ｷ)";
inline constexpr std::string_view kMenuComputerBlack = "コンピュータが黒(&B&ｸ)";
inline constexpr std::string_view kMenuComputerWhite = "コンピュータが白(&W&ｼ)";
inline constexpr std::string_view kMenuEasy = "やさしい(&E&ﾔ)";
inline constexpr std::string_view kMenuNormal = "ふつう(&N&ﾌ)";
inline constexpr std::string_view kMenuHard = "むずかしい(&H&ﾑ)";

constexpr std::string_view LevelName(OpponentLevel level) {
  switch (level) {
    case OpponentLevel::Easy: return "やさしい";
    case OpponentLevel::Normal: return "ふつう";
    case OpponentLevel::Hard: return "むずかしい";
  }
  return "ふつう";
}

// What the window's title adds to say who plays whom: nothing for two players at the
// keyboard, "　黒：コンピュータ（ふつう）" and the like for a game against the computer.
inline std::string MatchCaption(const OpponentChoice& choice) {
  if (!choice.computer) return {};
  return std::string("\u3000") + (*choice.computer == Player::White ? "白" : "黒") +
         "：コンピュータ（" + std::string(LevelName(choice.level)) + "）";
}

}  // namespace zelkomi::game
