/*
 * Runs a whole game whose view calls go to one recording window and, through ViewTee and
 * ViewMessages, as encoded bytes to a second, then compares what the two recorded. Each message is
 * decoded inside the sender's callback, with no link and no waiting between. Timer calls stay with
 * the host, which alone drives the game, so they are taken out before the logs are compared.
 */
#include "platform/net/ViewMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameControl.h"
#include "game/Playfield.h"
#include "game/ViewTee.h"
#include "settings/SettingsRecord.h"
#include "tests/support/RecordingView.h"

namespace zelkomi::net {
namespace {

using testsupport::RecordingView;

// The trailing space ends the name, so a call that merely starts with the same word is kept.
bool IsTimerCall(const std::string& entry) {
  return entry.starts_with("Countdown ") || entry.starts_with("BlastEnd ") ||
         entry.starts_with("MusicWatch ") || entry.starts_with("Blink ");
}

std::vector<std::string> WithoutTimers(std::vector<std::string> log) {
  log.erase(std::remove_if(log.begin(), log.end(), IsTimerCall), log.end());
  return log;
}

// The host's game in front of its window, every call also sent as bytes and shown on a
// second window as it arrives.
class ViewMessagesTest : public ::testing::Test {
 protected:
  ViewMessagesTest() {
    settings.timeLimit = 100;
    // Set before OnLoad, so that what loading shows can reach the second window too.
    tee.SetListener(&messages);
    control.OnLoad();
  }

  void PlayAGameToItsEnd() {
    control.OnStartCommand();
    // 200 rounds are a ceiling for a time limit of 100: the loop should end because Playing()
    // turns false, which the test checks afterwards.
    for (int second = 0; second < 200 && control.Playing(); ++second) {
      control.OnMove(game::MoveSource::Keyboard,
                     second % 2 ? game::Player::White : game::Player::Black,
                     static_cast<game::Facing>(second % 4));
      for (int blink = 0; blink < 5; ++blink) control.OnBlinkTick();
      control.OnCountdownTick();
      if (host.TimerOn(game::Timer::BlastEnd)) control.OnBlastEndTick();
    }
    control.OnResultBoxClosed();
  }

  RecordingView host;
  RecordingView guest;
  int sent = 0;
  // The order of these members matters: control is built from tee, settings and field, and tee
  // from host, so those come first.
  ViewMessages messages{[this](const Message& message) {
    ++sent;
    const auto arrived = Decode(Encode(message));
    ASSERT_TRUE(arrived.has_value());
    EXPECT_TRUE(PlayViewCall(*arrived, guest));
  }};
  game::ViewTee tee{host};
  settings::SettingsRecord settings = settings::kDefaultSettings;
  game::Playfield field{tee};
  game::GameControl control{tee, settings, field};
};

TEST_F(ViewMessagesTest, TheOtherWindowShowsWhatTheHostShowsInTheSameOrder) {
  PlayAGameToItsEnd();
  EXPECT_FALSE(control.Playing());
  EXPECT_GT(sent, 100);
  EXPECT_EQ(WithoutTimers(guest.log), WithoutTimers(host.log));
  EXPECT_EQ(guest.positions, host.positions);
  EXPECT_EQ(guest.facings, host.facings);
  EXPECT_EQ(guest.visible, host.visible);
  EXPECT_EQ(guest.title, host.title);
  EXPECT_EQ(guest.startCaption, host.startCaption);
  EXPECT_EQ(guest.blastSounds, host.blastSounds);
  ASSERT_EQ(guest.boxes.size(), 1u);
  EXPECT_EQ(guest.boxes[0].text, host.boxes[0].text);
}

TEST_F(ViewMessagesTest, TheTimersStayWithTheHost) {
  control.OnStartCommand();
  EXPECT_TRUE(host.TimerOn(game::Timer::Countdown));
  EXPECT_TRUE(guest.timers.empty());
}

TEST(PlayViewCallTest, WhatIsNoViewCallShowsNothing) {
  RecordingView view;
  for (const Message& message : {Message(Press{}), Message(Lift{}), Message(StartCommand{}), Message(Hello{}),
                                 Message(GameSet{Outcome::Draw}), Message(Goodbye{})}) {
    EXPECT_FALSE(PlayViewCall(message, view));
  }
  EXPECT_TRUE(view.log.empty());
}

}  // namespace
}  // namespace zelkomi::net
