#pragma once

class QFont;

namespace zelkomi::ui {

// The face of the menus, dialogs and boxes: one Japanese Gothic for the Latin letters, the
// digits and the Japanese text alike, at the 9 pt (12 px) of a Japanese desktop. Its digits
// are half an em wide, so five of them fit the 33 px boxes of the win counts.
QFont InterfaceFont();

// Makes it the toolkit's default font, for every window made from now on.
void UseInterfaceFont();

}  // namespace zelkomi::ui
