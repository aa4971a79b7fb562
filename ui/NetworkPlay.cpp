/*
 * Runs one copy's side of a two-copy game, as the host or as the joined copy, with isHost_
 * choosing between the roles. Host() and Join() wrap a net link in a NetworkLink whose events
 * arrive in OnEvent(), which begins the game in OnJoined(), passes messages to OnReceived() and
 * finishes through End(). During a game the window's key route points here: presses become White's
 * moves on the host and messages about Black on the joined copy. The held sets remember what went
 * down through the route, so that only those controls are lifted.
 */
#include "ui/NetworkPlay.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <variant>

#include "diagnostics/Problem.h"
#include "game/KeyMoves.h"
#include "game/Texts.h"
#include "platform/keys/VirtualKey.h"
#include "platform/pads/Gamepads.h"
#include "platform/net/ViewMessages.h"
#include "ui/DialogTexts.h"
#include "ui/GameStream.h"
#include "ui/MainWindow.h"
#include "ui/NetworkLink.h"
#include "ui/NetworkTexts.h"
#include "ui/PlayerInput.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

namespace {

// A pad's control told apart from the same control of another pad.
int PadControlId(std::size_t pad, int control) {
  // Pad 1's control 3 becomes kPadControlCount + 3, which meets no control of pad 0 as long as
  // control stays below kPadControlCount.
  return static_cast<int>(pad) * platform::kPadControlCount + control;
}

// The joined copy's keys and pads hold Black's moves on the host, each kind apart.
int HeldControlOnHost(net::ControlKind kind, std::uint8_t control) {
  // A control is one byte and ends at 255, so the ranges cannot meet: key 30 stays 30, pad control
  // 30 becomes 286.
  constexpr int kPadsAfterKeys = 256;
  return kind == net::ControlKind::Pad ? kPadsAfterKeys + control : control;
}

// A reason other than Busy is told to the player as a difference of versions.
std::string RefusalText(const net::Refusal& refusal) {
  return std::string(refusal.reason == net::RefusalReason::Busy ? kHostBusy
                                                                : kOtherVersion);
}

}  // namespace

NetworkPlay::NetworkPlay(MainWindow& window, settings::SettingsRecord& settings, GameStream& stream)
    : QObject(&window), window_(window), settings_(settings), stream_(stream) {}

// The window may still hold this object as its key route, and the stream a lambda that captured
// it; both are taken back before it goes.
NetworkPlay::~NetworkPlay() {
  window_.SetKeyRoute(nullptr);
  stream_.SetPeer({});
}

// 0 stands for no open link.
std::uint16_t NetworkPlay::Port() const {
  return link_ != nullptr && link_->Link() != nullptr ? link_->Link()->Port() : 0;
}

bool NetworkPlay::Host(std::uint16_t port, std::string& problem) {
  // The old link goes first and frees its port; hosting again on the same port could otherwise
  // fail.
  if (link_ != nullptr) Stop();
  auto link = net::NetLink::Host(port, problem);
  if (!link) return false;
  // Set before the NetworkLink is made, because its constructor already services the link and
  // OnEvent() reads the role.
  isHost_ = true;
  link_ = new NetworkLink(std::move(link), [this](const net::NetEvent& event) { OnEvent(event); },
                          this);
  // Comes after link_ is set, since the box shows Port().
  ShowWaitingBox();
  return true;
}

// True means only that the attempt has begun. Whether the host takes this copy in comes later, as
// a Joined, Refused or Lost event.
bool NetworkPlay::Join(const net::HostAddress& address, std::string& problem) {
  if (link_ != nullptr) Stop();
  auto link = net::NetLink::Join(address, problem);
  if (!link) return false;
  isHost_ = false;
  link_ = new NetworkLink(std::move(link), [this](const net::NetEvent& event) { OnEvent(event); },
                          this);
  return true;
}

void NetworkPlay::WaitForPlayer() {
  std::string problem;
  if (!Host(net::kDefaultPort, problem)) ShowNote(std::string(kCannotHost) + problem);
}

void NetworkPlay::AskAndJoin() {
  QInputDialog dialog(&window_);
  dialog.setWindowTitle(FromUtf8(kJoinTitle));
  dialog.setLabelText(FromUtf8(kJoinAddressCaption));
  dialog.setOkButtonText(FromUtf8(kJoinCaption));
  dialog.setCancelButtonText(FromUtf8(kCancelCaption));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setObjectName(QStringLiteral("JoinDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string text = dialog.textValue().trimmed().toStdString();
  const auto address = net::ParseHostAddress(text);
  // Stands as the reason when the text does not parse and Join() is not reached: typing abc then
  // shows 'abc' after kCannotJoin.
  std::string problem = "'" + text + "'";
  if (!address || !Join(*address, problem)) ShowNote(std::string(kCannotJoin) + problem);
}

// The goodbye has to go out before End() closes the socket. The empty reason keeps End() from
// showing a note, as this copy ended the game itself.
void NetworkPlay::Stop() {
  if (link_ == nullptr) return;
  link_->Leave();
  End({});
}

void NetworkPlay::OnEvent(const net::NetEvent& event) {
  using Kind = net::NetEvent::Kind;
  switch (event.kind) {
    case Kind::Joined: OnJoined(); break;
    case Kind::Received: OnReceived(event.message); break;
    case Kind::Refused: {
      // The message need not hold a Refusal; without one the player is told that the host gave no
      // answer.
      const auto* refusal = std::get_if<net::Refusal>(&event.message);
      diagnostics::ReportProblem(event.text);
      End(refusal ? RefusalText(*refusal) : std::string(kNoAnswer));
      break;
    }
    case Kind::TurnedAway:
      // The host's game goes on; the one line says who knocked.
      diagnostics::ReportProblem(event.text);
      break;
    case Kind::Lost:
      diagnostics::ReportProblem(event.text);
      // A joined copy that was not yet in a game has lost nothing: its attempt simply went
      // unanswered. A host, or a copy in a game, reads that the connection broke.
      End(inGame_ || isHost_ ? kConnectionLost : kNoAnswer);
      break;
    case Kind::Left: End(kPeerLeft); break;
  }
}

void NetworkPlay::OnJoined() {
  inGame_ = true;
  CloseWaitingBox();
  window_.SetKeyRoute(this);
  if (isHost_) {
    // The peer must be in place before ShowHostsGameAsItWas(), whose view calls are meant for the
    // other copy.
    stream_.SetPeer([this](const net::Message& message) {
      if (link_ != nullptr) link_->Send(message);
    });
    window_.Tee().SetListener(&stream_.View());
    window_.Control().SetSeat(game::Player::Black, game::Seat::Network);
    ShowHostsGameAsItWas();
  } else if (window_.Control().Playing()) {
    // This copy's own game stops here: the host's is the game now.
    window_.Control().OnStartCommand();
  }
  window_.ShowMessage(std::string(kPlayerJoined), 3);
}

void NetworkPlay::ShowHostsGameAsItWas() {
  // A player who joins sees the field as it is, not as his own copy last left it.
  const game::GameState& state = window_.Control().State();
  // The calls go to the stream's view and not to window_, which shows this state already.
  game::GameView& view = stream_.View();
  for (const game::Player player : game::kPlayers) {
    view.MovePicture(game::PictureOf(player), state.players[player].cell);
  }
  view.MovePicture(game::Picture::Charge, state.charge);
  view.SetTitle(window_.windowTitle().toStdString());
  view.SetStartCaption(window_.StartAction().text().toStdString());
  view.SetSettingsEnabled(window_.SettingsAction().isEnabled());
}

// The direction decides what a message means. The host takes presses, lifts and the start command,
// and moves Black whatever player the message names; other messages are only recorded. The joined
// copy takes the results and view calls.
void NetworkPlay::OnReceived(const net::Message& message) {
  if (isHost_) {
    stream_.Record(message);
    // The other copy's keys hold Black's moves, and they repeat here as a held key does.
    if (const auto* press = std::get_if<net::Press>(&message)) {
      window_.Input().PressFrom(game::MoveSource::Network, game::Player::Black,
                                HeldControlOnHost(press->kind, press->control), press->facing);
    } else if (const auto* lift = std::get_if<net::Lift>(&message)) {
      window_.Input().LiftFrom(game::MoveSource::Network, game::Player::Black,
                               HeldControlOnHost(lift->kind, lift->control));
    } else if (std::holds_alternative<net::StartCommand>(message)) {
      window_.StartAction().trigger();
    }
    return;
  }
  stream_.Record(message);
  // The two tests below are not alternatives: WhiteWins passes the first only, BlackWins the
  // second only, and any other outcome passes both.
  if (const auto* set = std::get_if<net::GameSet>(&message)) {
    // Each copy keeps its own count of the wins by colour.
    if (set->outcome != net::Outcome::BlackWins) settings::AddWin(settings_.whiteWins);
    // A draw, both spent at once, counts for both as on the host.
    if (set->outcome != net::Outcome::WhiteWins) settings::AddWin(settings_.blackWins);
    return;
  }
  net::PlayViewCall(message, window_);
}

// Reached from a network event or from Stop(), in a game or before one. If nobody had joined, both
// restoring blocks are skipped and only the box, the route, the stream and the link are cleared
// up.
void NetworkPlay::End(std::string_view why) {
  const bool wasHost = isHost_;
  // Kept before inGame_ is cleared, because the restoring blocks below still depend on it.
  const bool wasInGame = inGame_;
  inGame_ = false;
  CloseWaitingBox();
  window_.SetKeyRoute(nullptr);
  // Cleared without sending lifts: the host lets go of everything itself further down.
  heldKeys_.clear();
  heldPadControls_.clear();
  stream_.SetPeer({});
  // A recording under way still listens to the view calls, so the listener stays for it.
  if (!stream_.Recording()) window_.Tee().SetListener(nullptr);
  if (link_ != nullptr) {
    // The socket goes now, the object later: it may be handing on the very event that ends it.
    link_->Close();
    link_->deleteLater();
    link_ = nullptr;
  }
  if (wasInGame && !wasHost) {
    // The joined copy showed the host's game: its own window shows its own again.
    window_.MusicStop();
    window_.HideBlastBars();
    for (const game::Player player : game::kPlayers) window_.SetPlayerVisible(player, true);
    window_.SetTitle(std::string(game::kWindowTitle));
    window_.SetStartCaption(std::string(game::kCaptionStart));
    window_.SetSettingsEnabled(true);
    window_.Control().OnLoad();
  }
  if (wasInGame && wasHost) {
    // Nothing the other copy held moves on.
    window_.Input().LetGoOfEverything();
    window_.Control().SetSeat(game::Player::Black, game::Seat::Local);
    window_.Control().OnGameAbandoned();
  }
  if (!why.empty()) ShowNote(std::string(why));
}

void NetworkPlay::ShowWaitingBox() {
  std::string text = std::string(kWaitingText) + "\n\n" + std::string(kWaitingAddresses);
  const auto addresses = net::LocalAddresses();
  for (std::size_t i = 0; i < addresses.size(); ++i) text += (i ? ", " : "") + addresses[i];
  text += "\n" + std::string(kWaitingPort) + std::to_string(Port());
  auto* box = new QMessageBox(QMessageBox::Information, FromUtf8(kWaitingTitle),
                              FromUtf8(text), QMessageBox::Cancel, &window_);
  box->setObjectName(QStringLiteral("WaitingBox"));
  box->button(QMessageBox::Cancel)->setText(FromUtf8(kCancelCaption));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  // Cancel, Escape and closing the box all reject it, which ends the wait.
  connect(box, &QMessageBox::rejected, this, [this] { Stop(); });
  waitingBox_ = box;
  // open() returns at once, unlike exec(), so the caller goes on and the event loop keeps serving
  // the link.
  box->open();
}

void NetworkPlay::CloseWaitingBox() {
  if (waitingBox_.isNull()) return;
  // waitingBox_ is a QPointer and WA_DeleteOnClose deletes the box, so a box the player closed has
  // already become null and is caught by the test above.
  QMessageBox* box = waitingBox_;
  waitingBox_ = nullptr;
  // Closing the box rejects it. Were the connection still there, OnJoined() would end up in Stop()
  // and end the game it is just starting.
  box->disconnect(this);
  box->close();
}

void NetworkPlay::ShowNote(const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, FromUtf8(kNetworkBoxTitle),
                              FromUtf8(text), QMessageBox::Ok, &window_);
  box->setObjectName(QStringLiteral("NetworkBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

// True means that the route has taken the key. On the joined copy the move keys of either colour
// move Black; on the host only Black's keys are taken, and they move White.
bool NetworkPlay::KeyPressed(const QKeyEvent& event) {
  const auto move = game::MoveOfKey(settings_.keys, platform::VirtualKeyCode(event));
  if (!move) return false;
  // The host plays White with both sets of keys; Black's seat is the other copy's.
  if (isHost_ && move->player == game::Player::White) return false;
  // A held key's repeats come from the game's own repeat, on the host.
  if (event.isAutoRepeat()) return true;
  // The scan code names the physical key, so a release finds its press without looking into the
  // key table, even if the table has changed in between.
  const int key = static_cast<int>(event.nativeScanCode());
  if (isHost_) {
    window_.Input().PressFrom(game::MoveSource::Keyboard, game::Player::White, key, move->facing);
    heldKeys_.insert(key);
    return true;
  }
  // The message carries one byte, so scan code 0x148 travels as 0x48. heldKeys_ stores the same
  // shortened number, and KeyReleased() shortens it the same way to find it.
  const auto control = static_cast<std::uint8_t>(key & 0xff);
  if (link_ != nullptr) link_->Send(net::Press{game::Player::Black, control, move->facing});
  heldKeys_.insert(control);
  return true;
}

void NetworkPlay::KeyReleased(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  const int key = static_cast<int>(event.nativeScanCode());
  const int control = isHost_ ? key : (key & 0xff);
  // A key that did not go down through the route, such as White's own on the host, is not in the
  // set and gets no lift.
  if (heldKeys_.erase(control) == 0) return;
  LetGo(net::ControlKind::Key, control);
}

bool NetworkPlay::PadPressed(std::size_t pad, int control, game::Facing facing) {
  // The host's first pad moves White by itself.
  if (isHost_ && pad == 0) return false;
  const int id = PadControlId(pad, control);
  heldPadControls_.insert(id);
  if (isHost_) {
    window_.Input().PressFrom(game::MoveSource::Pad, game::Player::White, id, facing);
  } else if (link_ != nullptr) {
    link_->Send(net::Press{game::Player::Black, static_cast<std::uint8_t>(id), facing,
                           net::ControlKind::Pad});
  }
  return true;
}

void NetworkPlay::PadLifted(std::size_t pad, int control) {
  const int id = PadControlId(pad, control);
  // PlayerInput reports every pad lift here, also for presses this route refused, so those not in
  // the set are dropped.
  if (heldPadControls_.erase(id) == 0) return;
  LetGo(net::ControlKind::Pad, id);
}

// Leaves the held sets alone, so that LetGoOfEverything() can walk them while it calls this. Its
// callers remove the entries.
void NetworkPlay::LetGo(net::ControlKind kind, int control) {
  if (isHost_) {
    const auto source =
        kind == net::ControlKind::Pad ? game::MoveSource::Pad : game::MoveSource::Keyboard;
    window_.Input().LiftFrom(source, game::Player::White, control);
  } else if (link_ != nullptr) {
    link_->Send(net::Lift{game::Player::Black, static_cast<std::uint8_t>(control), kind});
  }
}

void NetworkPlay::LetGoOfEverything() {
  for (const int control : heldKeys_) LetGo(net::ControlKind::Key, control);
  for (const int control : heldPadControls_) LetGo(net::ControlKind::Pad, control);
  heldKeys_.clear();
  heldPadControls_.clear();
}

// False leaves the start command to the host's own window. The joined copy sends it instead, and
// the host's OnReceived() triggers the start action there.
bool NetworkPlay::StartCommand() {
  if (isHost_) return false;
  if (link_ != nullptr) link_->Send(net::StartCommand{});
  return true;
}

}  // namespace zelkomi::ui
