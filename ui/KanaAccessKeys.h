#pragma once

#include <QChar>
#include <QString>
#include <optional>

class QWidget;

namespace zelkomi::ui {

// A caption marks two access keys, a Latin letter and a half-width katakana one, as in
// "ゲーム(&G&ｹ)"; the toolkit knows only the first mark. With kana input the same key types the
// katakana letter instead, half-width or as its full-width twin. Given what a key typed,
// this is the caption's first mark when the caption marks that katakana letter, and nothing
// otherwise (also when the key already typed the first mark itself).
std::optional<QChar> AccessKeyFor(const QString& caption, const QString& typed);

// Lets the katakana letters of the window's captions act as their first marks: Alt with a
// letter marked in the menu bar, a label or a button of the window, and a letter marked in an
// open menu of it. A control that takes every key for itself (the key dialog's capture box,
// which accepts the toolkit's shortcut-override question) keeps the key.
void UseKanaAccessKeys(QWidget& window);

}  // namespace zelkomi::ui
