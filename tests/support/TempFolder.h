/*
 * Gives a test a folder of its own on disk, with helpers that read and write whole files byte for
 * byte. The folder lives exactly as long as its TempFolder object, so files must be used within
 * that scope. Two converters carry paths between std::filesystem::path and UTF-8 strings.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelkomi::testsupport {

using Bytes = std::vector<std::uint8_t>;

// A UTF-8 path as the program carries it, and back.
inline std::string Utf8(const std::filesystem::path& path) {
  // char8_t text does not convert to std::string by itself, so the bytes are copied over one by
  // one.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A fresh, empty folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running side by side apart, the counter keeps objects
    // within one process apart. For example, process 4711 names its first folder "zelkomi-4711-0-"
    // plus the test's name.
    std::string name = "zelkomi-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + (test ? test->name() : "test");
    // A slash left in would nest folders, and the destructor would remove only the innermost.
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names carry a slash
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken rights away from the folder, and without them its entries cannot be
    // deleted. The error_code overloads report failure without throwing, as a destructor must not
    // throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the program holds its own: UTF-8, ending in '/'.
  std::string AsAppFolder() const { return Utf8(path_) + "/"; }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(Utf8(entry.path().filename()));
    }
    // Directory iteration has no fixed order; sorting lets tests compare against a plain list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty result, just as an empty file does.
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE returns from this function only, which must therefore be void; the calling test
  // goes on with the failure recorded.
  ASSERT_TRUE(file.good()) << path;
}

}  // namespace zelkomi::testsupport
