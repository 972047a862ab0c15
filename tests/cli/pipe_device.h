// The read end of a named pipe made in a test's folder, read on a thread of its own as the bytes come, each
// read with the time it came at: a stand-in for a device file, and a pipe that a program writes into; and a
// reader that goes away. POSIX.
#ifndef SONOREL_TESTS_CLI_PIPE_DEVICE_H
#define SONOREL_TESTS_CLI_PIPE_DEVICE_H

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class PipeDevice {
 public:
  explicit PipeDevice(const std::string& path) {
    mkfifo(path.c_str(), 0600);
    descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // only the test reads
    thread_ = std::thread([this] { Read(); });
  }
  ~PipeDevice() { Stop(); }
  PipeDevice(const PipeDevice&) = delete;
  PipeDevice& operator=(const PipeDevice&) = delete;

  struct Chunk {
    std::string bytes;
    std::chrono::steady_clock::time_point time;
  };
  // Every read so far, the pipe then closed; call it once the writer is done.
  std::vector<Chunk> Chunks() {
    Stop();
    return chunks_;
  }
  std::string Received() {
    std::string bytes;
    for (const Chunk& chunk : Chunks()) bytes += chunk.bytes;
    return bytes;
  }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (descriptor_ >= 0) {
      ReadWhatIsThere();  // bytes that came after the thread's last look
      close(descriptor_);
    }
    descriptor_ = -1;
  }
  void ReadWhatIsThere() {
    char buffer[4096];
    ssize_t count;
    while ((count = read(descriptor_, buffer, sizeof buffer)) > 0)
      chunks_.push_back(Chunk{std::string(buffer, count), std::chrono::steady_clock::now()});
  }
  void Read() {
    while (!stop_) {
      pollfd ready = {descriptor_, POLLIN, 0};
      if (poll(&ready, 1, 5) <= 0 || (ready.revents & POLLIN) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      ReadWhatIsThere();
    }
  }
  int descriptor_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Chunk> chunks_;
};

// A named pipe made in a test's folder whose reader takes nothing and goes away as soon as the pipe holds
// bytes: what a writer then sees is a closed pipe, part-way through a write larger than a pipe holds.
class LeavingReader {
 public:
  explicit LeavingReader(const std::string& path) {
    mkfifo(path.c_str(), 0600);
    descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // only the test reads
    if (descriptor_ >= 0) thread_ = std::thread([this] { WaitThenLeave(); });
  }
  ~LeavingReader() { Join(); }
  LeavingReader(const LeavingReader&) = delete;
  LeavingReader& operator=(const LeavingReader&) = delete;

  bool Opened() const { return descriptor_ >= 0; }
  // Once the writer is done: leaves now if it has not yet.
  void Join() {
    writerDone_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void WaitThenLeave() {
    int waiting = 0;
    while (waiting == 0 && !writerDone_) {
      ioctl(descriptor_, FIONREAD, &waiting);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(descriptor_);
  }
  int descriptor_ = -1;
  std::atomic<bool> writerDone_{false};
  std::thread thread_;
};

#endif
