// Output paths that are no regular files, seen from outside the real sonorel-cli: pipes, device nodes and
// sockets made in the test's own folder (never the system's /dev), and folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

#ifndef _WIN32
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <atomic>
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
  mkfifo(Path("sweep.syx").c_str(), 0600);
  int reader = open(Path("sweep.syx").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // not the program's
  ASSERT_GE(reader, 0);
  std::atomic<bool> done{false};
  std::thread leaving([reader, &done] {
    int waiting = 0;
    while (waiting == 0 && !done) {
      ioctl(reader, FIONREAD, &waiting);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(reader);
  });
  ProgramRun run = Run({"--sweep-cents", "-100", "100", "0.01", "--syx", "sweep.syx"});
  done = true;
  leaving.join();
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
