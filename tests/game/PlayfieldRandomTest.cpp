/*
 * Plays 3000 random operations on the playfield for each seed and checks rules instead of exact
 * positions. Each round copies the state, draws a move, a hit, a centring or a blink tick, and
 * compares the outcome with the copy: first by the rules of that operation, then by those that
 * hold after all of them. The messages carry the seed and the step number, so a failure can be
 * found again.
 */
#include <array>
#include <random>
#include <sstream>

#include "tests/game/PlayfieldFixture.h"

namespace zelkomi::game::testing {
namespace {

bool Inside(Cell cell) { return IsInsideField(cell.x, cell.y); }

class PlayfieldRandomTest : public PlayfieldFixture, public ::testing::TestWithParam<unsigned> {
 protected:
  // Everything that must hold after any operation, whatever came before.
  void CheckAlwaysTrue(const std::string& step) {
    ASSERT_TRUE(Inside(White())) << step;
    ASSERT_TRUE(Inside(Black())) << step;
    ASSERT_TRUE(Inside(Charge())) << step;
    // The view keeps its own record of the pictures, so this fails when a piece moves in the state
    // and the view is not told.
    ASSERT_EQ(view.At(Picture::White), White()) << step;
    ASSERT_EQ(view.At(Picture::Black), Black()) << step;
    ASSERT_EQ(view.At(Picture::Charge), Charge()) << step;
  }

  void CheckOnlyUnblinkingPlayersWereCrushed(const GameState& before, const std::string& step) {
    for (const Player player : kPlayers) {
      if (field.State().players[player].stock < before.players[player].stock) {
        ASSERT_EQ(before.players[player].blink, 0) << step << " (a blinking player was crushed)";
      }
    }
  }
};

TEST_P(PlayfieldRandomTest, LongRandomPlayKeepsEveryRule) {
  std::mt19937 random(GetParam());
  // Four keys of White's, four of Black's and three of nobody's. The mover is drawn apart from the
  // key, so 7 of the 11 codes are not his.
  constexpr std::array<std::int16_t, 11> kCodes{
      kCursorUp, kCursorLeft, kCursorRight, kCursorDown, kKeypad8, kKeypad4,
      kKeypad6,  kKeypad2,    kF2,          32,          65};
  for (const Player player : kPlayers) field.State().players[player].stock = 1000;
  view.ClearLog();

  for (int stepNumber = 0; stepNumber < 3000; ++stepNumber) {
    // A copy, because the operations below change the state in place.
    const GameState before = field.State();
    const Cell chargeBefore = Charge();
    const int choice = std::uniform_int_distribution<int>(0, 99)(random);
    std::ostringstream step;
    step << "seed " << GetParam() << " step " << stepNumber << ": ";

    if (choice < 80) {
      const std::int16_t code = kCodes[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
      const Player moving = choice % 2 == 0 ? Player::White : Player::Black;
      step << "Move " << (moving == Player::White ? "White " : "Black ") << code;
      Press(moving, code);
      const Cell moverBefore = before.players[moving].cell;
      const Cell otherBefore = before.players[Opponent(moving)].cell;
      const Cell mover = field.State().players[moving].cell;
      ASSERT_EQ(field.State().players[moving].stock, before.players[moving].stock)
          << step.str() << " (no self-crush)";
      if (mover != moverBefore) {
        // Compared with the other player's cell before the move, since a crush may have sent him
        // to his corner meanwhile.
        ASSERT_NE(mover, otherBefore) << step.str() << " (a step onto the other player)";
        ASSERT_NE(mover, Charge()) << step.str() << " (the charge left under its pusher)";
        ASSERT_EQ(std::abs(mover.x - moverBefore.x) + std::abs(mover.y - moverBefore.y), 1)
            << step.str();
      }
      CheckOnlyUnblinkingPlayersWereCrushed(before, step.str());
    } else if (choice < 85) {
      step << "HitWhite";
      field.Hit(Player::White);
    } else if (choice < 90) {
      step << "HitBlack";
      field.Hit(Player::Black);
    } else if (choice < 95) {
      step << "CentreCharge";
      field.CentreCharge();
      CheckOnlyUnblinkingPlayersWereCrushed(before, step.str());
    } else {
      step << "blink tick";
      for (const Player player : kPlayers) {
        std::int16_t& blink = field.State().players[player].blink;
        // Stops at 0, which means not blinking.
        if (blink > 0) --blink;
      }
    }
    CheckAlwaysTrue(step.str());

    const GameState& after = field.State();
    for (const Player player : kPlayers) {
      const PlayerState& now = after.players[player];
      ASSERT_GE(now.stock, before.players[player].stock - 1) << step.str();
      ASSERT_LE(now.stock, before.players[player].stock) << step.str();
      // A charge that moved onto a player came to rest on a blinking one.
      if (Charge() != chargeBefore && Charge() == now.cell) {
        ASSERT_NE(now.blink, 0) << step.str();
      }
    }
    // Two players share a cell only after one of them was reset into the other's corner.
    if (White() == Black()) {
      ASSERT_TRUE(White() == kHome[Player::White] || White() == kHome[Player::Black]) << step.str();
    }
  }
}

// The end of the range is left out: seeds 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, PlayfieldRandomTest, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace zelkomi::game::testing
