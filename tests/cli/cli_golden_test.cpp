// The golden table: the real sonorel-cli run for every row of golden/cases.txt, each in a fresh folder
// holding the fixtures, and its exit status, both outputs and every file it created or changed compared
// byte for byte with golden/expected/NAME. SONOREL_GOLDEN_UPDATE=1 writes those files instead (see
// golden/regenerate.sh): only on purpose, and only from a native build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/text_code.h"
#include "cli_fixture.h"
#include "files/file_error.h"
#include "run_program.h"
#include "strict_json.h"

namespace fs = std::filesystem;

namespace {

struct GoldenRow {
  std::string name;
  std::vector<std::string> args;
  std::string input;  // a fixture given as standard input; empty: none
  int line = 0;
};

fs::path GoldenDir() { return fs::path(NativeProgramPath(SONOREL_GOLDEN_DIR)); }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  std::string token;
  while (in >> token) bytes += static_cast<char>(std::stoi(token, nullptr, 16));
  return bytes;
}

// Words split at blanks; "..." keeps blanks inside one word, "" is an empty word.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        word += line[i];
      }
      ++i;
    }
    words.push_back(word);
  }
  return words;
}

std::vector<GoldenRow> ReadTable() {
  std::vector<GoldenRow> rows;
  std::istringstream in(ReadBytes(GoldenDir() / "cases.txt"));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    GoldenRow row;
    row.line = number;
    row.name = words[0];
    row.args.assign(words.begin() + 1, words.end());
    if (!row.args.empty() && row.args.back().size() > 1 && row.args.back()[0] == '<') {
      row.input = row.args.back().substr(1);
      row.args.pop_back();
    }
    rows.push_back(row);
  }
  return rows;
}

// The fixtures as the runs see them: NAME.hex holds the bytes of NAME in hex, everything else is as it is.
std::map<std::string, std::string> ReadFixtures() {
  std::map<std::string, std::string> fixtures;
  for (const auto& entry : fs::directory_iterator(GoldenDir() / "fixtures")) {
    std::string name = entry.path().filename().string();
    std::string bytes = ReadBytes(entry.path());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hex") == 0) {
      name.erase(name.size() - 4);
      bytes = FromHex(bytes);
    }
    fixtures[name] = bytes;
  }
  return fixtures;
}

// One part of a result: its length, then its bytes as they are when they are printable ASCII, tabs and line
// ends, otherwise in hex, 16 bytes a line.
std::string Section(const std::string& title, const std::string& bytes) {
  bool text = true;
  for (unsigned char c : bytes) text = text && ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t');
  std::string out = title + " " + std::to_string(bytes.size()) + (text ? " text\n" : " hex\n");
  if (text) return out + bytes + "\n";
  static const char digits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    out += digits[c >> 4];
    out += digits[c & 0x0F];
    out += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return out + "\n";
}

// True on a Windows whose code page is not Japanese for a row that reads a preset file with bytes above 7F
// without --presets-encoding: that system reads the names in its own code page, and the stored outcomes are
// those of Linux and of a Japanese Windows, where the guess and the system agree.
bool ReadsNamesInAnotherCodePage(const GoldenRow& row, const std::map<std::string, std::string>& fixtures) {
  if (SystemCodePage() == 0 || SystemCodePage() == CodePageShiftJis) return false;
  bool beyondAscii = false;
  for (std::size_t i = 0; i < row.args.size(); ++i) {
    if (row.args[i].compare(0, 18, "--presets-encoding") == 0) return false;
    if (row.args[i] != "--presets" || i + 1 == row.args.size()) continue;
    auto file = fixtures.find(row.args[i + 1]);
    if (file == fixtures.end()) continue;
    for (char c : file->second) beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
  }
  return beyondAscii;
}

class CliGolden : public CliBinary {
 protected:
  // Everything a run left behind, in the form of the expected files.
  std::string Outcome(const ProgramRun& run, const std::map<std::string, std::string>& fixtures) {
    std::string err = run.err;
#ifdef _WIN32
    // Standard error is a text stream on Windows: its line ends are CR LF there.
    for (std::size_t at = 0; (at = err.find("\r\n", at)) != std::string::npos;) err.erase(at, 1);
    // The system names a missing file in its own words; the table keeps the POSIX ones.
    const std::string missing = SystemReason(2);  // ERROR_FILE_NOT_FOUND
    for (std::size_t at = 0; (at = err.find(missing, at)) != std::string::npos;)
      err.replace(at, missing.size(), "No such file or directory");
#endif
    std::string outcome =
        "status " + std::to_string(run.status) + "\n" + Section("stdout", run.out) + Section("stderr", err);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "work")) {
      if (!entry.is_regular_file()) continue;
      files[entry.path().lexically_relative(root_ / "work").generic_string()] = ReadBytes(entry.path());
    }
    for (const auto& file : files) {
      auto fixture = fixtures.find(file.first);
      if (fixture == fixtures.end() || fixture->second != file.second)
        outcome += Section("file " + file.first, file.second);
    }
    for (const auto& fixture : fixtures) {
      if (files.count(fixture.first) == 0) outcome += "gone " + fixture.first + "\n";
    }
    return outcome;
  }

  void PlaceFixtures(const std::map<std::string, std::string>& fixtures) {
    fs::remove_all(root_ / "work");
    fs::create_directories(root_ / "work");
    for (const auto& fixture : fixtures) WriteBytes(root_ / "work" / fixture.first, fixture.second);
  }
};

TEST_F(CliGolden, EveryRowGivesItsStoredOutcome) {
  const std::vector<GoldenRow> rows = ReadTable();
  const std::map<std::string, std::string> fixtures = ReadFixtures();
  ASSERT_FALSE(rows.empty());
  const char* update = std::getenv("SONOREL_GOLDEN_UPDATE");
  const bool updating = update != nullptr && std::string(update) == "1";
  std::map<std::string, int> seen;
  int skipped = 0;
  for (const GoldenRow& row : rows) {
    ASSERT_EQ(seen[row.name]++, 0) << "cases.txt:" << row.line << ": the name " << row.name << " again";
    if (!updating && ReadsNamesInAnotherCodePage(row, fixtures)) {
      ++skipped;
      continue;
    }
    PlaceFixtures(fixtures);
    ProgramRun run = Run(row.args, row.input);
    // JSON text is UTF-8, whatever the names in it were written in and on every system.
    std::string problem;
    bool json = std::find(row.args.begin(), row.args.end(), "--json") != row.args.end();
    if (json && !run.out.empty()) {
      EXPECT_TRUE(StrictJson::Check(run.out, problem)) << "cases.txt:" << row.line << ": " << problem;
    }
    std::string outcome = Outcome(run, fixtures);
    const fs::path expected = GoldenDir() / "expected" / row.name;
    if (updating) {
      WriteBytes(expected, outcome);
      continue;
    }
    ASSERT_TRUE(fs::exists(expected)) << "cases.txt:" << row.line << ": no expected/" << row.name;
    EXPECT_EQ(ReadBytes(expected), outcome) << "cases.txt:" << row.line << ": " << row.name;
  }
  if (skipped > 0)
    std::printf("%d rows with names beyond ASCII left out: code page %d\n", skipped, SystemCodePage());
  // Every stored outcome belongs to a row: a renamed row leaves none behind.
  for (const auto& entry : fs::directory_iterator(GoldenDir() / "expected"))
    EXPECT_EQ(seen.count(entry.path().filename().string()), 1u) << "expected/" << entry.path().filename();
}

}  // namespace
