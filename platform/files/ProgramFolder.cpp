#include "platform/files/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/Folder.h"
#include "platform/files/Utf8Path.h"

namespace zelkomi::files {
namespace {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> IdentityOf(int folder, const std::string& name) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, 0) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

// The folder part of the link the kernel keeps, while the path fits in it.
std::optional<std::string> FolderFromKernel() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<std::size_t>(length));
      const std::size_t slash = path.rfind('/');
      // An executable deleted or replaced since it started is no folder's any more.
      if (!path.starts_with('/') || path.ends_with(" (deleted)") || slash == std::string::npos)
        return std::nullopt;
      return path.substr(0, slash + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The name the program was started by, as the kernel kept it.
std::string StartName() {
  std::string first;
  const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return first;
  char chunk[256];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::string_view piece(chunk, static_cast<std::size_t>(got));
    const std::size_t end = piece.find('\0');
    first.append(piece.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  ::close(fd);
  return first;
}

std::string CurrentFolder() {
  // Unlike the kernel's own call, the C library's finds a current folder at any depth.
  const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
  return current ? std::string(current.get()) : std::string();
}

// The folder, relative to the start folder or absolute, when it holds the running file.
std::optional<std::string> HoldsRunningFile(const std::string& folder, const std::string& name,
                                            const FileIdentity& running) {
  const Descriptor opened = OpenFolder(folder);
  if (!opened || IdentityOf(opened.Get(), name) != running) return std::nullopt;
  if (folder.starts_with('/')) return WithTrailingSeparator(folder, '/');
  const std::string start = CurrentFolder();
  if (start.empty()) return std::nullopt;
  return WithTrailingSeparator(start, '/') + (folder.empty() ? "" : WithTrailingSeparator(folder, '/'));
}

std::vector<std::string> SearchPath() {
  std::vector<std::string> folders;
  const char* const path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (path != nullptr) {
    const std::size_t end = rest.find(':');
    folders.emplace_back(rest.substr(0, end));  // an empty entry is the current folder
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return folders;
}

std::optional<std::string> FolderFromStartName() {
  // Opening the kernel's link reaches the running file at any depth, even where its path
  // can no longer be read.
  const Descriptor executable(::open("/proc/self/exe", O_PATH | O_CLOEXEC));
  struct stat status {};
  if (!executable || ::fstat(executable.Get(), &status) != 0) return std::nullopt;
  const FileIdentity running{status.st_dev, status.st_ino};

  const std::string started = StartName();
  if (started.empty()) return std::nullopt;
  const std::size_t slash = started.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = slash == 0 ? "/" : started.substr(0, slash);
    return HoldsRunningFile(folder, started.substr(slash + 1), running);
  }
  for (const std::string& folder : SearchPath()) {
    if (auto found = HoldsRunningFile(folder, started, running)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramFolder() {
  if (auto folder = FolderFromKernel()) return folder;
  return FolderFromStartName();
}

}  // namespace zelkomi::files
