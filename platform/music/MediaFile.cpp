/*
 * Reads a whole file into memory under a size limit, tested first on the size the system reports
 * and then on the bytes that arrive. The caller gets the complete content or nothing, never a
 * part.
 */
#include "platform/music/MediaFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "diagnostics/Problem.h"
#include "platform/files/Folder.h"

namespace zelkomi::platform {
namespace {

// Takes the reason from errno, so it must be called before another call can change that.
std::string Unreadable() { return std::string("cannot be read (") + std::strerror(errno) + ")"; }

void Refuse(const std::string& path, std::string_view why, std::string_view withoutIt) {
  diagnostics::ReportProblem(path + " " + std::string(why) + "; " + std::string(withoutIt));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadMediaFile(const std::string& path, std::size_t largest,
                                                       std::string_view withoutIt) {
  // Opened without waiting, so a named pipe cannot hold the game up.
  const files::OpenedFile opened =
      files::OpenRegularFile(AT_FDCWD, path, O_RDONLY, files::Links::Follow);
  if (opened.notRegular) {
    Refuse(path, "is not a regular file", withoutIt);
    return std::nullopt;
  }
  if (!opened.file) {
    // The open's error is put back into errno, where Unreadable looks for it.
    errno = opened.error;
    if (errno != ENOENT) Refuse(path, Unreadable(), withoutIt);
    return std::nullopt;
  }
  const files::Descriptor& file = opened.file;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    Refuse(path, Unreadable(), withoutIt);
    return std::nullopt;
  }
  const std::string tooLarge = "is larger than " + std::to_string(largest) + " bytes";
  // Refused before a byte is read, however large it claims to be.
  if (static_cast<std::uintmax_t>(status.st_size) > largest) {
    Refuse(path, tooLarge, withoutIt);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  // The check above bounds this reservation by `largest`. It sets capacity only, so a file that
  // shrinks meanwhile leaves no padding.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::array<std::uint8_t, 64 * 1024> block{};
  for (;;) {
    const ssize_t count = ::read(file.Get(), block.data(), block.size());
    // A signal came before any data was read; nothing is lost by trying again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      Refuse(path, Unreadable(), withoutIt);
      return std::nullopt;
    }
    // End of file. An empty file gives an empty vector, which differs from the nothing of a
    // failure.
    if (count == 0) return bytes;
    // It grew while it was read.
    if (bytes.size() + static_cast<std::size_t>(count) > largest) {
      // With a limit of 100, 90 bytes held and 20 more read are refused, while a total of exactly
      // 100 passes.
      Refuse(path, tooLarge, withoutIt);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), block.begin(), block.begin() + count);
  }
}

}  // namespace zelkomi::platform
