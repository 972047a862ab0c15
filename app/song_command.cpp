#include "app/song_command.h"

#include <commdlg.h>

#include <cstring>

#include "app/file_dialog.h"
#include "app/main_window.h"
#include "app/temperament_state.h"
#include "app/temperament_words.h"
#include "engine/midi_format.h"
#include "engine/tune_message.h"
#include "files/read_file.h"
#include "files/save_file.h"
#include "res/resource.h"
#include "song/song_writer.h"
#include "ui/centering.h"
#include "ui/errors.h"
#include "ui/instance.h"
#include "ui/strings.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Room for many names: a folder and one name after another, each ended by a NUL.
const DWORD ChosenBufferSize = 65536;

}  // namespace

std::string FormattedResString(UINT id, const std::vector<std::string>& arguments) {
  std::string pattern;
  LoadResString(pattern, id, AppInstance);
  std::vector<DWORD_PTR> pointers;
  for (const std::string& argument : arguments)
    pointers.push_back(reinterpret_cast<DWORD_PTR>(argument.c_str()));
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      pattern.c_str(), 0, 0, reinterpret_cast<char*>(&text), 0, reinterpret_cast<va_list*>(pointers.data()));
  if (length == 0) return pattern;
  std::string result(text, length);
  LocalFree(text);
  return result;
}

namespace {

// The system's text for code, without its line end.
std::string SystemText(DWORD code) {
  std::string text;
  SystemErrorText(text, code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The whole file; 0 or the system's error code. Songs larger than 2 GB are not read.
DWORD ReadSong(const std::string& path, Bytes& bytes) {
  return static_cast<DWORD>(ReadAllBytes(path, 0x7FFFFFFF, bytes).code);
}

// Replaces the song only with a complete copy that has reached the disk, as the settings files are saved
// (files/save_file.h); 0 or the system's error code. A song that is a symbolic link stays one: the file it
// names gets the new bytes. A failure leaves the song as it was.
DWORD ReplaceSong(const std::string& path, const Bytes& bytes) {
  return static_cast<DWORD>(SaveFile(path, bytes.data(), bytes.size()).code);
}

std::string RefusalText(const SongPlan& plan) {
  switch (plan.refusal) {
    case SongRefusal::NotSmf:
      return FormattedResString(IDS_SONG_NOT_SMF, {});
    case SongRefusal::Damaged:
      return FormattedResString(IDS_SONG_DAMAGED, {plan.reason});
    case SongRefusal::Format:
      return FormattedResString(IDS_SONG_FORMAT, {});
    case SongRefusal::NoTrack:
      return FormattedResString(IDS_SONG_NO_TRACK, {});
    case SongRefusal::TooLarge:
      return FormattedResString(IDS_SONG_TOO_LARGE, {});
    default:
      return FormattedResString(IDS_UNEXPECTED_ERROR, {});
  }
}

std::string PlanText(const std::string& name, const SongPlan& plan) {
  std::string dialect = FormatName(plan.dialect);
  std::string track = std::to_string(plan.track);
  std::string tick = std::to_string(plan.tick);
  std::string text;
  if (!plan.inserted && plan.edits.empty()) {
    text = FormattedResString(IDS_SONG_UNCHANGED, {name, dialect, track, tick});
  } else if (!plan.inserted) {
    text = FormattedResString(IDS_SONG_REPLACED,
                              {name, dialect, track, tick, std::to_string(plan.replacedCount)});
  } else if (plan.resetName.empty()) {
    text = FormattedResString(IDS_SONG_INSERTED_AT_START, {name, dialect, track, tick});
  } else {
    text = FormattedResString(IDS_SONG_INSERTED, {name, dialect, track, tick, plan.resetName});
  }
  for (const SongNote& note : plan.notes) {
    std::string noteTrack = std::to_string(note.track);
    std::string noteTick = std::to_string(note.tick);
    switch (note.kind) {
      case SongNoteKind::LeftAlone:
        text +=
            "\r\n" + FormattedResString(IDS_SONG_LEFT_ALONE, {noteTrack, noteTick, FormatName(note.dialect)});
        break;
      case SongNoteKind::NoRoom:
        text += "\r\n" + FormattedResString(IDS_SONG_NO_ROOM, {noteTrack, noteTick});
        break;
      case SongNoteKind::EndOfTrackMoved:
        text += "\r\n" + FormattedResString(IDS_SONG_END_MOVED, {noteTrack, noteTick});
        break;
      case SongNoteKind::ScaleLeftAlone:
        text += "\r\n" + FormattedResString(IDS_SONG_SCALE_LEFT, {noteTrack, noteTick});
        break;
      case SongNoteKind::SetAtFirstNote:
        text += "\r\n" +
                FormattedResString(IDS_SONG_SCALE_AT_NOTE, {std::to_string(note.count), noteTrack, noteTick});
        break;
    }
  }
  return text;
}

// The lines of the scale tuning of a whole set, after the master tune's: what was written, and the
// temperament. The format's name stands for its dialect's scale tuning (GM2's is the MIDI Tuning Standard's).
std::string ScaleText(const SongPlan& plan, const std::string& title) {
  const std::string name = FormatName(plan.dialect);
  std::string text;
  if (plan.scaleReplaced > 0)
    text += "\r\n" + FormattedResString(IDS_SONG_SCALE_REPLACED, {name, std::to_string(plan.scaleReplaced),
                                                                  std::to_string(plan.scaleUnchanged)});
  if (plan.scaleInserted > 0)
    text += "\r\n" +
            FormattedResString(IDS_SONG_SCALE_INSERTED,
                               {name, std::to_string(plan.scaleInserted), std::to_string(plan.scaleTrack),
                                std::to_string(plan.scaleFirstTick), std::to_string(plan.scaleLastTick)});
  return text + "\r\n" + FormattedResString(IDS_SONG_TEMPERAMENT, {title});
}

}  // namespace

std::vector<std::string> ChosenPaths(const char* buffer, WORD fileOffset) {
  std::vector<std::string> paths;
  if (fileOffset == 0 || buffer[fileOffset - 1] != '\0') {
    paths.push_back(buffer);  // one song: its full path
    return paths;
  }
  std::string folder = buffer;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  for (const char* name = buffer + fileOffset; *name != '\0'; name += std::strlen(name) + 1)
    paths.push_back(folder + name);
  return paths;
}

bool WriteIntoSong(const std::string& path, std::string& line, const TuningSet* set) {
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  Bytes song;
  DWORD error = ReadSong(path, song);
  if (error == 0) {
    std::int32_t length = TuneMessage.length < 0 ? 0 : TuneMessage.length;
    SongPlan plan = set != nullptr
                        ? PlanSongTuningSet(song.data(), song.size(), CurrentFormat, *set)
                        : PlanSongTune(song.data(), song.size(), CurrentFormat, TuneMessage.bytes, length);
    if (plan.refusal != SongRefusal::None) {
      line = FormattedResString(IDS_SONG_FAILED, {name, RefusalText(plan)});
      return false;
    }
    if (!plan.edits.empty()) error = ReplaceSong(path, ApplySongPlan(song.data(), song.size(), plan));
    if (error == 0) {
      line = PlanText(name, plan);
      if (set != nullptr) line += ScaleText(plan, ChoiceTitle(CurrentTuning));
      return true;
    }
  }
  line = FormattedResString(IDS_SONG_FAILED, {name, SystemText(error)});
  return false;
}

void WriteIntoChosenSongs(HWND owner, bool wholeSet) {
  std::string title;
  LoadResString(title, IDS_TITLE_WRITE_SONG, AppInstance);
  std::vector<char> chosen(ChosenBufferSize, '\0');
  // A set that cannot be built (an offset beyond the dialect's range) is said before any song is asked for.
  TuningSet set;
  if (wholeSet) {
    BuildCurrentTuningSet(set);
    if (set.refusal != TuningRefusal::None) {
      ReportError(owner, TuningRefusalText(set));
      return;
    }
  }

  FileDialogRequest request;
  request.owner = owner;
  request.titleId = IDS_TITLE_WRITE_SONG;
  request.filterId = IDS_FILTER_SMF;
  request.extension = "mid";
  request.flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  request.fileName = chosen.data();
  request.fileNameSize = ChosenBufferSize;
  {
    CenteringScope centering(GetCurrentThreadId());
    if (!AskOpenName(request)) return;
  }

  std::string report;
  bool allDone = true;
  for (const std::string& path : ChosenPaths(chosen.data(), request.fileOffset)) {
    std::string line;
    allDone = WriteIntoSong(path, line, wholeSet ? &set : nullptr) && allDone;
    report += (report.empty() ? "" : "\r\n") + line;
  }
  ShowMessage(owner, report.c_str(), title.c_str(), allDone ? MB_ICONINFORMATION : MB_ICONWARNING);
}
