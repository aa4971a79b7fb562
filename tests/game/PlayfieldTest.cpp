/*
 * Checks the playfield's rules one by one on a field of 13 by 9 cells, from 0,0 to 12,8. A test
 * arranges the pieces, presses a key or calls an operation, and compares the state and what the
 * view recorded. The moves from arranged positions form tables run by MoveTest; the other tests
 * cover resets, the order of the view's calls, placing, centring, hits and the reading of the key
 * table. Arrange() sets both stocks to 3 and clears the log, so a test that needs another stock
 * must set it afterwards.
 */
#include <optional>
#include <string>
#include <vector>

#include "tests/game/PlayfieldFixture.h"

namespace zelkomi::game::testing {
namespace {

// PlayfieldFixture is no GoogleTest class itself, so it can be joined with Test here and with
// TestWithParam for the tables.
class PlayfieldTest : public PlayfieldFixture, public ::testing::Test {};

TEST_F(PlayfieldTest, ResetFieldPutsThePiecesOnTheirStartCells) {
  EXPECT_EQ(White(), (Cell{0, 0}));
  EXPECT_EQ(Black(), (Cell{12, 8}));
  EXPECT_EQ(Charge(), (Cell{6, 4}));
  EXPECT_EQ(view.At(Picture::White), (Cell{0, 0}));
  EXPECT_EQ(view.At(Picture::Black), (Cell{12, 8}));
  EXPECT_EQ(view.At(Picture::Charge), (Cell{6, 4}));
  EXPECT_EQ(view.facings.at(Player::White), Facing::Down);
  EXPECT_EQ(view.facings.at(Player::Black), Facing::Down);
}

TEST_F(PlayfieldTest, ResetFieldKeepsStocksAndBlinkingAndCrushesNobody) {
  // White stands on the centre cell without blinking, just where the reset puts the charge. His
  // stock must still be 2 afterwards, so this way of placing the charge does not crush.
  Arrange({6, 4}, {5, 5}, {0, 8}, 0, 7);
  field.State().players[Player::White].stock = 2;
  field.State().timeLeft = 33;
  field.ResetField();
  const GameState& state = field.State();
  EXPECT_EQ(state.players[Player::White].stock, 2);
  EXPECT_EQ(state.players[Player::Black].stock, 3);
  EXPECT_EQ(state.players[Player::White].blink, 0);
  EXPECT_EQ(state.players[Player::Black].blink, 7);
  EXPECT_EQ(state.timeLeft, 33);
  EXPECT_EQ(Charge(), (Cell{6, 4}));
}

TEST_F(PlayfieldTest, AResetTurnsThePictureBeforeMovingIt) {
  Arrange({3, 3}, {4, 4}, {6, 4});
  field.Reset(Player::White);
  field.Reset(Player::Black);
  // The number after "face" is the Facing's value, 3 for down. The order of the entries is
  // compared too, not only their content.
  EXPECT_EQ(view.log, (std::vector<std::string>{"face White 3", "move White 0,0", "face Black 3",
                                                "move Black 12,8"}));
}

// One key press of one player, from an arranged position.
struct MoveCase {
  const char* name;
  Cell white;
  Cell black;
  Cell charge;
  std::int16_t whiteBlink;
  std::int16_t blackBlink;
  Player mover;
  std::int16_t key;
  // All three pieces are checked in each case, so one that should have stayed where it was is
  // covered as well.
  Cell expectWhite;
  Cell expectBlack;
  Cell expectCharge;
  Facing expectFacing;  // of the mover
  // What is taken off the stock of 3 that Arrange() gives: 1 for a crushed player, otherwise 0.
  std::int16_t whiteStockLost;
  std::int16_t blackStockLost;
};

// GoogleTest prints a failing case through this, so the message shows its name and not its bytes.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.name; }

class MoveTest : public PlayfieldFixture, public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, EndsWhereThePlayerWouldExpect) {
  const MoveCase& c = GetParam();
  Arrange(c.white, c.black, c.charge, c.whiteBlink, c.blackBlink);
  Press(c.mover, c.key);
  EXPECT_EQ(White(), c.expectWhite);
  EXPECT_EQ(Black(), c.expectBlack);
  EXPECT_EQ(Charge(), c.expectCharge);
  // The facing is checked even where the mover stays on his cell, since a blocked move turns him
  // all the same.
  EXPECT_EQ(view.facings.at(c.mover), c.expectFacing);
  EXPECT_EQ(field.State().players[Player::White].stock, 3 - c.whiteStockLost);
  EXPECT_EQ(field.State().players[Player::Black].stock, 3 - c.blackStockLost);
  // Compared with the state, not with the case, so this shows that the view was told of each
  // change.
  EXPECT_EQ(view.At(Picture::White), White());
  EXPECT_EQ(view.At(Picture::Black), Black());
  EXPECT_EQ(view.At(Picture::Charge), Charge());
}

// clang-format off
constexpr Player W = Player::White;
constexpr Player B = Player::Black;

// Nobody leaves his cell here: the edge or the other player blocks the step, blinking or not, and
// only the facing changes. With the charge under a blinking Black at 6,4, the player blocks before
// the charge can be pushed.
INSTANTIATE_TEST_SUITE_P(
    Turning, MoveTest,
    ::testing::Values(
        MoveCase{"WhiteAgainstTopEdge", {0, 0}, {12, 8}, {6, 4}, 0, 0, W, kCursorUp, {0, 0}, {12, 8}, {6, 4}, Facing::Up, 0, 0},
        MoveCase{"WhiteAgainstLeftEdge", {0, 0}, {12, 8}, {6, 4}, 0, 0, W, kCursorLeft, {0, 0}, {12, 8}, {6, 4}, Facing::Left, 0, 0},
        MoveCase{"WhiteAgainstRightEdge", {12, 3}, {12, 8}, {6, 4}, 0, 0, W, kCursorRight, {12, 3}, {12, 8}, {6, 4}, Facing::Right, 0, 0},
        MoveCase{"WhiteAgainstBottomEdge", {3, 8}, {12, 8}, {6, 4}, 0, 0, W, kCursorDown, {3, 8}, {12, 8}, {6, 4}, Facing::Down, 0, 0},
        MoveCase{"BlackAgainstRightEdge", {0, 0}, {12, 8}, {6, 4}, 0, 0, B, kKeypad6, {0, 0}, {12, 8}, {6, 4}, Facing::Right, 0, 0},
        MoveCase{"BlackAgainstBottomEdge", {0, 0}, {12, 8}, {6, 4}, 0, 0, B, kKeypad2, {0, 0}, {12, 8}, {6, 4}, Facing::Down, 0, 0},
        MoveCase{"BlackAgainstTopEdge", {0, 0}, {4, 0}, {6, 4}, 0, 0, B, kKeypad8, {0, 0}, {4, 0}, {6, 4}, Facing::Up, 0, 0},
        MoveCase{"BlackAgainstLeftEdge", {0, 0}, {0, 5}, {6, 4}, 0, 0, B, kKeypad4, {0, 0}, {0, 5}, {6, 4}, Facing::Left, 0, 0},
        MoveCase{"WhiteBlockedByBlack", {5, 4}, {6, 4}, {0, 8}, 0, 0, W, kCursorRight, {5, 4}, {6, 4}, {0, 8}, Facing::Right, 0, 0},
        MoveCase{"WhiteBlockedByBlinkingBlack", {5, 4}, {6, 4}, {0, 8}, 0, 3, W, kCursorRight, {5, 4}, {6, 4}, {0, 8}, Facing::Right, 0, 0},
        MoveCase{"BlinkingBlackShieldsTheChargeUnderHim", {5, 4}, {6, 4}, {6, 4}, 0, 3, W, kCursorRight, {5, 4}, {6, 4}, {6, 4}, Facing::Right, 0, 0},
        MoveCase{"BlackBlockedByBlinkingWhite", {3, 2}, {3, 3}, {0, 8}, 5, 0, B, kKeypad8, {3, 2}, {3, 3}, {0, 8}, Facing::Up, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Free steps of one cell. Walking off the charge leaves it behind, at 5,4 while White goes on to
// 5,3. A player who shares the mover's own cell does not block him, or two players in one corner
// could never part.
INSTANTIATE_TEST_SUITE_P(
    Stepping, MoveTest,
    ::testing::Values(
        MoveCase{"WhiteUp", {4, 4}, {12, 8}, {0, 8}, 0, 0, W, kCursorUp, {4, 3}, {12, 8}, {0, 8}, Facing::Up, 0, 0},
        MoveCase{"WhiteLeft", {4, 4}, {12, 8}, {0, 8}, 0, 0, W, kCursorLeft, {3, 4}, {12, 8}, {0, 8}, Facing::Left, 0, 0},
        MoveCase{"WhiteRight", {4, 4}, {12, 8}, {0, 8}, 0, 0, W, kCursorRight, {5, 4}, {12, 8}, {0, 8}, Facing::Right, 0, 0},
        MoveCase{"WhiteDown", {4, 4}, {12, 8}, {0, 8}, 0, 0, W, kCursorDown, {4, 5}, {12, 8}, {0, 8}, Facing::Down, 0, 0},
        MoveCase{"BlackUp", {0, 0}, {7, 7}, {0, 8}, 0, 0, B, kKeypad8, {0, 0}, {7, 6}, {0, 8}, Facing::Up, 0, 0},
        MoveCase{"BlackLeft", {0, 0}, {7, 7}, {0, 8}, 0, 0, B, kKeypad4, {0, 0}, {6, 7}, {0, 8}, Facing::Left, 0, 0},
        MoveCase{"BlackRight", {0, 0}, {7, 7}, {0, 8}, 0, 0, B, kKeypad6, {0, 0}, {8, 7}, {0, 8}, Facing::Right, 0, 0},
        MoveCase{"BlackDown", {0, 0}, {7, 7}, {0, 8}, 0, 0, B, kKeypad2, {0, 0}, {7, 8}, {0, 8}, Facing::Down, 0, 0},
        MoveCase{"StepsBesideTheOtherPlayer", {5, 3}, {6, 4}, {0, 8}, 0, 0, W, kCursorRight, {6, 3}, {6, 4}, {0, 8}, Facing::Right, 0, 0},
        MoveCase{"WalkingOffTheCharge", {5, 4}, {12, 8}, {5, 4}, 0, 0, W, kCursorUp, {5, 3}, {12, 8}, {5, 4}, Facing::Up, 0, 0},
        MoveCase{"SharedCornerDoesNotBlock", {0, 0}, {0, 0}, {6, 4}, 0, 0, W, kCursorRight, {1, 0}, {0, 0}, {6, 4}, Facing::Right, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A pushed charge goes one cell on. At an edge it bounces to the second cell from that edge:
// pushed left from 0,4 it would reach -1 and lands on 1,4, while White takes 0,4. A player
// standing on the charge at an edge and pressing outwards stays there, and the charge bounces out
// from under him in the same way.
INSTANTIATE_TEST_SUITE_P(
    Pushing, MoveTest,
    ::testing::Values(
        MoveCase{"OneCellOn", {4, 4}, {12, 8}, {5, 4}, 0, 0, W, kCursorRight, {5, 4}, {12, 8}, {6, 4}, Facing::Right, 0, 0},
        MoveCase{"BlackPushesUp", {0, 0}, {7, 7}, {7, 6}, 0, 0, B, kKeypad8, {0, 0}, {7, 6}, {7, 5}, Facing::Up, 0, 0},
        MoveCase{"BounceAtLeftEdge", {1, 4}, {12, 8}, {0, 4}, 0, 0, W, kCursorLeft, {0, 4}, {12, 8}, {1, 4}, Facing::Left, 0, 0},
        MoveCase{"BounceAtRightEdge", {11, 2}, {12, 8}, {12, 2}, 0, 0, W, kCursorRight, {12, 2}, {12, 8}, {11, 2}, Facing::Right, 0, 0},
        MoveCase{"BounceAtTopEdge", {3, 1}, {12, 8}, {3, 0}, 0, 0, W, kCursorUp, {3, 0}, {12, 8}, {3, 1}, Facing::Up, 0, 0},
        MoveCase{"BounceAtBottomEdge", {3, 7}, {12, 8}, {3, 8}, 0, 0, W, kCursorDown, {3, 8}, {12, 8}, {3, 7}, Facing::Down, 0, 0},
        MoveCase{"BlackBouncesAtBottomEdge", {0, 0}, {9, 7}, {9, 8}, 0, 0, B, kKeypad2, {0, 0}, {9, 8}, {9, 7}, Facing::Down, 0, 0},
        MoveCase{"FromUnderAtLeftEdge", {0, 4}, {12, 8}, {0, 4}, 0, 0, W, kCursorLeft, {0, 4}, {12, 8}, {1, 4}, Facing::Left, 0, 0},
        MoveCase{"FromUnderAtRightEdge", {12, 3}, {0, 8}, {12, 3}, 0, 0, W, kCursorRight, {12, 3}, {0, 8}, {11, 3}, Facing::Right, 0, 0},
        MoveCase{"FromUnderAtTopEdge", {5, 0}, {12, 8}, {5, 0}, 0, 0, W, kCursorUp, {5, 0}, {12, 8}, {5, 1}, Facing::Up, 0, 0},
        MoveCase{"FromUnderAtBottomEdge", {5, 8}, {12, 8}, {5, 8}, 0, 0, W, kCursorDown, {5, 8}, {12, 8}, {5, 7}, Facing::Down, 0, 0},
        MoveCase{"FromUnderInTheCornerUp", {0, 0}, {12, 8}, {0, 0}, 0, 0, W, kCursorUp, {0, 0}, {12, 8}, {0, 1}, Facing::Up, 0, 0},
        MoveCase{"FromUnderInTheCornerLeft", {0, 0}, {12, 8}, {0, 0}, 0, 0, W, kCursorLeft, {0, 0}, {12, 8}, {1, 0}, Facing::Left, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A charge that lands on a player who does not blink costs him one of his stock and sends him
// home; a blinking one keeps his cell and shares it with the charge. When the charge bounces from
// 12,5 to 11,5, it lands on the cell White has just left, and neither he nor Black at 10,5 is
// crushed. Black crushed at 12,8 is already home, so only his stock shows it.
INSTANTIATE_TEST_SUITE_P(
    Crushing, MoveTest,
    ::testing::Values(
        MoveCase{"WhiteCrushesBlack", {4, 4}, {6, 4}, {5, 4}, 0, 0, W, kCursorRight, {5, 4}, {12, 8}, {6, 4}, Facing::Right, 0, 1},
        MoveCase{"BlinkingBlackIsNotCrushed", {4, 4}, {6, 4}, {5, 4}, 0, 4, W, kCursorRight, {5, 4}, {6, 4}, {6, 4}, Facing::Right, 0, 0},
        MoveCase{"BlinkingWhiteIsNotCrushed", {6, 4}, {8, 4}, {7, 4}, 2, 0, B, kKeypad4, {6, 4}, {7, 4}, {6, 4}, Facing::Left, 0, 0},
        MoveCase{"BlackCrushesWhite", {6, 4}, {8, 4}, {7, 4}, 0, 0, B, kKeypad4, {0, 0}, {7, 4}, {6, 4}, Facing::Left, 1, 0},
        MoveCase{"PushFromUnderCrushes", {0, 4}, {1, 4}, {0, 4}, 0, 0, W, kCursorLeft, {0, 4}, {12, 8}, {1, 4}, Facing::Left, 0, 1},
        MoveCase{"BounceBehindOntoNobody", {11, 5}, {10, 5}, {12, 5}, 0, 0, W, kCursorRight, {12, 5}, {10, 5}, {11, 5}, Facing::Right, 0, 0},
        MoveCase{"CrushedInHisOwnCornerStaysThere", {10, 8}, {12, 8}, {11, 8}, 0, 0, W, kCursorRight, {11, 8}, {12, 8}, {12, 8}, Facing::Right, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// clang-format on

TEST_F(PlayfieldTest, ACrushedPlayerBlinksAndFacesDownInHisCorner) {
  Arrange({4, 4}, {6, 4}, {5, 4});
  // The reset in the fixture left Black facing down already. Turning him left first makes sure
  // that it is the crush that turns him back.
  view.facings[Player::Black] = Facing::Left;
  Press(Player::White, kCursorRight);
  EXPECT_EQ(field.State().players[Player::Black].blink, 10);
  EXPECT_EQ(view.facings.at(Player::Black), Facing::Down);
}

TEST_F(PlayfieldTest, ABlinkingPlayerShieldsTheChargeFromTheNextPush) {
  Arrange({4, 4}, {6, 4}, {5, 4}, 0, 4);
  Press(Player::White, kCursorRight);
  // The first push brings the charge from 5,4 onto Black at 6,4 and White to 5,4. The second finds
  // Black in the way, so neither White nor the charge moves.
  Press(Player::White, kCursorRight);
  EXPECT_EQ(White(), (Cell{5, 4}));
  EXPECT_EQ(Charge(), (Cell{6, 4}));
  EXPECT_EQ(field.State().players[Player::Black].stock, 3);
}

TEST_F(PlayfieldTest, OtherCodesChangeNothingAtAll) {
  // The literals are spelled as std::int16_t because the list must have one type; a plain 32 would
  // be an int and would not compile.
  for (const std::int16_t key : {kKeypad8, kF2, std::int16_t{32}, std::int16_t{0}}) {
    // Clears the log for each key, so an empty log means that this key caused neither a move nor a
    // turn. The charge lies beside White, where a wrong step to the right would push it.
    Arrange({4, 4}, {7, 7}, {5, 4});
    Press(Player::White, key);
    EXPECT_TRUE(view.log.empty()) << "White, key " << key;
  }
  for (const std::int16_t key : {kCursorUp, kF2, std::int16_t{13}}) {
    Arrange({4, 4}, {7, 7}, {7, 6});
    Press(Player::Black, key);
    EXPECT_TRUE(view.log.empty()) << "Black, key " << key;
  }
}

TEST_F(PlayfieldTest, AMovePlacesTheChargeThenMovesThenTurnsThePlayer) {
  Arrange({4, 4}, {12, 8}, {5, 4});
  Press(Player::White, kCursorRight);
  // The same end position in another order would still fail here, because the log is compared as a
  // sequence.
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"move Charge 6,4", "move White 5,4", "face White 2"}));
}

TEST_F(PlayfieldTest, ABlockedPlayerOnlyTurns) {
  Arrange({5, 4}, {6, 4}, {0, 8});
  Press(Player::White, kCursorRight);
  // One entry is the whole log: neither the player nor the charge is placed again on the cell it
  // already has.
  EXPECT_EQ(view.log, (std::vector<std::string>{"face White 2"}));
}

struct PlaceCase {
  // Plain numbers, since the cases also ask for places outside the field.
  std::int16_t x, y;
  Cell expect;
};

TEST_F(PlayfieldTest, PlaceChargeBouncesAnythingOutsideOntoTheSecondCell) {
  // Each axis is handled apart, and the distance outside does not count: -5 becomes 1 just as -1
  // does, and both 13 and 32767 become 11. The extremes of the type show that no sum on the way
  // overflows into a wrong cell. The last two rows lie on the edge and stay as they are.
  const PlaceCase cases[] = {
      {-1, 4, {1, 4}},  {13, 4, {11, 4}},        {6, -1, {6, 1}},
      {6, 9, {6, 7}},   {-32768, 32767, {1, 7}}, {32767, -32768, {11, 1}},
      {-5, -5, {1, 1}}, {0, 8, {0, 8}},          {12, 0, {12, 0}},
  };
  for (const PlaceCase& c : cases) {
    // Keeps both players off all the expected cells, so no crush mixes into the result.
    Arrange({3, 3}, {9, 6}, {6, 4});
    field.PlaceCharge(c.x, c.y);
    EXPECT_EQ(Charge(), c.expect) << c.x << "," << c.y;
    EXPECT_EQ(view.At(Picture::Charge), c.expect) << c.x << "," << c.y;
  }
}

TEST_F(PlayfieldTest, CentreChargeCrushesOnlyAPlayerWhoIsNotBlinking) {
  Arrange({0, 0}, {6, 4}, {2, 2});
  field.CentreCharge();
  // Black stood on the centre without blinking, so he goes from 3 to 2 and back to his corner.
  EXPECT_EQ(field.State().players[Player::Black].stock, 2);
  EXPECT_EQ(Black(), (Cell{12, 8}));

  // Arranged anew, which brings the stock back to 3. Now Black blinks, so he stays under the
  // charge, and his blink count is neither restarted nor lowered.
  Arrange({0, 0}, {6, 4}, {2, 2}, 0, 3);
  field.CentreCharge();
  EXPECT_EQ(field.State().players[Player::Black].stock, 3);
  EXPECT_EQ(field.State().players[Player::Black].blink, 3);
  EXPECT_EQ(Black(), (Cell{6, 4}));
  EXPECT_EQ(Charge(), (Cell{6, 4}));
}

TEST_F(PlayfieldTest, AHitPlayerIsResetUnderAChargeInHisCornerWithoutACrush) {
  Arrange({5, 5}, {9, 2}, {0, 0});
  field.Hit(Player::White);
  EXPECT_EQ(White(), (Cell{0, 0}));
  EXPECT_EQ(Charge(), (Cell{0, 0}));
  // The hit alone takes one from 3. If coming home under the charge also counted as a crush, the
  // stock would be 1.
  EXPECT_EQ(field.State().players[Player::White].stock, 2);
  EXPECT_EQ(field.State().players[Player::White].blink, 10);
}

TEST_F(PlayfieldTest, AHitPlayerMayShareHisCornerWithTheOther) {
  Arrange({5, 5}, {0, 0}, {6, 4});
  field.Hit(Player::White);
  // The hit does not look for a free cell: White goes to 0,0 although Black is there. The step
  // below shows that they can part again.
  EXPECT_EQ(White(), Black());
  Press(Player::White, kCursorRight);
  EXPECT_EQ(White(), (Cell{1, 0}));
}

TEST_F(PlayfieldTest, HitsLowerTheStockWithoutTestingIt) {
  Arrange({5, 5}, {3, 3}, {6, 4});
  // Set after Arrange(), which would put it back to 3. The hit goes on to -1 and resets Black as
  // usual, so the end of a game has to be decided elsewhere.
  field.State().players[Player::Black].stock = 0;
  field.Hit(Player::Black);
  EXPECT_EQ(field.State().players[Player::Black].stock, -1);
  EXPECT_EQ(field.State().players[Player::Black].blink, 10);
  EXPECT_EQ(Black(), (Cell{12, 8}));
}

TEST_F(PlayfieldTest, TheMovesFollowAChangedKeyTable) {
  // Entries 0 to 3 are White's up, left, right and down, and 4 to 7 are Black's in the same order.
  keys[0] = 87;  // White up: W
  keys[5] = 74;  // Black left: J
  Arrange({4, 4}, {8, 8}, {0, 8});
  // The former key for up no longer has an entry, so White stays until 87 is pressed.
  Press(Player::White, kCursorUp);
  EXPECT_EQ(White(), (Cell{4, 4}));
  Press(Player::White, 87);
  EXPECT_EQ(White(), (Cell{4, 3}));
  Press(Player::Black, 74);
  EXPECT_EQ(Black(), (Cell{7, 8}));
  // 87 is now a key of White's, so it does nothing for Black.
  Press(Player::Black, 87);
  EXPECT_EQ(Black(), (Cell{7, 8}));
}

TEST_F(PlayfieldTest, ACodeGivenToTwoDirectionsMovesTheFirstInTableOrder) {
  keys[2] = 65;  // White right and down: A
  keys[3] = 65;
  Arrange({4, 4}, {8, 8}, {0, 8});
  Press(Player::White, 65);
  // Entry 2 comes before entry 3, so the shared code goes right to 5,4 and never down to 4,5.
  EXPECT_EQ(White(), (Cell{5, 4}));
  EXPECT_EQ(view.facings.at(Player::White), Facing::Right);
}

TEST_F(PlayfieldTest, ACodeOfZeroMovesNobodyWhoseEntryHoldsIt) {
  keys[0] = 0;  // White up, from a file written elsewhere
  keys[7] = 0;  // Black down
  Arrange({4, 4}, {8, 4}, {0, 8});
  // An entry of 0 counts as no key. Without that rule, a key-down that carries no code would move
  // White up here.
  Press(Player::White, 0);
  Press(Player::Black, 0);
  EXPECT_EQ(White(), (Cell{4, 4}));
  EXPECT_EQ(Black(), (Cell{8, 4}));
  EXPECT_TRUE(view.log.empty());
  EXPECT_EQ(MoveOfKey(keys, 0), std::nullopt);
}

TEST_F(PlayfieldTest, AKeyBelongsToTheFirstEntryInTableOrder) {
  keys[6] = kCursorUp;  // also Black right
  keys[3] = kKeypad2;   // also White down
  // Entries 0 and 6 both hold the cursor's up, and the earlier one wins, so it stays White's. In
  // the same way entry 3 takes keypad 2 from Black's entry 7.
  EXPECT_EQ(MoveOfKey(keys, kCursorUp), (Move{Player::White, Facing::Up}));
  EXPECT_EQ(MoveOfKey(keys, kKeypad2), (Move{Player::White, Facing::Down}));
  EXPECT_EQ(MoveOfKey(keys, kKeypad8), (Move{Player::Black, Facing::Up}));
  EXPECT_EQ(MoveOfKey(keys, kKeypad6), std::nullopt);  // its entry now holds the cursor's up
  EXPECT_EQ(MoveOfKey(keys, 32), std::nullopt);
}

TEST_F(PlayfieldTest, EachEntryOfTheTableIsItsPlayersMoveInFacingOrder) {
  std::vector<Move> moves;
  // Taking the value without a test needs each default key to have a move. Two equal defaults
  // would show as well, because the second would give the first one's move.
  for (const std::int16_t key : keys) moves.push_back(*MoveOfKey(keys, key));
  // The place in the table is four times the player plus the facing: entry 6 is 4 + 2, Black's
  // right.
  const std::vector<Move> expected{{Player::White, Facing::Up},    {Player::White, Facing::Left},
                                   {Player::White, Facing::Right}, {Player::White, Facing::Down},
                                   {Player::Black, Facing::Up},    {Player::Black, Facing::Left},
                                   {Player::Black, Facing::Right}, {Player::Black, Facing::Down}};
  EXPECT_EQ(moves, expected);
}

}  // namespace
}  // namespace zelkomi::game::testing
