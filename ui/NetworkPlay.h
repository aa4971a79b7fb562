#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/net/NetAddress.h"
#include "platform/net/NetLink.h"
#include "settings/SettingsRecord.h"
#include "ui/KeyRoute.h"

class QMessageBox;

namespace zelkomi::ui {

class GameStream;
class MainWindow;
class NetworkLink;

// This copy's part in a game over the network. As the host, it runs the game with its own
// settings and plays White with all its keys and pads; the other copy's held moves move
// Black, and every view call goes to it. Joined, it runs no rules: it shows the host's view
// calls, and sends the presses and releases of its move keys and pads (as Black's) and F2.
// Either side that loses the other shows a box, the game ends without a result, and the copy
// plays at its own keyboard again.
class NetworkPlay : public QObject, private KeyRoute {
 public:
  NetworkPlay(MainWindow& window, settings::SettingsRecord& settings, GameStream& stream);
  ~NetworkPlay() override;

  // Waits on the UDP port for a player, with a box that shows where and can cancel the wait;
  // false with the reason in problem.
  bool Host(std::uint16_t port, std::string& problem);
  // Joins the host at the address; false with the reason in problem.
  bool Join(const net::HostAddress& address, std::string& problem);
  // The menu's items: the wait on the usual port, and the join after asking for an address.
  void WaitForPlayer();
  void AskAndJoin();
  // Says goodbye, and plays on at this copy's keyboard.
  void Stop();

  bool Active() const { return link_ != nullptr; }
  bool InGame() const { return inGame_; }
  std::uint16_t Port() const;

 private:
  void OnEvent(const net::NetEvent& event);
  void OnJoined();
  void OnReceived(const net::Message& message);
  void ShowHostsGameAsItWas();
  // The game with the other copy is over: the box tells why.
  void End(std::string_view why);
  void ShowWaitingBox();
  void CloseWaitingBox();
  void ShowNote(const std::string& text);

  bool KeyPressed(const QKeyEvent& event) override;
  void KeyReleased(const QKeyEvent& event) override;
  void LetGoOfEverything() override;
  bool StartCommand() override;
  bool PadPressed(std::size_t pad, int control, game::Facing facing) override;
  void PadLifted(std::size_t pad, int control) override;
  // A lift of what this copy holds through the route, where it holds it.
  void LetGo(net::ControlKind kind, int control);

  MainWindow& window_;
  settings::SettingsRecord& settings_;
  GameStream& stream_;
  NetworkLink* link_ = nullptr;
  bool isHost_ = false;
  bool inGame_ = false;
  QPointer<QMessageBox> waitingBox_;
  // The keys this copy holds down through the route: the host's keys of Black, which move
  // White; the joined copy's move keys, held on the host.
  std::set<int> heldKeys_;
  // The same for the pads' controls, each pad's apart: the host's second pad moves White.
  std::set<int> heldPadControls_;
};

}  // namespace zelkomi::ui
