// The temperament dialog from its real template: every choice against the core's offsets and set, Scala
// files good and bad, the keys of Sonorel.ini, and the MIDI menu's send and write-into-songs with the whole
// set (against the recording stand-in device of the send tests and real songs in a temporary folder).
#include "app/temperament_dialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/temperament_state.h"
#include "app/temperament_words.h"
#include "engine/midi_format.h"
#include "engine/tune_message.h"
#include "res/resource.h"
#include "smf/tune_smf.h"
#include "song/song_writer.h"
#include "temper/scala_reader.h"
#include "tests/win/fake_winmm.h"
#include "tests/win/modal.h"
#include "tests/win/program_fixture.h"
#include "tests/win/ui_texts.h"
#include "ui/instance.h"
#include "ui/language.h"

namespace {

// The Save test picks a file type through this combo and then sends CBN_SELENDOK itself, because
// setting the selection by message does not tell the save dialog that the selection changed.
const int SaveDialogTypeCombo = 0x470;  // cmb1 of the Explorer-style save dialog

// A usable scale. Lines starting with '!' are comments, followed by the description, the count 12
// and twelve pitches that end on 2/1. It is opened through the dialog. With "more" appended it
// becomes the refusal case whose fault is on the file's eighteenth line, the one after the last
// pitch.
const char* const TwelveNotes =
    "! kellner.scl\n"
    "!\n"
    "Kellner's temperament\n"
    " 12\n"
    "!\n"
    " 90.225\n 194.526\n 294.135\n 389.052\n 498.045\n 588.270\n"
    " 697.263\n 792.180\n 891.789\n 996.090\n 1091.007\n 2/1\n";
// The reader refuses this scale because the count on its second line is 7 and only scales of 12
// notes are accepted. Two tests check the wording of that reason.
const char* const SevenNotes = "Seven\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";

// A short name for the core's hex text of a set, which is the form the dialog's SysEx edit is
// compared against.
std::string Hex(const TuningSet& set) { return TuningSetHex(set); }

// Drives the temperament dialog as a modeless window inside the started program. Each helper sends
// the message a user's action would send and then pumps until the dialog has reacted. dialog_
// holds the open dialog, or null when none is open.
class TemperamentDialogTest : public ProgramTest {
 protected:
  void TearDown() override {
    // The dialog is destroyed first, so a test that stopped on a failed assertion leaves no window
    // behind when the program fixture tears down.
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    dialog_ = nullptr;
    ProgramTest::TearDown();
  }

  // The dialog from its template in the program's language, modeless here so that the test drives it.
  HWND OpenDialog() {
    // The last argument is the init value passed to the dialog procedure. Pump then lets the
    // messages of the dialog's start run before a test reads its controls.
    dialog_ = CreateLanguageDialog(AppInstance, IDD_TEMPERAMENT, MainWindow, TemperamentDialogProc, 0);
    EXPECT_NE(nullptr, dialog_);
    Pump();
    return dialog_;
  }
  // Resetting dialog_ keeps TearDown from destroying the same window a second time.
  void CloseDialog() {
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
  // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the notice a combo sends
  // for a user's pick is sent by hand, with the combo's handle as lParam.
  void Pick(int id, int item) {
    HWND list = GetDlgItem(dialog_, id);
    SendMessageA(list, CB_SETCURSEL, item, 0);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Pump();
  }
  // Unlike Pick and Click there is no Pump here; the tests read the status and the buttons right
  // after the text is set.
  void TypeParts(const char* text) { SetDlgItemTextA(dialog_, IDC_TEMPER_PARTS, text); }
  // BM_CLICK makes the button send its click to the dialog as a mouse click would, and Pump then
  // runs whatever the click left queued.
  void Click(int id) {
    SendMessageA(GetDlgItem(dialog_, id), BM_CLICK, 0, 0);
    Pump();
  }
  // The whole text: the hex of a set is longer than Text() reads.
  std::string Item(int id) const {
    HWND item = GetDlgItem(dialog_, id);
    // The buffer is one character longer than the text, for the terminating null. The resize then
    // keeps only the characters actually copied, so "1-16" gets a buffer of 5 and ends as a string
    // of 4.
    std::string text(GetWindowTextLengthA(item) + 1, '\0');
    text.resize(GetWindowTextA(item, &text[0], static_cast<int>(text.size())));
    return text;
  }
  int Selected(int id) const {
    // CB_GETCURSEL returns -1 (CB_ERR) when the combo has no selection.
    return static_cast<int>(SendDlgItemMessageA(dialog_, id, CB_GETCURSEL, 0, 0));
  }
  // What the core makes of choice at the window's pitch and format.
  static TuningSet CoreSet(const TuningChoice& choice) {
    // CurrentFormat and CurrentCents belong to the main window. After a test types 415 Hz, the
    // expected set therefore carries that master tune, just as the dialog's set does.
    return BuildTuningSet(ChoiceRequest(choice, CurrentFormat, CurrentCents));
  }
  // Checks both of the dialog's panes against the core: the chart against ChoiceOffsets, and the
  // hex against the set the core builds. A refused set stops the test and reports the core's
  // reason.
  void ExpectShows(const TuningChoice& choice) {
    EXPECT_EQ(ChartText(ChoiceOffsets(choice).data()), Item(IDC_TEMPER_CHART));
    const TuningSet set = CoreSet(choice);
    ASSERT_EQ(TuningRefusal::None, set.refusal) << set.reason;
    EXPECT_EQ(Hex(set), Item(IDC_TEMPER_HEX));
  }

  HWND dialog_ = nullptr;
};

// The dialog is opened modally from the menu, and its controls are read while it is still up.
TEST_F(TemperamentDialogTest, OpensFromTheMidiMenuCentredWithEveryTextOfItsLanguage) {
  StartProgram();
  std::vector<std::string> items;
  // Cancel closes the modal dialog once inspect has read its controls. items collects the list
  // texts for the checks made after the menu command returns.
  ModalAnswer answer = Button(IDCANCEL);
  answer.inspect = [&items](HWND dialog) {
    // Every list item, the Scala item included, is copied out while the dialog is open.
    for (int i = 0; i < SendDlgItemMessageA(dialog, IDC_TEMPER_LIST, CB_GETCOUNT, 0, 0); ++i) {
      char text[256] = "";
      SendDlgItemMessageA(dialog, IDC_TEMPER_LIST, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    // There are twelve keys, one per pitch class, and the reference starts on A.
    EXPECT_EQ(12, SendDlgItemMessageA(dialog, IDC_TEMPER_KEY, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(NoteA, SendDlgItemMessageA(dialog, IDC_TEMPER_REFERENCE, CB_GETCURSEL, 0, 0));
    // The default parts leave out part 10.
    EXPECT_EQ("1-9,11-16", Text(GetDlgItem(dialog, IDC_TEMPER_PARTS)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TEMPER_MTS)));  // GS: the form is for GM2
    EXPECT_EQ(TuneHexText, Text(GetDlgItem(dialog, IDC_TEMPER_HEX)));   // equal: the master tune alone
  };
  ExpectModal(answer);
  // The menu command opens the dialog modally. The queued answer closes it, so SendMessageA
  // returns and the seen record holds the dialog's caption, owner and position.
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_TEMPERAMENT, 0), 0);
  Pump();
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(Shown(TemperamentDialogCaption), seen[0].caption);
  EXPECT_EQ(MainWindow, seen[0].owner);
  RECT owner;
  GetWindowRect(MainWindow, &owner);
  // A dialog centred on its owner has the same sum of edges, which is twice the centre. For
  // example, an owner from 100 to 500 and a dialog from 200 to 400 both give 600. Two pixels of
  // rounding are allowed.
  EXPECT_NEAR(owner.left + owner.right, seen[0].rect.left + seen[0].rect.right, 2);
  EXPECT_NEAR(owner.top + owner.bottom, seen[0].rect.top + seen[0].rect.bottom, 2);
  // There is one item per built-in temperament, plus one more at the end for opening a Scala file.
  ASSERT_EQ(static_cast<std::size_t>(TemperamentCount + 1), items.size());
  // The list order follows the string ids, so item i shows the string IDS_TEMPER_EQUAL + i.
  for (int i = 0; i < TemperamentCount; ++i) EXPECT_EQ(ShownString(IDS_TEMPER_EQUAL + i), items[i]);
  EXPECT_EQ(ShownString(IDS_TEMPER_SCALA_ITEM), items.back());
}

// The list's English names are the core's titles, which the results and the command line show.
TEST(TemperamentNames, TheEnglishNamesAreTheCoresTitles) {
  // For each temperament i, the row of IDS_TEMPER_EQUAL + i must exist and its English text must
  // equal the title in the core's Temperaments table. found catches a missing row.
  for (int i = 0; i < TemperamentCount; ++i) {
    bool found = false;
    for (const StringRow& row : ProgramStrings) {
      if (row.id != static_cast<UINT>(IDS_TEMPER_EQUAL + i)) continue;
      EXPECT_STREQ(Temperaments[i].title, row.text.english);
      found = true;
    }
    EXPECT_TRUE(found) << i;
  }
}

TEST_F(TemperamentDialogTest, HasTheControlsAndTextsOfItsLanguageEachInFull) {
  StartProgram();
  OpenDialog();
  EXPECT_EQ(Shown(TemperamentDialogCaption), Text(dialog_));
  std::vector<HWND> children;
  // Collects the children in z-order, which for a dialog built from a template is the order of its
  // controls.
  for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  // The table lists every control in that order, so a missing, extra or moved control fails either
  // here or in the id check below.
  ASSERT_EQ(TemperamentDialogControls.size(), children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ControlRow& row = TemperamentDialogControls[i];
    // A row without an English text of its own is traced by its id.
    SCOPED_TRACE(row.text.english ? row.text.english : std::to_string(row.id));
    EXPECT_EQ(row.id, GetDlgCtrlID(children[i]));
    // Rows with no text are lists and edits that the program fills itself; only their id is
    // checked.
    if (row.text.japanese == nullptr) continue;
    EXPECT_EQ(Shown(row.text), Text(children[i]));
    // The text fits its control: a label or button as wide as the text in the dialog's font.
    std::string text;
    // A single '&' marks the access key and is not drawn, so it is left out of the measured width.
    for (char c : Text(children[i])) {
      if (c != '&') text += c;
    }
    HDC context = GetDC(children[i]);
    // The width is measured in the control's own font. That font is selected into the control's
    // device context and the old one is put back before the context is released.
    HGDIOBJ old =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(children[i], WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, old);
    ReleaseDC(children[i], context);
    RECT client;
    GetClientRect(children[i], &client);
    // A button's text must fit in 6 pixels less than its client width, while a static may use the
    // full width.
    EXPECT_LE(size.cx, client.right - (row.className == std::string("Button") ? 6 : 0)) << text;
  }
}

TEST_F(TemperamentDialogTest, EveryChoiceChangesTheOffsetsAndTheHexAsTheCoreMakesThem) {
  // Each format gets its own program run at 415 Hz. The first check expects equal temperament to
  // show nothing but the master tune.
  for (int format : {GS, XG, GM2}) {
    SCOPED_TRACE(FormatName(format));
    StartProgram();
    SelectFormat(format);
    TypeInto(HertzEdit, "415");
    Press(VK_TAB);
    OpenDialog();
    TuningChoice choice;
    ExpectShows(choice);
    EXPECT_EQ(TuneHexText, Item(IDC_TEMPER_HEX));
    // One change made in the dialog: either a combo and the item to pick in it, or, for the parts
    // edit, the text to type.
    struct Step {
      int control;
      int item;  // -1: parts typed
      const char* parts;
    };
    std::vector<Step> steps = {{IDC_TEMPER_LIST, 4, nullptr},       // Werckmeister III
                               {IDC_TEMPER_KEY, 2, nullptr},        // on D
                               {IDC_TEMPER_REFERENCE, 4, nullptr},  // E = 0
                               {IDC_TEMPER_LIST, 8, nullptr},       // just intonation
                               {IDC_TEMPER_PARTS, -1, "1,3"}};
    // The MTS form step is added only for GM2, because under GS the combo is disabled, as the
    // opening test shows.
    if (format == GM2) steps.push_back({IDC_TEMPER_MTS, 1, nullptr});
    for (const Step& step : steps) {
      SCOPED_TRACE(step.control);
      const std::string chartBefore = Item(IDC_TEMPER_CHART);
      const std::string hexBefore = Item(IDC_TEMPER_HEX);
      if (step.item < 0) {
        TypeParts(step.parts);
        // "1,3" written as a mask of parts: bit 0 for part 1 and bit 2 for part 3, so 1 + 4 = 5.
        choice.parts = 0x0005;
      } else {
        Pick(step.control, step.item);
        // The expected choice follows the same pick, so the dialog and CoreSet are compared on
        // equal terms.
        if (step.control == IDC_TEMPER_LIST) choice.temperament = step.item;
        if (step.control == IDC_TEMPER_KEY) choice.key = step.item;
        if (step.control == IDC_TEMPER_REFERENCE) choice.referenceNote = step.item;
        if (step.control == IDC_TEMPER_MTS) choice.mtsForm = MtsForm::TwoByte;
      }
      // Parts and the form change the messages, the others the offsets too.
      const bool offsets = step.control != IDC_TEMPER_PARTS && step.control != IDC_TEMPER_MTS;
      if (offsets) {
        EXPECT_NE(chartBefore, Item(IDC_TEMPER_CHART));
      }
      // Every step must change the hex, including the parts and the MTS form.
      EXPECT_NE(hexBefore, Item(IDC_TEMPER_HEX));
      ExpectShows(choice);
      // The dialog writes each change into CurrentTuning at once, not only when it closes.
      EXPECT_EQ(ChoiceTitle(choice), ChoiceTitle(CurrentTuning));
      // The status line names the current choice.
      EXPECT_NE(std::string::npos, Item(IDC_TEMPER_STATUS).find(ChoiceTitle(choice)));
    }
    CloseDialog();
    // Closing the program saves the chosen temperament to the settings file, which is why the next
    // line empties it.
    CloseProgram();
    WriteFile("Sonorel.ini", "");  // each format starts from equal temperament
  }
}

TEST_F(TemperamentDialogTest, TheChartShowsTheOffsetsInCents) {
  StartProgram();
  OpenDialog();
  // Item 4 is Werckmeister III; the key stays C and the reference stays A.
  Pick(IDC_TEMPER_LIST, 4);
  // Werckmeister III on C with A = 0: C is 11.730 cents above its equal-tempered place, F# 0.
  EXPECT_EQ(
      "C +11.7  C# +2.0  D +3.9  D# +5.9  E +2.0  F +9.8  F# 0.0  G +7.8  G# +3.9  A 0.0  A# +7.8  "
      "B +3.9",
      Item(IDC_TEMPER_CHART));
}

TEST_F(TemperamentDialogTest, UnreadablePartsAreShownAndStopTheCommandsUntilMended) {
  StartProgram();
  OpenDialog();
  // Item 6 is picked first, so the hex that must survive the bad parts is a whole set and not the
  // master tune alone.
  Pick(IDC_TEMPER_LIST, 6);
  const std::string hex = Item(IDC_TEMPER_HEX);
  // The empty item between the two commas makes the part list unreadable.
  TypeParts("1-9,,11");
  // In English the status is the core's own reason for the refusal.
  EXPECT_EQ(Shown({"パート指定「1-9,,11」に空の項目があります", ReadPartList("1-9,,11").reason.c_str()}),
            Item(IDC_TEMPER_STATUS));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_TEMPER_SAVE)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_TEMPER_SEND)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_TEMPER_WRITE)));
  // While the text is bad, the hex and CurrentTuning keep the last readable parts.
  EXPECT_EQ(hex, Item(IDC_TEMPER_HEX));
  EXPECT_EQ(DefaultParts, CurrentTuning.parts);
  // Mending the parts enables the commands again and stores all 16 parts.
  TypeParts("1-16");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDC_TEMPER_SAVE)));
  EXPECT_EQ(AllParts, CurrentTuning.parts);
}

TEST_F(TemperamentDialogTest, ABadScalaFileShowsItsReasonAndKeepsTheChoiceAGoodOneIsChosen) {
  StartProgram();
  WriteFile("seven.scl", SevenNotes);
  WriteFile("kellner.scl", TwelveNotes);
  OpenDialog();
  Pick(IDC_TEMPER_LIST, 4);
  const std::string hex = Item(IDC_TEMPER_HEX);
  // The answers are queued in order: the open dialog gets the seven-note file, and then OK closes
  // the error box that file causes.
  ExpectModal(FileName(FolderPath("seven.scl")));
  ExpectModal(Button(IDOK));
  // Picking the last item opens the Scala file dialog instead of choosing a temperament.
  Pick(IDC_TEMPER_LIST, TemperamentCount);  // "Scala file..."
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(ShownString(IDS_TITLE_OPEN_SCALA), seen[0].caption);
  // The error box is owned by the temperament dialog, not by the main window.
  EXPECT_EQ(dialog_, seen[1].owner);
  EXPECT_EQ(ShownString(IDS_ERROR), seen[1].caption);
  EXPECT_EQ(Shown({"seven.scl: 使えません。2行目: 音階の音が7個あります。1オクターブ12音の音階だけが使えます",
                   "seven.scl: cannot be used. line 2: the scale has 7 notes; only scales of 12 notes to the "
                   "octave can be used"}),
            seen[1].text);
  // A refused file leaves the list, CurrentTuning and the hex on item 4, as they were before.
  EXPECT_EQ(4, Selected(IDC_TEMPER_LIST));
  EXPECT_EQ(4, CurrentTuning.temperament);
  EXPECT_EQ(hex, Item(IDC_TEMPER_HEX));

  ExpectModal(FileName(FolderPath("kellner.scl")));
  Pick(IDC_TEMPER_LIST, TemperamentCount);
  // Only the open dialog appears this time; a good file brings no box.
  ASSERT_EQ(1u, TakeSeenModals().size());
  // The list gains one item that holds the scale's description, and that item is selected at index
  // TemperamentCount.
  EXPECT_EQ(TemperamentCount + 2, SendDlgItemMessageA(dialog_, IDC_TEMPER_LIST, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(TemperamentCount, Selected(IDC_TEMPER_LIST));
  EXPECT_EQ("Kellner's temperament", Item(IDC_TEMPER_LIST));
  // CurrentTuning marks a Scala choice with ScalaTemperament, and the file's path is kept in
  // CurrentScalaPath.
  EXPECT_EQ(ScalaTemperament, CurrentTuning.temperament);
  EXPECT_EQ(FolderPath("kellner.scl"), CurrentScalaPath);
  // The status names the scale by its description, on the default key C with A as the reference.
  EXPECT_NE(std::string::npos, Item(IDC_TEMPER_STATUS).find("Kellner's temperament on C, A = 0"));
  // The chosen set is kept so the same scale can be compared after going away and back, and again
  // after a restart.
  TuningChoice choice = CurrentTuning;
  ExpectShows(choice);
  // Back to a built-in one and to the scale again, from the list.
  Pick(IDC_TEMPER_LIST, 1);
  EXPECT_EQ(1, CurrentTuning.temperament);
  // Index TemperamentCount is now the scale's own item, so picking it again chooses the scale and
  // the set matches the earlier one.
  Pick(IDC_TEMPER_LIST, TemperamentCount);
  EXPECT_EQ(ScalaTemperament, CurrentTuning.temperament);
  ExpectShows(choice);

  // The scale is remembered by its file and read again at the next start.
  CloseDialog();
  CloseProgram();
  // At the next start the program reads the remembered file again and restores the scale's name.
  StartProgram();
  EXPECT_EQ(ScalaTemperament, CurrentTuning.temperament);
  EXPECT_EQ("Kellner's temperament", CurrentTuning.scaleName);
  OpenDialog();
  EXPECT_EQ(TemperamentCount, Selected(IDC_TEMPER_LIST));
  ExpectShows(choice);
}

// Every refusal in the program's language: in English the very words of the core (which the command line
// shows), in Japanese the resources' own, filled with the same values.
TEST(TemperamentWords, EveryRefusalIsSaidInTheProgramsLanguage) {
  // Each Scala text is paired with the Japanese sentence the resources give for its refusal, with
  // the values already filled in. In English, the expected text is the core's reason itself.
  const struct {
    std::string scala;
    const char* japanese;
  } scalaCases[] = {
      {std::string(ScalaFileLimit + 1, '!'),
       "ファイルが65537バイトあります。.sclファイルは65536バイトまでです"},
      {"a\x01\n", "1行目: 制御バイト01があります。テキストファイルではありません"},
      {"desc\n", "音の数より前でファイルが終わっています"},
      {"desc\nx7\n", "2行目: \"x7\"は音の数ではありません"},
      {SevenNotes, "2行目: 音階の音が7個あります。1オクターブ12音の音階だけが使えます"},
      {"desc\n12\n9/8\nabc\n",
       "4行目: \"abc\"は音高ではありません（「.」付きのセント、比n/d、整数のどれか）"},
      {"desc\n12\n0/8\n", "3行目: \"0/8\": 比は0より大きくなければなりません"},
      {"desc\n12\n99999999999999999999/1\n", "3行目: \"99999999999999999999/1\"は音高として大きすぎます"},
      {"desc\n12\n100.\n200.\n", "12の音高のうち2個でファイルが終わっています"},
      {std::string(TwelveNotes) + "more\n", "18行目: 12番目の音高のあとに\"more\"があります"},
      {"desc\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n1190.\n",
       "14行目: "
       "最後の音高が\"1190.\"（1190.000セント）で2/1ではありません。オクターブで繰り返す音階だけが使えます"},
  };
  // Each text is read from bytes, as a file would be. Every case must be refused, and Shown picks
  // the Japanese text or the core's reason according to the code page.
  for (const auto& c : scalaCases) {
    const ScalaScale scale =
        ReadScalaScale(reinterpret_cast<const unsigned char*>(c.scala.data()), c.scala.size());
    ASSERT_NE(ScalaError::None, scale.error) << c.japanese;
    EXPECT_EQ(Shown({c.japanese, scale.reason.c_str()}), ScalaRefusalText(scale));
  }

  // Part lists that are empty, have an empty item, have an unreadable item, name a part above 16,
  // or give a range written high to low.
  const struct {
    const char* parts;
    const char* japanese;
  } partCases[] = {
      {" ", "パートが指定されていません"},
      {"1,,3", "パート指定「1,,3」に空の項目があります"},
      {"1-x", "「1-x」はパートでもパートの範囲（NまたはN-M）でもありません"},
      {"17", "「17」: パートとチャンネルは1から16です"},
      {"9-1", "「9-1」は逆順です。1-9と書いてください"},
  };
  for (const auto& c : partCases) {
    const PartListReading reading = ReadPartList(c.parts);
    ASSERT_NE(PartListError::None, reading.error) << c.parts;
    EXPECT_EQ(Shown({c.japanese, reading.reason.c_str()}), PartListRefusalText(reading));
  }

  // Refusals of the set builder: an offset outside the GS range, an offset that is not a number,
  // and no parts at all.
  TuningRequest request;
  request.format = GS;
  // Offset index 1 is C#, which is the note named in the reason. 80 cents is past the +63 that the
  // GS message gives as its limit.
  request.offsets[1] = 80.0;
  TuningSet set = BuildTuningSet(request);
  EXPECT_EQ(Shown({"C#: +80.000セントはGSのスケールチューニング（-64から+63セント）に収まりません",
                   set.reason.c_str()}),
            TuningRefusalText(set));
  // std::nan("") gives a quiet NaN, which is refused as not a number.
  request.offsets[1] = std::nan("");
  set = BuildTuningSet(request);
  EXPECT_EQ(Shown({"C#: オフセットが数値ではありません", set.reason.c_str()}), TuningRefusalText(set));
  request.offsets[1] = 10.0;
  // With a valid offset restored, zero parts is the only reason left.
  request.parts = 0;
  set = BuildTuningSet(request);
  EXPECT_EQ(Shown({"スケールチューニングを送るパート・チャンネルがありません", set.reason.c_str()}),
            TuningRefusalText(set));
}

TEST_F(TemperamentDialogTest, SettingsKeysAreWrittenOnlyOnceATemperamentWasChosen) {
  StartProgram();
  OpenDialog();
  Pick(IDC_TEMPER_KEY, 7);  // equal temperament on G is still equal temperament
  CloseDialog();
  CloseProgram();
  // The expected file is built from the window's position, because Left and Top are written along
  // with the other keys.
  RECT rect = WindowRect;
  char expected[400];
  wsprintfA(expected, "[AppSetting]\r\nLeft=%d\r\nTop=%d\r\nMidiFormat=0\r\n", rect.left, rect.top);
  // With only the key changed on equal temperament, none of the Temperament keys are written.
  EXPECT_EQ(expected, ReadFile("Sonorel.ini"));

  StartProgram();
  OpenDialog();
  // Picks Vallotti on G, with C as the reference and all parts. Each of the five keys is then
  // written, with the MTS form at its default of one byte.
  Pick(IDC_TEMPER_LIST, 6);
  Pick(IDC_TEMPER_KEY, 7);
  Pick(IDC_TEMPER_REFERENCE, 0);
  TypeParts("1-16");
  CloseDialog();
  CloseProgram();
  rect = WindowRect;
  wsprintfA(
      expected,
      "[AppSetting]\r\nLeft=%d\r\nTop=%d\r\nMidiFormat=0\r\nTemperament=vallotti\r\nTemperamentKey=G\r\n"
      "TemperamentReference=C\r\nTemperamentParts=1-16\r\nTemperamentMts=1byte\r\n",
      rect.left, rect.top);
  EXPECT_EQ(expected, ReadFile("Sonorel.ini"));

  // The next start has the choice; going back to equal temperament is remembered too.
  StartProgram();
  OpenDialog();
  // The next start selects the saved items again.
  EXPECT_EQ(6, Selected(IDC_TEMPER_LIST));
  EXPECT_EQ(7, Selected(IDC_TEMPER_KEY));
  EXPECT_EQ(0, Selected(IDC_TEMPER_REFERENCE));
  EXPECT_EQ("1-16", Item(IDC_TEMPER_PARTS));
  // Going back to equal temperament writes "equal" and keeps the other keys, here the key G.
  Pick(IDC_TEMPER_LIST, 0);
  CloseDialog();
  CloseProgram();
  EXPECT_NE(std::string::npos, ReadFile("Sonorel.ini").find("\r\nTemperament=equal\r\nTemperamentKey=G\r\n"));
}

TEST_F(TemperamentDialogTest, UnusableSettingsGiveTheDefaults) {
  // Each key holds a value: a scale file that is not there, the note name H, the flat name Eb,
  // parts starting at 0, and the two-byte form.
  WriteFile("Sonorel.ini",
            "[AppSetting]\r\nTemperament=gone.scl\r\nTemperamentKey=H\r\nTemperamentReference=Eb\r\n"
            "TemperamentParts=0-3\r\nTemperamentMts=2byte\r\n");
  StartProgram();
  // The missing scale falls back to equal temperament, and H falls back to C.
  EXPECT_TRUE(IsEqualChoice(CurrentTuning));
  EXPECT_EQ(NoteC, CurrentTuning.key);
  // Eb is read as note 3, the same pitch as D#, and is kept.
  EXPECT_EQ(3, CurrentTuning.referenceNote);
  // 0-3 lies outside parts 1 to 16, so the default parts are used.
  EXPECT_EQ(DefaultParts, CurrentTuning.parts);
  // 2byte is a usable form and is kept.
  EXPECT_EQ(MtsForm::TwoByte, CurrentTuning.mtsForm);
}

TEST_F(TemperamentDialogTest, AScaleThatCannotBeReadAtStartStaysInTheSettingsUntilTheUserChooses) {
  const std::string stored =
      "[AppSetting]\r\nLeft=10\r\nTop=10\r\nMidiFormat=0\r\nTemperament=Z:\\gone\\kellner.scl\r\n"
      "TemperamentKey=D\r\nTemperamentReference=A\r\nTemperamentParts=1-16\r\nTemperamentMts=1byte\r\n";
  // The scale named in the file cannot be read at start, so the program runs in equal temperament.
  WriteFile("Sonorel.ini", stored);
  StartProgram();
  EXPECT_TRUE(IsEqualChoice(CurrentTuning));
  // Closing without a choice writes the settings back with the stored scale and keys untouched.
  CloseProgram();
  RECT rect = WindowRect;
  char position[80];
  wsprintfA(position, "Left=%d\r\nTop=%d\r\n", rect.left, rect.top);
  std::string expected = stored;
  const std::string stored_position = "Left=10\r\nTop=10\r\n";
  // Only Left and Top change, to where the window was when it closed.
  expected.replace(expected.find(stored_position), stored_position.size(), position);
  EXPECT_EQ(expected, ReadFile("Sonorel.ini"));

  // Choosing in the dialog, equal temperament included, replaces it.
  StartProgram();
  OpenDialog();
  // Picking item 0 counts as a choice even though equal temperament is already in use.
  Pick(IDC_TEMPER_LIST, 0);
  CloseDialog();
  CloseProgram();
  EXPECT_NE(std::string::npos, ReadFile("Sonorel.ini").find("\r\nTemperament=equal\r\n"));
}

TEST_F(TemperamentDialogTest, SavesTheSetAsTheTypeChosenInTheSaveDialog) {
  StartProgram();
  TypeInto(HertzEdit, "415");
  Press(VK_TAB);
  OpenDialog();
  Pick(IDC_TEMPER_LIST, 4);
  Pick(IDC_TEMPER_KEY, 2);
  const TuningSet set = CoreSet(CurrentTuning);
  // The expected bytes for each type come from the core: the SMF image, the raw SysEx bytes, and
  // the hex text. They are listed in the order of the save dialog's filter.
  const std::vector<unsigned char> image = TuningSetSmfImage(set);
  struct Case {
    int type;  // the save dialog's filter index, from 1
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{1, "set.mid", std::string(image.begin(), image.end())},
                        {2, "set.syx", std::string(set.bytes.begin(), set.bytes.end())},
                        {3, "set.txt", TuningSetHex(set)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalAnswer answer = FileName(FolderPath(c.name));
    const int type = c.type;
    // Runs inside the open save dialog: it selects the type by its index from 0 and sends
    // CBN_SELENDOK so the dialog takes it as the user's pick.
    answer.inspect = [type](HWND save) {
      HWND combo = GetDlgItem(save, SaveDialogTypeCombo);
      SendMessageA(combo, CB_SETCURSEL, type - 1, 0);
      SendMessageA(save, WM_COMMAND, MAKEWPARAM(SaveDialogTypeCombo, CBN_SELENDOK),
                   reinterpret_cast<LPARAM>(combo));
    };
    ExpectModal(answer);
    Click(IDC_TEMPER_SAVE);
    std::vector<ModalSeen> seen = TakeSeenModals();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(ShownString(IDS_TITLE_SAVE_SET), seen[0].caption);
    // Each save writes exactly the bytes of its type under the name given.
    EXPECT_EQ(c.bytes, ReadFile(c.name));
  }
  EXPECT_GT(image.size(), 42u);
}

// A format 0 song, division 480, of the events given as hex.
std::string Song(const std::string& hex) {
  std::string body;
  // Reads the two hex digits at every third character, so each pair must be followed by a space.
  // For "00 FF " the loop reads at i = 0 and i = 3, then stops at 6.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    body += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  // These 18 bytes are the header chunk: length 6, format 0, one track and division 0x01E0 = 480,
  // followed by the track chunk's name. The explicit length keeps the zero bytes inside the
  // string.
  std::string song("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk", 18);
  // The track length is written in four bytes, high byte first; a body of 25 bytes gives 00 00 00
  // 19.
  for (int shift = 24; shift >= 0; shift -= 8) song += static_cast<char>((body.size() >> shift) & 0xFF);
  return song + body;
}

TEST_F(TemperamentDialogTest, MenuWriteIntoSongsWritesTheWholeSetAndNamesTheTemperament) {
  StartProgram();
  OpenDialog();
  // Item 4 is chosen in the dialog, which is then closed, so the menu command writes with
  // CurrentTuning.
  Pick(IDC_TEMPER_LIST, 4);
  CloseDialog();
  const std::string song =
      Song("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 83 60 90 3C 64 60 3C 00 00 FF 2F 00 ");
  WriteFile("song.mid", song);
  // The open dialog gets the song, and then OK closes the report.
  ExpectModal(FileName(FolderPath("song.mid")));
  ExpectModal(Button(IDOK));
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_WRITE_SONG, 0), 0);
  Pump();
  const TuningSet set = CoreSet(CurrentTuning);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(song.data());
  // The expected file is the core's plan applied to the same song, with GS as the program's
  // format.
  const SongPlan plan = PlanSongTuningSet(bytes, song.size(), GS, set);
  ASSERT_EQ(15, plan.scaleInserted);
  const std::vector<unsigned char> written = ApplySongPlan(bytes, song.size(), plan);
  // The song is rewritten in place with the whole set, not just the master tune.
  EXPECT_EQ(std::string(written.begin(), written.end()), ReadFile("song.mid"));
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(2u, seen.size());
  // The report's first line names where the master tune went in. The second gives the scale tuning
  // with the plan's first and last ticks, and the third names the temperament. The Japanese pieces
  // are converted one by one around the tick numbers.
  const std::string expected =
      Shown({"song.mid: GSのマスターチューンをトラック1のティック48に挿入しました（GS Resetの後）。\r\n",
             "song.mid: GS master tune inserted in track 1 at tick 48 (after GS Reset).\r\n"}) +
      (JapaneseTexts()
           ? Ansi("　GSのスケールチューニング15メッセージをトラック1のティック") +
                 std::to_string(plan.scaleFirstTick) + Ansi("から") + std::to_string(plan.scaleLastTick) +
                 Ansi("に挿入しました。\r\n　音律: Werckmeister III on C, A = 0")
           : "  GS scale tuning, 15 messages, inserted in track 1 from tick " +
                 std::to_string(plan.scaleFirstTick) + " to tick " + std::to_string(plan.scaleLastTick) +
                 ".\r\n  Temperament: Werckmeister III on C, A = 0");
  EXPECT_EQ(expected, seen[1].text);

  // The file commands keep saving the master tune alone.
  ExpectModal(FileName(FolderPath("alone.syx")));
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_SAVE_SYSEX, 0), 0);
  Pump();
  // The save dialog's record is taken here and not checked.
  TakeSeenModals();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TuneMessage.bytes), TuneMessage.length),
            ReadFile("alone.syx"));
}

TEST_F(TemperamentDialogTest, TheDialogsWriteSaysWhatHadNoRoomAndWhatWasLeftAlone) {
  StartProgram();
  OpenDialog();
  // Item 7 is Young.
  Pick(IDC_TEMPER_LIST, 7);
  // A GS Reset, an XG scale tuning of part 1's C, and the first note 60 ticks (62.5 ms) later: the master
  // tune fits 50 ms after the reset, the scale tuning goes at the note's tick.
  const std::string song = Song(
      "00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 00 F0 08 43 10 4C 08 00 41 40 F7 3C 90 3C 64 60 3C 00 00 FF 2F "
      "00 ");
  WriteFile("late.mid", song);
  ExpectModal(FileName(FolderPath("late.mid")));
  ExpectModal(Button(IDOK));
  // The song is written from the dialog's button, so the report box is owned by the dialog.
  Click(IDC_TEMPER_WRITE);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(song.data());
  const SongPlan plan = PlanSongTuningSet(bytes, song.size(), GS, CoreSet(CurrentTuning));
  const std::vector<unsigned char> written = ApplySongPlan(bytes, song.size(), plan);
  EXPECT_EQ(std::string(written.begin(), written.end()), ReadFile("late.mid"));
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(dialog_, seen[1].owner);
  const UiText lines[] = {
      {"　15メッセージは最初の音符の前に入りきらず、そのティック（トラック1のティック60）に置きました。",
       "  15 messages had no room before the first note and went at its tick (track 1, tick 60)."},
      {"　トラック1のティック0にあるスケールチューニングはそのままです。",
       "  The scale tuning in track 1 at tick 0 is left as it is."},
      {"　音律: Young on C, A = 0", "  Temperament: Young on C, A = 0"},
  };
  // Each line is checked only as a part of the report; the report's other lines are not compared
  // here.
  for (const UiText& line : lines)
    EXPECT_NE(std::string::npos, seen[1].text.find(Shown(line))) << seen[1].text;
}

TEST_F(TemperamentDialogTest, MenuSendSendsTheWholeSetWithItsGapsAndSaysWhich) {
  FakeDevice device;
  // The fake winmm records each message the program sends and the time of each device call.
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  StartProgram();
  SelectFormat(XG);
  OpenDialog();
  // Quarter-comma meantone on parts 1 and 2, under XG.
  Pick(IDC_TEMPER_LIST, 2);
  TypeParts("1-2");
  CloseDialog();
  ExpectModal(Button(IDOK));
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_SEND, 0), 0);
  Pump();
  const TuningSet set = CoreSet(CurrentTuning);
  ASSERT_EQ(25u, set.messages.size());  // the master tune, then 12 notes of 2 parts
  std::vector<std::string> messages = fake.Messages();
  ASSERT_EQ(set.messages.size(), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Message i is the slice of the set's bytes at its offset and length.
    const char* start = reinterpret_cast<const char*>(set.bytes.data()) + set.messages[i].offset;
    EXPECT_EQ(std::string(start, set.messages[i].length), messages[i]) << i;
  }
  // Each gap is the set's (5 ms after an XG message), not the single message's 50 ms.
  std::vector<FakeCall> calls = fake.Calls();
  DWORD total = 0;
  // Sums, over the 24 gaps, the time from the device finishing message k to the call that sends
  // message k + 1.
  for (int k = 0; k + 1 < static_cast<int>(messages.size()); ++k)
    total += TimeOf(calls, "long", k + 1) - TimeOf(calls, "done", k);
  EXPECT_GE(total, 24u * 4);  // a millisecond lost to rounding at most
  // The total must be under 24 × 50 ms, so the gaps were not each the 50 ms used for a lone
  // message.
  EXPECT_LT(total, 24u * 50);
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(ShownString(IDS_TITLE_SEND), seen[0].caption);
  EXPECT_EQ(
      Shown(
          {"Quarter-comma meantone on C, A = 0をMIDIポート「Fake Synth」に送信しました（XG、25メッセージ）。",
           "Quarter-comma meantone on C, A = 0 was sent to the MIDI port \"Fake Synth\" (XG, 25 messages)."}),
      seen[0].text);
}

TEST_F(TemperamentDialogTest, TheDialogsSendAndWriteUseTheSetEvenOfEqualTemperament) {
  FakeDevice device;
  FakeWinmm fake(device);
  ASSERT_TRUE(fake.Installed());
  StartProgram();
  OpenDialog();
  ExpectModal(Button(IDOK));
  Click(IDC_TEMPER_SEND);
  // Equal temperament sends a set of one message, the master tune alone, with the same bytes as
  // TuneMessage.
  ASSERT_EQ(1u, fake.Messages().size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TuneMessage.bytes), TuneMessage.length),
            fake.Messages()[0]);
  std::vector<ModalSeen> seen = TakeSeenModals();
  ASSERT_EQ(1u, seen.size());
  // The send is made from the dialog, so its report box is owned by the dialog and names the
  // temperament.
  EXPECT_EQ(dialog_, seen[0].owner);
  EXPECT_NE(std::string::npos, seen[0].text.find("Equal temperament"));
}

}  // namespace
