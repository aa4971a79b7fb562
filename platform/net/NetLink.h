#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/InOrder.h"
#include "platform/net/Message.h"
#include "platform/net/MoveRateLimit.h"
#include "platform/net/NetAddress.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace zelkomi::net {

// What happened on the link since the last look.
struct NetEvent {
  enum class Kind {
    // The host: a player has joined. The joining copy: the host has welcomed it.
    Joined,
    // A message of the game from the other copy, checked and allowed for its side.
    Received,
    // The joining copy: the host said no; text says why.
    Refused,
    // The host: another copy was turned away (a game already on, or another version).
    TurnedAway,
    // The other copy went away without a goodbye, or never answered.
    Lost,
    // The other copy said goodbye.
    Left,
  };
  Kind kind = Kind::Received;
  Message message = Goodbye{};
  std::string text;
};

// One game's link between two copies over ENet: the host waits on a UDP port of all its IPv4
// addresses for one player, the joining copy connects to it. Everything goes reliably and in
// order on one channel, one message a packet; the game's messages, numbered, go again as
// unreliable copies in datagrams of their own on a second channel, so that one lost datagram
// does not hold the game up until ENet sends it again. The other side hands each message on
// once, in order, whichever way it came first. Nothing blocks: the owner calls Service when
// the socket is readable and, while connected, on a short timer for resends and pings.
class NetLink {
 public:
  // How long a silent peer is waited for before it counts as lost.
  static constexpr std::uint32_t kLostAfterMs = 3500;
  // While nothing else goes out, a ping this often keeps the loss watch fed.
  static constexpr std::uint32_t kPingIntervalMs = 500;
  // The period of the owner's timer while connected: ENet resends and pings only when called.
  static constexpr int kServiceIntervalMs = 50;
  // A copy that connects to the host says hello within this time, or is let go: its place is
  // one of few. A copy that joins as it starts says hello only once its window is up, which
  // on a loaded machine takes seconds.
  static constexpr std::uint64_t kHelloWithinMs = 10000;
  // The unreliable copies of each message besides its reliable one.
  static constexpr int kExtraCopies = 2;

  // A host on PORT (0: any free port, see Port()), or nothing with the reason in problem.
  static std::unique_ptr<NetLink> Host(std::uint16_t port, std::string& problem);
  // A copy joining the host at the address, or nothing with the reason in problem. The answer
  // comes later, as Joined, Refused or Lost.
  static std::unique_ptr<NetLink> Join(const HostAddress& address, std::string& problem);

  // Says goodbye to a peer still there, and closes the socket.
  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;

  bool IsHost() const { return isHost_; }
  // A game's partner is there (the host: a player joined; the joining copy: welcomed).
  bool Connected() const { return player_ != nullptr && welcomed_; }
  // Something is under way that needs the service timer: a player, or a join in progress.
  bool Busy() const { return player_ != nullptr || !pending_.empty(); }
  int SocketDescriptor() const;
  std::uint16_t Port() const;

  // Sends what is queued, then reads what arrived and does what is due, a bounded amount of it
  // each call.
  std::vector<NetEvent> Service();
  // To the partner, queued until the next Flush or Service; dropped when there is none. What
  // is queued together goes in one datagram each way, so a move's view calls arrive together.
  void Send(const Message& message);
  // Sends what is queued: the reliable datagram, then its copies.
  void Flush();
  // Says goodbye and lets the partner go: the link waits for the next player (host) or is done.
  void Leave();

 private:
  NetLink(ENetHost* host, bool isHost);
  void OnConnect(ENetPeer* peer);
  void OnDisconnect(ENetPeer* peer, std::vector<NetEvent>& events);
  void OnDatagram(ENetPeer* peer, std::span<const std::uint8_t> bytes,
                  std::vector<NetEvent>& events);
  void OnPacket(ENetPeer* peer, const Message& message, std::vector<NetEvent>& events);
  void BecomePartner(ENetPeer* peer);
  void TurnAway(ENetPeer* peer, Refusal refusal, std::vector<NetEvent>& events);
  void SendTo(ENetPeer* peer, const Message& message);
  void Forget(ENetPeer* peer);
  bool IsPending(ENetPeer* peer) const;
  void LetGoOfSilentCopies();

  ENetHost* host_;
  bool isHost_;
  ENetPeer* player_ = nullptr;
  bool welcomed_ = false;
  // Connected peers that have not been welcomed yet (the host), or the host before its
  // answer (the joining copy).
  struct Pending {
    ENetPeer* peer;
    std::uint64_t sinceMs;
  };
  std::vector<Pending> pending_;
  MoveRateLimit moves_;
  // The number of the last message sent to the partner, and the bytes of those sent since the
  // last flush, for their copies.
  std::uint32_t lastSent_ = 0;
  std::vector<std::vector<std::uint8_t>> unflushed_;
  InOrder received_;
};

}  // namespace zelkomi::net
