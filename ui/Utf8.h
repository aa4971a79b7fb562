#pragma once

#include <QString>
#include <string_view>

namespace zelkomi::ui {

// The game keeps its texts as UTF-8; the toolkit wants them as QString.
inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zelkomi::ui
