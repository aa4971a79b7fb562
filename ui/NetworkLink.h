#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "platform/net/NetLink.h"

namespace zelkomi::ui {

// A link to the other copy on the event loop: its socket wakes the loop when a datagram
// comes, and a short timer runs only while a player is there or a join is under way, for
// ENet's resends and pings. An idle host costs nothing but the socket's watch.
//
// Events are handed on one at a time, never from inside another's handling: a handler that
// waits (a modal box) leaves the link serviced, and what arrives meanwhile comes after it.
// What is sent goes out once the event at hand is handled, all of it together: a move's view
// calls share their datagrams.
class NetworkLink : public QObject {
 public:
  using EventHandler = std::function<void(const net::NetEvent&)>;

  NetworkLink(std::unique_ptr<net::NetLink> link, EventHandler onEvent, QObject* parent = nullptr);
  ~NetworkLink() override;

  // Nothing once closed.
  net::NetLink* Link() { return link_.get(); }
  void Send(const net::Message& message);
  // Goodbye to the partner; the host goes on waiting for the next one.
  void Leave();
  // The socket is closed at once (its port free for the next link), and nothing more is
  // handed on; the object itself may go later.
  void Close();

 private:
  void Service();
  void HandOn();

  std::unique_ptr<net::NetLink> link_;
  EventHandler onEvent_;
  QSocketNotifier readable_;
  QTimer serviceTimer_;
  QTimer flushSoon_;
  std::deque<net::NetEvent> waiting_;
  bool handing_ = false;
};

}  // namespace zelkomi::ui
