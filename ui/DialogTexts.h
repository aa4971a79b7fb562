#pragma once

#include <array>
#include <string_view>

#include "settings/SettingsRecord.h"

namespace zelkomi::ui {

// The dialogs' captions and messages, exactly as the players see them. "&" marks an access
// key; a caption may mark a Latin letter and a half-width katakana one.

// The settings dialog.
inline constexpr std::string_view kSettingsTitle = "設定";
inline constexpr std::string_view kTimingCaption = "爆発までの時間(&T&ﾀ)：";
inline constexpr std::string_view kStockCaption = "ストック数(&S&ｽ)：";
inline constexpr std::string_view kTimeCaption = "制限時間(&I&ｾ)：";
inline constexpr std::string_view kSecondsUnit = "秒";
inline constexpr std::string_view kMatchRecord = "対戦成績";
inline constexpr std::string_view kWinsSeparator = "：";
inline constexpr std::string_view kOkCaption = "&OK";
inline constexpr std::string_view kCancelCaption = "&ｷｬﾝｾﾙ";
inline constexpr std::string_view kClearCaption = "&ｸﾘｱ";
inline constexpr std::string_view kCustomizeCaption = "ｷｰ&ｶｽﾀﾏｲｽﾞ";
inline constexpr std::string_view kClearBoxTitle = "データクリア";
// The two lines of the question are joined by a line feed alone.
inline constexpr std::string_view kClearBoxText =
    "データと設定が最初の状態に戻ります。\n初期化してもよろしいですか？";

// The key dialog.
inline constexpr std::string_view kKeyDialogTitle = "ｷｰｶｽﾀﾏｲｽﾞ";
inline constexpr std::string_view kCloseCaption = "閉じる(&C)";
inline constexpr std::string_view kKeyCodePrefix = "KeyCode:";
// Under the code while the box waits: a line feed, then a carriage return, then the words.
inline constexpr std::string_view kKeyPrompt = "\n\rキーを押してください";
// The eight moves in the order of the key table; the gap is an ideographic space.
inline constexpr std::array<std::string_view, settings::kKeyCount> kKeyActionNames{
    "白\u3000上", "白\u3000左", "白\u3000右", "白\u3000下",
    "黒\u3000上", "黒\u3000左", "黒\u3000右", "黒\u3000下",
};

}  // namespace zelkomi::ui
