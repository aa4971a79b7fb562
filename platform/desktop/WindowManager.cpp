#include "platform/desktop/WindowManager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace zelkomi::platform {

namespace {

// A window manager answers a frame request within milliseconds; one that has not answered
// after a second is not going to, and the window is placed without its frame.
constexpr std::chrono::milliseconds kFrameAnswerDeadline{1000};
constexpr std::chrono::milliseconds kFrameAnswerPoll{1};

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

xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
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
xcb_window_t WindowIn(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const auto reply = Property(connection, window, property, XCB_ATOM_WINDOW, 1);
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
    return XCB_WINDOW_NONE;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  return geometry != nullptr ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager runs (its check window names itself, as long as it lives) and says that it
// estimates frames for windows not yet shown.
bool ManagerEstimatesFrames(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t manager = WindowIn(connection, root, check);
  if (manager == XCB_WINDOW_NONE || WindowIn(connection, manager, check) != manager) return false;
  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  constexpr std::uint32_t kLongestList = 1024;
  const auto supported =
      Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, kLongestList);
  if (supported == nullptr || supported->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == request) return true;
  }
  return false;
}

std::optional<QMargins> FrameExtentsOf(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t extents) {
  const auto reply = Property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  const auto* edge = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // Stored as left, right, top, bottom.
  return QMargins(static_cast<int>(edge[0]), static_cast<int>(edge[2]), static_cast<int>(edge[1]),
                  static_cast<int>(edge[3]));
}

}  // namespace

bool FramesAreAskedOfTheWindowManager() { return X11Connection() != nullptr; }

std::optional<QMargins> AskFrameExtents(const QWindow& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window.handle() == nullptr) return std::nullopt;
  const auto native = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (const auto known = FrameExtentsOf(connection, native, extents)) return known;
  const xcb_window_t root = RootOf(connection, native);
  if (root == XCB_WINDOW_NONE || !ManagerEstimatesFrames(connection, root)) return std::nullopt;

  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = native;
  request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);

  // The answer is a property on the window. The toolkit reads the connection's events itself,
  // so the property is looked at until it is there, each look a round trip to the server.
  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerDeadline;
  do {
    if (const auto answer = FrameExtentsOf(connection, native, extents)) return answer;
    std::this_thread::sleep_for(kFrameAnswerPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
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
