#pragma once

class QCoreApplication;

namespace zelkomi::ui {

// The toolkit's own words (OK, Yes, No) in Japanese, whatever the user's locale: loads Qt's
// qtbase_ja translation from Qt's translations folder. Without the file the words stay
// English and the game runs as usual; the result tells which.
bool LoadToolkitTranslation(QCoreApplication& app);

}  // namespace zelkomi::ui
