#include "platform/sound/OutputDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "diagnostics/Problem.h"
#include "platform/music/SoundModuleApi.h"

namespace zelkomi::platform::sound {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 2 * kChannels;
// Long enough that the tune's restart at its end, or the next blast, finds the device open.
constexpr std::uint64_t kSilentFramesBeforeShutting = kFrameRate / 2;

struct Output {
  SoundSource source{};
  // Held to open, to shut and to use the mixer's channels. The audio thread never takes it.
  std::mutex device;
  bool open = false;
  bool failureSaid = false;
  std::atomic<std::uint64_t> mixedFrames{0};
  std::atomic<std::uint64_t> lastSoundingFrame{0};
  // The audio thread cannot shut its own device: it wakes the keeper, which does. The keeper
  // opens it too, so no caller waits for the device.
  std::mutex keeperLock;
  std::condition_variable keeperWake;
  bool shutDue = false;
  bool openDue = false;
};

// Never destroyed: the audio thread and the keeper may still run while the process exits.
Output& TheOutput() {
  static Output* const output = new Output;
  return *output;
}

bool SomethingSounds(Output& output) { return output.source.sounding(); }

// Runs on the audio thread.
void SDLCALL Mix(void*, Uint8* stream, int bytes) { TheOutput().source.render(stream, bytes); }

// Runs on the audio thread once the buffer is mixed.
void SDLCALL CountAndWatch(void*, Uint8*, int bytes) {
  Output& output = TheOutput();
  const std::uint64_t frames =
      output.mixedFrames.fetch_add(static_cast<std::uint64_t>(bytes / kBytesPerFrame)) +
      static_cast<std::uint64_t>(bytes / kBytesPerFrame);
  if (SomethingSounds(output)) {
    output.lastSoundingFrame = frames;
  } else if (frames - output.lastSoundingFrame >= kSilentFramesBeforeShutting) {
    const std::lock_guard lock(output.keeperLock);
    if (!output.shutDue) {
      output.shutDue = true;
      output.keeperWake.notify_one();
    }
  }
}

void SayFailureOnce(Output& output) {
  if (output.failureSaid) return;
  output.failureSaid = true;
  diagnostics::ReportProblem(std::string("no audio device (") + SDL_GetError() +
                             "); playing without sound");
}

// With `device` held.
bool OpenLocked(Output& output) {
  if (output.open) return true;
  // The sound and the count are set first, so the very first buffer has them; SDL_mixer
  // keeps them through the opening.
  Mix_HookMusic(Mix, nullptr);
  Mix_SetPostMix(CountAndWatch, nullptr);
  // No change of rate allowed: SDL converts, and the synthesiser keeps the rate it was made
  // for.
  if (Mix_OpenAudioDevice(kFrameRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
    SayFailureOnce(output);
    return false;
  }
  output.lastSoundingFrame = output.mixedFrames.load();
  output.open = true;
  return true;
}

// With `device` held. Only after a silence, so no sound is cut off with a click.
void ShutLocked(Output& output) {
  if (!output.open) return;
  Mix_CloseAudio();
  output.open = false;
}

[[noreturn]] void KeepOutput() {
  Output& output = TheOutput();
  for (;;) {
    bool shutDue = false;
    {
      std::unique_lock lock(output.keeperLock);
      output.keeperWake.wait(lock, [&] { return output.shutDue || output.openDue; });
      shutDue = output.shutDue;
      output.shutDue = output.openDue = false;
    }
    const std::lock_guard lock(output.device);
    // Something may have begun to sound since the audio thread asked: it was queued before
    // this look, so the device stays open for it, or opens again with it in its first buffer.
    if (shutDue && output.open && !SomethingSounds(output) &&
        output.mixedFrames - output.lastSoundingFrame >= kSilentFramesBeforeShutting) {
      ShutLocked(output);
    }
    if (!output.open && SomethingSounds(output)) OpenLocked(output);
  }
}

}  // namespace

bool StartOutput(SoundSource source) {
  Output& output = TheOutput();
  output.source = source;
  // The game turns SIGINT and SIGTERM into a close of its window that saves the settings:
  // SDL must not take those signals over. Only the audio part of SDL is started here.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayFailureOnce(output);
    return false;
  }
  std::thread(KeepOutput).detach();
  return true;
}

bool ProbeOutput() {
  Output& output = TheOutput();
  const std::lock_guard lock(output.device);
  if (!OpenLocked(output)) return false;
  ShutLocked(output);
  return true;
}

void EndOutput() {
  Output& output = TheOutput();
  const std::lock_guard lock(output.device);
  ShutLocked(output);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WantOutput() {
  Output& output = TheOutput();
  const std::lock_guard lock(output.keeperLock);
  output.openDue = true;
  output.keeperWake.notify_one();
}

void WhileOutputStays(const std::function<void(bool open)>& look) {
  Output& output = TheOutput();
  const std::lock_guard lock(output.device);
  look(output.open);
}

std::uint64_t MixedFrames() { return TheOutput().mixedFrames.load(); }

}  // namespace zelkomi::platform::sound
