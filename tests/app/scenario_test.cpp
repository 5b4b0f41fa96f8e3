// The scenario interpreter on a small fixture scene, in process: every command and expectation
// form, the errors scripts get, and the FILE:LINE of failures.
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/app_probe.h"
#include "app/content_api.h"
#include "app/session.h"

namespace rl::app {
namespace {

using Outcome = ScriptResult::Outcome;

// The result tells how the script ended, and the output is what its commands printed, such as the
// lists of show and prefs.
struct Ran {
  ScriptResult result;
  std::string output;
};

// Opened once and shared by the tests, which is why scripts that need other values set them in
// their session and not in the content.
const content::ContentLibrary& probeContent() {
  static auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/app_probe");
  return *lib;
}

// Runs a script in a new session, so the first line finds no scene loaded and no preference
// stored. The stream is declared before the session that writes to it, and the text is copied out
// at the end. No check is made here: a test looks at the outcome itself.
Ran run(const std::string& script) {
  std::ostringstream out;
  SessionOptions so;
  so.out = &out;
  Session s(probeContent(), std::move(so));
  std::istringstream in(script);
  Ran r;
  r.result = runScript(s, in, "t.scn");
  r.output = out.str();
  return r;
}

// One row of the tables below: a script and how it has to end. Failed means that an expectation
// did not hold, Error that a line could not be carried out or understood, and the rows keep the
// two apart.
struct Case {
  const char* name;
  std::string script;
  Outcome outcome;
  std::string message;  // the whole message for failures and errors ("t.scn:LINE: ..."), or a part of it
};

// Makes GoogleTest print the row's name instead of its members when a case fails.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Scripts : public ::testing::TestWithParam<Case> {};

TEST_P(Scripts, EndAsExpected) {
  const Case& c = GetParam();
  Ran r = run(c.script);
  EXPECT_EQ(r.result.outcome, c.outcome) << r.result.message << "\n" << r.output;
  // A passing row leaves its message empty, so there the outcome is the whole test. For the others
  // the text has to match too, since it carries the line number and the reason.
  if (c.outcome != Outcome::Passed) {
    EXPECT_NE(r.result.message.find(c.message), std::string::npos) << r.result.message;
  }
}

// Works out what AppProbe.Roll should store with a generator seeded in the same way, so no drawn
// number is written into the table. The match holds as long as Roll's draw is the first one after
// the seed.
int rollFor(std::uint64_t seed) {
  Random r;
  r.seed(seed);
  return r.range(0, 1000);
}

// The first row finds objects by path, with or without a leading slash, by bare name, by a class's
// field or list entry, by #Class, and by Object:Component for a field. Its items list holds
// Canvas/Hud, Flag and an empty entry. So items[0] is inactive, items[2] is in range but refers to
// nothing, and items[7] is out of range, and the last two get different messages. A name that two
// visible objects share is an error and not a choice of the first, and the message lists both
// paths.
const Case kTargets[] = {
    {"every_target_form",
     "launch\n"
     "expect text Canvas/Menu/Title == \"Ridgeline\"\n"
     "expect text /Canvas/Menu/Title == \"Ridgeline\"\n"
     "expect text Title == \"Ridgeline\"\n"
     "expect active AppProbe.other\n"
     "expect text AppProbe.caption == \"Ridgeline\"\n"
     "expect inactive AppProbe.items[0]\n"
     "expect near AppProbe.items[1] Flag 0\n"
     "expect near #AppProbe Logic 0\n"
     "expect near Player Rider 0\n"
     "expect field Rider:EventTrigger.pressed == false\n",
     Outcome::Passed, ""},
    {"class_field_prefers_an_active_object",
     "load Other\nexpect field Slider.value == 0.7\nexpect field Toggle.isOn == true\n", Outcome::Passed, ""},
    {"no_such_name", "launch\nexpect active Nope\n", Outcome::Error,
     "t.scn:2: no object named 'Nope' in scene Main"},
    {"two_of_a_name", "launch\nexpect active Note\n", Outcome::Error,
     "t.scn:2: 2 visible objects are named 'Note': Canvas/Menu/Note, Canvas/Menu/Note; write"},
    {"path_step_missing", "launch\nexpect active Canvas/Menu/Nope\n", Outcome::Error,
     "'Canvas/Menu' has no child named 'Nope' (children: Title, Play,"},
    {"empty_reference", "launch\nexpect active AppProbe.items[2]\n", Outcome::Error,
     "AppProbe.items[2] refers to no object"},
    {"index_out_of_range", "launch\nexpect active AppProbe.items[7]\n", Outcome::Error,
     "index 7 is out of range (the list has 3 entries)"},
    {"list_without_index", "launch\nexpect active AppProbe.items\n", Outcome::Error,
     "is a list: write AppProbe.items[i]"},
    {"unknown_class", "launch\nexpect active #Nope\n", Outcome::Error, "no class named 'Nope'"},
    {"component_missing", "launch\nexpect field Logic:Text.text == \"x\"\n", Outcome::Error,
     "'Logic' has no Text (it has AppProbe, AudioSource)"},
    {"unknown_field", "launch\nexpect field AppProbe.nope == 1\n", Outcome::Error,
     "AppProbe has no field 'nope' (fields:"},
    {"nothing_before_launch", "expect active Title\n", Outcome::Error,
     "no object named 'Title' in (no scene loaded)"},
};

const Case kKeysAndPrefs[] = {
    {"settings_keys",
     "launch\n"
     "pref set @gun+2 string true\n"
     "expect pref gun2 == \"true\"\n"
     "pref set @_selectedLevelNo int 4\n"
     "expect pref SelectedLevel == 4\n"
     "expect pref @_selectedLevelNo >= 4\n"
     "pref set Name string \"A B\"\n"
     "expect pref Name == \"A B\"\n"
     "pref set Vol float 0.25\n"
     "expect pref Vol == 0.25\n"
     "expect pref Missing absent\n",
     Outcome::Passed, ""},
    {"pref_mismatch", "pref set Level int 4\nexpect pref Level == 5\n", Outcome::Failed,
     "t.scn:2: expected pref Level == 5, got 4"},
    {"pref_read_as_other_type", "pref set Vol float 0.5\nexpect pref Vol == 0\nexpect pref Vol == 1\n",
     Outcome::Failed, "t.scn:3: expected pref Vol == 1, got 0 (stored as float 0.5)"},
    {"pref_present", "pref set X int 1\nexpect pref X absent\n", Outcome::Failed,
     "expected pref X absent, got 1 (int)"},
    {"settings_field_missing", "pref set @nope int 1\n", Outcome::Error,
     "'@nope': the settings asset has no field 'nope'"},
    {"settings_key_text", "expect pref @soundsVol == 1\n", Outcome::Failed,
     "expected pref @soundsVol (SoundVol) == 1, got 0"},
    {"pref_bad_type", "pref set X long 1\n", Outcome::Error, "the type is int, float or string, not 'long'"},
};

const Case kSetup[] = {
    {"seed",
     "launch\nseed 7\ncall AppProbe.Roll\nexpect field AppProbe.roll == " + std::to_string(rollFor(7)) + "\n",
     Outcome::Passed, ""},
    {"seed_one_by_default",
     "launch\ncall AppProbe.Roll\nexpect field AppProbe.roll == " + std::to_string(rollFor(1)) + "\n",
     Outcome::Passed, ""},
    {"default_device_and_clock",
     "launch\ncall AppProbe.ReadPlatform\n"
     "expect field AppProbe.label == \"Android OS 10 / API-29|4096|on|2026-1-1 12:0:0\"\n",
     Outcome::Passed, ""},
    {"device_and_clock",
     "device os=\"Test OS 1\" memory=1024 network=off\n"
     "clock set 2030-05-06T07:08:09\nclock advance 1d1h\n"
     "launch\ncall AppProbe.ReadPlatform\n"
     "expect field AppProbe.label == \"Test OS 1|1024|off|2030-5-7 8:8:9\"\n",
     Outcome::Passed, ""},
    {"bad_clock", "clock set 2030-13-01T00:00:00\n", Outcome::Error,
     "t.scn:1: clock set 2030-13-01T00:00:00:"},
    {"bad_device_key", "device speed=3\n", Outcome::Error, "t.scn:1: "},
    {"launch_twice", "launch\nlaunch\n", Outcome::Error, "t.scn:2: the game is running already"},
    {"load_by_name",
     "launch\nload Other\nexpect scene Other\nexpect scene #1\nexpect text Title == \"Other\"\n",
     Outcome::Passed, ""},
    {"load_not_in_build", "load Nowhere\n", Outcome::Error,
     "t.scn:1: scene 'Nowhere' is not in the build (Main, Other, Broken)"},
    {"load_broken_scene", "load Broken\n", Outcome::Error, "NoSuchTemplate"},
    {"game_loads_broken_scene", "launch\ncall AppProbe.Go Broken\nframes 1\n", Outcome::Error,
     "t.scn:3: Scene 'Broken' failed to load:"},
    {"relaunch_keeps_store_clock_and_log",
     "launch\npref set Coins int 5\ncall AppProbe.Add 3\ncall AppProbe.Say before\nclock advance 1d\n"
     "relaunch\n"
     "expect scene Main\nexpect pref Coins == 5\nexpect field AppProbe.count == 0\n"
     "call AppProbe.ReadPlatform\nexpect field AppProbe.label == \"Android OS 10 / API-29|4096|on|2026-1-2 "
     "12:0:0\"\n"
     "expect log \"before\"\n",
     Outcome::Passed, ""},
};

// Game time runs at 60 frames a second, so 10 frames and then 1 s make 70 updates. The label that
// Later sets comes after about a second, and the bounds of 59 and 61 allow a frame either way.
// While until waits, a missing object counts as not yet there, and the end of the time makes it a
// failure, where a plain expect would give an error. A comparison that can never work, a number
// against a string, or an unknown form is still an error.
const Case kTime[] = {
    {"frames_and_wait",
     "launch\nframes 10\nexpect field AppProbe.updates == 10\nwait 1\nexpect field AppProbe.updates == 70\n",
     Outcome::Passed, ""},
    {"until_holds",
     "launch\ncall AppProbe.Later\nuntil field AppProbe.label == \"later\" within 2\n"
     "expect field AppProbe.updates >= 59\nexpect field AppProbe.updates <= 61\n",
     Outcome::Passed, ""},
    {"until_times_out", "launch\nuntil field AppProbe.label == \"never\" within 0.5\n", Outcome::Failed,
     "t.scn:2: expected field AppProbe.label == \"never\" within 0.5 s, got \"\""},
    {"until_target_never_there", "launch\nuntil active Ghost within 0.1\n", Outcome::Failed,
     "t.scn:2: expected active Ghost within 0.1 s, got no object named 'Ghost' in scene Main"},
    {"until_bad_comparison", "launch\nuntil field AppProbe.count == \"5\" within 1\n", Outcome::Error,
     "t.scn:2: a number compares with a number, not \"5\""},
    {"until_malformed", "launch\nuntil bogus 1 within 1\n", Outcome::Error,
     "t.scn:2: unknown expectation 'bogus'"},
    {"timescale", "launch\ncall AppProbe.Slow 0.5\nexpect timescale == 0.5\n", Outcome::Passed, ""},
    {"negative_frames", "frames -1\n", Outcome::Error, "must not be negative"},
};

const Case kInput[] = {
    {"press_and_press_op",
     "launch\npress Canvas/Menu/Play\nexpect field AppProbe.count == 1\npress-op AppProbe.Add\n"
     "expect field AppProbe.count == 2\n",
     Outcome::Passed, ""},
    {"press_op_on_the_target_object", "launch\npress-op GameObject.SetActive\nexpect inactive Fuel\n",
     Outcome::Passed, ""},
    {"press_hidden", "launch\npress Secret\n", Outcome::Error,
     "t.scn:2: cannot press 'Canvas/Menu/Secret': it is hidden (it is inactive)"},
    {"press_unclickable", "launch\npress Locked\n", Outcome::Error,
     "cannot press 'Canvas/Menu/Locked': it is unclickable"},
    {"press_op_none", "launch\npress-op AppProbe.SetLabel\n", Outcome::Error,
     "no active, clickable button calls AppProbe.SetLabel"},
    {"press_op_only_unusable",
     "launch\nset Canvas/Menu/Play:Button.interactable false\npress-op AppProbe.Add\n", Outcome::Error,
     "(hidden or unclickable: Canvas/Menu/Play, Canvas/Menu/Locked, Canvas/Menu/Secret)"},
    {"hold_and_release",
     "launch\nhold Player\nexpect field Player:EventTrigger.pressed == true\nrelease Player\n"
     "expect field Player:EventTrigger.pressed == false\n",
     Outcome::Passed, ""},
    {"call_with_arguments",
     "launch\ncall AppProbe.Configure 2.5 on \"a b\" Wild\nexpect field AppProbe.speed == 2.5\n"
     "expect field AppProbe.flag == true\nexpect field AppProbe.label == \"a b\"\nexpect field AppProbe.mood "
     "== Wild\n"
     "call AppProbe.Point Flag\nexpect field AppProbe.other == \"Flag\"\ncall AppProbe.Point none\n"
     "expect field AppProbe.other == none\ncall Logic:AppProbe.Add 4\nexpect field AppProbe.count == 4\n",
     Outcome::Passed, ""},
    {"call_argument_count", "launch\ncall AppProbe.Add\n", Outcome::Error,
     "AppProbe.Add takes 1 argument(s) (int), got 0"},
    {"call_argument_type", "launch\ncall AppProbe.Add x\n", Outcome::Error,
     "argument 1 of Add: 'x' is not a whole number"},
    {"call_enum_item", "launch\ncall AppProbe.Configure 1 on x Sad\n", Outcome::Error,
     "'Sad' is not an item of the enumeration (Calm, Wild)"},
    {"call_unknown_op", "launch\ncall AppProbe.Nope\n", Outcome::Error, "AppProbe has no operation 'Nope'"},
    {"set_fields_and_entries",
     "launch\nset AppProbe.count 7\nset AppProbe.numbers[1] 20\nset AppProbe.spot 1,2,3\nset AppProbe.tint "
     "#FF0000\n"
     "set AppProbe.clip Beep\nset AppProbe.items[2] Rider\nset AppProbe.other template:Crate\n"
     "expect field AppProbe.count == 7\nexpect field AppProbe.numbers[1] == 20\nexpect field "
     "AppProbe.numbers[2] == 3\n"
     "expect field AppProbe.spot == 1,2,3\nexpect field AppProbe.tint == 1,0,0,1\nexpect field AppProbe.clip "
     "== \"Beep\"\n"
     "expect near AppProbe.items[2] Rider 0\nexpect field AppProbe.other == \"Crate\"\n",
     Outcome::Passed, ""},
    {"set_out_of_range", "launch\nset AppProbe.numbers[5] 1\n", Outcome::Error,
     "index 5 is out of range (the list has 3 entries)"},
    {"set_no_asset", "launch\nset AppProbe.clip Boop\n", Outcome::Error, "no AudioClip asset named 'Boop'"},
    {"widgets",
     "launch\nslide Volume 0.75\nexpect value Volume == 0.75\nexpect field AppProbe.speed == 0.75\n"
     "type Nick \"say \\\"hi\\\" \\\\ ok\"\nexpect field AppProbe.label == \"say \\\"hi\\\" \\\\ ok\"\n"
     "toggle Sound off\nexpect value Sound == off\nexpect field AppProbe.flag == false\n",
     Outcome::Passed, ""},
    {"slide_locked", "launch\nset Volume:Slider.interactable false\nslide Volume 1\n", Outcome::Error,
     "cannot slide 'Canvas/Menu/Volume': it is unclickable"},
    {"keys_axes_touches",
     "launch\nkey space down\naxis \"Mouse X\" 1.5\ntouch 3 4\nframes 1\nexpect field AppProbe.keySeen == "
     "true\n"
     "expect field AppProbe.axisSeen == 1.5\nexpect field AppProbe.touchDx == 3\nkey space up\ntouch "
     "none\nframes 1\n"
     "expect field AppProbe.keySeen == false\nexpect field AppProbe.touches == 0\nexpect field "
     "AppProbe.axisSeen == 1.5\n",
     Outcome::Passed, ""},
    {"teleport_moves_the_root",
     "launch\nset Rider:Rigidbody.velocity 0,0,5\nteleport Seat Flag\nexpect field Rider:Rigidbody.velocity "
     "== 0,0,0\n"
     "frames 3\nexpect near Seat Flag 0.001\nexpect near Rider Flag 1.001\nexpect near Rider Flag 0.9\n",
     Outcome::Failed, "t.scn:8: expected Rider within 0.9 of Flag, got distance 1"},
    {"drive",
     "launch\ndrive 0.5\nexpect field AppProbe.gasFrames == 30\nexpect field Pedal:VehicleButton.pressed == "
     "false\n",
     Outcome::Passed, ""},
    {"drive_without_gas", "load Other\ndrive 1\n", Outcome::Error, "drive: no active gas button"},
};

const Case kExpectations[] = {
    {"scene_fails", "launch\nexpect scene Other\n", Outcome::Failed,
     "t.scn:2: expected scene Other, got scene Main"},
    {"scene_index_fails", "launch\nexpect scene #2\n", Outcome::Failed,
     "expected scene #2, got scene Main (#0)"},
    {"inactive_parent", "launch\nexpect active Canvas/Hud/Score\n", Outcome::Failed,
     "expected active Canvas/Hud/Score, got inactive ('Canvas/Hud' is inactive)"},
    {"text_compares_exactly", "launch\nexpect text Title != \"x\"\nexpect text Title == \"ridgeline\"\n",
     Outcome::Failed, "t.scn:3: expected text Title == \"ridgeline\", got \"Ridgeline\""},
    {"clickable",
     "launch\nexpect clickable Play\nexpect unclickable Locked\nexpect unclickable Secret\nexpect clickable "
     "Sound\n"
     "expect clickable Locked\n",
     Outcome::Failed, "t.scn:6: expected clickable Locked, got unclickable"},
    {"widget_values",
     "launch\nexpect value Volume == 0.5\nexpect value Fuel < 0.3\nexpect value Sound == on\nexpect value "
     "Nick == \"\"\n"
     "expect volume == 1\n",
     Outcome::Passed, ""},
    {"floats_within_a_ten_thousandth",
     "launch\nset AppProbe.speed 0.30001\nexpect field AppProbe.speed == 0.3\nexpect field AppProbe.speed <= "
     "0.3\n"
     "expect field AppProbe.speed > 0.3\n",
     Outcome::Failed, "t.scn:5: expected field AppProbe.speed > 0.3, got 0.30001"},
    {"operators",
     "launch\nset AppProbe.count 5\nexpect field AppProbe.count != 4\nexpect field AppProbe.count < 6\n"
     "expect field AppProbe.count <= 5\nexpect field AppProbe.count > 4\nexpect field AppProbe.count >= 5\n",
     Outcome::Passed, ""},
    {"number_against_string", "launch\nexpect field AppProbe.count == \"5\"\n", Outcome::Error,
     "a number compares with a number"},
    {"bad_operator", "launch\nexpect field AppProbe.count =< 5\n", Outcome::Error,
     "'=<' is not a comparison"},
    {"static_field",
     "launch\nexpect field AppProbe.instance == \"Logic\"\nload Other\nexpect field AppProbe.instance == "
     "none\n",
     Outcome::Passed, ""},
    {"log",
     "launch\ncall AppProbe.Say \"hello world\"\nexpect log \"lo wo\"\nexpect no-log \"bye\"\nexpect no-log "
     "\"hello\"\n",
     Outcome::Failed, "t.scn:5: expected no log line containing \"hello\", got \"hello world\""},
    {"event",
     "launch\ncall AppProbe.Mark \"Level 1 start\"\nexpect event \"Level 1 start\"\nexpect event \"Level "
     "1\"\n",
     Outcome::Failed, "t.scn:4: expected event \"Level 1\", got \"Level 1 start\""},
    {"url_and_played",
     "launch\ncall AppProbe.Visit \"https://example.org/x\"\nexpect url \"https://example.org/x\"\n"
     "call Logic:AudioSource.play\nexpect played Beep\nexpect played Boop\n",
     Outcome::Failed, "t.scn:6: expected played \"Boop\", got \"Beep\""},
    {"unknown_form", "expect nothing\n", Outcome::Error, "unknown expectation 'nothing' (forms:"},
    {"unknown_command", "# a comment\n\n   \njump 3\n", Outcome::Error, "t.scn:4: unknown command 'jump'"},
    {"unterminated_quote", "launch\nexpect text Title == \"Ridge\n", Outcome::Error,
     "t.scn:2: unterminated quote"},
    {"usage", "launch\nexpect text Title\n", Outcome::Error, "usage: expect text TARGET OP \"STRING\""},
};

// Each table becomes a suite of its own under the same test, and the row's name becomes the end of
// the test's name. GoogleTest takes letters, digits and underscores there, and a name may not come
// twice in one table.
INSTANTIATE_TEST_SUITE_P(Targets, Scripts, ::testing::ValuesIn(kTargets),
                         [](auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Keys, Scripts, ::testing::ValuesIn(kKeysAndPrefs),
                         [](auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Setup, Scripts, ::testing::ValuesIn(kSetup),
                         [](auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Time, Scripts, ::testing::ValuesIn(kTime),
                         [](auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Input, Scripts, ::testing::ValuesIn(kInput),
                         [](auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Expect, Scripts, ::testing::ValuesIn(kExpectations),
                         [](auto& i) { return std::string(i.param.name); });

// Two listings from one script, with two changes between them, show what the numbers in brackets
// depend on.
TEST(Show, PrintsTheVisibleWidgetsIndentedByDepth) {
  Ran r = run("launch\nshow\nset Canvas/Menu/Play:Button.interactable false\ntoggle Sound off\nshow\n");
  ASSERT_EQ(r.result.outcome, Outcome::Passed) << r.result.message;
  // A number goes to a widget that can be used now. Panels and texts get none, nor does Locked,
  // which is listed with its state instead. What is hidden, such as Secret and Canvas/Hud, is left
  // out. Two objects may share a name, and both Notes are printed.
  const std::string screen =
      "[canvas] Canvas\n"
      "  [panel] Menu\n"
      "    [text] Title \"Ridgeline\"\n"
      "    [1] [button] Play \"PLAY\"\n"
      "    [button] Locked \"LOCKED\" (unclickable)\n"
      "    [2] [slider] Volume 0.5\n"
      "    [3] [toggle] Sound on\n"
      "    [4] [input] Nick \"\"\n"
      "    [panel] Fuel fill 0.25\n"
      "    [text] Note \"one\"\n"
      "    [text] Note \"two\"\n"
      "    [5] [button] Close \"CLOSE\"\n";
  // With Play unclickable the count starts at Volume, which moves from 2 to 1, and those after it
  // move up too. A number is therefore good for the listing it was printed in and not beyond the
  // next change.
  const std::string after =
      "[canvas] Canvas\n"
      "  [panel] Menu\n"
      "    [text] Title \"Ridgeline\"\n"
      "    [button] Play \"PLAY\" (unclickable)\n"
      "    [button] Locked \"LOCKED\" (unclickable)\n"
      "    [1] [slider] Volume 0.5\n"
      "    [2] [toggle] Sound off\n"
      "    [3] [input] Nick \"\"\n"
      "    [panel] Fuel fill 0.25\n"
      "    [text] Note \"one\"\n"
      "    [text] Note \"two\"\n"
      "    [4] [button] Close \"CLOSE\"\n";
  // The whole output is compared, so this also shows that launch, set and toggle print nothing in
  // a session that is not verbose.
  EXPECT_EQ(r.output, screen + after);
}

// Without a launch there is no scene, and show answers with a line of text instead of an error.
TEST(Show, SaysWhenNothingIsShown) {
  EXPECT_EQ(run("show\n").output, "(no scene loaded)\n");
}

TEST(Inspect, PrintsComponentsAndFields) {
  Ran r = run("launch\ninspect Logic\n");
  ASSERT_EQ(r.result.outcome, Outcome::Passed) << r.result.message;
  // The parts are looked for one by one, so other fields may be added without breaking the test.
  // They cover the ways a value is printed: a number, an object by its path in quotes, an empty
  // entry as none, an enumeration by its item's name, and a component as the object followed by
  // its class.
  for (const char* part :
       {"Logic\n", "  - AppProbe\n", "      count = 0\n", "      other = 'Canvas/Menu/Title'\n",
        "      items = ['Canvas/Hud', 'Flag', none]\n", "      mood = Calm\n",
        "      gas = 'Pedal':VehicleButton\n", "  - AudioSource\n", "      clip = 'Beep'\n"})
    EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
}

TEST(Prefs, PrintsEveryKeyWithItsType) {
  // The keys are set in the order B, A, C and must be printed sorted. The type shown is the one
  // each was set with, and strings keep their quotes so that a space in them can be seen.
  Ran r = run("pref set B string \"x y\"\npref set A int 1\npref set C float 0.5\nprefs\n");
  EXPECT_EQ(r.output, "A = 1  (int)\nB = \"x y\"  (string)\nC = 0.5  (float)\n");
}

TEST(Verbose, EchoesCommandsWithFrameAndTimeAndTheLog) {
  // The session is built here and not through run, which leaves verbose off.
  std::ostringstream out;
  SessionOptions so;
  so.out = &out;
  so.verbose = true;
  Session s(probeContent(), std::move(so));
  std::istringstream in("launch\nframes 30\ncall AppProbe.Say hi\n");
  ASSERT_EQ(runScript(s, in, "v.scn").outcome, Outcome::Passed);
  EXPECT_NE(out.str().find("[frame 0, t=0.00s] launch\n"), std::string::npos) << out.str();
  // The stamp is taken before the command runs: 30 frames at 60 a second are 0.50 s. A log line
  // the command causes comes right after its echo, set in and marked with a bar.
  EXPECT_NE(out.str().find("[frame 30, t=0.50s] call AppProbe.Say hi\n  | hi\n"), std::string::npos)
      << out.str();
}

TEST(Commands, KitsCanAddTheirOwn) {
  // Static because the registered functions stay in the process after the test has ended, and a
  // function without captures can still reach it.
  static int seen = 0;
  // The static flag makes the registration happen once in a process, even if the test is repeated
  // in it. Both calls have to succeed for it to be true.
  static const bool reg =
      registerCommand(
          "app-test-bump", [](Scenario& s, const Args& a) { seen += s.wholeNumber(a.at(0), "N"); },
          "app-test-bump N", "") &&
      registerExpectation(
          "app-test-seen",
          [](Scenario&, const Args&) {
            // The three parts are whether it holds, the words for what was expected and the words
            // for what was found. The last two end up in the failure message on either side of the
            // time limit.
            return Check{seen == 3, "seen 3", std::to_string(seen)};
          },
          "app-test-seen");
  ASSERT_TRUE(reg);
  // Set back for a repeated run, where the 4 from last time would still be here.
  seen = 0;
  Ran r = run("app-test-bump 3\nexpect app-test-seen\napp-test-bump 1\nuntil app-test-seen within 0.1\n");
  EXPECT_EQ(r.result.outcome, Outcome::Failed);
  EXPECT_EQ(r.result.message, "t.scn:4: expected seen 3 within 0.1 s, got 4");
}

}  // namespace
}  // namespace rl::app
