// Scenario commands and the expectation form of the ad network stand-in: what the network does with
// requests (fill, latency, the user's choice on a rewarded ad) and what it counted.
#include <cmath>

#include "app/errors.h"
#include "app/scenario.h"
#include "app/values.h"
#include "engine/format.h"
#include "kits/adsdk/adsdk.h"

namespace rl::app {

namespace {

using kits::AdFormat;
using kits::AdNetwork;

// This text serves only the error message; kits::parseFormat decides what is accepted, so the two
// have to be kept in step by hand.
constexpr const char* kFormats = "interstitial, banner, rewarded or rewarded-interstitial";

// Throws on a word parseFormat doesn't know, so callers can use the result at once, also as an
// index into the fill table.
AdFormat formatWord(const Token& t) {
  if (auto f = kits::parseFormat(t.text)) return *f;
  throw UsageError("unknown ad format '" + t.text + "' (" + kFormats + ")");
}

// Writes only to the settings of the engine's AdNetwork module. Each branch checks its own
// argument count, since the forms differ in length, and values are checked before they are stored,
// so a refused command leaves the settings as they were.
void ads(Scenario& s, const Args& a) {
  if (a.empty()) s.usageError();
  AdNetwork& net = s.engine().module<AdNetwork>();
  const std::string& what = a[0].text;
  if (what == "fill") {
    s.needArgs(a, 2, 3);
    if (a[1].text != "on" && a[1].text != "off")
      throw UsageError("ads fill takes on or off, not '" + a[1].text + "'");
    const bool on = a[1].text == "on";
    if (a.size() == 3) {
      net.settings.fill[size_t(formatWord(a[2]))] = on;
    } else {
      // Without a format the one switch overwrites the entry of every format, including those set
      // singly before.
      net.settings.fill.fill(on);
    }
  } else if (what == "latency") {
    s.needArgs(a, 2, 2);
    const double seconds = s.number(a[1], "the latency");
    // Written as a negated >= so that NaN, which fails every comparison, is refused too; isfinite
    // then stops infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds))
      throw UsageError("the latency is a number of seconds from 0 up, not '" + a[1].text + "'");
    net.settings.latency = seconds;
  } else if (what == "user") {
    s.needArgs(a, 2, 2);
    if (a[1].text == "watch")
      net.settings.nextRewarded = kits::UserAction::Watch;
    else if (a[1].text == "close")
      net.settings.nextRewarded = kits::UserAction::Close;
    else
      throw UsageError("ads user takes watch or close, not '" + a[1].text + "'");
  } else {
    s.usageError();
  }
}

Check ad(Scenario& s, const Args& a) {
  AdNetwork& net = s.engine().module<AdNetwork>();
  // The banner form has three words and the count form four, so it is settled before the count
  // form's needArgs.
  if (!a.empty() && a[0].text == "banners") {
    s.needArgs(a, 3, 3);
    const CmpOp op = parseOp(a[1]);
    const int want = s.wholeNumber(a[2], "the number of banners");
    const int got = net.visibleBanners();
    return {compareNumbers(got, op, want), "ad banners " + std::string(opText(op)) + " " + a[2].text,
            std::to_string(got) + " on screen"};
  }
  s.needArgs(a, 4, 4);
  const AdFormat f = formatWord(a[0]);
  const AdNetwork::Counts& c = net.counts(f);
  const std::string& what = a[1].text;
  int got = 0;
  if (what == "requested")
    got = c.requested;
  else if (what == "loaded")
    got = c.loaded;
  else if (what == "shown")
    got = c.shown;
  else
    throw UsageError("an ad is counted as requested, loaded or shown, not '" + what + "'");
  const CmpOp op = parseOp(a[2]);
  const int want = s.wholeNumber(a[3], "the count");
  // The result text gives all three counts whichever was asked for, so a failed check on shown
  // also tells whether the ad was requested and loaded.
  return {compareNumbers(got, op, want),
          "ad " + a[0].text + " " + what + " " + std::string(opText(op)) + " " + a[3].text,
          std::to_string(got) + " (requested " + std::to_string(c.requested) + ", loaded " +
              std::to_string(c.loaded) + ", shown " + std::to_string(c.shown) + ")"};
}

// The initializer does the registering during static initialization; the bool exists only to have
// something to initialize.
const bool registered = [] {
  registerCommand("ads", ads, "ads fill on|off [FORMAT] | ads latency SECONDS | ads user watch|close",
                  "the ad network: fill requests (of FORMAT, or all), answer after SECONDS of real time, "
                  "what the user does with the next rewarded ad");
  registerExpectation("ad", ad, "ad FORMAT requested|loaded|shown OP N | ad banners OP N");
  return true;
}();

}  // namespace

}  // namespace rl::app
