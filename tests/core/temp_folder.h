// A temporary folder of each test's own, byte-exact file helpers, and the host's shell (natively, and under
// Wine through its Z: drive) for what only the host can make: mounts, links, device nodes, pipes.
#ifndef SONOREL_TESTS_CORE_TEMP_FOLDER_H
#define SONOREL_TESTS_CORE_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

inline std::string UniqueName() {
  static std::random_device device;
  static std::mt19937_64 generator(device());
  char text[40];
  std::snprintf(text, sizeof text, "sonorel-test-%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  ASSERT_EQ(std::fclose(file), 0);
}

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "<missing>";
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

#ifdef _WIN32
inline bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

// Runs a host shell script; true when it exits with 0.
inline bool RunShell(const std::string& script) {
  const std::string body = "PATH=/usr/sbin:/usr/bin:/sbin:/bin; " + script;
#ifdef _WIN32
  // Wine starts a host program given by its Z: path, but its handle cannot be waited on, so the script
  // leaves its exit status in a file that appears in one step.
  const std::string status = "/tmp/" + UniqueName() + ".status";
  std::string command = "Z:\\bin\\sh -c \"(" + body + "); echo $? > " + status + ".part; mv " + status +
                        ".part " + status + "\"";
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string status_path = "Z:" + status;
  std::replace(status_path.begin(), status_path.end(), '/', '\\');
  for (int wait = 0; wait < 1000 && !std::filesystem::exists(status_path); ++wait) Sleep(20);
  const std::string result = ReadBytes(status_path);
  std::error_code ignored;
  std::filesystem::remove(status_path, ignored);
  return result == "0\n";
#else
  return std::system(body.c_str()) == 0;
#endif
}

// A fresh folder per test, removed afterwards; folder_ is its path as the program sees it.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / UniqueName()).string();
    ASSERT_TRUE(std::filesystem::create_directories(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::string PathOf(const std::string& name) const {
    return (std::filesystem::path(folder_) / name).string();
  }

  std::string folder_;
};

// A folder that the host's shell can reach too (unix_folder_): under Wine in the host's /tmp, seen through
// Z:. Tests that need the host's tools skip elsewhere.
class HostFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    const std::string name = UniqueName();
#ifdef _WIN32
    if (!RunningUnderWine()) GTEST_SKIP() << "the host's shell is reached through Wine";
    unix_folder_ = "/tmp/" + name;
    folder_ = "Z:\\tmp\\" + name;
#else
    unix_folder_ = folder_ = (std::filesystem::temp_directory_path() / name).string();
#endif
    ASSERT_TRUE(std::filesystem::create_directories(folder_));
  }
  // Runs script in the folder with the host's shell.
  bool Shell(const std::string& script) { return RunShell("cd '" + unix_folder_ + "' && " + script); }

  std::string unix_folder_;
};

#endif
