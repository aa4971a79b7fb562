/*
 * Opens a short-lived connection, sends a sync request and polls until its callback fires or the
 * wait runs out, then closes the connection. The callback, Done, runs inside a dispatch call and
 * sets the flag that ends the loop.
 */
#include "platform/desktop/WaylandAnswer.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace zelkomi::platform {

namespace {

void SayNothing(const char*, va_list) {}

// What the library does when nobody told it otherwise.
void PrintToStandardError(const char* format, va_list arguments) {
  std::vfprintf(stderr, format, arguments);
}

void Done(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }
constexpr wl_callback_listener kDoneListener{.done = Done};

bool Answers(wl_display& display, std::chrono::milliseconds wait) {
  bool answered = false;
  wl_callback* sync = wl_display_sync(&display);
  if (sync == nullptr) return false;
  wl_callback_add_listener(sync, &kDoneListener, &answered);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!answered) {
    // Preparing to read fails while events are still queued. Dispatching them may already run
    // Done, so the flag is tested again before polling.
    while (wl_display_prepare_read(&display) != 0) {
      if (wl_display_dispatch_pending(&display) < 0) break;
    }
    if (answered) {
      wl_display_cancel_read(&display);
      break;
    }
    if (wl_display_flush(&display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(&display);
      break;
    }
    // Recomputed each round, so unrelated events cannot stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{.fd = wl_display_get_fd(&display), .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(&display);
      break;
    }
    if (wl_display_read_events(&display) < 0) break;
    if (wl_display_dispatch_pending(&display) < 0) break;
  }
  // The listener points at the local `answered`, so the callback must go before this function
  // returns.
  wl_callback_destroy(sync);
  return answered;
}

}  // namespace

bool WaylandDisplayAnswers(std::chrono::milliseconds wait) {
  wl_log_set_handler_client(SayNothing);
  wl_display* display = wl_display_connect(nullptr);
  // The handler is shared by the whole process, so it is silenced for the connection attempt
  // alone.
  wl_log_set_handler_client(PrintToStandardError);
  if (display == nullptr) return false;
  const bool answers = Answers(*display, wait);
  wl_display_disconnect(display);
  return answers;
}

}  // namespace zelkomi::platform
