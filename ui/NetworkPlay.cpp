#include "ui/NetworkPlay.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <variant>

#include "diagnostics/Problem.h"
#include "game/DialogTexts.h"
#include "game/Field.h"
#include "game/KeyMoves.h"
#include "game/NetworkTexts.h"
#include "game/Texts.h"
#include "platform/VirtualKey.h"
#include "platform/net/ViewMessages.h"
#include "ui/GameStream.h"
#include "ui/MainWindow.h"
#include "ui/NetworkLink.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

namespace {

std::string RefusalText(const net::Refusal& refusal) {
  return std::string(refusal.reason == net::RefusalReason::Busy ? game::kHostBusy
                                                                : game::kOtherVersion);
}

}  // namespace

NetworkPlay::NetworkPlay(MainWindow& window, settings::SettingsRecord& settings, GameStream& stream)
    : QObject(&window), window_(window), settings_(settings), stream_(stream) {}

NetworkPlay::~NetworkPlay() {
  window_.SetKeyRoute(nullptr);
  stream_.SetPeer({});
}

std::uint16_t NetworkPlay::Port() const { return link_ ? link_->Link().Port() : 0; }

bool NetworkPlay::Host(std::uint16_t port, std::string& problem) {
  if (link_ != nullptr) Stop();
  auto link = net::NetLink::Host(port, problem);
  if (!link) return false;
  isHost_ = true;
  link_ = new NetworkLink(std::move(link), [this](const net::NetEvent& event) { OnEvent(event); },
                          this);
  ShowWaitingBox();
  return true;
}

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
  if (!Host(net::kDefaultPort, problem)) ShowNote(std::string(game::kCannotHost) + problem);
}

void NetworkPlay::AskAndJoin() {
  QInputDialog dialog(&window_);
  dialog.setWindowTitle(FromUtf8(game::kJoinTitle));
  dialog.setLabelText(FromUtf8(game::kJoinAddressCaption));
  dialog.setOkButtonText(FromUtf8(game::kJoinCaption));
  dialog.setCancelButtonText(FromUtf8(game::kCancelCaption));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setObjectName(QStringLiteral("JoinDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string text = dialog.textValue().trimmed().toStdString();
  const auto address = net::ParseHostAddress(text);
  std::string problem = "'" + text + "'";
  if (!address || !Join(*address, problem)) ShowNote(std::string(game::kCannotJoin) + problem);
}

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
      const auto* refusal = std::get_if<net::Refusal>(&event.message);
      diagnostics::ReportProblem(event.text);
      End(refusal ? RefusalText(*refusal) : std::string(game::kNoAnswer));
      break;
    }
    case Kind::TurnedAway:
      // The host's game goes on; the one line says who knocked.
      diagnostics::ReportProblem(event.text);
      break;
    case Kind::Lost:
      diagnostics::ReportProblem(event.text);
      End(inGame_ || isHost_ ? game::kConnectionLost : game::kNoAnswer);
      break;
    case Kind::Left: End(game::kPeerLeft); break;
  }
}

void NetworkPlay::OnJoined() {
  inGame_ = true;
  CloseWaitingBox();
  window_.SetKeyRoute(this);
  if (isHost_) {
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
  window_.ShowMessage(std::string(game::kPlayerJoined), 3);
}

void NetworkPlay::ShowHostsGameAsItWas() {
  // A player who joins sees the field as it is, not as his own copy last left it.
  const game::GameState& state = window_.Control().State();
  game::GameView& view = stream_.View();
  for (const game::Player player : game::kPlayers) {
    const game::Cell cell = state.players[player].cell;
    view.MovePicture(game::PictureOf(player), game::CellToTwips(cell.x), game::CellToTwips(cell.y));
  }
  view.MovePicture(game::Picture::Charge, game::CellToTwips(state.charge.x),
                   game::CellToTwips(state.charge.y));
  view.SetTitle(window_.windowTitle().toStdString());
  view.SetStartCaption(window_.StartAction().text().toStdString());
  view.SetSettingsEnabled(window_.SettingsAction().isEnabled());
}

void NetworkPlay::OnReceived(const net::Message& message) {
  if (isHost_) {
    stream_.Record(message);
    if (const auto* move = std::get_if<net::Move>(&message)) {
      window_.Control().OnMove(game::MoveSource::Network, game::Player::Black, move->facing);
    } else if (std::holds_alternative<net::StartCommand>(message)) {
      window_.StartAction().trigger();
    }
    return;
  }
  stream_.Record(message);
  if (const auto* set = std::get_if<net::GameSet>(&message)) {
    // Each copy keeps its own count of the wins by colour.
    if (set->outcome != net::Outcome::BlackWins) settings::AddWin(settings_.whiteWins);
    // A draw, both spent at once, counts for both as on the host.
    if (set->outcome != net::Outcome::WhiteWins) settings::AddWin(settings_.blackWins);
    return;
  }
  net::PlayViewCall(message, window_);
}

void NetworkPlay::End(std::string_view why) {
  const bool wasHost = isHost_;
  const bool wasInGame = inGame_;
  inGame_ = false;
  CloseWaitingBox();
  window_.SetKeyRoute(nullptr);
  stream_.SetPeer({});
  if (!stream_.Recording()) window_.Tee().SetListener(nullptr);
  if (link_ != nullptr) {
    // Not now: the link may be handing on the very event that ends it.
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
    window_.Control().SetSeat(game::Player::Black, game::Seat::Local);
    window_.Control().OnGameAbandoned();
  }
  if (!why.empty()) ShowNote(std::string(why));
}

void NetworkPlay::ShowWaitingBox() {
  std::string text = std::string(game::kWaitingText) + "\n\n" + std::string(game::kWaitingAddresses);
  const auto addresses = net::LocalAddresses();
  for (std::size_t i = 0; i < addresses.size(); ++i) text += (i ? ", " : "") + addresses[i];
  text += "\n" + std::string(game::kWaitingPort) + std::to_string(Port());
  auto* box = new QMessageBox(QMessageBox::Information, FromUtf8(game::kWaitingTitle),
                              FromUtf8(text), QMessageBox::Cancel, &window_);
  box->setObjectName(QStringLiteral("WaitingBox"));
  box->button(QMessageBox::Cancel)->setText(FromUtf8(game::kCancelCaption));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  connect(box, &QMessageBox::rejected, this, [this] { Stop(); });
  waitingBox_ = box;
  box->open();
}

void NetworkPlay::CloseWaitingBox() {
  if (waitingBox_.isNull()) return;
  QMessageBox* box = waitingBox_;
  waitingBox_ = nullptr;
  box->disconnect(this);
  box->close();
}

void NetworkPlay::ShowNote(const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, FromUtf8(game::kNetworkBoxTitle),
                              FromUtf8(text), QMessageBox::Ok, &window_);
  box->setObjectName(QStringLiteral("NetworkBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

bool NetworkPlay::KeyPressed(const QKeyEvent& event) {
  const auto move = game::MoveOfKey(settings_.keys, platform::VirtualKeyCode(event));
  if (!move) return false;
  if (isHost_) {
    // The host plays White with both sets of keys; Black's seat is the other copy's.
    if (move->player == game::Player::White) return false;
    window_.Control().OnMove(game::MoveSource::Keyboard, game::Player::White, move->facing);
    return true;
  }
  if (link_ != nullptr) link_->Send(net::Move{game::Player::Black, move->facing});
  return true;
}

bool NetworkPlay::StartCommand() {
  if (isHost_) return false;
  if (link_ != nullptr) link_->Send(net::StartCommand{});
  return true;
}

}  // namespace zelkomi::ui
