#pragma once

#include "game/Field.h"

namespace zelkomi::ui {

// Where the field's cells lie on the window, in twips: 480 a cell (32 px).
inline constexpr int kCellTwips = 480;
inline constexpr int kFieldWidthTwips = game::kColumns * kCellTwips;  // 6240
inline constexpr int kFieldHeightTwips = game::kRows * kCellTwips;    // 4320

constexpr int CellToTwips(int index) { return kCellTwips * index; }

// A filled rectangle in twips.
struct BarRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BarRect&, const BarRect&) = default;
};

// The cross of a blast: red outer bars, with narrower orange inner bars on top of them.
struct BlastBars {
  BarRect outerVertical;
  BarRect innerVertical;
  BarRect outerHorizontal;
  BarRect innerHorizontal;
  friend bool operator==(const BlastBars&, const BlastBars&) = default;
};

// The blast's cross over the charge's cell: a red bar 28 px wide with an orange one 24 px wide
// inside it, in both directions, across the whole field.
constexpr BlastBars BarsAround(game::Cell charge) {
  constexpr int kOuterInset = 30;
  constexpr int kOuterThickness = 420;
  constexpr int kInnerInset = 60;
  constexpr int kInnerThickness = 360;
  const int column = CellToTwips(charge.x);
  const int row = CellToTwips(charge.y);
  return BlastBars{
      .outerVertical = {column + kOuterInset, 0, kOuterThickness, kFieldHeightTwips},
      .innerVertical = {column + kInnerInset, 0, kInnerThickness, kFieldHeightTwips},
      .outerHorizontal = {0, row + kOuterInset, kFieldWidthTwips, kOuterThickness},
      .innerHorizontal = {0, row + kInnerInset, kFieldWidthTwips, kInnerThickness},
  };
}

}  // namespace zelkomi::ui
