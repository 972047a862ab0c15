// A choice of tuning: its offsets on the key and reference note, its title, its request, and the .mid of
// the choice that the end-to-end tests make in the window (whose expected bytes they read from a file).
#include "temper/tuning_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/midi_format.h"
#include "hex_bytes.h"
#include "smf/tune_smf.h"

namespace {

// Werckmeister III in cents from C, as the literature gives it (three decimals).
const double Werckmeister[NoteCount] = {0,       90.225,  192.180, 294.135, 390.225, 498.045,
                                        588.270, 696.090, 792.180, 888.270, 996.090, 1092.180};

TEST(TuningChoice, OffsetsAreTheTemperamentOnTheKeyWithTheReferenceNoteAtZero) {
  TuningChoice choice;
  for (int note = 0; note < NoteCount; ++note) EXPECT_EQ(0.0, ChoiceOffsets(choice)[note]) << note;
  choice.temperament = FindTemperament("werckmeister3");
  struct Case {
    int key;
    int reference;
  };
  const Case cases[] = {{NoteC, NoteA}, {NoteC, NoteC}, {2, NoteA}, {7, 4}};
  for (const Case& c : cases) {
    choice.key = c.key;
    choice.referenceNote = c.reference;
    const NoteOffsets offsets = ChoiceOffsets(choice);
    // Note n is (n - key) of the temperament on C; its cents above the key, less the reference note's.
    auto above = [&](int note) {
      const int degree = (note - c.key + NoteCount) % NoteCount;
      return Werckmeister[degree] - 100.0 * degree;
    };
    for (int note = 0; note < NoteCount; ++note)
      EXPECT_NEAR(above(note) - above(c.reference), offsets[note], 0.001) << c.key << " " << note;
    EXPECT_EQ(0.0, offsets[c.reference]);
  }
}

TEST(TuningChoice, AScaleIsTakenWithItsOneOneOnTheKey) {
  TuningChoice choice;
  choice.temperament = ScalaTemperament;
  choice.scaleName = "Test scale";
  for (int note = 0; note < NoteCount; ++note) choice.scaleOffsets[note] = note == 4 ? -13.686 : 0.0;
  choice.key = 2;
  choice.referenceNote = NoteC;
  const NoteOffsets offsets = ChoiceOffsets(choice);
  EXPECT_NEAR(-13.686, offsets[6], 1e-9);  // the scale's E, four semitones above D
  EXPECT_EQ(0.0, offsets[2]);
  EXPECT_FALSE(IsEqualChoice(choice));
}

TEST(TuningChoice, Titles) {
  TuningChoice choice;
  EXPECT_TRUE(IsEqualChoice(choice));
  EXPECT_EQ("Equal temperament", ChoiceTitle(choice));
  choice.key = 3;
  EXPECT_EQ("Equal temperament", ChoiceTitle(choice));
  choice.temperament = FindTemperament("Werckmeister3");
  EXPECT_EQ("Werckmeister III on D#, A = 0", ChoiceTitle(choice));
  choice.temperament = FindTemperament("quarter-comma");
  choice.key = NoteC;
  choice.referenceNote = NoteC;
  EXPECT_EQ("Quarter-comma meantone on C, C = 0", ChoiceTitle(choice));
  choice.temperament = ScalaTemperament;
  choice.scaleName = "Kellner (1977)";
  choice.key = 10;
  EXPECT_EQ("Kellner (1977) on A#, C = 0", ChoiceTitle(choice));
  EXPECT_EQ("x on B, G# = 0", TitleOnKey("x", 11, 8));
}

TEST(TuningChoice, TheRequestCarriesThePartsTheFormAndThePitch) {
  TuningChoice choice;
  choice.temperament = FindTemperament("vallotti");
  choice.parts = 0x0005;
  choice.mtsForm = MtsForm::TwoByte;
  const TuningRequest request = ChoiceRequest(choice, GM2, 7.85);
  EXPECT_EQ(GM2, request.format);
  EXPECT_EQ(7.85, request.masterCents);
  EXPECT_EQ(0x0005, request.parts);
  EXPECT_EQ(DialectGaps, request.gapMs);
  EXPECT_TRUE(request.mtsRealTime);
  const TuningSet set = BuildTuningSet(request);
  ASSERT_EQ(TuningRefusal::None, set.refusal);
  ASSERT_EQ(2u, set.messages.size());
  EXPECT_EQ(8u, set.messages[0].length);
  EXPECT_EQ(33u, set.messages[1].length);                  // the two-byte form
  EXPECT_EQ(0x05, set.bytes[set.messages[1].offset + 7]);  // channels 1 and 3
  // The same choice in GS goes to parts 1 and 3 with one byte a note; equal temperament is the tune alone.
  EXPECT_EQ(3u, BuildTuningSet(ChoiceRequest(choice, GS, 0.0)).messages.size());
  EXPECT_EQ(1u, BuildTuningSet(ChoiceRequest(TuningChoice(), GS, 0.0)).messages.size());
}

// The window's end-to-end test chooses Werckmeister III on D (A = 0) at 440 Hz in GS by keyboard and saves
// the .mid from the dialog; it compares the file with these bytes.
TEST(TuningChoice, TheEndToEndChoicesFileIsTheCoresSmfImage) {
  std::ifstream file(SONOREL_E2E_EXPECTED_DIR "/werckmeister3-d-gs.mid.hex");
  ASSERT_TRUE(file.good());
  std::string text;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] != '#') text += line + "\n";  // '#' starts a comment line
  }
  TuningChoice choice;
  choice.temperament = FindTemperament("werckmeister3");
  choice.key = 2;
  const Bytes image = TuningSetSmfImage(BuildTuningSet(ChoiceRequest(choice, GS, 0.0)));
  std::string hex;
  for (unsigned char byte : image) {
    char item[4];
    std::snprintf(item, sizeof item, "%02X ", byte);
    hex += item;
  }
  EXPECT_EQ(Hex(text), image) << hex;
}

}  // namespace
