#include "platform/files/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace zelkomi::files {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr mode_t kPrivateFolder = 0700;

std::vector<std::string> PathNames(const std::string& path) {
  std::vector<std::string> names;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t end = rest.find('/');
    const std::string_view name = rest.substr(0, end);
    if (!name.empty()) names.emplace_back(name);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

Descriptor OpenChild(int parent, const std::string& name, MissingFolders missing) {
  Descriptor child(::openat(parent, name.c_str(), kFolderFlags));
  if (child || errno != ENOENT || missing == MissingFolders::Fail) return child;
  // Another process may make it at the same moment; that does as well.
  if (::mkdirat(parent, name.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return child;
  return Descriptor(::openat(parent, name.c_str(), kFolderFlags));
}

}  // namespace

Descriptor OpenFolder(const std::string& path, MissingFolders missing) {
  Descriptor folder(::open(path.starts_with('/') ? "/" : ".", kFolderFlags));
  for (const std::string& name : PathNames(path)) {
    if (!folder) break;
    folder = OpenChild(folder.Get(), name, missing);
  }
  return folder;
}

std::optional<std::vector<std::string>> FolderNames(int folder) {
  // A descriptor for reaching names cannot be listed; a second one, opened for reading, can.
  const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return std::nullopt;
  DIR* const listing = ::fdopendir(readable);
  if (listing == nullptr) {
    ::close(readable);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;  // readdir tells the end from an error only by errno
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const bool complete = errno == 0;
  ::closedir(listing);
  if (!complete) return std::nullopt;
  return names;
}

bool FolderTakesNewFiles(int folder) {
  // The kernel's own answer for the effective user; the mount flag as well, since the answer
  // for root need not look at it everywhere.
  if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
  struct statvfs fileSystem {};
  return ::fstatvfs(folder, &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) == 0;
}

std::string OpenedFile::Reason() const {
  if (link) return "it is a symbolic link";
  return notRegular ? "it is not a regular file" : std::strerror(error);
}

OpenedFile OpenRegularFile(int folder, const std::string& name, int flags, Links links) {
  OpenedFile opened;
  constexpr mode_t kNewFile = 0666;  // narrowed by the user's umask
  const int linkFlag = links == Links::Refuse ? O_NOFOLLOW : 0;
  Descriptor file(::openat(folder, name.c_str(),
                           flags | linkFlag | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFile));
  struct stat status {};
  if (!file || ::fstat(file.Get(), &status) != 0) {
    opened.error = errno;
    const int statFlags = links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
    const bool there = ::fstatat(folder, name.c_str(), &status, statFlags) == 0;
    opened.link = there && S_ISLNK(status.st_mode);
    // A socket or a pipe without a reader cannot even be opened: the same refusal.
    opened.notRegular = there && !S_ISREG(status.st_mode);
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    opened.notRegular = true;
    return opened;
  }
  // A regular file never waits anyway; the flag goes so that no file system takes it at its word.
  const int fileFlags = ::fcntl(file.Get(), F_GETFL);
  if (fileFlags >= 0) ::fcntl(file.Get(), F_SETFL, fileFlags & ~O_NONBLOCK);
  opened.file = std::move(file);
  return opened;
}

}  // namespace zelkomi::files
