#include "platform/desktop/WindowManager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>

namespace zelkomi::platform {

namespace {

// A window manager answers a frame request within milliseconds; one that has not answered
// after a second is not going to, and the window is placed without its frame.
constexpr std::chrono::milliseconds kFrameAnswerDeadline{1000};

// The Motif window manager hints: which fields count, what the frame lets the user do, and
// what it draws.
constexpr std::uint32_t kMotifFunctionsField = 1u << 0;
constexpr std::uint32_t kMotifDecorationsField = 1u << 1;
constexpr std::uint32_t kMotifFunctionMove = 1u << 2;
constexpr std::uint32_t kMotifDecorBorder = 1u << 1;
constexpr std::uint32_t kMotifDecorTitle = 1u << 3;
constexpr std::uint32_t kMotifHintsLength = 5;  // flags, functions, decorations, input, status

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

QNativeInterface::QX11Application* X11Application() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

xcb_connection_t* X11Connection() {
  const auto* x11 = X11Application();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// A connection of our own to the toolkit's display, whose events nobody else reads: the toolkit
// takes every event of its own connection on a thread of its own.
struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using OwnConnection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type,
                                         std::uint32_t length) {
  return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
}

// The one window a property names, or none.
xcb_window_t WindowIn(const xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) != 4) {
    return XCB_WINDOW_NONE;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
}

xcb_window_t WindowIn(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  return WindowIn(Property(connection, window, property, XCB_ATOM_WINDOW, 1).get());
}

std::optional<QMargins> FrameExtentsOf(const xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) != 16) {
    return std::nullopt;
  }
  const auto* edge = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  // Stored as left, right, top, bottom.
  return QMargins(static_cast<int>(edge[0]), static_cast<int>(edge[2]), static_cast<int>(edge[1]),
                  static_cast<int>(edge[3]));
}

std::optional<QMargins> FrameExtentsOf(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t extents) {
  return FrameExtentsOf(Property(connection, window, extents, XCB_ATOM_CARDINAL, 4).get());
}

bool Lists(const xcb_get_property_reply_t* atomList, xcb_atom_t atom) {
  if (atomList == nullptr || atomList->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(atomList));
  const int count = xcb_get_property_value_length(atomList) / 4;
  return std::find(atoms, atoms + count, atom) != atoms + count;
}

// What the question needs before there is a window to ask about, made ready off the window's
// thread: each batch of looks is one round trip.
struct Readiness {
  OwnConnection own;
  xcb_window_t root = XCB_WINDOW_NONE;  // of the display's default screen
  xcb_atom_t extents = XCB_ATOM_NONE;
  xcb_atom_t request = XCB_ATOM_NONE;
  bool managerEstimates = false;  // a window manager runs that estimates frames
};

Readiness GetReady(const std::string& displayName) {
  Readiness ready;
  int screen = 0;
  OwnConnection own(xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screen));
  if (xcb_connection_has_error(own.get()) != 0) return ready;
  xcb_connection_t* connection = own.get();
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return ready;
  ready.root = screens.data->root;

  constexpr std::array<std::string_view, 4> kNames{
      "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK", "_NET_REQUEST_FRAME_EXTENTS",
      "_NET_SUPPORTED"};
  std::array<xcb_intern_atom_cookie_t, kNames.size()> atomCookies{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    atomCookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kNames[i].size()),
                                     kNames[i].data());
  }
  std::array<xcb_atom_t, kNames.size()> atoms{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, atomCookies[i], nullptr));
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  const auto [extents, check, request, supportedName] = atoms;
  ready.extents = extents;
  ready.request = request;

  // A window manager that runs (its check window names itself, as long as it lives) and says
  // that it estimates frames for windows not yet shown.
  constexpr std::uint32_t kLongestList = 1024;
  const auto managerCookie = xcb_get_property(connection, 0, ready.root, check, XCB_ATOM_WINDOW,
                                              0, 1);
  const auto supportedCookie =
      xcb_get_property(connection, 0, ready.root, supportedName, XCB_ATOM_ATOM, 0, kLongestList);
  const Reply<xcb_get_property_reply_t> manager(
      xcb_get_property_reply(connection, managerCookie, nullptr));
  const Reply<xcb_get_property_reply_t> supported(
      xcb_get_property_reply(connection, supportedCookie, nullptr));
  const xcb_window_t checkWindow = WindowIn(manager.get());
  ready.managerEstimates = checkWindow != XCB_WINDOW_NONE && Lists(supported.get(), request) &&
                           WindowIn(connection, checkWindow, check) == checkWindow;
  ready.own = std::move(own);
  return ready;
}

}  // namespace

bool FramesAreAskedOfTheWindowManager() { return X11Connection() != nullptr; }

// The answer is a property on the window: its change is waited for on a connection of our own,
// which hears of the window's property changes from before the request on.
struct FrameExtentsQuestion::State {
  std::future<Readiness> coming;
  Readiness ready;
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_get_geometry_cookie_t geometry{};
  xcb_get_property_cookie_t known{};  // set on the window before it was asked about
  bool looksToRead = false;  // the geometry's and the known frame's replies
  std::chrono::steady_clock::time_point deadline;
};

FrameExtentsQuestion::FrameExtentsQuestion() {
  const auto* x11 = X11Application();
  if (x11 == nullptr) return;
  Display* display = x11->display();
  std::string displayName = display != nullptr ? XDisplayString(display) : "";
  state_ = std::make_unique<State>();
  try {
    state_->coming = std::async(std::launch::async, GetReady, std::move(displayName));
  } catch (const std::system_error&) {
    // No thread to be had: made ready when asked.
    state_->coming = std::async(std::launch::deferred, GetReady, std::move(displayName));
  }
}

FrameExtentsQuestion::~FrameExtentsQuestion() = default;

void FrameExtentsQuestion::Ask(const QWindow& window) {
  xcb_connection_t* toolkit = X11Connection();
  if (state_ == nullptr || !state_->coming.valid() || toolkit == nullptr ||
      window.handle() == nullptr) {
    return;
  }
  state_->ready = state_->coming.get();
  const Readiness& ready = state_->ready;
  if (ready.own == nullptr || !ready.managerEstimates) {
    state_->ready.own.reset();  // nothing to be answered
    return;
  }
  state_->window = static_cast<xcb_window_t>(window.winId());
  // The window, and what the toolkit has told the window manager of it (its size hints, say,
  // which the frame depends on), are with the X server before anything goes about it on the
  // other connection.
  std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
  xcb_connection_t* own = ready.own.get();
  const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(own, state_->window, XCB_CW_EVENT_MASK, &propertyChanges);
  state_->geometry = xcb_get_geometry(own, state_->window);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = state_->window;
  message.type = ready.request;
  xcb_send_event(own, 0, ready.root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // Read by the server before the window manager can answer: a frame it shows was set before.
  state_->known =
      xcb_get_property(own, 0, state_->window, ready.extents, XCB_ATOM_CARDINAL, 0, 4);
  xcb_flush(own);
  state_->looksToRead = true;
  state_->deadline = std::chrono::steady_clock::now() + kFrameAnswerDeadline;
}

std::optional<QMargins> FrameExtentsQuestion::Answer() {
  if (state_ == nullptr || state_->ready.own == nullptr) return std::nullopt;
  xcb_connection_t* own = state_->ready.own.get();
  const xcb_window_t window = state_->window;
  const xcb_atom_t extents = state_->ready.extents;
  if (std::exchange(state_->looksToRead, false)) {
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(own, state_->geometry, nullptr));
    const Reply<xcb_get_property_reply_t> known(
        xcb_get_property_reply(own, state_->known, nullptr));
    // Asked of the default screen's window manager, about a window on another screen: no
    // answer.
    if (geometry == nullptr || geometry->root != state_->ready.root) return std::nullopt;
    if (auto frame = FrameExtentsOf(known.get())) return frame;
  }
  // Its property changes are heard from before the request on: the answer comes as one.
  for (;;) {
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(own)}) {
      if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      if (change->window == window && change->atom == extents) {
        return FrameExtentsOf(own, window, extents);
      }
    }
    if (xcb_connection_has_error(own) != 0) return std::nullopt;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                          state_->deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return std::nullopt;
    pollfd readable{xcb_get_file_descriptor(own), POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left)) < 0 && errno != EINTR) return std::nullopt;
  }
}

void AskForCaptionOnlyFrame(const QWindow& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window.handle() == nullptr) return;
  const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
  const std::array<std::uint32_t, kMotifHintsLength> caption{
      kMotifFunctionsField | kMotifDecorationsField, kMotifFunctionMove,
      kMotifDecorBorder | kMotifDecorTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      hints, hints, 32, kMotifHintsLength, caption.data());
  xcb_flush(connection);
}

}  // namespace zelkomi::platform
