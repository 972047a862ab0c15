// The room for files and bytes: the byte buffer and writer, reading with a bound, saving so that no file is
// ever left half-written, paths of any script, and the lock of a file's name. Real files in a folder of each
// test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/byte_buffer.h"
#include "files/byte_writer.h"
#include "files/file_lock.h"
#include "files/native_file.h"
#include "files/read_file.h"
#include "files/save_file.h"
#include "tests/core/hex_bytes.h"
#include "tests/core/temp_folder.h"
#include "tests/core/var_len_cases.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "tests/cli/pipe_device.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Copies exactly Size() bytes out of the buffer so it can be compared with a Hex(...) value; an
// empty buffer has a null pointer and size zero, which gives an empty range.
Bytes Contents(const ByteBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Size()); }

// Takes the string byte for byte, embedded NULs included, so that read results can be compared
// with text.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The system's numbers for a missing file or folder, and for a name that is taken.
bool IsNotFound(int code) {
#ifdef _WIN32
  // On Windows both codes count: a missing last name gives the file code, while a missing folder
  // earlier in the path gives the path code.
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
#else
  // POSIX uses the one code for a missing file and for a missing folder on the way.
  return code == ENOENT;
#endif
}

// ---- ByteBuffer

TEST(ByteBufferTest, StartsWithoutStorage) {
  // A default buffer owns nothing, so Data() is null rather than a pointer to zero bytes.
  ByteBuffer buffer;
  EXPECT_EQ(nullptr, buffer.Data());
  EXPECT_EQ(0u, buffer.Size());
  EXPECT_EQ(0u, buffer.Capacity());
}

// Growth is exact, with no spare room: sizes 3 then 5 give capacities 3 then 5, and the bytes
// already written move with the data.
TEST(ByteBufferTest, GrowsExactlyAndKeepsBytes) {
  ByteBuffer buffer;
  buffer.Resize(3);
  EXPECT_EQ(3u, buffer.Capacity());
  std::memcpy(buffer.Data(), "\x01\x02\x03", 3);
  buffer.Resize(5);
  EXPECT_EQ(5u, buffer.Size());
  EXPECT_EQ(5u, buffer.Capacity());
  // Only the first three bytes are compared, because bytes 3 and 4 were added by the second Resize
  // and their contents are not set.
  EXPECT_EQ(Hex("01 02 03"), Bytes(buffer.Data(), buffer.Data() + 3));
}

// Shrinking from 8 to 2 keeps the 8-byte block, and growing again to 6 still fits in it, so the
// pointer never changes.
TEST(ByteBufferTest, ShrinkingKeepsStorageAndLaterGrowthWithinIt) {
  ByteBuffer buffer;
  buffer.Resize(8);
  std::memcpy(buffer.Data(), "\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11", 8);
  const unsigned char* storage = buffer.Data();
  buffer.Resize(2);
  EXPECT_EQ(2u, buffer.Size());
  EXPECT_EQ(8u, buffer.Capacity());
  EXPECT_EQ(storage, buffer.Data());
  buffer.Resize(6);
  EXPECT_EQ(storage, buffer.Data());
  EXPECT_EQ(8u, buffer.Capacity());
  // Only the two bytes inside the size after shrinking are checked; what lies beyond the size is
  // not promised.
  EXPECT_EQ(Hex("0A 0B"), Bytes(buffer.Data(), buffer.Data() + 2));
}

// Zero is the one size that frees the block, unlike the shrink to 2 above; growing from nothing
// then allocates exactly 3.
TEST(ByteBufferTest, ResizeZeroReleasesThenResizeAllocatesExactly) {
  ByteBuffer buffer;
  buffer.Resize(10);
  buffer.Resize(0);
  EXPECT_EQ(nullptr, buffer.Data());
  EXPECT_EQ(0u, buffer.Size());
  EXPECT_EQ(0u, buffer.Capacity());
  buffer.Resize(3);
  EXPECT_NE(nullptr, buffer.Data());
  EXPECT_EQ(3u, buffer.Size());
  EXPECT_EQ(3u, buffer.Capacity());
}

// Clear frees the storage just as Resize(0) does.
TEST(ByteBufferTest, ClearReleases) {
  ByteBuffer buffer;
  buffer.Resize(4);
  buffer.Clear();
  EXPECT_EQ(nullptr, buffer.Data());
  EXPECT_EQ(0u, buffer.Capacity());
}

// The source holds 3 bytes in a 10-byte block; the copy takes only the size, so its capacity is 3.
TEST(ByteBufferTest, CopyHasOwnStorageOfExactlyTheSize) {
  ByteBuffer source;
  source.Resize(10);
  source.Resize(3);
  std::memcpy(source.Data(), "\x41\x42\x43", 3);

  ByteBuffer copy(source);
  EXPECT_NE(source.Data(), copy.Data());
  EXPECT_EQ(3u, copy.Capacity());
  EXPECT_EQ(Hex("41 42 43"), Contents(copy));

  ByteBuffer assigned;
  assigned.Resize(20);
  // The 20-byte block of the target is not reused: after the assignment its capacity is the
  // source's size, 3.
  assigned = source;
  EXPECT_NE(source.Data(), assigned.Data());
  EXPECT_EQ(3u, assigned.Capacity());
  EXPECT_EQ(Hex("41 42 43"), Contents(assigned));

  // Writing into the copy leaves the source's first byte at 0x41, so the two buffers share no
  // storage.
  copy.Data()[0] = 0x5A;
  EXPECT_EQ(0x41, source.Data()[0]);
}

// Copying an empty buffer allocates nothing, and assigning one frees the target's 5-byte block.
TEST(ByteBufferTest, CopyOfEmptyHasNoStorage) {
  ByteBuffer empty;
  ByteBuffer copy(empty);
  EXPECT_EQ(nullptr, copy.Data());
  ByteBuffer assigned;
  assigned.Resize(5);
  assigned = empty;
  EXPECT_EQ(nullptr, assigned.Data());
  EXPECT_EQ(0u, assigned.Size());
  EXPECT_EQ(0u, assigned.Capacity());
}

TEST(ByteBufferTest, SelfAssignmentKeepsBytes) {
  ByteBuffer buffer;
  buffer.Resize(2);
  std::memcpy(buffer.Data(), "\x01\x02", 2);
  ByteBuffer& same = buffer;
  // Assigning a buffer to itself through a reference must keep its bytes, so the assignment cannot
  // free its own block before it copies.
  buffer = same;
  EXPECT_EQ(Hex("01 02"), Contents(buffer));
}

// Moving hands over the same pointer and leaves the source null with size 0; the move assignment
// drops the target's 9-byte block and takes capacity 2 from the moved buffer.
TEST(ByteBufferTest, MoveHandsOverStorage) {
  ByteBuffer source;
  source.Resize(2);
  std::memcpy(source.Data(), "\x07\x08", 2);
  const unsigned char* storage = source.Data();
  ByteBuffer moved(std::move(source));
  EXPECT_EQ(storage, moved.Data());
  EXPECT_EQ(nullptr, source.Data());
  EXPECT_EQ(0u, source.Size());
  ByteBuffer target;
  target.Resize(9);
  target = std::move(moved);
  EXPECT_EQ(storage, target.Data());
  EXPECT_EQ(2u, target.Capacity());
  EXPECT_EQ(Hex("07 08"), Contents(target));
}

// ---- Byte writer

TEST(ByteWriterTest, VarLenTable) {
  // Each table case is checked three ways: the bytes PutVarLen writes, the count it returns
  // against VarLenSize, and AppendVarLen after a leading 0x11 byte, which must stay in front.
  for (const VarLenCase& c : VarLenCases) {
    // The 0xEE filler shows that nothing past the returned count is compared, whatever was written
    // there.
    unsigned char at[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int count = PutVarLen(at, c.value);
    EXPECT_EQ(Hex(c.bytes), Bytes(at, at + count)) << std::hex << c.value;
    EXPECT_EQ(count, VarLenSize(c.value)) << std::hex << c.value;
    Bytes appended = Hex("11");
    AppendVarLen(appended, c.value);
    EXPECT_EQ(Hex(std::string("11 ") + c.bytes), appended) << std::hex << c.value;
  }
}

// From 0x10000000 up, a value needs more than the 28 bits that four 7-bit groups hold, so every
// such value comes out as the same four bytes.
TEST(ByteWriterTest, VarLenAboveFourBytesIsTheLargestFourByteQuantity) {
  for (std::uint32_t value : {0x10000000u, 0x12345678u, 0xFFFFFFFFu}) {
    Bytes out;
    AppendVarLen(out, value);
    EXPECT_EQ(Hex("FF FF FF 7F"), out) << std::hex << value;
  }
}

TEST(ByteWriterTest, VarLenSizeBoundaries) {
  const struct {
    std::uint32_t value;
    int size;
  } cases[] = {{0, 1},        {0x7F, 1},     {0x80, 2},       {0x3FFF, 2},     {0x4000, 3},
               {0x1FFFFF, 3}, {0x200000, 4}, {0x0FFFFFFF, 4}, {0x10000000, 4}, {0xFFFFFFFF, 4}};
  // Each size step falls where another 7 bits are needed, at 0x80, 0x4000 and 0x200000; values
  // above 28 bits stay at 4, matching the clamped encoding.
  for (const auto& c : cases) EXPECT_EQ(c.size, VarLenSize(c.value)) << std::hex << c.value;
}

TEST(ByteWriterTest, BigEndianNumbers) {
  const struct {
    std::uint32_t value;
    const char* sixteen;
    const char* thirtyTwo;
  } cases[] = {
      {0, "00 00", "00 00 00 00"},          {0x78, "00 78", "00 00 00 78"}, {0x1234, "12 34", "00 00 12 34"},
      {0x00ABCDEF, "CD EF", "00 AB CD EF"},  // 16 bits keep the low ones
      {0xFFFFFFFF, "FF FF", "FF FF FF FF"},
  };
  // One 4-byte array serves both writers; after the 16-bit write only its first two bytes are
  // compared.
  for (const auto& c : cases) {
    unsigned char at[4];
    PutBigEndian16(at, c.value);
    EXPECT_EQ(Hex(c.sixteen), Bytes(at, at + 2)) << std::hex << c.value;
    PutBigEndian32(at, c.value);
    EXPECT_EQ(Hex(c.thirtyTwo), Bytes(at, at + 4)) << std::hex << c.value;
    // Appending after a 0x4D byte shows that the number goes at the end and leaves the earlier
    // bytes as they were.
    Bytes appended = Hex("4D");
    AppendBigEndian32(appended, c.value);
    EXPECT_EQ(Hex(std::string("4D ") + c.thirtyTwo), appended) << std::hex << c.value;
  }
}

// ---- Saving

class SaveFileTest : public TempFolderTest {};

// One path is saved five times: the first save creates the file and each later one replaces it.
// The short last content after 300000 bytes shows that no old tail is left, and the CR, LF, 1A and
// NUL bytes come back unchanged.
TEST_F(SaveFileTest, NewAndExistingFilesGetExactlyTheBytes) {
  const std::string path = PathOf("tune.syx");
  // The s suffix keeps the embedded NUL; without it the literal would end at the \0.
  const std::string contents[] = {"\xF0\x7F\x7F\x04\x03\x00\x40\xF7", "", std::string(300000, 'x'),
                                  "\r\n\x1A\0z"s, "shorter"};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    FileError error = SaveFile(path, content);
    EXPECT_FALSE(error.Failed()) << SystemReason(error.code);
    EXPECT_EQ(ReadBytes(path), content);
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"tune.syx"});
  }
}

// Stage writes the new bytes into a temporary file beside the target, and only Commit makes them
// visible under the target's name. b is staged but never committed, so leaving the scope must
// remove its temporary without creating b.mid.
TEST_F(SaveFileTest, StagedContentStaysUnseenUntilCommittedAndADroppedOneLeavesNothing) {
  WriteBytes(PathOf("a.mid"), "old a");
  const std::string newA = "new a";
  const std::string newB = "new b";
  {
    StagedSave a;
    StagedSave b;
    ASSERT_FALSE(
        a.Stage(PathOf("a.mid"), reinterpret_cast<const unsigned char*>(newA.data()), newA.size()).Failed());
    ASSERT_FALSE(
        b.Stage(PathOf("b.mid"), reinterpret_cast<const unsigned char*>(newB.data()), newB.size()).Failed());
    EXPECT_EQ(ReadBytes(PathOf("a.mid")), "old a");
    EXPECT_FALSE(fs::exists(PathOf("b.mid")));
    std::vector<std::string> names = FileNames(folder_);
    ASSERT_EQ(names.size(), 3u);  // a.mid and a temporary file beside each target
    // Each temporary's name begins with its target's name and a dot.
    EXPECT_EQ(names[1].rfind("a.mid.", 0), 0u) << names[1];
    EXPECT_EQ(names[2].rfind("b.mid.", 0), 0u) << names[2];
    EXPECT_EQ(ReadBytes(PathOf(names[1])), newA);
    // a is committed while b is still staged, so one save ending does not disturb another that is
    // still pending.
    EXPECT_FALSE(a.Commit().Failed());
    EXPECT_EQ(ReadBytes(PathOf("a.mid")), newA);
  }
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"a.mid"});
}

// An empty path fails the same way as a missing folder: a System problem with a not-found code and
// a reason text that is not empty.
TEST_F(SaveFileTest, AMissingFolderOrAnEmptyPathCreatesNothingAndSaysWhy) {
  for (const std::string& path : {PathOf("missing/tune.mid"), std::string()}) {
    SCOPED_TRACE(path);
    FileError error = SaveFile(path, "x");
    EXPECT_EQ(error.problem, FileProblem::System);
    EXPECT_TRUE(IsNotFound(error.code)) << error.code;
    EXPECT_FALSE(SystemReason(error.code).empty());
  }
  EXPECT_TRUE(FileNames(folder_).empty());
}

// Twenty temporaries made for one target each lie in the target's folder, start with
// "Preset.ini.", begin empty and have distinct names; a result of 0 means success.
TEST_F(SaveFileTest, TemporaryFilesAreNewFilesWithNamesOfTheirOwn) {
  const std::string target = PathOf("Preset.ini");
  WriteBytes(target, "old");
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    std::string temporary;
    NativeFile file;
    ASSERT_EQ(CreateTemporaryBeside(target, temporary, file), 0);
    EXPECT_EQ(CloseFile(file), 0);
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(target).parent_path());
    EXPECT_EQ(fs::path(temporary).filename().string().rfind("Preset.ini.", 0), 0u) << temporary;
    EXPECT_EQ(ReadBytes(temporary), "");
    names.push_back(temporary);
  }
  // The set is as large as the list only if no name was handed out twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  // An existing name is never opened: the exclusive creation refuses it.
  NativeFile file;
  int code = CreateNewFile(target, file);
  EXPECT_TRUE(AlreadyExists(code)) << code;
  EXPECT_EQ(ReadBytes(target), "old");
  // A folder that does not exist gives no file and says why.
  std::string temporary = "unchanged";
  // The out name is preset so that its emptying on failure can be seen.
  code = CreateTemporaryBeside(PathOf("missing/Preset.ini"), temporary, file);
  EXPECT_TRUE(IsNotFound(code)) << code;
  EXPECT_TRUE(temporary.empty());
}

// Saving to the test folder itself, or to a folder that carries a file's name, is refused as
// IsFolder before any temporary is made beside it.
TEST_F(SaveFileTest, AFolderIsRefusedAndGetsNothingBesideIt) {
  ASSERT_TRUE(fs::create_directory(PathOf("tune.mid")));
  for (const std::string& path : {folder_, PathOf("tune.mid")}) {
    SCOPED_TRACE(path);
    FileError error = SaveFile(path, "x");
    EXPECT_EQ(error.problem, FileProblem::IsFolder);
    EXPECT_EQ(error.code, FolderErrorCode);
  }
  EXPECT_TRUE(fs::is_directory(PathOf("tune.mid")));
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"tune.mid"});
}

// ---- Devices, pipes and sockets: written into, never replaced
// Made in the test's own folder, never the system's /dev: a regression would destroy those.

class DeviceFolderTest : public HostFolderTest {
 protected:
  // The device nodes go with the host's rm: under Wine, removing one through Wine never returns.
  void TearDown() override {
    // The rm runs only when unix_folder_ is set; -f keeps it quiet when the test was skipped
    // before making the nodes.
    if (!unix_folder_.empty()) Shell("rm -f null full link-to-full");
    HostFolderTest::TearDown();
  }
};

TEST_F(DeviceFolderTest, ADeviceStaysADeviceAndAFullOneRefusesTheBytes) {
  // The relative names are made in the test's folder, as the name list at the end of the test
  // confirms.
  if (!Shell("mknod null c 1 3 && mknod full c 1 7 && ln -s full link-to-full")) {
    GTEST_SKIP() << "mknod of the null and full devices needs root";
  }
#ifdef _WIN32
  const int diskFull = ERROR_DISK_FULL;
#else
  const int diskFull = ENOSPC;
#endif
  // A save into a device writes into it instead of replacing it, so 100000 bytes into the null
  // device succeed.
  EXPECT_FALSE(SaveFile(PathOf("null"), std::string(100000, 'x')).Failed());
  // The link case shows that the save follows a symbolic link to the device, and that the refused
  // bytes surface as the platform's disk-full code.
  for (const char* name : {"full", "link-to-full"}) {
    SCOPED_TRACE(name);
    FileError error = SaveFile(PathOf(name), "\xF0\x7F\x7F\x04\x03\x00\x40\xF7");
    EXPECT_EQ(error.problem, FileProblem::System);
    EXPECT_EQ(error.code, diskFull);
  }
  // The stat check compares the device numbers after the saves, so neither node has been renamed
  // over or replaced by a regular file.
  EXPECT_TRUE(
      Shell("test -c null && test -c full && test -L link-to-full && "
            "stat -c %t:%T null | grep -qx 1:3 && stat -c %t:%T full | grep -qx 1:7"));
  EXPECT_EQ(FileNames(folder_), (std::vector<std::string>{"full", "link-to-full", "null"}));
}

#ifndef _WIN32

// The read end of a pipe, opened before the save so that the save's open finds a reader.
int OpenReadEnd(const std::string& path) {
  // The mkfifo result is not checked, and the open's result tells. O_NONBLOCK lets the read end
  // open with no writer yet, where a blocking open would wait for one.
  mkfifo(path.c_str(), 0600);
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// lstat rather than stat, so that a link pointing at a pipe does not count as a pipe.
bool IsPipe(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST_F(SaveFileTest, APipeGetsEveryByteAndStaysAPipe) {
  const std::string path = PathOf("tune.syx");
  int reader = OpenReadEnd(path);
  ASSERT_GE(reader, 0);
  const std::string content(300000, 'p');  // more than a pipe holds: the save waits for the reader
  std::string received;
  std::thread reading([reader, &received] {
    char buffer[4096];
    for (;;) {
      // With O_NONBLOCK an empty pipe gives -1; 0 also comes before the writer has opened, which
      // is why it ends the loop only once some bytes have arrived.
      ssize_t count = read(reader, buffer, sizeof buffer);
      if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
      if (count == 0 && !received.empty()) break;  // the writer is done
      if (count <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // The save blocks in its writes until the reading thread drains the pipe, so the thread is
  // joined only afterwards.
  FileError error = SaveFile(path, content);
  reading.join();
  close(reader);
  EXPECT_FALSE(error.Failed()) << SystemReason(error.code);
  EXPECT_EQ(received, content);
  EXPECT_TRUE(IsPipe(path));
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"tune.syx"});
}

TEST_F(SaveFileTest, APipeWhoseReaderGoesAwayIsAFailureNotTheEndOfTheProcess) {
  const std::string path = PathOf("tune.syx");
  LeavingReader reader(path);
  ASSERT_TRUE(reader.Opened());
  // 1 << 20 is one mebibyte. The test reaching its checks shows that the save returns EPIPE as an
  // error instead of being ended by SIGPIPE.
  FileError error = SaveFile(path, std::string(1 << 20, 'p'));
  reader.Join();
  EXPECT_EQ(error.problem, FileProblem::System);
  EXPECT_EQ(error.code, EPIPE);
  EXPECT_TRUE(IsPipe(path));
}

TEST_F(SaveFileTest, ASocketIsRefusedAndStaysASocket) {
  const std::string path = PathOf("tune.syx");
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The address is zero-filled and the path must be strictly shorter than sun_path, so the copy,
  // which adds no terminator, still ends with a NUL.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  FileError error = SaveFile(path, "x");
  // Closing the listener leaves the socket's name in the folder, so the lstat below still finds
  // it.
  close(listener);
  EXPECT_EQ(error.problem, FileProblem::System);
  EXPECT_EQ(error.code, ENXIO);
  struct stat status;
  ASSERT_EQ(lstat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"tune.syx"});
}

#endif

// ---- Reading

class ReadFileTest : public TempFolderTest {};

// The cases check the limit's edges: no limit and the exact size pass, while one byte less or a
// limit of 0 is TooLarge. Because bytes starts as AA BB, success must replace it and refusal must
// empty it.
TEST_F(ReadFileTest, AWholeFileUpToTheLimitAndNotAByteMore) {
  const std::string content = "MThd\0\0\0\x06"s + std::string(3000000, 'x');  // more than one read's worth
  const std::string path = PathOf("song.mid");
  WriteBytes(path, content);
  const struct {
    std::uint64_t limit;
    FileProblem problem;
  } cases[] = {{NoReadLimit, FileProblem::None},
               {content.size(), FileProblem::None},
               {content.size() - 1, FileProblem::TooLarge},
               {0, FileProblem::TooLarge}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    std::vector<unsigned char> bytes = Hex("AA BB");
    FileError error = ReadAllBytes(path, c.limit, bytes);
    EXPECT_EQ(error.problem, c.problem);
    if (c.problem == FileProblem::None) {
      EXPECT_EQ(bytes, BytesOf(content));
    } else {
      EXPECT_EQ(error.code, TooLargeErrorCode);
      EXPECT_TRUE(bytes.empty());  // refused by its size, before a byte was read
    }
  }
  // A limit of 0 still admits an empty file: zero bytes do not exceed zero.
  std::vector<unsigned char> bytes = Hex("AA");
  WriteBytes(path, "");
  EXPECT_FALSE(ReadAllBytes(path, 0, bytes).Failed());
  EXPECT_TRUE(bytes.empty());
}

TEST_F(ReadFileTest, TheFirstBytesThenTheRest) {
  const std::string path = PathOf("song.mid");
  WriteBytes(path, "MThd\0\0\0\x06\0\0\0\x01\0\x78MTrk"s);
  std::vector<unsigned char> bytes;
  {
    FileReader reader(100);
    ASSERT_FALSE(reader.Open(path).Failed());
    // Read appends to the vector and ReadRest appends after it, which is why the full 18-byte file
    // follows the first four bytes.
    ASSERT_FALSE(reader.Read(4, bytes).Failed());
    EXPECT_EQ(bytes, BytesOf("MThd"));
    ASSERT_FALSE(reader.ReadRest(bytes).Failed());
    EXPECT_EQ(bytes, BytesOf("MThd\0\0\0\x06\0\0\0\x01\0\x78MTrk"s));
    ASSERT_FALSE(reader.Read(10, bytes).Failed());  // at the end: nothing more
    EXPECT_EQ(bytes.size(), 18u);
  }

  // The reader is made before the file is rewritten, but Open comes after, so it sees the 3-byte
  // file.
  FileReader shortReader(100);
  WriteBytes(path, "MTh");
  ASSERT_FALSE(shortReader.Open(path).Failed());
  bytes.clear();
  ASSERT_FALSE(shortReader.Read(14, bytes).Failed());  // fewer only at the end of the file
  EXPECT_EQ(bytes, BytesOf("MTh"));
}

#ifndef _WIN32
// A pipe tells no size: its bytes are counted as they come, and one more than the limit stops the reading.
TEST_F(ReadFileTest, APipeUpToTheLimitAndNotAByteMore) {
  const std::string path = PathOf("input");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const std::uint64_t limit = 200000;                // more than a pipe holds at once
  // With SIGPIPE ignored, a write after the reader stops returns an error that ends the writer's
  // loop, instead of ending the test process; the old handler is put back at the end.
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);  // the reader may stop first
  // Exactly the limit passes; the limit plus one, and three times the limit, must stop with
  // TooLarge.
  for (std::uint64_t size : {limit, limit + 1, 3 * limit}) {
    SCOPED_TRACE(size);
    std::thread writer([&path, size] {
      // This blocking open waits until ReadAllBytes opens the read end, so each writer pairs with
      // one read.
      int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      const std::string chunk(1000, 'z');
      for (std::uint64_t left = size; left > 0;) {
        // The last chunk is cut to what is left: a size of 200001 gives 200 full chunks and then 1
        // byte.
        std::size_t count = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
        if (write(descriptor, chunk.data(), count) <= 0) break;
        left -= count;
      }
      close(descriptor);
    });
    std::vector<unsigned char> bytes;
    FileError error = ReadAllBytes(path, limit, bytes);
    writer.join();
    if (size <= limit) {
      EXPECT_FALSE(error.Failed()) << SystemReason(error.code);
      EXPECT_EQ(bytes.size(), size);
    } else {
      EXPECT_EQ(error.problem, FileProblem::TooLarge);
      EXPECT_EQ(error.code, TooLargeErrorCode);
      EXPECT_LE(bytes.size(), limit);  // never more held than the limit
    }
  }
  signal(SIGPIPE, previous);
}
#endif

// Reading a folder is refused as IsFolder with its own code, while a missing file is a System
// error with a not-found code.
TEST_F(ReadFileTest, AFolderOrAMissingFileIsRefused) {
  std::vector<unsigned char> bytes;
  FileError folder = ReadAllBytes(folder_, NoReadLimit, bytes);
  EXPECT_EQ(folder.problem, FileProblem::IsFolder);
  EXPECT_EQ(folder.code, FolderErrorCode);
  FileError missing = ReadAllBytes(PathOf("missing.mid"), NoReadLimit, bytes);
  EXPECT_EQ(missing.problem, FileProblem::System);
  EXPECT_TRUE(IsNotFound(missing.code)) << missing.code;
}

// ---- Folders named in any script: paths given in UTF-8

// The names in a folder in UTF-8, sorted (a name the ANSI code page cannot spell has no narrow form there).
std::vector<std::string> Utf8Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().u8string());
  }
  // Sorting makes the comparison independent of the order directory_iterator lists the entries in.
  std::sort(names.begin(), names.end());
  return names;
}

// Korean, Japanese and Western folder names: code page 932 spells the second only, 1252 the third only.
const char* const kScriptFolders[] = {"\xEC\x9D\x8C\xEC\x95\x85", "\xE9\x9F\xB3\xE6\xA5\xBD",
                                      "Musik_\xC3\x9Cmlaut"};

TEST_F(SaveFileTest, PathsInUtf8ReachFoldersOfAnyScript) {
  // The separator is the platform's preferred one, so the joined text is a native path.
  const char separator = static_cast<char>(fs::path::preferred_separator);
  for (const char* name : kScriptFolders) {
    SCOPED_TRACE(name);
    // u8path reads the name as UTF-8 whatever the narrow code page is.
    const fs::path folder = fs::path(folder_) / fs::u8path(name);
    ASSERT_TRUE(fs::create_directory(folder));
    // folder_ is ASCII, so the whole path is UTF-8.
    const std::string path = Utf8Path(folder_ + separator + name + separator + "Preset.ini");
    // The first save creates Preset.ini and the second replaces it; each is read back through the
    // same UTF-8 path.
    for (const std::string& content : {"[Old]\r\n"s, "[New]\r\nHz=442\r\n"s}) {
      FileError error = SaveFile(path, content);
      ASSERT_FALSE(error.Failed()) << SystemReason(error.code);
      std::vector<unsigned char> bytes;
      ASSERT_FALSE(ReadAllBytes(path, NoReadLimit, bytes).Failed());
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    }
    EXPECT_EQ(Utf8Names(folder), std::vector<std::string>{"Preset.ini"});
    FileLock lock;
    EXPECT_TRUE(lock.Take(path, 0));
    // The lock's file is the target's name with ".lock" added, made in the same folder; it goes
    // when the lock is destroyed at the end of the iteration.
    EXPECT_EQ(Utf8Names(folder), (std::vector<std::string>{"Preset.ini", "Preset.ini.lock"}));
  }
  // Sorted the same way as Utf8Names, so only the set of names is compared.
  std::vector<std::string> expected(std::begin(kScriptFolders), std::end(kScriptFolders));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Utf8Names(folder_), expected);  // nothing was written anywhere else in the folder
}

// ---- The lock of a file's name

class FileLockTest : public TempFolderTest {};

// The lock file exists only while a holder has the lock: Release removes it, and the second Take
// then succeeds without waiting.
TEST_F(FileLockTest, OneHolderAtATimeAndNoLockFileLeftBehind) {
  const std::string path = PathOf("Preset.ini");
  {
    FileLock first;
    FileLock second;
    ASSERT_TRUE(first.Take(path, 0));
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"Preset.ini.lock"});
    EXPECT_FALSE(second.Take(path, 200));  // tried again for a while, then given up
    first.Release();
    EXPECT_TRUE(FileNames(folder_).empty());
    EXPECT_TRUE(second.Take(path, 0));
  }
  EXPECT_TRUE(FileNames(folder_).empty());  // the destructor released the second
}

// The holder lets go after about 300 ms on another thread; the waiter's 60000 limit only bounds
// the wait, and its Take returns true once the lock is free.
TEST_F(FileLockTest, WaitsForAHolderThatLetsGo) {
  const std::string path = PathOf("Preset.ini");
  FileLock holder;
  ASSERT_TRUE(holder.Take(path, 0));
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.Release();
  });
  FileLock waiter;
  EXPECT_TRUE(waiter.Take(path, 60000));
  release.join();
}

// A lock file with no holder behind it does not stop a Take with no wait, and the Release that
// follows removes that file too.
TEST_F(FileLockTest, ALockFileLeftBehindLocksNothing) {
  WriteBytes(PathOf("Preset.ini.lock"), "left by a process that ended");
  FileLock lock;
  EXPECT_TRUE(lock.Take(PathOf("Preset.ini"), 0));
  lock.Release();
  EXPECT_TRUE(FileNames(folder_).empty());
}

// Where the folder is missing, Take fails at once and creates nothing in the test folder.
TEST_F(FileLockTest, NoLockWhereNoFileCanBeMade) {
  FileLock lock;
  EXPECT_FALSE(lock.Take(PathOf("missing/Preset.ini"), 0));
  EXPECT_TRUE(FileNames(folder_).empty());
}

}  // namespace
