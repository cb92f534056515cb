/*
 * Turns the command line into an AppOptions, or into an error text for the caller to print.
 * ParseOptions walks argv once, left to right: flags set a bool, and other options pull the next
 * argument through a local helper, with checks made on the spot where the form matters. Nothing is
 * acted on here, so the options may come in any order. Numbers go through ParseInt, which demands
 * that the whole text be a number.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

#include "engine/net/Url.h"
#include "game/puzzle/model/DailyPool.h"

namespace {

// Succeeds only when the number uses up the whole string. "12a" stops at the "a" and fails, though
// v then already holds 12; empty text, a leading plus or space, and a value too big for long long
// fail too. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, long long& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// Kept by hand beside the chain in ParseOptions: an option added there needs its line here as
// well.
const char* UsageText() {
  return "usage: zemlo [options]\n"
         "  --headless            run without a window on a fixed 1/60 s clock\n"
         "  --draw-only-shots     headless: draw only the frames screenshots take (faster)\n"
         "  --data-dir DIR        writable data folder (store, logs, downloads)\n"
         "  --resources DIR       resources folder (default: ../share/zemlo/resources beside the\n"
         "                        program, else the source tree's resources/ for a build folder)\n"
         "  --catalogue FILE      play this level catalogue instead of the shipped one\n"
         "  --lang zh-CN|zh-TW|en language, instead of the device's (and of one chosen in the settings)\n"
         "  --today YYYY-MM-DD    the daily puzzle's date, instead of the device clock's\n"
         "  --level CODE          open the level of this share code in play at start-up\n"
         "  --promo-server URL    fetch the more-games catalogue from this server (http or https)\n"
         "  --size WxH            window or screenshot size in pixels (default 720x1280)\n"
         "  --seed N              random seed\n"
         "  --frames N            quit after N frames\n"
         "  --script FILE         play an input script\n"
         "  --screenshot FILE     write a PNG of the last frame\n"
         "  --dump-state FILE     write the game state as JSON at the end\n"
         "  --record FILE         record a windowed session as an input script\n"
         "  --dev COMMAND         clear-cache | reset-star | add-100-money | open-all-levels\n"
         "  --version             the version and the commit it was built from\n"
         "  --help                this text\n";
}

// On failure, out keeps whatever the earlier options set, so the caller must not run with it. An
// option given twice takes its last value. Help and version are only flags here, so a bad option
// after --help still ends in an error.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) {
        error = "option " + a + " needs a value";
        return false;
      }
      // The next argument is taken as it stands, even one that starts with "--"; moving i past it
      // keeps the loop from reading it as an option.
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") out.headless = true;
    else if (a == "--draw-only-shots") out.drawOnlyShots = true;
    else if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--data-dir") { if (!value(out.dataDir)) return false; }
    else if (a == "--resources") { if (!value(out.resources)) return false; }
    else if (a == "--catalogue") { if (!value(out.catalogue)) return false; }
    else if (a == "--level") { if (!value(out.level)) return false; }
    else if (a == "--today") {
      if (!value(v)) return false;
      out.today = DailyPool::ParseDay(v);
      // Tests whether a day was parsed, not its number.
      if (!out.today) {
        error = "--today takes a date YYYY-MM-DD, such as 2027-01-31";
        return false;
      }
    }
    else if (a == "--promo-server") {
      if (!value(out.promoServer)) return false;
      // Checked now, so a bad URL stops the program before anything starts.
      if (!eng::IsHttpUrl(out.promoServer)) {
        error = "--promo-server takes an http or https URL with a host, such as http://127.0.0.1:8765/";
        return false;
      }
    }
    else if (a == "--lang") {
      if (!value(out.lang)) return false;
      // The match is exact: "zh-cn" is refused.
      if (out.lang != "zh-CN" && out.lang != "zh-TW" && out.lang != "en") {
        error = "--lang takes zh-CN, zh-TW or en";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      // For "720x1280" the x is at 3, giving 720 and 1280. A second x stays in the height text and
      // fails there. The range is tested in long long, before the casts to int.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WxH, each between 64 and 8192";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
      // Set even when the size equals the default, since RunApp uses it to decide whether to read
      // the saved window place.
      out.sizeGiven = true;
    } else if (a == "--seed") {
      long long s = 0;
      if (!value(v)) return false;
      // Read as signed so that "-1" is seen as negative; the largest seed is therefore that of
      // long long, and the cast keeps its value.
      if (!ParseInt(v, s) || s < 0) {
        error = "--seed takes a non-negative number";
        return false;
      }
      out.seed = static_cast<unsigned long long>(s);
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      // Negative counts are refused because -1 in AppOptions means no limit was given. The upper
      // bound fits an int.
      if (!ParseInt(v, n) || n < 0 || n > 100000000) {
        error = "--frames takes a non-negative number";
        return false;
      }
      out.frames = static_cast<int>(n);
    } else if (a == "--script") { if (!value(out.script)) return false; }
    else if (a == "--screenshot") { if (!value(out.screenshot)) return false; }
    else if (a == "--dump-state") { if (!value(out.dumpState)) return false; }
    else if (a == "--record") { if (!value(out.record)) return false; }
    else if (a == "--dev") {
      // The command's name is not checked here; RunApp hands it to RunDevCommand.
      if (!value(out.dev)) return false;
    } else {
      error = "unknown option " + eng::EscapeForLog(a, 60);
      return false;
    }
  }
  return true;
}
