#pragma once

namespace zelkomi::ui {

// The object names of the window's timers and of the key dialog's parts: the names they have
// always had, by which a test (or anything else that looks into the window) finds them.
inline constexpr const char* kCountdownTimerName = "Timer1";
inline constexpr const char* kBlastEndTimerName = "TimerFosk";
inline constexpr const char* kBlinkTimerName = "TimerBlink";
inline constexpr const char* kMusicWatchName = "MusicWatch";
inline constexpr const char* kMessageTimerName = "TimerMsg";
inline constexpr const char* kRepeatTimerName = "RepeatTimer";
// The key dialog's list of actions, its Close button, the box that catches a key, and the
// box's label.
inline constexpr const char* kKeyActionsName = "Combo1";
inline constexpr const char* kKeyCloseName = "Command1";
inline constexpr const char* kKeyBoxName = "Pic1";
inline constexpr const char* kKeyBoxLabelName = "Label1";

}  // namespace zelkomi::ui
