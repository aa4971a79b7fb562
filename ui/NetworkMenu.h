#pragma once

namespace zelkomi::ui {

class NetworkPlay;
class OpponentMenu;

// The network items, "wait for a player" and "join", below the opponent menu's choices.
void AddNetworkItems(OpponentMenu& menu, NetworkPlay& network);

}  // namespace zelkomi::ui
