// Choosing a port by what a user typed or what the settings remember; the same on every platform.
#include <cstdlib>

#include "engine/ascii.h"
#include "midiout/midi_out.h"

namespace {

// A plain decimal index such as "0" or "12", within int.
bool ReadIndex(const std::string& text, int& index) {
  // Nine digits at most keep atoi within int, since 999999999 is below INT_MAX.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  index = std::atoi(text.c_str());
  return true;
}

}  // namespace

bool FindMidiPort(const std::vector<MidiPort>& ports, const std::string& text, MidiPort& port,
                  std::string& problem) {
  int index = 0;
  if (ReadIndex(text, index)) {
    for (const MidiPort& listed : ports) {
      if (listed.index == index) {
        port = listed;
        return true;
      }
    }
    // The unlisted index is kept with an empty name and path.
    port = MidiPort();
    port.index = index;
    return true;
  }
  if (text.empty()) {
    problem = "the port is empty";
    return false;
  }
  const std::string wanted = FoldedText(text);  // a Shift-JIS name stays whole
  const MidiPort* found = nullptr;
  int containing = 0;
  for (const MidiPort& listed : ports) {
    const std::string name = FoldedText(listed.name);
    // An exact match returns at once, even after other names have already been counted as
    // containing the text.
    if (name == wanted) {
      port = listed;
      return true;
    }
    if (name.find(wanted) != std::string::npos) {
      // Only the first containing port is kept, and it is used only when it is the single one.
      if (containing++ == 0) found = &listed;
    }
  }
  if (containing == 1) {
    port = *found;
    return true;
  }
  if (containing > 1) {
    problem = "matches " + std::to_string(containing) + " ports";
    return false;
  }
  // A device path is tried only after no name contains the text.
  if (MidiPortsAreFiles && text.find('/') != std::string::npos) {
    port = MidiPort();
    port.name = text;
    port.path = text;
    return true;
  }
  problem = "matches no port";
  return false;
}

bool PortByNameOrFirst(const std::vector<MidiPort>& ports, const std::string& name, MidiPort& port) {
  if (ports.empty()) return false;
  // The first port is the default when no name is equal to name.
  port = ports.front();
  for (const MidiPort& listed : ports) {
    if (listed.name == name) {
      port = listed;
      break;
    }
  }
  return true;
}
