// The arena: whole games between two players of the computer's kinds on a simulated clock,
// through the game's own flow and rules, with the window's timers as they tick: the countdown
// once a second, the blink timer every 200 ms, a blast's end 1.2 s after it, and each player
// looking at the field every think period. Prints, for each pairing, the wins, draws and
// time-ups and how long a decision of the computer takes.
// Usage: arena [--games N] [--seed S] [--pairing A-B]...
//   players: easy, normal, hard (the computer's levels), random (steps at random), dodger
//   (only keeps off the blast's lines), hunter (pushes the charge at the other player).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/ComputerOpponent.h"
#include "game/FieldPaths.h"
#include "game/GameControl.h"
#include "game/Playfield.h"
#include "game/Sight.h"
#include "game/SightMemory.h"
#include "game/Texts.h"
#include "settings/SettingsRecord.h"

namespace {

using namespace zelkomi;
using game::Cell;
using game::Facing;
using game::InputTime;
using game::Player;
using std::chrono::milliseconds;

// The exact remainder tests in PlayGame rely on this step: kCountdown and kBlink must be multiples
// of it, or some of their ticks fall between two steps of the clock and are lost.
constexpr milliseconds kTick = game::kOpponentThinkPeriod;
constexpr milliseconds kCountdown{1000};
constexpr milliseconds kBlink{200};
constexpr milliseconds kBlastEnd{1200};

// None means that no result box has come up yet; PlayGame runs on while it holds, and PlayPairing
// counts a game that stops with it among the time-ups.
enum class Ending { WhiteWins, BlackWins, Draw, TimeUp, None };

// The window, for a game no one watches: it keeps the timers' switches and the result.
class ArenaView : public game::GameView {
 public:
  void MovePicture(game::Picture, Cell) override {}
  void SetFacing(Player, Facing) override {}
  void SetPlayerVisible(Player, bool) override {}
  void ShowBlastBars(Cell) override {}
  void HideBlastBars() override {}
  void PlayBlastSound() override {}
  void SetTitle(const std::string&) override {}
  void SetStartCaption(const std::string&) override {}
  void SetSettingsEnabled(bool) override {}
  void ShowMessage(const std::string&, std::int16_t) override {}
  // A time-up is told by the title, a win by the text. Whatever matches neither counts as a draw,
  // so a new kind of result box would end up among the draws.
  void ShowResultBox(const std::string& text, const std::string& title) override {
    if (title == game::kBoxTitleTimeUp)
      ending = Ending::TimeUp;
    else if (text == game::kBoxWhiteWins)
      ending = Ending::WhiteWins;
    else if (text == game::kBoxBlackWins)
      ending = Ending::BlackWins;
    else
      ending = Ending::Draw;
  }
  // Switching on notes the simulated time: the first countdown tick is due a full second later,
  // and a blast begun at 3.4 s is due to end at 4.6 s. Switching on again starts the wait anew.
  void SetTimerEnabled(game::Timer timer, bool enabled) override {
    timers[static_cast<std::size_t>(timer)] = enabled;
    if (timer == game::Timer::Countdown && enabled) countdownFrom = now;
    if (timer == game::Timer::BlastEnd && enabled) blastEndAt = now + kBlastEnd;
  }
  void MusicPlayFromStart() override {}
  void MusicStop() override {}
  bool MusicIsStopped() override { return false; }

  bool On(game::Timer timer) const { return timers[static_cast<std::size_t>(timer)]; }

  InputTime now{};
  InputTime countdownFrom{};
  InputTime blastEndAt{};
  // Indexed by the numeric value of game::Timer, which has to stay below 3.
  std::array<bool, 3> timers{};
  Ending ending = Ending::None;
};

// How long the computer's decisions take, in steps of 0.1 microseconds.
class DecisionTimes {
 public:
  // 2340 ns goes to bucket 23. The last bucket takes everything from 9.9999 ms up, so a long stall
  // cannot index past the end.
  void Add(std::chrono::nanoseconds took) {
    const auto bucket =
        static_cast<std::size_t>(std::min<long long>(took.count() / 100, kBuckets - 1));
    ++counts_[bucket];
    ++total_;
  }
  void Merge(const DecisionTimes& other) {
    for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += other.counts_[i];
    total_ += other.total_;
  }
  // In microseconds.
  double Quantile(double q) const {
    // Without samples, total_ - 1 would wrap round to a huge unsigned number.
    if (total_ == 0) return 0.0;
    // The rank, from 0, of the wanted sample in sorted order: 5 samples and q 0.5 give 2, the
    // third shortest. The first bucket whose running count exceeds the rank holds it, and its
    // lower edge is the answer.
    const auto wanted = static_cast<std::uint64_t>(q * static_cast<double>(total_ - 1));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      seen += counts_[i];
      if (seen > wanted) return static_cast<double>(i) / 10.0;
    }
    return static_cast<double>(counts_.size()) / 10.0;
  }
  std::uint64_t Total() const { return total_; }

 private:
  static constexpr long long kBuckets = 100000;
  std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kBuckets);
  std::uint64_t total_ = 0;
};

using Brain = std::function<std::optional<Facing>(const game::Sight&, InputTime)>;

// The scripted players look as a person does, with the normal level's pace.
constexpr game::OpponentPace kScriptPace = game::PaceOf(game::OpponentLevel::Normal);

// Steps in a random direction now and then, at most eight times a second.
Brain RandomWalker(std::uint64_t seed) {
  // Copies of a std::function have to go on with the same generator and waiting time, hence the
  // shared pointers.
  auto random = std::make_shared<std::mt19937_64>(seed);
  auto next = std::make_shared<InputTime>(0);
  return [random, next](const game::Sight& sight, InputTime now) -> std::optional<Facing> {
    if (!sight.movesCount || now < *next) return std::nullopt;
    *next = now + milliseconds(std::uniform_int_distribution<int>(125, 400)(*random));
    return game::kFacings[std::uniform_int_distribution<std::size_t>(0, 3)(*random)];
  };
}

// What a scripted player has taken in: his own piece now, the rest a reaction time late.
struct Glance {
  Cell me;
  Cell other;
  Cell charge;
};

// Look hands out a glance only when a step is allowed, and Stepped starts the pause that follows a
// step. A brain has to pass its answer through Stepped, or it is never slowed to the script's
// pace.
class Script {
 public:
  explicit Script(Player seat) : seat_(seat), memory_(kScriptPace.reaction) {}

  std::optional<Glance> Look(const game::Sight& sight, InputTime now) {
    // Fed on every call, even during the pause between steps, so that the memory keeps up with the
    // field.
    memory_.Look(sight, now);
    const auto late = memory_.TakenIn();
    if (!late || !sight.movesCount || (last_ && now - *last_ < kScriptPace.step))
      return std::nullopt;
    Glance glance{sight.pieces[seat_].cell, late->sight.pieces[game::Opponent(seat_)].cell,
                  late->sight.charge};
    // While the late sight shows a blast, the scripts plan as if the charge were at the centre.
    if (late->sight.blastOnScreen) glance.charge = game::kCentre;
    return glance;
  }
  std::optional<Facing> Stepped(std::optional<Facing> facing, InputTime now) {
    // Standing still does not start the pause, so the player may step at the very next look.
    if (facing) last_ = now;
    return facing;
  }

 private:
  Player seat_;
  game::SightMemory memory_;
  std::optional<InputTime> last_;
};

// The first step to the nearest cell off the charge's row and column.
std::optional<Facing> OffTheLines(const Glance& glance) {
  if (!game::InLine(glance.me, glance.charge)) return std::nullopt;
  const std::array<Cell, 2> blocked{glance.other, glance.charge};
  const game::Paths paths(glance.me, blocked);
  std::optional<Facing> best;
  int fewest = game::kUnreachable;
  for (std::int16_t y = 0; y < game::kRows; ++y) {
    for (std::int16_t x = 0; x < game::kColumns; ++x) {
      const Cell cell{x, y};
      // Starting from kUnreachable rules out cells that no path reaches, and >= keeps the first of
      // equally near cells, by y and then x. The player's own cell is on a line here, so it is
      // never the goal.
      if (game::InLine(cell, glance.charge) || paths.StepsTo(cell) >= fewest) continue;
      fewest = paths.StepsTo(cell);
      best = paths.FirstStepTo(cell);
    }
  }
  return best;
}

// The charge's cell is a reaction time old, so the dodger can stay on a line of its present cell
// until the late sight shows it there.
Brain Dodger(Player seat) {
  auto script = std::make_shared<Script>(seat);
  return [script](const game::Sight& sight, InputTime now) -> std::optional<Facing> {
    const auto glance = script->Look(sight, now);
    if (!glance) return std::nullopt;
    return script->Stepped(OffTheLines(*glance), now);
  };
}

// Walks behind the charge and pushes it until it lines up with the other player, then keeps
// off its lines himself.
Brain Hunter(Player seat) {
  auto script = std::make_shared<Script>(seat);
  return [script](const game::Sight& sight, InputTime now) -> std::optional<Facing> {
    const auto glance = script->Look(sight, now);
    if (!glance) return std::nullopt;
    if (game::InLine(glance->other, glance->charge))
      return script->Stepped(OffTheLines(*glance), now);
    // With the charge's cell blocked, the walk leads round it instead of through it.
    const std::array<Cell, 2> blocked{glance->other, glance->charge};
    const game::Paths paths(glance->me, blocked);
    std::optional<Facing> best;
    int fewest = game::kUnreachable;
    for (const Facing facing : game::kFacings) {
      // To push the charge one way, the player has to stand on its opposite side.
      const Cell start = game::Neighbour(glance->charge, game::Reverse(facing));
      const Cell way = game::Neighbour(Cell{}, facing);
      // Pushes until the charge shares a column or row with the other player. With the charge at
      // (5, 4) and the other at (8, 2), way (1, 0) gives 3 and (0, -1) gives 2; the opposite ways
      // give -3 and -2 and are skipped, as they lead away.
      const int along = way.x != 0 ? (glance->other.x - glance->charge.x) * way.x
                                   : (glance->other.y - glance->charge.y) * way.y;
      if (!game::Inside(start) || along <= 0) continue;
      const int walk = start == glance->me ? 0 : paths.StepsTo(start);
      // The walk and the pushes count alike: 4 steps and 3 pushes lose to 5 steps and 1 push. On a
      // tie the earlier facing in kFacings stays.
      if (walk + along >= fewest) continue;
      fewest = walk + along;
      // From the start cell the step itself is the push; from elsewhere it is the first step of
      // the walk there.
      best = start == glance->me ? facing : paths.FirstStepTo(start);
    }
    // Without a push that can be set up, the hunter at least leaves the charge's lines.
    return script->Stepped(best ? best : OffTheLines(*glance), now);
  };
}

// The brain keeps a reference to times, which therefore has to outlive it. Each call of Decide is
// measured, also one that ends without a step, so the quantiles describe looks at the field, not
// steps taken.
Brain Computer(Player seat, game::OpponentLevel level, std::uint64_t seed, DecisionTimes& times) {
  auto opponent = std::make_shared<game::ComputerOpponent>(seat, level, seed);
  return [opponent, &times](const game::Sight& sight, InputTime now) {
    const auto begin = std::chrono::steady_clock::now();
    const auto facing = opponent->Decide(sight, now);
    times.Add(std::chrono::steady_clock::now() - begin);
    return facing;
  };
}

// An empty level marks a scripted player. The command line is checked against these names, so the
// at() in Make finds its kind.
const std::map<std::string, std::optional<game::OpponentLevel>> kKinds{
    {"easy", game::OpponentLevel::Easy},
    {"normal", game::OpponentLevel::Normal},
    {"hard", game::OpponentLevel::Hard},
    {"random", std::nullopt},
    {"dodger", std::nullopt},
    {"hunter", std::nullopt}};

// The hunter is what remains: a new scripted name in kKinds needs its own branch here, or it plays
// as a hunter.
Brain Make(const std::string& kind, Player seat, std::uint64_t seed, DecisionTimes& times) {
  if (const auto level = kKinds.at(kind)) return Computer(seat, *level, seed, times);
  if (kind == "random") return RandomWalker(seed);
  if (kind == "dodger") return Dodger(seat);
  return Hunter(seat);
}

// One game from Start to its result box.
Ending PlayGame(Brain white, Brain black, std::uint64_t seed) {
  // Decides only the blink offset and who looks first; the brains are seeded separately.
  std::mt19937_64 random(seed);
  settings::SettingsRecord record = settings::kDefaultSettings;
  ArenaView view;
  game::Playfield field(view);
  game::GameControl control(view, record, field);
  control.OnLoad();
  for (const Player player : game::kPlayers) control.SetSeat(player, game::Seat::Computer);
  // The blink timer runs from the window's start, in no step with the game's Start.
  const InputTime blinkFrom{std::uniform_int_distribution<int>(0, 9)(random) * kTick.count()};
  control.OnStartCommand();
  std::array<Brain*, 2> brains{&white, &black};
  // Two seconds beyond the time limit, so that the loop ends even if no result box comes.
  const milliseconds limit = kCountdown * (settings::EffectiveTimeLimit(record) + 2);
  for (view.now = kTick; view.now < limit && view.ending == Ending::None; view.now += kTick) {
    const InputTime now = view.now;
    if (view.On(game::Timer::Countdown) &&
        (now - view.countdownFrom) % kCountdown == milliseconds(0)) {
      control.OnCountdownTick();
    }
    // A countdown tick that ends the game must not be followed by a blast's end, a blink or a move
    // in the same step.
    if (view.ending != Ending::None) break;
    // Called again at each step until the control switches the timer off.
    if (view.On(game::Timer::BlastEnd) && now >= view.blastEndAt) control.OnBlastEndTick();
    if ((now - blinkFrom) % kBlink == milliseconds(0)) control.OnBlinkTick();
    // Who looks first in a think period is chance, as it is for two people.
    const std::size_t first = std::uniform_int_distribution<std::size_t>(0, 1)(random);
    // The sight is taken afresh for each player, so the second one looks at the field after the
    // first one's move. If that move ends the game, the second gets no turn.
    for (std::size_t turn = 0; turn < 2 && view.ending == Ending::None; ++turn) {
      const std::size_t seat = (first + turn) % 2;
      const Player player = seat == 0 ? Player::White : Player::Black;
      if (const auto facing = (*brains[seat])(game::SightOf(control, record), now)) {
        control.OnMove(game::MoveSource::Computer, player, *facing);
      }
    }
  }
  return view.ending;
}

// Wins are counted by player and, as the sides swap, once more for White. The field games equals
// firstWins + secondWins + draws + timeUps.
struct Tally {
  std::string first;
  std::string second;
  int games = 0;
  int firstWins = 0;
  int secondWins = 0;
  int draws = 0;
  int timeUps = 0;
  int whiteWins = 0;
  DecisionTimes times;
};

void PlayPairing(Tally& tally, int games, std::uint64_t seed) {
  for (int game = 0; game < games; ++game) {
    // With seed 1, game 2 gets 1015841, its White 1015842 and its Black 1015843. The stride of
    // 7919 keeps these clear of the next game's seeds.
    const std::uint64_t gameSeed = seed * 1000003ULL + static_cast<std::uint64_t>(game) * 7919ULL;
    // The sides swap for every other game.
    const bool firstIsWhite = game % 2 == 0;
    const std::string& white = firstIsWhite ? tally.first : tally.second;
    const std::string& black = firstIsWhite ? tally.second : tally.first;
    const Ending ending = PlayGame(Make(white, Player::White, gameSeed + 1, tally.times),
                                   Make(black, Player::Black, gameSeed + 2, tally.times), gameSeed);
    ++tally.games;
    switch (ending) {
      case Ending::WhiteWins:
        ++tally.whiteWins;
        ++(firstIsWhite ? tally.firstWins : tally.secondWins);
        break;
      case Ending::BlackWins: ++(firstIsWhite ? tally.secondWins : tally.firstWins); break;
      case Ending::Draw: ++tally.draws; break;
      case Ending::TimeUp:
      case Ending::None: ++tally.timeUps; break;
    }
  }
}

double Share(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

int Usage() {
  std::fputs(
      "Usage: arena [--games N] [--seed S] [--pairing A-B]...\n"
      "  A, B: easy normal hard random dodger hunter\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int games = 400;
  std::uint64_t seed = 1;
  std::vector<std::pair<std::string, std::string>> pairings;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Options come in pairs with their values, so a last argument standing alone is refused
    // whatever it is.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (argument == "--games") {
      // Text that is no number reads as 0 and is raised to one game.
      games = std::max(1, std::atoi(value.c_str()));
    } else if (argument == "--seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (argument == "--pairing") {
      // Splitting at the first dash works as long as no name in kKinds contains one.
      const auto dash = value.find('-');
      if (dash == std::string::npos) return Usage();
      const std::string first = value.substr(0, dash);
      const std::string second = value.substr(dash + 1);
      if (!kKinds.contains(first) || !kKinds.contains(second)) return Usage();
      pairings.emplace_back(first, second);
    } else {
      return Usage();
    }
  }
  if (pairings.empty()) {
    pairings = {{"easy", "random"}, {"normal", "easy"}, {"hard", "normal"},
                {"hard", "dodger"}, {"hard", "hunter"}, {"normal", "normal"}};
  }

  // Sized before the threads start, as each keeps a reference to its element; growing the vector
  // later would leave them dangling.
  std::vector<Tally> tallies(pairings.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < pairings.size(); ++i) {
    tallies[i].first = pairings[i].first;
    tallies[i].second = pairings[i].second;
    // The seed depends on the place in the list, so moving a pairing changes its games. The
    // pairings run side by side and decisions are measured in wall time, so a crowded machine
    // lengthens them.
    threads.emplace_back(PlayPairing, std::ref(tallies[i]), games, seed + i);
  }
  // The tallies may be read only after their threads have ended.
  for (std::thread& thread : threads) thread.join();

  std::printf(
      "| pairing (A-B) | games | A wins | B wins | draws | time-ups | A of decided | "
      "White of decided | decision median | decision p99 |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Tally& tally : tallies) {
    // Draws count as decided, time-ups do not: 6 wins, 3 losses, 1 draw and 2 time-ups give A 60 %
    // of 10.
    const int decided = tally.firstWins + tally.secondWins + tally.draws;
    // A pairing of two scripted players has no decision times and shows a dash.
    const bool timed = tally.times.Total() > 0;
    std::printf(
        "| %s-%s | %d | %d | %d | %d | %d | %.1f %% | %.1f %% | %s | %s |\n", tally.first.c_str(),
        tally.second.c_str(), tally.games, tally.firstWins, tally.secondWins, tally.draws,
        tally.timeUps, Share(tally.firstWins, decided), Share(tally.whiteWins, decided),
        timed ? (std::to_string(tally.times.Quantile(0.5)).substr(0, 4) + " µs").c_str() : "-",
        timed ? (std::to_string(tally.times.Quantile(0.99)).substr(0, 4) + " µs").c_str() : "-");
  }
  return 0;
}
