/*
 * Keeps the MIDI menu's port submenu in step with the output ports present. InitMidiMenu finds the
 * popup that holds IDM_SEND and its submenu, and reads the remembered port name. Each time either
 * menu opens, the ports are listed again into the submenu. Choosing an item stores that port's
 * name in SendPortName, which SaveSettings writes out. Sending looks the port up by that name in a
 * fresh list, falling back to the first port, and shows each failure step with its own text.
 */
#include "app/midi_menu.h"

#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/song_command.h"
#include "app/temperament_state.h"
#include "app/temperament_words.h"
#include "engine/midi_format.h"
#include "engine/tune_message.h"
#include "res/resource.h"
#include "ui/centering.h"
#include "ui/errors.h"
#include "ui/instance.h"
#include "ui/strings.h"

HMENU MidiMenu = nullptr;
HMENU PortMenu = nullptr;
std::vector<MidiPort> MenuPorts;

namespace {

// The +1 counts both ends of the inclusive id range.
const int MaxMenuPorts = IDM_PORT_LAST - IDM_PORT_FIRST + 1;

bool HoldsCommand(HMENU menu, UINT command) {
  // GetMenuState gives -1 when the menu has no item with that command.
  return GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// A menu shows "&" as a mnemonic mark; a name's own "&" is doubled.
std::string MenuText(const std::string& name) {
  std::string text;
  for (char c : name) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

UINT FailureStringId(MidiStep step) {
  switch (step) {
    case MidiStep::Open:
      return IDS_SEND_OPEN_FAILED;
    case MidiStep::Prepare:
      return IDS_SEND_PREPARE_FAILED;
    case MidiStep::Send:
      return IDS_SEND_FAILED;
    case MidiStep::Timeout:
      return IDS_SEND_TIMEOUT;
    case MidiStep::Finish:
      return IDS_SEND_CLOSE_FAILED;
    default:
      return IDS_SEND_NO_PORT;
  }
}

void RebuildPortMenu() {
  while (GetMenuItemCount(PortMenu) > 0) DeleteMenu(PortMenu, 0, MF_BYPOSITION);
  MenuPorts = ListMidiPorts();
  // Ports beyond the id range are dropped, so every item's id lands in the range OnCommand routes
  // to OnPort.
  if (MenuPorts.size() > static_cast<std::size_t>(MaxMenuPorts)) MenuPorts.resize(MaxMenuPorts);
  if (MenuPorts.empty()) {
    std::string none;
    LoadResString(none, IDS_PORT_NONE, AppInstance);
    // The item is grayed, so it cannot be chosen.
    AppendMenuA(PortMenu, MF_STRING | MF_GRAYED, IDM_PORT_NONE, none.c_str());
    return;
  }
  // The remembered port, or the first when it is gone.
  int checked = -1;
  for (std::size_t i = 0; i < MenuPorts.size(); ++i) {
    AppendMenuA(PortMenu, MF_STRING, IDM_PORT_FIRST + i, MenuText(MenuPorts[i].name).c_str());
    // The first exact match wins when two ports share a name.
    if (checked < 0 && MenuPorts[i].name == SendPortName) checked = static_cast<int>(i);
  }
  // Only the check falls back. SendPortName keeps the remembered name, so that port is checked
  // again once it reappears.
  if (checked < 0) checked = 0;
  const UINT last = IDM_PORT_FIRST + static_cast<UINT>(MenuPorts.size()) - 1;
  CheckMenuRadioItem(PortMenu, IDM_PORT_FIRST, last, IDM_PORT_FIRST + checked, MF_BYCOMMAND);
}

}  // namespace

void InitMidiMenu(HMENU mainMenu) {
  MidiMenu = nullptr;
  PortMenu = nullptr;
  MenuPorts.clear();
  for (int i = 0; i < GetMenuItemCount(mainMenu); ++i) {
    HMENU popup = GetSubMenu(mainMenu, i);
    // No break: when more than one popup holds IDM_SEND, the last one is used.
    if (popup != nullptr && HoldsCommand(popup, IDM_SEND)) MidiMenu = popup;
  }
  for (int i = 0; MidiMenu != nullptr && i < GetMenuItemCount(MidiMenu); ++i) {
    HMENU popup = GetSubMenu(MidiMenu, i);
    // The last submenu of the MIDI popup becomes the port menu.
    if (popup != nullptr) PortMenu = popup;
  }
  // Cleared first, so a missing setting leaves the name empty and sending uses the first port.
  SendPortName.clear();
  SettingsFile.GetValue("AppSetting", "MidiPort", SendPortName);
}

void OnInitMenuPopup(HMENU popup) {
  if (PortMenu != nullptr && (popup == MidiMenu || popup == PortMenu)) RebuildPortMenu();
}

void ChooseSendPort(int command) {
  const std::size_t index = static_cast<std::size_t>(command - IDM_PORT_FIRST);
  // The unsigned index turns an id below IDM_PORT_FIRST into a huge value; for example,
  // IDM_PORT_FIRST - 1 gives SIZE_MAX. One check therefore rejects ids on both sides.
  if (index >= MenuPorts.size()) return;
  SendPortName = MenuPorts[index].name;
  CheckMenuRadioItem(PortMenu, IDM_PORT_FIRST, IDM_PORT_FIRST + static_cast<UINT>(MenuPorts.size()) - 1,
                     static_cast<UINT>(command), MF_BYCOMMAND);
}

namespace {

// Sends the messages, each followed by its gap, to the chosen port (the first when it is gone); a failure
// is shown in an error box. port gets the port's name.
bool SendToChosenPort(HWND window, const std::vector<SysexBytes>& messages, const std::vector<int>& gaps,
                      std::string& portName) {
  MidiPort port;
  if (!PortByNameOrFirst(ListMidiPorts(), SendPortName, port)) {
    ReportError(window, FilledResString(IDS_SEND_NO_PORT, "", ""));
    return false;
  }
  portName = port.name;
  MidiSendTiming timing;
  timing.gapsMs = gaps;
  MidiError error;
  if (SendSysex(port, messages, timing, error)) return true;
  const std::string detail =
      error.step == MidiStep::Timeout ? std::to_string(timing.doneLimitMs) : error.systemText;
  ReportError(window, FilledResString(FailureStringId(error.step), port.name, detail));
  return false;
}

}  // namespace

void SendTuneMessage(HWND window) {
  if (WholeSetChosen()) {
    SendTuningSet(window);
    return;
  }
  // One message copied from TuneMessage, with no gaps.
  const SysexBytes message(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
  std::string port;
  SendToChosenPort(window, std::vector<SysexBytes>(1, message), std::vector<int>(), port);
}

void SendTuningSet(HWND window) {
  TuningSet set;
  BuildCurrentTuningSet(set);
  // A set that cannot be built is reported and nothing is sent.
  if (set.refusal != TuningRefusal::None) {
    ReportError(window, TuningRefusalText(set));
    return;
  }
  std::vector<SysexBytes> messages;
  std::vector<int> gaps;
  for (const TuningMessage& message : set.messages) {
    // The messages are slices of one byte buffer, each given by its offset and length.
    const unsigned char* start = set.bytes.data() + message.offset;
    messages.push_back(SysexBytes(start, start + message.length));
    gaps.push_back(message.gapMs);
  }
  std::string port;
  if (!SendToChosenPort(window, messages, gaps, port)) return;
  std::string title;
  LoadResString(title, IDS_TITLE_SEND, AppInstance);
  const std::string text = FormattedResString(
      IDS_SET_SENT,
      {ChoiceTitle(CurrentTuning), port, FormatName(CurrentFormat), std::to_string(messages.size())});
  ShowMessage(window, text.c_str(), title.c_str(), MB_ICONINFORMATION);
}
