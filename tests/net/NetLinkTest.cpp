/*
 * Runs real links over the loopback address in one thread, with each link serviced by hand. A test
 * opens a host on a free port, joins guests to it, and pumps them through PumpUntil until the
 * awaited events have come; Side keeps everything a link reported for the checks afterwards. For
 * what a link never does itself, RawCopy and RawHost speak ENet directly from the other end: they
 * send another version, fall silent, or choose the way a packet takes.
 */
#include "platform/net/NetLink.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace zelkomi::net {
namespace {

using Kind = NetEvent::Kind;
using Clock = std::chrono::steady_clock;

// A wait on the links ends when what is awaited has come, or after a long deadline that
// only keeps a broken test from hanging.
constexpr auto kLongestWait = std::chrono::seconds(20);

// What a link has reported since it was made. Nothing is taken out, so Has means that an event of
// the kind came at some time, not that it still holds; link->Connected() tells the present state.
struct Side {
  std::unique_ptr<NetLink> link;
  std::vector<NetEvent> events;

  void Pump() {
    for (NetEvent& event : link->Service()) events.push_back(std::move(event));
  }
  bool Has(Kind kind) const {
    for (const NetEvent& event : events) {
      if (event.kind == kind) return true;
    }
    return false;
  }
  std::vector<Message> Received() const {
    std::vector<Message> messages;
    for (const NetEvent& event : events) {
      if (event.kind == Kind::Received) messages.push_back(event.message);
    }
    return messages;
  }
  const NetEvent* First(Kind kind) const {
    for (const NetEvent& event : events) {
      if (event.kind == kind) return &event;
    }
    return nullptr;
  }
};

// Services everything given until the condition holds; false if the deadline came first.
bool PumpUntil(std::vector<Side*> sides, const std::function<bool()>& done,
               const std::function<void()>& alsoPump = {}) {
  const auto deadline = Clock::now() + kLongestWait;
  // The condition is looked at before the deadline, so what came in the last round still counts,
  // and one already true returns without servicing anything.
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (Side* side : sides) side->Pump();
    if (alsoPump) alsoPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Port 0 lets the system choose a free one, which the tests then ask for with Port().
Side Host() {
  std::string problem;
  Side side{NetLink::Host(0, problem), {}};
  EXPECT_TRUE(side.link) << problem;
  return side;
}

// The link comes back before any answer does: even with nobody at the port it is made, and the
// outcome arrives later as an event.
Side Guest(std::uint16_t port) {
  std::string problem;
  Side side{NetLink::Join({"127.0.0.1", port}, problem), {}};
  EXPECT_TRUE(side.link) << problem;
  return side;
}

// A copy of the game as ENet sees it, for what the game's own link never does: another
// version, or silence without a goodbye.
class RawCopy {
 public:
  explicit RawCopy(std::uint16_t port) {
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    // ENet drops datagrams whose checksum doesn't match, so both ends must use the same function.
    host_->checksum = enet_crc32;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 1, 0);
  }
  ~RawCopy() {
    if (host_ != nullptr) enet_host_destroy(host_);
  }
  // Services the socket; true once connected.
  void Pump() {
    ENetEvent event;
    while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        if (auto message = Decode({event.packet->data, event.packet->dataLength})) {
          received.push_back(*message);
        }
        enet_packet_destroy(event.packet);
      }
    }
  }
  void Send(const Message& message) {
    const auto bytes = Encode(message);
    // ENet copies the bytes into the packet, so the local buffer may end here, and the flush sends
    // it now instead of at the next service.
    enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  // Gone at once, as a killed process is: no goodbye, no disconnect.
  void Vanish() {
    enet_host_destroy(host_);
    // Marks the copy as gone for Pump and the destructor, which would otherwise use or free the
    // destroyed host. Send doesn't look, so it belongs before Vanish.
    host_ = nullptr;
  }
  bool connected = false;
  bool disconnected = false;
  std::vector<Message> received;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

// A host as ENet sees it, for answers of the test's own making and datagrams by one way alone.
class RawHost {
 public:
  struct Received {
    enet_uint8 channel;
    bool unsequenced;
    std::vector<std::uint8_t> bytes;
  };
  RawHost() {
    // The port stays 0 for a free one, and the host gets two channels: 0 for what must arrive, 1
    // for the extra copies.
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    host_ = enet_host_create(&any, 1, 2, 0, 0);
    host_->checksum = enet_crc32;
  }
  ~RawHost() { enet_host_destroy(host_); }
  std::uint16_t Port() const {
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    return bound.port;
  }
  void Pump() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) peer_ = event.peer;
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      // The bytes are copied out because the packet is destroyed right after; the channel and the
      // flag tell later which of the two ways it came.
      received.push_back({event.channelID,
                          (event.packet->flags & ENET_PACKET_FLAG_UNSEQUENCED) != 0,
                          {event.packet->data, event.packet->data + event.packet->dataLength}});
      enet_packet_destroy(event.packet);
    }
  }
  bool Connected() const { return peer_ != nullptr; }
  void SendReliably(const Packet& packet) { Send(0, packet, ENET_PACKET_FLAG_RELIABLE); }
  void SendCopy(const Packet& packet) { Send(1, packet, ENET_PACKET_FLAG_UNSEQUENCED); }

  std::vector<Received> received;

 private:
  void Send(enet_uint8 channel, const Packet& packet, enet_uint32 flags) {
    const auto bytes = EncodePacket(packet);
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
    enet_host_flush(host_);
  }
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

// A copy joined to a raw host that has welcomed it.
struct WelcomedGuest {
  RawHost host;
  Side guest;
  // Waits for the guest's first packet before answering, then welcomes it without a number, so
  // numbered messages can start at 1 afterwards. What came in while joining stays in
  // host.received.
  bool Join() {
    guest = Guest(host.Port());
    const auto pumpHost = [&] { host.Pump(); };
    if (!PumpUntil({&guest}, [&] { return !host.received.empty(); }, pumpHost)) return false;
    host.SendReliably({std::nullopt, Welcome{}});
    return PumpUntil({&guest}, [&] { return guest.Has(Kind::Joined); }, pumpHost);
  }
};

// Every test gets a fresh host; guest has no link until Connect, so it can't be pumped before.
class NetLinkTest : public ::testing::Test {
 protected:
  void Connect() {
    guest = Guest(host.link->Port());
    // Both ends have to report Joined, since either may learn of it first. In a test where an
    // earlier player joined, the host's half is already true and the guest's half does the
    // waiting.
    ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return host.Has(Kind::Joined) && guest.Has(Kind::Joined); }));
    EXPECT_TRUE(host.link->Connected());
    EXPECT_TRUE(guest.link->Connected());
  }
  Side host = Host();
  Side guest;
};

TEST_F(NetLinkTest, TheGuestsInputReachesTheHostAndTheViewCallsTheGuest) {
  Connect();
  guest.link->Send(StartCommand{});
  guest.link->Send(Press{game::Player::Black, 83, game::Facing::Left});
  guest.link->Send(Lift{game::Player::Black, 83});
  host.link->Send(SetTitle{"残り 60 秒"});
  host.link->Send(MovePicture{game::Picture::Black, {1, 2}});
  ASSERT_TRUE(PumpUntil({&host, &guest}, [&] {
    return host.Received().size() == 3 && guest.Received().size() == 2;
  }));
  EXPECT_EQ(host.Received()[0], Message(StartCommand{}));
  EXPECT_EQ(host.Received()[1], Message(Press{game::Player::Black, 83, game::Facing::Left}));
  EXPECT_EQ(host.Received()[2], Message(Lift{game::Player::Black, 83}));
  EXPECT_EQ(guest.Received()[0], Message(SetTitle{"残り 60 秒"}));
  EXPECT_EQ(guest.Received()[1], Message(MovePicture{game::Picture::Black, {1, 2}}));
}

TEST_F(NetLinkTest, TheGuestMovesBlackAndPressesF2AndNothingElse) {
  Connect();
  // The five the host must drop go first and the one it accepts last: once that one is in, the
  // others have been dealt with, as messages keep their order.
  guest.link->Send(Press{game::Player::White, 1, game::Facing::Up});
  guest.link->Send(Lift{game::Player::White, 1});
  guest.link->Send(SetTitle{"the host's title"});
  guest.link->Send(GameSet{Outcome::BlackWins});
  guest.link->Send(Hello{});
  guest.link->Send(Press{game::Player::Black, 2, game::Facing::Up});
  ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return !host.Received().empty(); }));
  // What came after the move would have arrived with it, in order: the move is all there is.
  host.link->Send(MusicStop{});
  ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return !guest.Received().empty(); }));
  ASSERT_EQ(host.Received().size(), 1u);
  EXPECT_EQ(host.Received()[0], Message(Press{game::Player::Black, 2, game::Facing::Up}));
}

TEST_F(NetLinkTest, ASecondPlayerIsTurnedAwayPolitelyAndTheGameGoesOn) {
  Connect();
  Side second = Guest(host.link->Port());
  ASSERT_TRUE(PumpUntil({&host, &guest, &second}, [&] { return second.Has(Kind::Refused); }));
  EXPECT_EQ(second.First(Kind::Refused)->text, "the host is already in a game");
  EXPECT_TRUE(host.Has(Kind::TurnedAway));
  EXPECT_FALSE(second.link->Connected());
  guest.link->Send(StartCommand{});
  ASSERT_TRUE(PumpUntil({&host, &guest, &second}, [&] { return !host.Received().empty(); }));
  EXPECT_TRUE(host.link->Connected());
  EXPECT_FALSE(host.Has(Kind::Lost));
}

TEST_F(NetLinkTest, AnotherVersionIsRefusedWithAMessageOnBothSides) {
  RawCopy other(host.link->Port());
  ASSERT_TRUE(PumpUntil({&host}, [&] { return other.connected; }, [&] { other.Pump(); }));
  other.Send(Hello{kProtocolVersion + 1});
  // ENet lets the copy connect, and the version counts only once its Hello is read. The refusal
  // has to arrive before the disconnect, or the other side would never learn the reason.
  ASSERT_TRUE(PumpUntil({&host}, [&] { return !other.received.empty() && other.disconnected; },
                        [&] { other.Pump(); }));
  EXPECT_EQ(other.received[0], Message(Refusal{RefusalReason::OtherVersion, kProtocolVersion}));
  ASSERT_TRUE(host.Has(Kind::TurnedAway));
  EXPECT_EQ(host.First(Kind::TurnedAway)->text, "a copy of another protocol version was turned away");
  EXPECT_FALSE(host.link->Connected());
  // The host still waits: a copy of its own version joins next.
  Connect();
}

TEST(NetLinkGuestTest, AHostOfAnotherVersionIsNamedOnTheJoiningSide) {
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  ENetHost* other = enet_host_create(&any, 1, 1, 0, 0);
  ASSERT_NE(other, nullptr);
  other->checksum = enet_crc32;
  ENetAddress bound{};
  enet_socket_get_address(other->socket, &bound);
  Side joining = Guest(bound.port);
  const auto answerHello = [&] {
    ENetEvent event;
    while (enet_host_service(other, &event, 0) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      enet_packet_destroy(event.packet);
      // Any packet is answered this way, without a look at its contents; the 9 sent here is the
      // one expected in the text below.
      const auto bytes = Encode(Refusal{RefusalReason::OtherVersion, 9});
      enet_peer_send(event.peer, 0,
                     enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(other);
    }
  };
  const bool refused = PumpUntil({&joining}, [&] { return joining.Has(Kind::Refused); }, answerHello);
  // Freed before the assertion, which would leave the test on failure and keep the host's socket
  // open.
  enet_host_destroy(other);
  ASSERT_TRUE(refused);
  EXPECT_EQ(joining.First(Kind::Refused)->text,
            "the host plays protocol version 9, this copy version " + std::to_string(kProtocolVersion));
  EXPECT_FALSE(joining.link->Connected());
}

TEST(NetLinkCopiesTest, TheGamesMessagesGoReliablyAndAgainAsCopies) {
  WelcomedGuest side;
  ASSERT_TRUE(side.Join());
  side.host.received.clear();
  const Press press{game::Player::Black, 83, game::Facing::Left};
  const Lift lift{game::Player::Black, 83};
  side.guest.link->Send(press);
  side.guest.link->Send(lift);
  side.guest.link->Flush();
  // Each message comes once reliably and kExtraCopies times besides: with two copies, for example,
  // each would be 3 and the wait would be for six packets.
  const std::size_t each = 1 + NetLink::kExtraCopies;
  ASSERT_TRUE(PumpUntil(
      {&side.guest}, [&] { return side.host.received.size() >= 2 * each; },
      [&] { side.host.Pump(); }));
  // Numbers start at 1. Comparing whole encoded packets checks that a copy carries the same number
  // as its reliable twin, which the receiver needs to tell repeats.
  for (const auto& [number, message] : {std::pair<std::uint32_t, Message>{1, press}, {2, lift}}) {
    const auto bytes = EncodePacket({number, message});
    int reliable = 0;
    int copies = 0;
    for (const RawHost::Received& received : side.host.received) {
      if (received.bytes != bytes) continue;
      if (received.channel == 0 && !received.unsequenced) ++reliable;
      if (received.channel == 1 && received.unsequenced) ++copies;
    }
    EXPECT_EQ(reliable, 1) << "number " << number;
    // Without this, kExtraCopies set to 0 would let the next check pass with no copy sent at all.
    EXPECT_GT(copies, 0) << "number " << number;
    EXPECT_EQ(copies, NetLink::kExtraCopies) << "number " << number;
  }
}

TEST(NetLinkCopiesTest, WhateverWayAMessageComesFirstItIsHandedOnOnceInOrder) {
  WelcomedGuest side;
  ASSERT_TRUE(side.Join());
  const auto title = [](std::uint32_t number) -> Packet {
    return {number, SetTitle{std::to_string(number)}};
  };
  // Copies before their reliable way, out of turn and more than once; number 4 only as copies,
  // as when its reliable datagram is lost and not yet sent again.
  for (const std::uint32_t number : {3u, 2u, 2u, 1u, 3u, 4u}) side.host.SendCopy(title(number));
  // 5 comes only this way and must wait behind 4, which comes only as a copy; 1 to 3 come both
  // ways and must still show once.
  for (const std::uint32_t number : {1u, 2u, 3u, 5u}) side.host.SendReliably(title(number));
  ASSERT_TRUE(PumpUntil(
      {&side.guest}, [&] { return side.guest.Received().size() >= 5; }, [&] { side.host.Pump(); }));
  std::vector<Message> expected;
  for (std::uint32_t number = 1; number <= 5; ++number) expected.push_back(title(number).message);
  EXPECT_EQ(side.guest.Received(), expected);
}

TEST_F(NetLinkTest, APlayerGoneSilentIsLostAndTheHostWaitsForTheNext) {
  RawCopy player(host.link->Port());
  ASSERT_TRUE(PumpUntil({&host}, [&] { return player.connected; }, [&] { player.Pump(); }));
  player.Send(Hello{});
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Has(Kind::Joined); }, [&] { player.Pump(); }));
  player.Vanish();
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Has(Kind::Lost); }));
  EXPECT_EQ(host.First(Kind::Lost)->text, "the connection is lost");
  EXPECT_FALSE(host.link->Connected());
  Connect();
}

TEST_F(NetLinkTest, ACopyThatNeverSaysHelloIsLetGoAndItsPlaceFreed) {
  // RawCopy owns its ENet host, so the copies are held by pointer: the vector can grow without
  // copying one and freeing its host twice.
  std::vector<std::unique_ptr<RawCopy>> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(std::make_unique<RawCopy>(host.link->Port()));
  const auto pumpSilent = [&] {
    for (auto& copy : silent) copy->Pump();
  };
  ASSERT_TRUE(PumpUntil({&host}, [&] {
    return std::all_of(silent.begin(), silent.end(), [](const auto& copy) { return copy->connected; });
  }, pumpSilent));
  // None of the four sends Hello, so the disconnect has to come from the host; the guest joining
  // at the end needs a place to be free again.
  ASSERT_TRUE(PumpUntil({&host}, [&] {
    return std::all_of(silent.begin(), silent.end(), [](const auto& copy) { return copy->disconnected; });
  }, pumpSilent));
  EXPECT_FALSE(host.Has(Kind::Joined));
  Connect();
}

TEST_F(NetLinkTest, AGoodbyeIsALeaveNotALoss) {
  Connect();
  guest.link.reset();
  // Either event ends the wait, so a goodbye taken for a loss fails at once and not after twenty
  // seconds. The guest is left out, as it has no link now.
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Has(Kind::Left) || host.Has(Kind::Lost); }));
  EXPECT_TRUE(host.Has(Kind::Left));
}

TEST_F(NetLinkTest, AHostThatIsNotThereIsNoAnswer) {
  const std::uint16_t port = host.link->Port();
  host.link.reset();
  Side lonely = Guest(port);
  ASSERT_TRUE(PumpUntil({&lonely}, [&] { return lonely.Has(Kind::Lost); }));
  EXPECT_EQ(lonely.First(Kind::Lost)->text, "no answer from the host");
}

TEST_F(NetLinkTest, JunkAtThePortLeavesTheGameGoing) {
  Connect();
  const int junk = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(junk, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(host.link->Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::mt19937 random(19);
  std::vector<std::uint8_t> datagram;
  int messagesSent = 0;
  for (int i = 0; i < 20000; ++i) {
    datagram.resize(random() % 1400 + 1);
    for (std::uint8_t& byte : datagram) byte = static_cast<std::uint8_t>(random());
    // Some of it looks like ENet's own start: a peer number of none, a connect command.
    if (i % 4 == 0 && datagram.size() > 4) {
      datagram[0] = 0xff;
      datagram[1] = 0x0f;
    }
    sendto(junk, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // At every hundredth datagram real messages go out among the junk: i is 0, 100 and so on to
    // 19900 here, which makes 200 titles numbered 0 to 199. Servicing in between empties the
    // sockets.
    if (i % 100 == 0) {
      host.Pump();
      guest.Pump();
      guest.link->Send(Lift{game::Player::Black, 9});
      host.link->Send(SetTitle{"残り " + std::to_string(i / 100) + " 秒"});
      ++messagesSent;
    }
  }
  close(junk);
  host.link->Send(SetTitle{"end"});
  // 200 numbered titles and the end: all 201 must come, none lost or doubled.
  ASSERT_TRUE(PumpUntil({&host, &guest}, [&] {
    return guest.Received().size() == static_cast<std::size_t>(messagesSent) + 1;
  }));
  EXPECT_TRUE(host.link->Connected());
  EXPECT_TRUE(guest.link->Connected());
  EXPECT_FALSE(host.Has(Kind::Lost));
  EXPECT_EQ(guest.Received().back(), Message(SetTitle{"end"}));
  for (int i = 0; i < messagesSent; ++i) {
    EXPECT_EQ(guest.Received()[i], Message(SetTitle{"残り " + std::to_string(i) + " 秒"}));
  }
  // The wait was for the guest's side only, so of the 200 lifts it is enough that some have
  // reached the host.
  EXPECT_FALSE(host.Received().empty());
}

}  // namespace
}  // namespace zelkomi::net
