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
    ASSERT_EQ(view.At(Picture::White), PictureAt(White())) << step;
    ASSERT_EQ(view.At(Picture::Black), PictureAt(Black())) << step;
    ASSERT_EQ(view.At(Picture::Charge), PictureAt(Charge())) << step;
  }

  void CheckOnlyUnblinkingPlayersWereCrushed(const GameState& before, const std::string& step) {
    if (field.State().WhiteStock < before.WhiteStock) {
      ASSERT_EQ(before.WhiteBlink, 0) << step << " (a blinking White was crushed)";
    }
    if (field.State().BlackStock < before.BlackStock) {
      ASSERT_EQ(before.BlackBlink, 0) << step << " (a blinking Black was crushed)";
    }
  }
};

TEST_P(PlayfieldRandomTest, LongRandomPlayKeepsEveryRule) {
  std::mt19937 random(GetParam());
  constexpr std::array<std::int16_t, 11> kCodes{
      kCursorUp, kCursorLeft, kCursorRight, kCursorDown, kKeypad8, kKeypad4,
      kKeypad6,  kKeypad2,    kF2,          32,          65};
  field.State().WhiteStock = 1000;
  field.State().BlackStock = 1000;
  view.ClearLog();

  for (int stepNumber = 0; stepNumber < 3000; ++stepNumber) {
    const GameState before = field.State();
    const Cell whiteBefore = White();
    const Cell blackBefore = Black();
    const Cell chargeBefore = Charge();
    const int choice = std::uniform_int_distribution<int>(0, 99)(random);
    std::ostringstream step;
    step << "seed " << GetParam() << " step " << stepNumber << ": ";

    if (choice < 80) {
      const std::int16_t code = kCodes[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
      const bool white = choice % 2 == 0;
      step << (white ? "MoveWhite " : "MoveBlack ") << code;
      white ? field.MoveWhite(code) : field.MoveBlack(code);
      const Cell moverBefore = white ? whiteBefore : blackBefore;
      const Cell otherBefore = white ? blackBefore : whiteBefore;
      const Cell mover = white ? White() : Black();
      const std::int16_t moverStockBefore = white ? before.WhiteStock : before.BlackStock;
      const std::int16_t moverStock = white ? field.State().WhiteStock : field.State().BlackStock;
      ASSERT_EQ(moverStock, moverStockBefore) << step.str() << " (no self-crush)";
      if (mover != moverBefore) {
        ASSERT_NE(mover, otherBefore) << step.str() << " (a step onto the other player)";
        ASSERT_NE(mover, Charge()) << step.str() << " (the charge left under its pusher)";
        ASSERT_EQ(std::abs(mover.x - moverBefore.x) + std::abs(mover.y - moverBefore.y), 1)
            << step.str();
      }
      CheckOnlyUnblinkingPlayersWereCrushed(before, step.str());
    } else if (choice < 85) {
      step << "HitWhite";
      field.HitWhite();
    } else if (choice < 90) {
      step << "HitBlack";
      field.HitBlack();
    } else if (choice < 95) {
      step << "CentreCharge";
      field.CentreCharge();
      CheckOnlyUnblinkingPlayersWereCrushed(before, step.str());
    } else {
      step << "blink tick";
      GameState& state = field.State();
      if (state.WhiteBlink > 0) --state.WhiteBlink;
      if (state.BlackBlink > 0) --state.BlackBlink;
    }
    CheckAlwaysTrue(step.str());

    const GameState& after = field.State();
    ASSERT_GE(after.WhiteStock, before.WhiteStock - 1) << step.str();
    ASSERT_LE(after.WhiteStock, before.WhiteStock) << step.str();
    ASSERT_GE(after.BlackStock, before.BlackStock - 1) << step.str();
    ASSERT_LE(after.BlackStock, before.BlackStock) << step.str();
    // A charge that moved onto a player came to rest on a blinking one.
    if (Charge() != chargeBefore) {
      if (Charge() == White()) {
        ASSERT_NE(after.WhiteBlink, 0) << step.str();
      }
      if (Charge() == Black()) {
        ASSERT_NE(after.BlackBlink, 0) << step.str();
      }
    }
    // Two players share a cell only after one of them was reset into the other's corner.
    if (White() == Black()) {
      ASSERT_TRUE(White() == kWhiteHome || White() == kBlackHome) << step.str();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayfieldRandomTest, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace zelkomi::game::testing
