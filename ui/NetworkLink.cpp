/*
 * Drives a net::NetLink from Qt's event loop. The socket notifier and the service timer both end
 * in Service(), which queues the link's events, starts or stops the timer, passes the queue to the
 * handler and flushes the replies. Close() drops the link and the queue together, after which
 * Send(), Leave() and Service() do nothing.
 */
#include "ui/NetworkLink.h"

namespace zelkomi::ui {

NetworkLink::NetworkLink(std::unique_ptr<net::NetLink> link, EventHandler onEvent, QObject* parent)
    : QObject(parent),
      link_(std::move(link)),
      onEvent_(std::move(onEvent)),
      readable_(link_->SocketDescriptor(), QSocketNotifier::Read) {
  serviceTimer_.setInterval(net::NetLink::kServiceIntervalMs);
  connect(&readable_, &QSocketNotifier::activated, this, [this] { Service(); });
  connect(&serviceTimer_, &QTimer::timeout, this, [this] { Service(); });
  flushSoon_.setSingleShot(true);
  flushSoon_.setInterval(0);
  connect(&flushSoon_, &QTimer::timeout, this, [this] {
    if (link_) link_->Flush();
  });
  // A join under way needs its resends from the start.
  Service();
}

NetworkLink::~NetworkLink() { Close(); }

void NetworkLink::Send(const net::Message& message) {
  if (!link_) return;
  link_->Send(message);
  if (!flushSoon_.isActive()) flushSoon_.start();
}

void NetworkLink::Leave() {
  if (!link_) return;
  link_->Leave();
  Service();
}

void NetworkLink::Close() {
  readable_.setEnabled(false);
  serviceTimer_.stop();
  flushSoon_.stop();
  waiting_.clear();
  link_.reset();
}

void NetworkLink::Service() {
  if (!link_) return;
  for (net::NetEvent& event : link_->Service()) waiting_.push_back(std::move(event));
  if (link_->Busy() || !waiting_.empty()) {
    if (!serviceTimer_.isActive()) serviceTimer_.start();
  } else {
    serviceTimer_.stop();
  }
  // The handler may close the link in here, so link_ is tested again below.
  HandOn();
  // What the events made the game say goes now, not after another pass of the loop.
  if (link_) link_->Flush();
}

void NetworkLink::HandOn() {
  if (handing_) return;
  handing_ = true;
  while (!waiting_.empty()) {
    // Taken off the queue before the handler runs: the handler may call Close(), which clears
    // waiting_ and thereby ends this loop.
    const net::NetEvent event = std::move(waiting_.front());
    waiting_.pop_front();
    onEvent_(event);
  }
  handing_ = false;
}

}  // namespace zelkomi::ui
