/*
 * Carries messages between a host and one joined copy over ENet. A peer starts in pending_, and
 * the greeting makes it player_ or turns it away. Service drives everything: it flushes, takes
 * ENet's events, passes datagrams through OnDatagram to OnPacket, and returns what happened as
 * NetEvents. Send only queues; Flush puts the messages on the wire and repeats the numbered ones
 * as copies. Both directions number their messages, and received_ puts the arrivals in order
 * before OnPacket sees them.
 */
#include "platform/net/NetLink.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace zelkomi::net {

namespace {

// The host answers a few copies at a time: its player, and others it turns away politely.
constexpr std::size_t kPeerSlots = 4;
// ENet orders reliable packets within a channel, so the copies get one of their own and stay out
// of the reliable channel's sequence.
constexpr std::size_t kChannels = 2;
constexpr enet_uint8 kReliableChannel = 0;
constexpr enet_uint8 kCopyChannel = 1;
// Events taken from ENet in one call: a flood waits for the next call instead of stalling it.
constexpr int kMostEventsPerService = 256;

// ENet is set up once per process, however many links are made, and is closed at exit only if the
// set-up worked.
void StartEnet() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

std::uint64_t SteadyMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// A reliable packet left unacknowledged drops the peer after kLostAfterMs at the latest, or from
// half that time once its resends have backed off far enough. The pings give an idle link
// something to acknowledge, so silence is noticed there too.
void WatchForLoss(ENetPeer* peer) {
  enet_peer_timeout(peer, 8, NetLink::kLostAfterMs / 2, NetLink::kLostAfterMs);
  enet_peer_ping_interval(peer, NetLink::kPingIntervalMs);
}

// ENet thins out unreliable packets while the round trip grows, just when the copies matter
// most: a throttle that never slows keeps them all. Both sides hear of it.
void KeepEveryCopy(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                               ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

// A null address makes a host that takes no incoming connections, as Join needs; the two zeros
// leave the bandwidth unlimited. Both sides build their host here because the checksum must be on
// at both ends or neither can read the other.
ENetHost* MakeHost(const ENetAddress* address, std::size_t peers) {
  ENetHost* host = enet_host_create(address, peers, kChannels, 0, 0);
  // A checksum on every datagram: junk at the port is dropped before ENet reads its commands.
  if (host != nullptr) host->checksum = enet_crc32;
  return host;
}

std::string RefusalText(const Refusal& refusal) {
  if (refusal.reason == RefusalReason::Busy) return "the host is already in a game";
  return "the host plays protocol version " + std::to_string(refusal.hostVersion) +
         ", this copy version " + std::to_string(kProtocolVersion);
}

}  // namespace

std::unique_ptr<NetLink> NetLink::Host(std::uint16_t port, std::string& problem) {
  StartEnet();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  ENetHost* host = MakeHost(&address, kPeerSlots);
  if (host == nullptr) {
    problem = "cannot wait on UDP port " + std::to_string(port) + " (in use?)";
    return nullptr;
  }
  return std::unique_ptr<NetLink>(new NetLink(host, true));
}

std::unique_ptr<NetLink> NetLink::Join(const HostAddress& to, std::string& problem) {
  StartEnet();
  ENetAddress address{};
  // The name lookup blocks until the resolver answers.
  if (enet_address_set_host(&address, to.host.c_str()) != 0) {
    problem = "no IPv4 address for '" + to.host + "'";
    return nullptr;
  }
  address.port = to.port;
  ENetHost* host = MakeHost(nullptr, 1);
  if (host == nullptr) {
    problem = "cannot open a UDP socket";
    return nullptr;
  }
  ENetPeer* peer = enet_host_connect(host, &address, kChannels, 0);
  if (peer == nullptr) {
    enet_host_destroy(host);
    problem = "cannot connect to " + to.host;
    return nullptr;
  }
  WatchForLoss(peer);
  auto link = std::unique_ptr<NetLink>(new NetLink(host, false));
  // The connection has only been started here; its outcome comes through Service. Until the
  // Welcome the host counts as pending, which lets OnDisconnect tell an unanswered call from a
  // lost game.
  link->pending_.push_back({peer, SteadyMs()});
  enet_host_flush(host);
  return link;
}

NetLink::NetLink(ENetHost* host, bool isHost) : host_(host), isHost_(isHost) {}

// The partner gets its goodbye first, then pending peers are cut. The host goes last, since
// destroying it frees the peers that player_ and pending_ point to.
NetLink::~NetLink() {
  Leave();
  for (const Pending& pending : pending_) enet_peer_disconnect_now(pending.peer, 0);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

int NetLink::SocketDescriptor() const { return static_cast<int>(host_->socket); }

// Asks the socket itself, so a link opened on port 0 reports the port the system picked.
std::uint16_t NetLink::Port() const {
  ENetAddress address{};
  enet_socket_get_address(host_->socket, &address);
  return address.port;
}

std::vector<NetEvent> NetLink::Service() {
  Flush();
  std::vector<NetEvent> events;
  ENetEvent event;
  // The timeout of 0 makes this a poll: it takes what is there and never waits.
  for (int i = 0; i < kMostEventsPerService && enet_host_service(host_, &event, 0) > 0; ++i) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
      case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, events); break;
      case ENET_EVENT_TYPE_RECEIVE:
        // The bytes are borrowed from ENet's packet; they are decoded into messages before the
        // packet is destroyed.
        OnDatagram(event.peer, {event.packet->data, event.packet->dataLength}, events);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  LetGoOfSilentCopies();
  return events;
}

void NetLink::OnDatagram(ENetPeer* peer, std::span<const std::uint8_t> bytes,
                         std::vector<NetEvent>& events) {
  const auto packet = DecodePacket(bytes);
  if (!packet) {
    if (peer != player_) {
      // A stranger that speaks nonsense gets no second chance; the player's odd message is
      // only dropped, as the game must not end on one damaged packet.
      Forget(peer);
      enet_peer_disconnect_now(peer, 0);
    }
    return;
  }
  // Greetings and goodbyes have no number and skip the ordering; the reliable channel already
  // keeps them in turn.
  if (!packet->number) {
    OnPacket(peer, packet->message, events);
    return;
  }
  if (peer != player_) {
    // The host's first view calls may overtake its welcome by their copies; their reliable
    // way brings them after it. From a copy that has not said hello, they are nonsense.
    if (isHost_ && IsPending(peer)) {
      Forget(peer);
      enet_peer_disconnect_now(peer, 0);
    }
    return;
  }
  std::vector<Message> due;
  received_.Arrived(*packet->number, packet->message, due);
  for (const Message& message : due) OnPacket(peer, message, events);
}

void NetLink::OnConnect(ENetPeer* peer) {
  WatchForLoss(peer);
  KeepEveryCopy(peer);
  if (isHost_) {
    // The copy says who it is first; until then it is only pending.
    pending_.push_back({peer, SteadyMs()});
    return;
  }
  SendTo(peer, Hello{});
}

void NetLink::OnDisconnect(ENetPeer* peer, std::vector<NetEvent>& events) {
  // Read before Forget, which would make the answer false every time.
  const bool wasPending = IsPending(peer);
  Forget(peer);
  if (peer == player_) {
    player_ = nullptr;
    welcomed_ = false;
    NetEvent event;
    event.kind = NetEvent::Kind::Lost;
    event.text = "the connection is lost";
    events.push_back(event);
  } else if (wasPending && !isHost_) {
    NetEvent event;
    event.kind = NetEvent::Kind::Lost;
    event.text = "no answer from the host";
    events.push_back(event);
  }
}

// What a message may do depends on its sender. A pending copy may only say hello, a pending host
// may only welcome or refuse, and player_ may send what its side of the game allows. A message
// from any other peer is ignored.
void NetLink::OnPacket(ENetPeer* peer, const Message& message, std::vector<NetEvent>& events) {
  const bool pending = IsPending(peer);
  if (isHost_ && pending) {
    const auto* hello = std::get_if<Hello>(&message);
    if (hello == nullptr) {
      Forget(peer);
      enet_peer_disconnect_now(peer, 0);
    } else if (hello->version != kProtocolVersion) {
      TurnAway(peer, Refusal{RefusalReason::OtherVersion, kProtocolVersion}, events);
    } else if (player_ != nullptr) {
      TurnAway(peer, Refusal{RefusalReason::Busy, kProtocolVersion}, events);
    } else {
      BecomePartner(peer);
      SendTo(peer, Welcome{});
      events.push_back({NetEvent::Kind::Joined, message, {}});
    }
    return;
  }
  if (!isHost_ && pending) {
    if (std::holds_alternative<Welcome>(message)) {
      BecomePartner(peer);
      events.push_back({NetEvent::Kind::Joined, message, {}});
    } else if (const auto* refusal = std::get_if<Refusal>(&message)) {
      Forget(peer);
      // The peer is already forgotten, so the disconnect event that follows reports nothing more.
      enet_peer_disconnect(peer, 0);
      events.push_back({NetEvent::Kind::Refused, message, RefusalText(*refusal)});
    }
    return;
  }
  if (peer != player_) return;
  if (std::holds_alternative<Goodbye>(message)) {
    // Gone now: its copy may close before its disconnect ever leaves.
    player_ = nullptr;
    welcomed_ = false;
    // This form raises no disconnect event on this side, so Left is not followed by Lost.
    enet_peer_disconnect_now(peer, 0);
    events.push_back({NetEvent::Kind::Left, message, "the other player has left"});
    return;
  }
  if (isHost_) {
    // The joining copy moves Black and presses F2, nothing else, and presses no faster than
    // a person.
    if (const auto* press = std::get_if<Press>(&message)) {
      // The player is tested first, so a press for White spends no token.
      if (press->player != game::Player::Black || !moves_.Take(SteadyMs())) return;
    } else if (const auto* lift = std::get_if<Lift>(&message)) {
      if (lift->player != game::Player::Black) return;
    } else if (!std::holds_alternative<StartCommand>(message)) {
      return;
    }
  } else if (!IsViewCall(message) && !std::holds_alternative<GameSet>(message)) {
    return;
  }
  events.push_back({NetEvent::Kind::Received, message, {}});
}

// A link may serve several partners in turn, so each starts afresh: lastSent_ at 0 makes the first
// number 1, received_ forgets the old numbers, and unsent copies for the former partner are thrown
// away.
void NetLink::BecomePartner(ENetPeer* peer) {
  Forget(peer);
  player_ = peer;
  welcomed_ = true;
  moves_ = MoveRateLimit();
  lastSent_ = 0;
  unflushed_.clear();
  received_ = InOrder();
}

void NetLink::TurnAway(ENetPeer* peer, Refusal refusal, std::vector<NetEvent>& events) {
  Forget(peer);
  SendTo(peer, refusal);
  // ENet disconnects only after the queued refusal is delivered; an immediate disconnect could
  // lose it.
  enet_peer_disconnect_later(peer, 0);
  NetEvent event;
  event.kind = NetEvent::Kind::TurnedAway;
  event.message = refusal;
  event.text = refusal.reason == RefusalReason::Busy
                   ? "a second player was turned away: a game is on"
                   : "a copy of another protocol version was turned away";
  events.push_back(event);
}

namespace {

void Queue(ENetPeer* peer, enet_uint8 channel, const std::vector<std::uint8_t>& bytes,
           enet_uint32 flags) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  // A successful send hands the packet to ENet; after a failed one it is still ours to destroy.
  if (packet != nullptr && enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

}  // namespace

void NetLink::Send(const Message& message) {
  if (!Connected()) return;
  if (!TravelsNumbered(message)) {
    Queue(player_, kReliableChannel, EncodePacket({std::nullopt, message}),
          ENET_PACKET_FLAG_RELIABLE);
    return;
  }
  // The same bytes, number included, serve the reliable packet and its copies, so the receiver can
  // match them.
  std::vector<std::uint8_t> bytes = EncodePacket({++lastSent_, message});
  Queue(player_, kReliableChannel, bytes, ENET_PACKET_FLAG_RELIABLE);
  unflushed_.push_back(std::move(bytes));
}

// With messages 5 and 6 waiting, the first flush sends both reliably, then each of the
// kExtraCopies rounds sends both again, unsequenced and not resent by ENet.
void NetLink::Flush() {
  enet_host_flush(host_);
  if (player_ != nullptr && !unflushed_.empty()) {
    // Each copy in a datagram of its own: a datagram lost takes only one of them.
    for (int copy = 0; copy < kExtraCopies; ++copy) {
      for (const std::vector<std::uint8_t>& bytes : unflushed_) {
        Queue(player_, kCopyChannel, bytes, ENET_PACKET_FLAG_UNSEQUENCED);
      }
      enet_host_flush(host_);
    }
  }
  unflushed_.clear();
}

void NetLink::SendTo(ENetPeer* peer, const Message& message) {
  Queue(peer, kReliableChannel, EncodePacket({std::nullopt, message}), ENET_PACKET_FLAG_RELIABLE);
  enet_host_flush(host_);
}

// The goodbye must be queued while player_ is still set. Clearing player_ afterwards keeps the
// later disconnect event from being reported as a loss, and makes a second call do nothing.
void NetLink::Leave() {
  if (player_ == nullptr) return;
  Send(Goodbye{});
  Flush();
  enet_peer_disconnect_later(player_, 0);
  enet_host_flush(host_);
  player_ = nullptr;
  welcomed_ = false;
}

void NetLink::Forget(ENetPeer* peer) {
  std::erase_if(pending_, [peer](const Pending& pending) { return pending.peer == peer; });
}

bool NetLink::IsPending(ENetPeer* peer) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [peer](const Pending& pending) { return pending.peer == peer; });
}

void NetLink::LetGoOfSilentCopies() {
  if (!isHost_) return;
  const std::uint64_t now = SteadyMs();
  // Cutting a peer at once raises no event, so pending_ is not changed from elsewhere while it is
  // being erased from.
  std::erase_if(pending_, [now](const Pending& pending) {
    if (now - pending.sinceMs < kHelloWithinMs) return false;
    enet_peer_disconnect_now(pending.peer, 0);
    return true;
  });
}

}  // namespace zelkomi::net
