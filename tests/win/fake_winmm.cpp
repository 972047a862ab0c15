/*
 * Puts recording fakes into the program's winmm import slots for as long as a FakeWinmm lives.
 * Each fake logs its call with a time, and each long message's bytes are kept. The constructor
 * walks Replacements, saving each slot's pointer and writing the fake in. The destructor writes
 * the saved pointers back, then joins the threads that mark buffers done. A long message puts its
 * header in queue and, unless doneAfterMs is negative, starts a thread that sleeps and then marks
 * it done. A reset marks every queued header done at once. All state is file-scope under one
 * critical section, so it serves one FakeWinmm at a time.
 */
#include "tests/win/fake_winmm.h"

#include <algorithm>

#include "tests/win/test_support.h"

namespace {

// State of the one fake alive; guarded because buffers are marked done from other threads.
CRITICAL_SECTION Lock;
FakeDevice Device;
std::vector<FakeCall> Log;
std::vector<std::string> Received;
// Headers sent by FakeLongMsg and not yet taken by a reset or removed by an unprepare; a header
// its thread has marked done stays here until it is unprepared.
std::vector<MIDIHDR*> Queued;
// Joined and closed by the destructor before the lock is deleted, since each thread takes the lock
// when it marks its header.
std::vector<HANDLE> DoneThreads;
// Only its identity matters: FakeOpen hands it out, and every later call rejects any other handle.
HMIDIOUT const FakeHandle = reinterpret_cast<HMIDIOUT>(0x5150);

// Milliseconds from the performance counter: Wine's tick count moves in steps of about 16 ms, too coarse to
// tell a 250 ms gap from a 239 ms one.
DWORD NowMs() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  // For example, a frequency of 10,000,000 and a count of 25,000,000 give 2,500. The result is cut
  // to 32 bits; the tests use only differences of two readings, taken in unsigned DWORD
  // arithmetic.
  return static_cast<DWORD>(count.QuadPart * 1000 / frequency.QuadPart);
}

void Record(const std::string& what) {
  EnterCriticalSection(&Lock);
  Log.push_back(FakeCall{what, NowMs()});
  LeaveCriticalSection(&Lock);
}

// The done mark is logged before it is set: the program may act on it at once.
void MarkDone(MIDIHDR* header) {
  EnterCriticalSection(&Lock);
  // A header that is both reset and later reached by its own thread is logged done only once.
  // Clearing MHDR_INQUEUE is what lets the following unprepare succeed.
  if ((header->dwFlags & MHDR_DONE) == 0) {
    Log.push_back(FakeCall{"done", NowMs()});
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
  }
  LeaveCriticalSection(&Lock);
}

DWORD WINAPI DoneLater(void* parameter) {
  Sleep(static_cast<DWORD>(Device.doneAfterMs));
  MarkDone(static_cast<MIDIHDR*>(parameter));
  return 0;
}

UINT WINAPI FakeGetNumDevs() { return static_cast<UINT>(Device.names.size()); }

MMRESULT WINAPI FakeGetDevCaps(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size) {
  if (id >= Device.names.size()) return MMSYSERR_BADDEVICEID;
  if (size < sizeof *caps) return MMSYSERR_INVALPARAM;
  ZeroMemory(caps, size);
  lstrcpynA(caps->szPname, Device.names[id].c_str(), MAXPNAMELEN);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeOpen(HMIDIOUT* out, UINT id, DWORD_PTR, DWORD_PTR, DWORD) {
  // Recorded before any check, so a failing open still shows in the log, as "open 0".
  Record("open " + std::to_string(id));
  if (id >= Device.names.size()) return MMSYSERR_BADDEVICEID;
  if (Device.openResult != MMSYSERR_NOERROR) return Device.openResult;
  *out = FakeHandle;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakePrepare(HMIDIOUT out, MIDIHDR* header, UINT size) {
  Record("prepare");
  if (out != FakeHandle || size != sizeof *header) return MMSYSERR_INVALPARAM;
  if (Device.prepareResult != MMSYSERR_NOERROR) return Device.prepareResult;
  header->dwFlags = MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeLongMsg(HMIDIOUT out, MIDIHDR* header, UINT size) {
  Record("long");
  if (out != FakeHandle || size != sizeof *header) return MMSYSERR_INVALPARAM;
  if ((header->dwFlags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
  if (Device.longResult != MMSYSERR_NOERROR) return Device.longResult;
  EnterCriticalSection(&Lock);
  Received.push_back(std::string(header->lpData, header->dwBufferLength));
  header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
  Queued.push_back(header);
  // With doneAfterMs at -1 no thread starts, and only a reset can mark this header done.
  if (Device.doneAfterMs >= 0) DoneThreads.push_back(CreateThread(nullptr, 0, DoneLater, header, 0, nullptr));
  LeaveCriticalSection(&Lock);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeReset(HMIDIOUT out) {
  Record("reset");
  if (out != FakeHandle) return MMSYSERR_INVALHANDLE;
  EnterCriticalSection(&Lock);
  std::vector<MIDIHDR*> queued;
  // Taken out whole, so a second reset finds nothing; each header then goes through MarkDone,
  // which logs "done" after "reset" only for headers not yet done.
  queued.swap(Queued);
  LeaveCriticalSection(&Lock);
  for (MIDIHDR* header : queued) MarkDone(header);
  return MMSYSERR_NOERROR;
}

// As a driver: a buffer that is still queued cannot be unprepared.
MMRESULT WINAPI FakeUnprepare(HMIDIOUT out, MIDIHDR* header, UINT size) {
  Record("unprepare");
  if (out != FakeHandle || size != sizeof *header) return MMSYSERR_INVALPARAM;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  EnterCriticalSection(&Lock);
  Queued.erase(std::remove(Queued.begin(), Queued.end(), header), Queued.end());
  LeaveCriticalSection(&Lock);
  header->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeClose(HMIDIOUT out) {
  Record("close");
  if (out != FakeHandle) return MMSYSERR_INVALHANDLE;
  // Nothing is released here; the configured result is returned as it stands, so a close failure
  // comes after every other call has succeeded.
  return Device.closeResult;
}

// The slots through which the program calls winmm, named by the import library's own symbols. They are the
// same whether winmm is imported at start or delay-loaded (the import table holds no names then), and
// naming the short-message call here makes any call of it from the program land in the fake.
#ifdef _WIN64
#define WINMM_SLOT(function, argumentBytes) extern "C" void* Slot_##function __asm__("__imp_" #function);
#else
// On 32-bit the import symbol carries the stdcall decoration: midiOutOpen's five four-byte
// arguments make 20, giving __imp__midiOutOpen@20.
#define WINMM_SLOT(function, argumentBytes) \
  extern "C" void* Slot_##function __asm__("__imp__" #function "@" #argumentBytes);
#endif
WINMM_SLOT(midiOutGetNumDevs, 0)
WINMM_SLOT(midiOutGetDevCapsA, 12)
WINMM_SLOT(midiOutOpen, 20)
WINMM_SLOT(midiOutPrepareHeader, 12)
WINMM_SLOT(midiOutLongMsg, 12)
WINMM_SLOT(midiOutShortMsg, 8)
WINMM_SLOT(midiOutReset, 4)
WINMM_SLOT(midiOutUnprepareHeader, 12)
WINMM_SLOT(midiOutClose, 4)

MMRESULT WINAPI FakeShortMsg(HMIDIOUT, DWORD message) {
  Record("short " + std::to_string(message));
  return MMSYSERR_NOERROR;
}

struct Replacement {
  void** slot;
  void* fake;
};

const Replacement Replacements[] = {
    {&Slot_midiOutGetNumDevs, reinterpret_cast<void*>(&FakeGetNumDevs)},
    {&Slot_midiOutGetDevCapsA, reinterpret_cast<void*>(&FakeGetDevCaps)},
    {&Slot_midiOutOpen, reinterpret_cast<void*>(&FakeOpen)},
    {&Slot_midiOutPrepareHeader, reinterpret_cast<void*>(&FakePrepare)},
    {&Slot_midiOutLongMsg, reinterpret_cast<void*>(&FakeLongMsg)},
    {&Slot_midiOutShortMsg, reinterpret_cast<void*>(&FakeShortMsg)},
    {&Slot_midiOutReset, reinterpret_cast<void*>(&FakeReset)},
    {&Slot_midiOutUnprepareHeader, reinterpret_cast<void*>(&FakeUnprepare)},
    {&Slot_midiOutClose, reinterpret_cast<void*>(&FakeClose)},
};

}  // namespace

FakeWinmm::FakeWinmm(const FakeDevice& device) {
  InitializeCriticalSection(&Lock);
  Device = device;
  Log.clear();
  Received.clear();
  Queued.clear();
  for (const Replacement& replacement : Replacements) {
    slots_.push_back(replacement.slot);
    saved_.push_back(*replacement.slot);
    // The old pointer is saved at the same index in saved_ as its slot in slots_, so the
    // destructor restores them pair by pair.
    WriteSlot(replacement.slot, replacement.fake);
  }
  installed_ = true;
}

FakeWinmm::~FakeWinmm() {
  // Slots are restored first, so no fake runs anew while the threads are joined and the lock
  // deleted.
  for (std::size_t i = 0; i < slots_.size(); ++i) WriteSlot(slots_[i], saved_[i]);
  for (HANDLE thread : DoneThreads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  DoneThreads.clear();
  DeleteCriticalSection(&Lock);
}

std::string FakeWinmm::CallNames() const {
  std::string names;
  for (const FakeCall& call : Calls()) names += (names.empty() ? "" : " ") + call.what;
  return names;
}

std::vector<FakeCall> FakeWinmm::Calls() const {
  EnterCriticalSection(&Lock);
  std::vector<FakeCall> calls = Log;
  LeaveCriticalSection(&Lock);
  return calls;
}

std::vector<std::string> FakeWinmm::Messages() const {
  EnterCriticalSection(&Lock);
  std::vector<std::string> messages = Received;
  LeaveCriticalSection(&Lock);
  return messages;
}

DWORD TimeOf(const std::vector<FakeCall>& calls, const std::string& what, int nth) {
  for (const FakeCall& call : calls) {
    // nth counts down over matching entries only: nth 1 with "long" returns the second long's
    // time.
    if (call.what == what && nth-- == 0) return call.time;
  }
  return 0;
}

std::string MidiErrorText(MMRESULT code) {
  char text[MAXERRORLENGTH] = "";
  midiOutGetErrorTextA(code, text, sizeof text);
  return text;
}
