#pragma once

namespace zelkomi::settings {

// The least time limit that fits a game: room for two blasts for every life of the stock.
// The settings dialog holds its time bar to it, and any other place that sets a time limit
// takes it from here.
constexpr int MinimumTimeLimit(int blastInterval, int stock) { return blastInterval * stock * 2; }

}  // namespace zelkomi::settings
