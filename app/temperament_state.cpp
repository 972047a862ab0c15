/*
 * Holds the temperament choice shared by the dialog, the song writer and the settings.
 * LoadTuningSettings fills CurrentTuning from SettingsFile, so it must run after that file is
 * loaded. ChooseTuning applies each new choice and decides whether it is remembered.
 * StoreTuningSettings writes the choice back only once it is remembered, and BuildCurrentTuningSet
 * turns it into a set for CurrentFormat and CurrentCents.
 */
#include "app/temperament_state.h"

#include "app/main_window.h"
#include "app/settings.h"
#include "app/temperament_words.h"
#include "engine/tune_message.h"
#include "files/read_file.h"
#include "temper/scala_reader.h"
#include "ui/errors.h"

TuningChoice CurrentTuning;
std::string CurrentScalaPath;
bool TuningRemembered = false;

namespace {

const char Section[] = "AppSetting";
const char ScalaSuffix[] = ".scl";
// The settings file names a Scala file that could not be read at start.
bool StoredScaleUnread = false;

const char* MtsFormText(MtsForm form) { return form == MtsForm::TwoByte ? "2byte" : "1byte"; }

bool IsScalaPath(const std::string& text) {
  const std::size_t n = sizeof ScalaSuffix - 1;
  // Needs more than the suffix and compares without regard to case: "Just.SCL" counts, while
  // ".scl" alone does not.
  return text.size() > n && lstrcmpiA(text.c_str() + text.size() - n, ScalaSuffix) == 0;
}

int NoteOr(const std::string& text, int fallback) {
  int note = fallback;
  return ParseNoteName(text, &note) ? note : fallback;
}

}  // namespace

void LoadTuningSettings() {
  StoredScaleUnread = false;
  // Everything is reset first, so a missing key leaves the default and a repeated load starts
  // clean.
  CurrentTuning = TuningChoice();
  CurrentScalaPath.clear();
  std::string temperament;
  TuningRemembered = SettingsFile.GetValue(Section, "Temperament", temperament);
  // Without a Temperament key, the other Temperament keys are not read at all.
  if (!TuningRemembered) return;
  std::string text;
  if (SettingsFile.GetValue(Section, "TemperamentKey", text)) CurrentTuning.key = NoteOr(text, NoteC);
  if (SettingsFile.GetValue(Section, "TemperamentReference", text))
    CurrentTuning.referenceNote = NoteOr(text, NoteA);
  if (SettingsFile.GetValue(Section, "TemperamentParts", text)) {
    PartListReading parts = ReadPartList(text);
    if (parts.error == PartListError::None) CurrentTuning.parts = parts.parts;
  }
  if (SettingsFile.GetValue(Section, "TemperamentMts", text) && lstrcmpiA(text.c_str(), "2byte") == 0)
    CurrentTuning.mtsForm = MtsForm::TwoByte;
  const int builtIn = FindTemperament(temperament);
  std::string reason;
  // A built-in name wins; otherwise a .scl path is read now. A name that is neither leaves the
  // default temperament, while TuningRemembered stays true.
  if (builtIn >= 0) {
    CurrentTuning.temperament = builtIn;
  } else if (IsScalaPath(temperament) && ReadScalaChoice(temperament, CurrentTuning, reason)) {
    CurrentScalaPath = temperament;
  } else if (IsScalaPath(temperament)) {
    // The scale may be on a drive that is not there today: its keys stay as they are until the user chooses
    // again, so that the next start finds it.
    TuningRemembered = false;
    StoredScaleUnread = true;
  }
}

void StoreTuningSettings() {
  // Nothing is written until a choice is remembered, so the stored keys of an unread scale stay as
  // they were.
  if (!TuningRemembered) return;
  const bool scale = CurrentTuning.temperament == ScalaTemperament;
  SettingsFile.SetValue(Section, "Temperament",
                        scale ? CurrentScalaPath.c_str() : Temperaments[CurrentTuning.temperament].name);
  SettingsFile.SetValue(Section, "TemperamentKey", NoteName(CurrentTuning.key));
  SettingsFile.SetValue(Section, "TemperamentReference", NoteName(CurrentTuning.referenceNote));
  SettingsFile.SetValue(Section, "TemperamentParts", PartListText(CurrentTuning.parts).c_str());
  SettingsFile.SetValue(Section, "TemperamentMts", MtsFormText(CurrentTuning.mtsForm));
}

void ChooseTuning(const TuningChoice& choice, const std::string& scalaPath) {
  CurrentTuning = choice;
  CurrentScalaPath = choice.temperament == ScalaTemperament ? scalaPath : std::string();
  // A choice that IsEqualChoice accepts does not by itself set the flag, so a file without
  // Temperament keys stays without them. Any other choice, or any choice after a stored scale went
  // unread, sets it, and nothing here clears it.
  if (!IsEqualChoice(choice) || StoredScaleUnread) TuningRemembered = true;
}

bool ReadScalaChoice(const std::string& path, TuningChoice& choice, std::string& reason) {
  std::vector<unsigned char> bytes;
  // One byte more than the reader takes, so that a larger file gets the reader's own words.
  FileError error = ReadAllBytes(path, ScalaFileLimit + 1, bytes);
  // Whatever the read left, the buffer then holds exactly one byte past the limit.
  if (error.problem == FileProblem::TooLarge) bytes.resize(ScalaFileLimit + 1);
  if (error.Failed() && error.problem != FileProblem::TooLarge) {
    // The system's text with its line end removed, or "?" when the system gives none.
    if (!SystemErrorText(reason, static_cast<DWORD>(error.code))) reason = "?";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return false;
  }
  ScalaScale scale = ReadScalaScale(bytes.data(), bytes.size());
  if (scale.error != ScalaError::None) {
    reason = ScalaRefusalText(scale);
    return false;
  }
  choice.temperament = ScalaTemperament;
  choice.scaleName = scale.description;
  // A scale without a description is named by its file name after the last slash or backslash.
  if (choice.scaleName.empty()) choice.scaleName = path.substr(path.find_last_of("\\/") + 1);
  choice.scaleOffsets = scale.offsets;
  return true;
}

bool WholeSetChosen() { return !IsEqualChoice(CurrentTuning); }

void BuildCurrentTuningSet(TuningSet& set) {
  BuildTuningSet(ChoiceRequest(CurrentTuning, CurrentFormat, CurrentCents), set);
}
