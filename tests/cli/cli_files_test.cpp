// Output paths that are no regular files, seen from outside the real sonorel-cli: pipes, device nodes and
// sockets made in the test's own folder (never the system's /dev), and folders.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstdlib>

#include "pipe_device.h"
#endif

namespace fs = std::filesystem;

namespace {

const std::string Gs442("\xF0\x41\x10\x42\x12\x40\x00\x00\x00\x04\x04\x0F\x29\xF7", 14);

TEST_F(CliBinary, AFolderIsRefusedAndNothingIsWritten) {
  fs::create_directory(Path("tune.syx"));
  ExpectRefused({"--hz", "442", "--syx", "."}, "cannot write \".\": is a folder");
  ExpectRefused({"--hz", "442", "--txt", "tune.txt", "--syx", "tune.syx"},
                "cannot write \"tune.syx\": is a folder");
  EXPECT_EQ(Files(), std::set<std::string>{"tune.syx"});
  EXPECT_TRUE(fs::is_directory(Path("tune.syx")));
}

// ---- Input files are read up to 64 MiB

const char* const TooLarge = "larger than 64 MiB, the limit for input files";

// A file of the given size that takes no room on the disk (made by truncate).
void MakeSparseFile(const std::string& path, std::uintmax_t size) {
  std::ofstream(path, std::ios::binary).close();
  fs::resize_file(path, size);
}

TEST_F(CliBinary, AnInputFileOverTheLimitIsRefusedInOneLineNamingIt) {
  MakeSparseFile(Path("big.mid"), (64u << 20) + 1);
  ExpectRefused({"--decode", "big.mid"}, std::string("--decode: cannot read \"big.mid\": ") + TooLarge);
  ExpectRefused({"--presets", "big.mid", "--list"},
                std::string("--presets: cannot read \"big.mid\": ") + TooLarge);
  ExpectRefused({"--hz", "442", "--into", "big.mid"},
                std::string("big.mid: not written: cannot read \"big.mid\": ") + TooLarge);
  EXPECT_EQ(fs::file_size(Path("big.mid")), (64u << 20) + 1);
  EXPECT_NE(Run({"--help"}).out.find("larger than 64 MiB are refused"), std::string::npos);
}

// A Scala file is read up to 64 KiB: a larger one, a folder and one that is no text are refused, and nothing
// is written.
TEST_F(CliBinary, AScalaFileOverItsLimitOrNoTextIsRefusedAndNothingIsWritten) {
  MakeSparseFile(Path("big.scl"), 65536 + 1);
  fs::create_directory(Path("folder.scl"));
  std::ofstream(Path("binary.scl"), std::ios::binary) << std::string("! x\n\0\x01\x02\n", 8);
  ExpectRefused({"--hz", "442", "--temperament", "big.scl", "--syx", "t.syx"},
                "--temperament \"big.scl\": cannot read \"big.scl\": larger than 65536 bytes, the limit for "
                ".scl files");
  ExpectRefused({"--hz", "442", "--temperament", "folder.scl", "--mid", "t.mid"},
                "--temperament \"folder.scl\": cannot read \"folder.scl\": is a folder");
  ProgramRun run = Run({"--hz", "442", "--temperament", "binary.scl", "--txt", "t.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.find("sonorel-cli: --temperament \"binary.scl\": "), 0u) << run.err;
  EXPECT_NE(run.err.find("the file is not text"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(Files(), (std::set<std::string>{"big.scl", "binary.scl", "folder.scl"}));
}

// An endless input: the zero device (reading it is harmless), as a file and as standard input.
TEST_F(CliBinary, AnEndlessInputIsRefusedAtTheLimit) {
#ifdef _WIN32
  const std::string zero = "Z:\\dev\\zero";
  if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
    GTEST_SKIP() << "the zero device is the host's, reached through Wine's Z: drive";
#else
  const std::string zero = "/dev/zero";
#endif
  ExpectRefused({"--decode", zero}, "--decode: cannot read \"" + zero + "\": " + TooLarge);
  ProgramRun piped = RunProgram(NativeProgramPath(SONOREL_CLI_BINARY), {"--decode", "-"},
                                (root_ / "work").string(), (root_ / "capture").string(), zero);
  piped.err.erase(std::remove(piped.err.begin(), piped.err.end(), '\r'), piped.err.end());
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.err, std::string("sonorel-cli: --decode: cannot read \"-\": ") + TooLarge + "\n");
}

// --into looks at a song's first bytes before reading the rest: a file of exactly the limit that is no
// Standard MIDI File is refused for what it is, not for its size, and left as it was.
TEST_F(CliBinary, IntoRefusesAFileThatIsNoSongByItsFirstBytes) {
  MakeSparseFile(Path("zeros.mid"), 64u << 20);
  WriteFile("text.mid", "not a song, though its name says so");
  const char* const NotSmf = "not a Standard MIDI File (it does not begin with MThd)";
  ExpectRefused({"--hz", "442", "--into", "zeros.mid"}, std::string("zeros.mid: not written: ") + NotSmf);
  ExpectRefused({"--hz", "442", "--into", "text.mid", "--out", "out.mid"},
                std::string("text.mid: not written: ") + NotSmf);
  EXPECT_EQ(ReadFile("text.mid"), "not a song, though its name says so");
  EXPECT_EQ(fs::file_size(Path("zeros.mid")), 64u << 20);
  EXPECT_EQ(Files(), (std::set<std::string>{"text.mid", "zeros.mid"}));
}

#ifndef _WIN32

class CliNonRegularFiles : public CliBinary {
 protected:
  // The kind of file at path without following a link: S_IFIFO, S_IFCHR, S_IFLNK, ...; 0 when missing.
  mode_t KindAt(const std::string& name) const {
    struct stat status;
    return lstat(Path(name).c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
  }
  // The null and full devices made in the test's folder (as root): false when the system allows none.
  bool MakeDevices() const {
    return mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
           mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  }
  dev_t DeviceAt(const std::string& name) const {
    struct stat status;
    return stat(Path(name).c_str(), &status) == 0 ? status.st_rdev : 0;
  }
};

TEST_F(CliNonRegularFiles, APipeGetsTheExactBytesAndStaysAPipeAlsoThroughALink) {
  const struct {
    std::vector<std::string> args;
    std::string bytes;
  } cases[] = {
      {{"--hz", "442", "--syx", "tune.syx"}, Gs442},
      {{"--hz", "442", "--txt", "link.txt"}, "F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7"},
  };
  fs::create_symlink("tune.syx", Path("link.txt"));
  for (const auto& c : cases) {
    PipeDevice pipe(Path("tune.syx"));
    ProgramRun run = Run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "GS       7.9 cents  442.012404 Hz  F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7\n");
    EXPECT_EQ(pipe.Received(), c.bytes);
    EXPECT_EQ(KindAt("tune.syx"), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(KindAt("link.txt"), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(Files(), (std::set<std::string>{"link.txt", "tune.syx"}));
  }
}

TEST_F(CliNonRegularFiles, APipeWhoseReaderGoesAwayIsAFailure) {
  // The reader takes nothing and leaves once the pipe holds bytes; a sweep's file is larger than a pipe
  // holds, so the program is still writing then.
  LeavingReader reader(Path("sweep.syx"));
  ASSERT_TRUE(reader.Opened());
  ProgramRun run = Run({"--sweep-cents", "-100", "100", "0.01", "--syx", "sweep.syx"});
  reader.Join();
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "sonorel-cli: cannot write \"sweep.syx\": Broken pipe\n");
  EXPECT_EQ(KindAt("sweep.syx"), static_cast<mode_t>(S_IFIFO));
}

TEST_F(CliNonRegularFiles, DevicesStayDevicesAndAFullOneIsRefused) {
  if (!MakeDevices()) GTEST_SKIP() << "mknod of the null and full devices needs root";
  fs::create_symlink("full", Path("link.mid"));
  ProgramRun null = Run({"--hz", "442", "--mid", "null"});
  EXPECT_EQ(null.status, 0) << null.err;
  EXPECT_EQ(null.out, "GS       7.9 cents  442.012404 Hz  F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7\n");
  ExpectRefused({"--hz", "442", "--mid", "full"}, "cannot write \"full\": No space left on device");
  ExpectRefused({"--hz", "442", "--syx", "link.mid"}, "cannot write \"link.mid\": No space left on device");
  EXPECT_EQ(KindAt("null"), static_cast<mode_t>(S_IFCHR));
  EXPECT_EQ(KindAt("full"), static_cast<mode_t>(S_IFCHR));
  EXPECT_EQ(KindAt("link.mid"), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(DeviceAt("null"), makedev(1, 3));
  EXPECT_EQ(DeviceAt("full"), makedev(1, 7));
  EXPECT_EQ(Files(), (std::set<std::string>{"full", "link.mid", "null"}));
}

TEST_F(CliNonRegularFiles, ASocketIsRefusedAndStaysASocket) {
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string path = Path("tune.syx");
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ExpectRefused({"--hz", "442", "--syx", "tune.syx"}, "cannot write \"tune.syx\": No such device or address");
  close(listener);
  EXPECT_EQ(KindAt("tune.syx"), static_cast<mode_t>(S_IFSOCK));
  EXPECT_EQ(Files(), std::set<std::string>{"tune.syx"});
}

#endif

}  // namespace
