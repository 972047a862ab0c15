// Sending to a MIDI port: the winmm layer and the window's MIDI menu, against a recording stand-in device
// put in place of winmm's functions through their import slots (a short-message call would show in the
// recorded calls), and against Wine's real winmm, which finds no device here.
#include <windows.h>

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/midi_menu.h"
#include "midiout/midi_out.h"
#include "res/resource.h"
#include "tests/win/fake_winmm.h"
#include "tests/win/modal.h"
#include "tests/win/program_fixture.h"
#include "tests/win/ui_texts.h"

namespace {

// The three messages AllThree sends, in this order. They hold zero bytes, so Message is given each
// length (14, 12 and 8), without the terminator the literal adds.
const char Gs440[] = "\xF0\x41\x10\x42\x12\x40\x00\x00\x00\x04\x00\x00\x3C\xF7";
const char Xg440[] = "\xF0\x43\x10\x4C\x00\x00\x00\x00\x04\x00\x00\xF7";
const char Gm2At440[] = "\xF0\x7F\x7F\x04\x03\x00\x40\xF7";

SysexBytes Message(const char* bytes, std::size_t size) { return SysexBytes(bytes, bytes + size); }

std::vector<SysexBytes> AllThree() { return {Message(Gs440, 14), Message(Xg440, 12), Message(Gm2At440, 8)}; }

// Each port's index is its position in the device list and its name the one from the capabilities;
// a winmm port has no path.
TEST(MidiOutWinmm, ListsEachDeviceByItsNumberAndName) {
  FakeDevice device;
  device.names = {"Fake Synth", "Second Module"};
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  std::vector<MidiPort> ports = ListMidiPorts();
  ASSERT_EQ(2u, ports.size());
  EXPECT_EQ(0, ports[0].index);
  EXPECT_EQ("Fake Synth", ports[0].name);
  EXPECT_EQ(1, ports[1].index);
  EXPECT_EQ("Second Module", ports[1].name);
  EXPECT_TRUE(ports[1].path.empty());
}

// Port index 1 is opened. Each message is prepared, sent long, waited on until done and unprepared
// before the next. The port is closed once at the end.
TEST(MidiOutWinmm, SendsEachMessageWholeInOrderWaitingForDoneAndTheGap) {
  FakeDevice device;
  device.names = {"Fake Synth", "Second Module"};
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  MidiPort port;
  port.index = 1;
  MidiSendTiming timing;
  timing.gapMs = 120;
  MidiError error;
  ASSERT_TRUE(SendSysex(port, AllThree(), timing, error)) << error.systemText;
  EXPECT_EQ(MidiStep::None, error.step);
  EXPECT_EQ(
      "open 1 prepare long done unprepare prepare long done unprepare prepare long done unprepare close",
      fake.CallNames());
  std::vector<std::string> messages = fake.Messages();
  ASSERT_EQ(3u, messages.size());
  EXPECT_EQ(std::string(Gs440, 14), messages[0]);
  EXPECT_EQ(std::string(Xg440, 12), messages[1]);
  EXPECT_EQ(std::string(Gm2At440, 8), messages[2]);
  // The gap runs from one message being done to the next being queued (a millisecond lost to rounding).
  std::vector<FakeCall> calls = fake.Calls();
  // k 0 measures from the first done to the second long, and k 1 from the second done to the third
  // long.
  for (int k = 0; k < 2; ++k) EXPECT_GE(TimeOf(calls, "long", k + 1) - TimeOf(calls, "done", k), 119u) << k;
}

TEST(MidiOutWinmm, EachMessageCanHaveAGapOfItsOwn) {
  FakeDevice device;
  device.names = {"Fake Synth"};
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  MidiPort port;
  port.index = 0;
  MidiSendTiming timing;
  // The first message is followed by 250 ms and the second by none; the 200 ms bound only shows
  // that the 250 was not used for the second.
  timing.gapsMs = {250, 0};  // a tuning set's gaps: each message's own
  MidiError error;
  ASSERT_TRUE(SendSysex(port, AllThree(), timing, error)) << error.systemText;
  ASSERT_EQ(3u, fake.Messages().size());
  std::vector<FakeCall> calls = fake.Calls();
  EXPECT_GE(TimeOf(calls, "long", 1) - TimeOf(calls, "done", 0), 249u);
  EXPECT_LT(TimeOf(calls, "long", 2) - TimeOf(calls, "done", 1), 200u);
}

TEST(MidiOutWinmm, AMessageNeverDoneIsResetWithinTheTimeLimitThenUnpreparedAndClosed) {
  FakeDevice device;
  // No delayed thread marks any buffer, so the first message can only be ended by the reset after
  // the 300 ms limit.
  device.doneAfterMs = -1;
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  MidiPort port;
  port.index = 0;
  MidiSendTiming timing;
  timing.doneLimitMs = 300;
  MidiError error;
  // The bounds are wide for GetTickCount's steps: 290 lets the limit read up to 10 ms short, and
  // 1500 only rules out a wait far past the limit.
  const DWORD start = GetTickCount();
  EXPECT_FALSE(SendSysex(port, AllThree(), timing, error));
  const DWORD took = GetTickCount() - start;
  EXPECT_EQ(MidiStep::Timeout, error.step);
  EXPECT_GE(took, 290u);
  EXPECT_LT(took, 1500u);
  // The later messages are not sent; the stuck one is given back by the reset before it is unprepared.
  EXPECT_EQ("open 0 prepare long reset done unprepare close", fake.CallNames());
}

// The main window with a stand-in device of two ports.
class MidiMenuTest : public ProgramTest {
 protected:
  // Sends WM_INITMENUPOPUP for the MIDI menu, as Windows does when the user opens it; the tests
  // read PortMenu only after this.
  void OpenMidiMenu() {
    SendMessageA(MainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(MidiMenu), MAKELPARAM(1, FALSE));
    Pump();
  }
  // Returns the item's stored text, so a doubled ampersand is seen as two characters.
  static std::string ItemText(int position) {
    char text[256] = "";
    GetMenuStringA(PortMenu, position, text, sizeof text, MF_BYPOSITION);
    return text;
  }
  static UINT ItemState(int position) { return GetMenuState(PortMenu, position, MF_BYPOSITION); }
  void Command(int id) {
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
  }
  // Exactly one box since the last take, with the error caption and the main window as owner.
  void ExpectErrorBox(const std::string& text) {
    std::vector<ModalSeen> seen = TakeSeenModals();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(ShownString(IDS_ERROR), seen[0].caption);
    EXPECT_EQ(text, seen[0].text);
    EXPECT_EQ(MainWindow, seen[0].owner);
  }
};

// The port is remembered by name, and it is written to the settings file without the menu's
// doubled ampersand.
TEST_F(MidiMenuTest, TheSubmenuListsThePortsAndTheChosenOneIsSentToAndRemembered) {
  FakeDevice device;
  device.names = {"Fake Synth", "A&B Module"};
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  StartProgram();
  OpenMidiMenu();
  ASSERT_EQ(2, GetMenuItemCount(PortMenu));
  EXPECT_EQ("Fake Synth", ItemText(0));
  EXPECT_EQ("A&&B Module", ItemText(1));  // shown as "A&B Module", not with B as the mnemonic
  EXPECT_EQ(static_cast<UINT>(IDM_PORT_FIRST), GetMenuItemID(PortMenu, 0));
  EXPECT_TRUE(ItemState(0) & MF_CHECKED);  // nothing chosen yet: the first
  EXPECT_FALSE(ItemState(1) & MF_CHECKED);

  Command(IDM_PORT_FIRST + 1);
  EXPECT_TRUE(ItemState(1) & MF_CHECKED);
  EXPECT_FALSE(ItemState(0) & MF_CHECKED);
  // Format 2 sends only the third of the three messages, as the bytes checked below show.
  SelectFormat(2);
  Command(IDM_SEND);
  EXPECT_EQ("open 1 prepare long done unprepare close", fake.CallNames());
  ASSERT_EQ(1u, fake.Messages().size());
  EXPECT_EQ(std::string(Gm2At440, 8), fake.Messages()[0]);

  CloseProgram();
  RECT rect = WindowRect;
  char expected[160];
  wsprintfA(expected, "[AppSetting]\r\nLeft=%d\r\nTop=%d\r\nMidiFormat=2\r\nMidiPort=A&B Module\r\n",
            rect.left, rect.top);
  EXPECT_EQ(expected, ReadFile("Sonorel.ini"));

  // Next start: the remembered port is checked, and the menu built again shows the ports of now.
  StartProgram();
  OpenMidiMenu();
  EXPECT_TRUE(ItemState(1) & MF_CHECKED);
}

TEST_F(MidiMenuTest, APortThatIsGoneFallsBackToTheFirst) {
  // The remembered name matches no device, so the first port is checked and opened; MidiFormat=0
  // sends the first message.
  WriteFile("Sonorel.ini", "[AppSetting]\r\nLeft=10\r\nTop=20\r\nMidiFormat=0\r\nMidiPort=Unplugged\r\n");
  FakeDevice device;
  device.names = {"Fake Synth", "Second Module"};
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  StartProgram();
  OpenMidiMenu();
  EXPECT_TRUE(ItemState(0) & MF_CHECKED);
  Command(IDM_SEND);
  EXPECT_EQ("open 0 prepare long done unprepare close", fake.CallNames());
  EXPECT_EQ(std::string(Gs440, 14), fake.Messages().at(0));
}

TEST_F(MidiMenuTest, EachFailureShowsItsReasonAndClosesWhatWasOpened) {
  const std::string port = "Fake Synth";
  struct Case {
    const char* name;
    MMRESULT FakeDevice::*step;
    MMRESULT code;
    UiText text;  // the program's own part, before the system's words
    const char* calls;
  };
  // The calls show what each failure still undoes. A failed open closes nothing, and a failed
  // prepare closes without unpreparing. A failed send unprepares and closes, and a failed close
  // comes after the whole sequence.
  const Case cases[] = {
      {"open",
       &FakeDevice::openResult,
       MMSYSERR_ALLOCATED,
       {"MIDIポート「Fake Synth」を開けませんでした。\n", "Could not open the MIDI port \"Fake Synth\".\n"},
       "open 0"},
      {"prepare",
       &FakeDevice::prepareResult,
       MMSYSERR_NOMEM,
       {"MIDIポート「Fake Synth」に送るデータを準備できませんでした。\n",
        "Could not prepare the data for the MIDI port \"Fake Synth\".\n"},
       "open 0 prepare close"},
      {"long message",
       &FakeDevice::longResult,
       MIDIERR_NOTREADY,
       {"MIDIポート「Fake Synth」に送信できませんでした。\n",
        "Could not send to the MIDI port \"Fake Synth\".\n"},
       "open 0 prepare long unprepare close"},
      {"close",
       &FakeDevice::closeResult,
       MMSYSERR_ERROR,
       {"MIDIポート「Fake Synth」を閉じられませんでした。\n",
        "Could not close the MIDI port \"Fake Synth\".\n"},
       "open 0 prepare long done unprepare close"},
  };
  StartProgram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice device;
    // Sets only the chosen step's result through the member pointer, e.g. openResult to
    // MMSYSERR_ALLOCATED; the others stay MMSYSERR_NOERROR.
    device.*c.step = c.code;
    // A new fake for each case, destroyed at the end of the iteration, so each case starts with an
    // empty log while the program keeps running.
    FakeWinmm fake(device);
    ASSERT_TRUE(fake.Installed());
    // The answer is queued before the command, since the box opens and waits inside Command.
    ExpectModal(Button(IDOK));
    Command(IDM_SEND);
    EXPECT_EQ(c.calls, fake.CallNames());
    const std::string systemText = MidiErrorText(c.code);
    // An empty system text would let the box check pass on the program's own part alone.
    EXPECT_FALSE(systemText.empty());
    ExpectErrorBox(Shown(c.text) + systemText);
  }
}

// The program uses a limit of 2000 milliseconds here, as the expected text says, so this test
// takes about that long.
TEST_F(MidiMenuTest, AMessageNotDoneInTimeShowsTheTimeLimit) {
  FakeDevice device;
  device.doneAfterMs = -1;
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  StartProgram();
  ExpectModal(Button(IDOK));
  Command(IDM_SEND);
  EXPECT_EQ("open 0 prepare long reset done unprepare close", fake.CallNames());
  // Unlike the failures above, no system text follows the program's own words.
  ExpectErrorBox(Shown({"MIDIポート「Fake Synth」が2000ミリ秒以内に送信を終えませんでした。",
                        "The MIDI port \"Fake Synth\" did not finish sending within 2000 milliseconds."}));
}

// Wine's own winmm, with no MIDI device on these machines.
TEST_F(MidiMenuTest, WithoutAnyDeviceTheSubmenuShowsNoneAndSendingSaysWhy) {
  // Fails with its reason, rather than on a wrong menu, when the machine has a MIDI output.
  ASSERT_EQ(0u, midiOutGetNumDevs()) << "this machine has a MIDI output; the test expects none";
  StartProgram();
  OpenMidiMenu();
  ASSERT_EQ(1, GetMenuItemCount(PortMenu));
  EXPECT_EQ(ShownString(IDS_PORT_NONE), ItemText(0));
  EXPECT_EQ(static_cast<UINT>(IDM_PORT_NONE), GetMenuItemID(PortMenu, 0));
  // A single grayed item with its own command id stands for no port.
  EXPECT_TRUE(ItemState(0) & MF_GRAYED);
  ExpectModal(Button(IDOK));
  Command(IDM_SEND);
  ExpectErrorBox(ShownString(IDS_SEND_NO_PORT));
  // No port was chosen, so the settings file keeps exactly its three keys.
  CloseProgram();
  RECT rect = WindowRect;
  char expected[160];
  wsprintfA(expected, "[AppSetting]\r\nLeft=%d\r\nTop=%d\r\nMidiFormat=0\r\n", rect.left, rect.top);
  EXPECT_EQ(expected, ReadFile("Sonorel.ini"));
}

}  // namespace
