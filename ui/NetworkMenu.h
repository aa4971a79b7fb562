#pragma once

class QMenu;

namespace zelkomi::ui {

class MainWindow;
class NetworkPlay;

// The network items, "wait for a player" and "join", at the end of the given menu.
void AddNetworkItems(QMenu& menu, NetworkPlay& network);
// The same in a menu of their own beside the game menu, for a window without an opponent menu.
void AddNetworkItems(MainWindow& window, NetworkPlay& network);

}  // namespace zelkomi::ui
