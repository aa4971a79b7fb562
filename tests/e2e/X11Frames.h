#pragma once

// What the X server and its window manager say about the game's windows, read straight from
// the server: where a window's frame is, the hints the window carries, and the pixels of
// the screen. For tests that run inside scripts/xvfb_session.sh.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelkomi::e2e {

inline xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
  return {reply, &std::free};
}

inline xcb_atom_t AtomNamed(const std::string& name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      Connection(),
      xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of an X window as 32-bit numbers (cardinals, atoms, windows), empty when it is
// not set.
inline std::vector<std::uint32_t> Property32(xcb_window_t window, const std::string& name) {
  const auto reply = Owned(xcb_get_property_reply(
      Connection(),
      xcb_get_property(Connection(), 0, window, AtomNamed(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
      nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

inline std::vector<std::uint32_t> Property32(const QWidget& window, const std::string& name) {
  return Property32(static_cast<xcb_window_t>(window.winId()), name);
}

// The window manager has made the window the active one, and so draws its frame as active.
inline bool ManagerMadeActive(const QWidget& window) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
  const std::vector<std::uint32_t> active = Property32(root, "_NET_ACTIVE_WINDOW");
  return !active.empty() && active.front() == static_cast<std::uint32_t>(window.winId());
}

inline std::string AtomName(xcb_atom_t atom) {
  const auto reply =
      Owned(xcb_get_atom_name_reply(Connection(), xcb_get_atom_name(Connection(), atom), nullptr));
  if (!reply) return {};
  return {xcb_get_atom_name_name(reply.get()),
          static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// The outer rectangle of the frame the window manager put around the window, on the screen:
// the window's ancestor just below the root. Empty while the window has no frame.
inline std::optional<QRect> FrameOnScreen(const QWidget& window) {
  xcb_window_t child = static_cast<xcb_window_t>(window.winId());
  for (;;) {
    const auto tree =
        Owned(xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), child), nullptr));
    if (!tree) return std::nullopt;
    if (tree->parent == tree->root) break;
    child = tree->parent;
  }
  if (child == static_cast<xcb_window_t>(window.winId())) return std::nullopt;
  const auto geometry =
      Owned(xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), child), nullptr));
  if (!geometry) return std::nullopt;
  const int border = geometry->border_width;
  return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
               geometry->height + 2 * border);
}

// The top-left corner of the window itself on the screen, inside its frame, as the server has
// it now (Qt's own idea of it may still wait for an event).
inline std::optional<QPoint> CornerOnScreen(const QWidget& window) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
  const auto reply = Owned(xcb_translate_coordinates_reply(
      Connection(),
      xcb_translate_coordinates(Connection(), static_cast<xcb_window_t>(window.winId()), root, 0,
                                0),
      nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->dst_x, reply->dst_y);
}

inline std::optional<int> TopOnScreen(const QWidget& window) {
  const std::optional<QPoint> corner = CornerOnScreen(window);
  if (!corner) return std::nullopt;
  return corner->y();
}

// The frame once the window manager has finished making it: the window reparented into a
// frame below the root, its _NET_FRAME_EXTENTS set, and the frame exactly the window grown by
// those extents with the window at their corner. A frame just made (1 x 1 at 0, 0) or still
// being sized and placed gives nothing yet.
inline std::optional<QRect> ManagedFrame(const QWidget& window) {
  const std::vector<std::uint32_t> extents = Property32(window, "_NET_FRAME_EXTENTS");
  if (extents.size() != 4) return std::nullopt;
  const std::optional<QRect> frame = FrameOnScreen(window);
  const std::optional<QPoint> corner = CornerOnScreen(window);
  const auto geometry = Owned(xcb_get_geometry_reply(
      Connection(), xcb_get_geometry(Connection(), static_cast<xcb_window_t>(window.winId())),
      nullptr));
  if (!frame || !corner || !geometry) return std::nullopt;
  const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
  const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
  const QSize grown(geometry->width + left + right, geometry->height + top + bottom);
  if (frame->size() != grown || *corner != frame->topLeft() + QPoint(left, top)) {
    return std::nullopt;
  }
  return frame;
}

// What the screen shows in a rectangle, frames and all.
inline QImage ScreenPicture(const QRect& area) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace zelkomi::e2e
