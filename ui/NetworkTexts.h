#pragma once

#include <string_view>

namespace zelkomi::ui {

// Network play's captions and messages, exactly as the players see them. "&" marks an access
// key: a Latin letter and a half-width katakana one, as in the game menu.
inline constexpr std::string_view kMenuWaitForPlayer = "プレイヤーを待つ(&P&ﾏ)";
inline constexpr std::string_view kMenuJoin = "参加(&J&ｻ)";

inline constexpr std::string_view kWaitingTitle = "プレイヤーを待つ";
inline constexpr std::string_view kWaitingText = "参加するプレイヤーを待っています。";
inline constexpr std::string_view kWaitingAddresses = "アドレス：";
inline constexpr std::string_view kWaitingPort = "ポート：";

inline constexpr std::string_view kJoinTitle = "参加";
inline constexpr std::string_view kJoinAddressCaption = "ホスト（アドレス[:ポート]）(&A&ｱ)：";
inline constexpr std::string_view kJoinCaption = "参加(&J&ｻ)";

inline constexpr std::string_view kNetworkBoxTitle = "ネットワーク";
inline constexpr std::string_view kConnectionLost = "接続が切れました。";
inline constexpr std::string_view kPeerLeft = "相手が対戦をやめました。";
inline constexpr std::string_view kNoAnswer = "ホストから応答がありません。";
inline constexpr std::string_view kHostBusy = "ホストは対戦中です。";
inline constexpr std::string_view kOtherVersion = "ホストとバージョンが違います。";
inline constexpr std::string_view kCannotJoin = "参加できません：";
inline constexpr std::string_view kCannotHost = "待ち受けできません：";
inline constexpr std::string_view kPlayerJoined = "参加しました";

}  // namespace zelkomi::ui
