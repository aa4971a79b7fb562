/*
 * Holds the window's fixed Japanese texts as compile-time constants, from titles and menu captions
 * to messages and result boxes.
 */
#pragma once

#include <string_view>

namespace zelkomi::game {

// The window's captions and messages, exactly as the players see them. "&" marks an access key.
inline constexpr std::string_view kWindowTitle = "Zelkomi";
inline constexpr std::string_view kTitleTimeLeftPrefix = "Zelkomi\u3000残り：";
inline constexpr std::string_view kTitleTimeLeftSuffix = "秒";
inline constexpr std::string_view kTitleOver = "Zelkomi\u3000終わり";

// Each caption carries two access keys, a Latin letter and a half-width kana.
inline constexpr std::string_view kMenuGame = "ゲーム(&G&ｹ)";
inline constexpr std::string_view kCaptionStart = "スタート(&S&ｽ)";
inline constexpr std::string_view kCaptionPause = "ポーズ(&P&ﾎ)";
// Shares S and ｽ with the start caption, while pause has P and ﾎ.
inline constexpr std::string_view kCaptionResume = "再開(&S&ｽ)";
inline constexpr std::string_view kMenuSettings = "設定(&E&ｾ)";
inline constexpr std::string_view kMenuExit = "終了(&X&ｼ)";

inline constexpr std::string_view kMessageStart = "スタート";
inline constexpr std::string_view kMessagePause = "ポーズ";
inline constexpr std::string_view kMessageResume = "再開";
inline constexpr std::string_view kMessageTimeUp = "タイムアップ";

inline constexpr std::string_view kBoxTitleGameSet = "ゲームセット";
inline constexpr std::string_view kBoxBlackWins = "黒の勝ちです！";
inline constexpr std::string_view kBoxWhiteWins = "白の勝ちです！";
inline constexpr std::string_view kBoxDraw = "引き分けです！";
// Here the title gives the result, a draw, and the text below gives the reason.
inline constexpr std::string_view kBoxTitleTimeUp = "引き分け";
inline constexpr std::string_view kBoxTimeUp = "時間切れ！";

}  // namespace zelkomi::game
