#pragma once

struct xcb_connection_t;

namespace zelkomi::platform {

// The toolkit's own X connection, where the X server has the keyboard extension (which the
// toolkit has then taken into use on it); nullptr elsewhere. Needs the Qt application.
xcb_connection_t* XkbConnection();

// The keyboard extension's event code on that connection.
int XkbEventCode(xcb_connection_t* connection);

}  // namespace zelkomi::platform
