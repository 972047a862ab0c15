/*
 * Turns a list of MIDI output ports, and a failed send, into the CLI's text. The list becomes one
 * "index: name" line per port, or a JSON array of objects with index, name and, when not empty,
 * path. PortLabel names one port for messages. SendErrorText builds the --send complaint from the
 * step that failed and adds the system's own text, except when no port was found or the send timed
 * out.
 */
#include "cli/ports.h"

#include "cli/json_writer.h"

std::string PortListText(const std::vector<MidiPort>& ports) {
  std::string text;
  for (const MidiPort& port : ports) text += std::to_string(port.index) + ": " + port.name + "\n";
  return text;
}

std::string PortListJson(const std::vector<MidiPort>& ports) {
  std::string text;
  JsonWriter json(text);
  json.BeginArray();
  for (const MidiPort& port : ports) {
    json.BeginObject();
    json.Key("index");
    json.Integer(port.index);
    json.Key("name");
    json.String(port.name);
    if (!port.path.empty()) {
      json.Key("path");
      json.String(port.path);
    }
    json.EndObject();
  }
  json.EndArray();
  return text + "\n";
}

std::string PortLabel(const MidiPort& port) {
  // A port with a negative index is labelled by its name alone, with no number.
  if (port.index < 0) return port.name;
  if (port.name.empty()) return "port " + std::to_string(port.index);
  return std::to_string(port.index) + ": " + port.name;
}

std::string SendErrorText(const std::string& asked, const MidiPort& port, const MidiError& error,
                          const MidiSendTiming& timing) {
  const std::string label = PortLabel(port);
  std::string text = "--send \"" + asked + "\": ";
  // NoPort and Timeout return at once because they carry no system text; every other step,
  // including any reached through default, ends with ": " and error.systemText.
  switch (error.step) {
    case MidiStep::NoPort:
      return text + "there is no " + label + " (see --list-ports)";
    case MidiStep::Open:
      text += "cannot open " + label;
      break;
    case MidiStep::Prepare:
      text += "cannot prepare a message for " + label;
      break;
    case MidiStep::Send:
      text += "cannot send to " + label;
      break;
    case MidiStep::Timeout:
      return text + label + " did not take the message within " + std::to_string(timing.doneLimitMs) + " ms";
    default:
      text += "cannot close " + label;
      break;
  }
  return text + ": " + error.systemText;
}
