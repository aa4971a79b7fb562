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
#include <memory>
#include <string_view>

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

OwnConnection ConnectToTheSameDisplay() {
  const auto* x11 = X11Application();
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  OwnConnection connection(xcb_connect(display != nullptr ? XDisplayString(display) : nullptr,
                                       nullptr));
  if (xcb_connection_has_error(connection.get()) != 0) return nullptr;
  return connection;
}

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

}  // namespace

bool FramesAreAskedOfTheWindowManager() { return X11Connection() != nullptr; }

// The answer is a property on the window: its change is waited for on a connection of our own,
// which hears of the window's property changes from before the request on. Every look before
// the request goes out in a batch, each batch one round trip.
struct FrameExtentsQuestion::Asked {
  OwnConnection own;
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_atom_t extents = XCB_ATOM_NONE;
  std::optional<QMargins> known;  // set on the window before it was asked about
  std::chrono::steady_clock::time_point deadline;
};

FrameExtentsQuestion::FrameExtentsQuestion(const QWindow& window) {
  xcb_connection_t* toolkit = X11Connection();
  if (toolkit == nullptr || window.handle() == nullptr) return;
  // The frame depends on what the toolkit has told the window manager of the window (its size
  // hints, say): the X server has taken all of that before the question goes on the other
  // connection.
  std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
  auto asked = std::make_unique<Asked>();
  asked->own = ConnectToTheSameDisplay();
  xcb_connection_t* own = asked->own.get();
  if (own == nullptr) return;
  asked->window = static_cast<xcb_window_t>(window.winId());
  const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(own, asked->window, XCB_CW_EVENT_MASK, &propertyChanges);

  constexpr std::array<std::string_view, 4> kNames{
      "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK", "_NET_REQUEST_FRAME_EXTENTS",
      "_NET_SUPPORTED"};
  std::array<xcb_intern_atom_cookie_t, kNames.size()> atomCookies{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    atomCookies[i] = xcb_intern_atom(own, 0, static_cast<std::uint16_t>(kNames[i].size()),
                                     kNames[i].data());
  }
  const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(own, asked->window);
  std::array<xcb_atom_t, kNames.size()> atoms{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(own, atomCookies[i], nullptr));
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  const auto [extents, check, request, supportedName] = atoms;
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(own, geometryCookie, nullptr));
  if (geometry == nullptr) return;
  const xcb_window_t root = geometry->root;
  asked->extents = extents;

  // Known already, or a window manager that runs (its check window names itself, as long as it
  // lives) and says that it estimates frames for windows not yet shown.
  constexpr std::uint32_t kLongestList = 1024;
  const auto knownCookie = xcb_get_property(own, 0, asked->window, extents, XCB_ATOM_CARDINAL, 0, 4);
  const auto managerCookie = xcb_get_property(own, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
  const auto supportedCookie =
      xcb_get_property(own, 0, root, supportedName, XCB_ATOM_ATOM, 0, kLongestList);
  const Reply<xcb_get_property_reply_t> known(xcb_get_property_reply(own, knownCookie, nullptr));
  const Reply<xcb_get_property_reply_t> manager(
      xcb_get_property_reply(own, managerCookie, nullptr));
  const Reply<xcb_get_property_reply_t> supported(
      xcb_get_property_reply(own, supportedCookie, nullptr));
  asked->known = FrameExtentsOf(known.get());
  if (asked->known) {
    asked_ = std::move(asked);
    return;
  }
  const xcb_window_t checkWindow = WindowIn(manager.get());
  if (checkWindow == XCB_WINDOW_NONE || !Lists(supported.get(), request) ||
      WindowIn(own, checkWindow, check) != checkWindow) {
    return;
  }

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = asked->window;
  message.type = request;
  xcb_send_event(own, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(own);
  asked->deadline = std::chrono::steady_clock::now() + kFrameAnswerDeadline;
  asked_ = std::move(asked);
}

FrameExtentsQuestion::~FrameExtentsQuestion() = default;

std::optional<QMargins> FrameExtentsQuestion::Answer() {
  if (asked_ == nullptr) return std::nullopt;
  xcb_connection_t* own = asked_->own.get();
  const xcb_window_t window = asked_->window;
  const xcb_atom_t extents = asked_->extents;
  if (asked_->known) return asked_->known;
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
                          asked_->deadline - std::chrono::steady_clock::now())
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
