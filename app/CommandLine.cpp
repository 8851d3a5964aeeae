/*
 * Turns the argument list into options or a one-line error. A single pass reads from left to
 * right, taking an option's value from the argument after it, and stops at the first bad argument.
 * Rules that join two options are checked after the pass, so their order on the line does not
 * matter. The caller must look at the error first, since the options may be only partly filled
 * when it is set.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace Blockhaul {

namespace {
// Also keeps the level well inside the 32-bit integer that RunGame casts it to.
constexpr long kMaxLevel = 100000;

// Succeeds only when the whole text is one number: "12abc" stops at the "a" and fails, as do an
// empty text, a leading space or plus sign, and a value too large for long. The output may already
// hold 12 in the first case, so callers test the result before using it.
bool ParseLong(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Written by hand, so a new option or a changed default has to be entered here as well as in the
// parser and Options.
std::string UsageText() {
  return "Usage: blockhaul [options]\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "  --headless          run without window, GPU or audio (fixed 1/60 s frames)\n"
         "  --frames N          stop after N frames\n"
         "  --data DIR          packed game data (default: data/ beside the binary)\n"
         "  --save-dir DIR      the player's saved data (default: $XDG_DATA_HOME/blockhaul)\n"
         "  --size WxH          window size in pixels (default 540x960)\n"
         "  --no-vsync          do not wait for the display's refresh\n"
         "  --screenshot FILE   with --frames N: write the last frame as PNG and exit\n"
         "  --quality LEVEL     low, medium, high or auto (default: the last one chosen, else auto);\n"
         "                      auto picks from measured frame times and steps down when frames run long\n"
         "developer aids:\n"
         "  --autoplay          press Play as soon as the menu shows; print the frames at which\n"
         "                      the run starts and the truck finishes\n"
         "  --fixed-step        every frame is 1/60 s of the game, whatever the clock says\n"
         "  --level N           play level N (writes it to the saved level; use with --save-dir)\n"
         "  --frame-report FILE write when each frame ended (wall and CPU time) on exit\n"
         "  --record FILE       write every pointer event of the game, with its frame, to FILE\n"
         "                      (frames are then 1/60 s of the game each, as with --fixed-step)\n"
         "  --input FILE        play the pointer events of a recording back instead of the mouse;\n"
         "                      a headless run stops where the recording ended; a recording of\n"
         "                      levels played through the screens by the scripted player is made by\n"
         "                      blockhaul-tool session FIRST LAST --record FILE\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      // A following option is not swallowed as a value: "--data --headless" reports that --data
      // lacks one. A single dash passes, so "--frames -5" gets as far as the number check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      // An empty value is never meant: `--save-dir ""` (an unset variable in a script)
      // must not quietly fall back to the player's own folder.
      if (args[i + 1].empty()) {
        r.error = "option " + a + " needs a value, not an empty text";
        return false;
      }
      // Moves the index onto the value, and the loop's own increment then steps past it.
      out = args[++i];
      return true;
    };
    std::string v;
    // Parsing goes on after --help, so a bad argument later on the line still gives an error. A
    // repeated option keeps its last value.
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--no-vsync") o.vsync = false;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--fixed-step") o.fixedStep = true;
    else if (a == "--level") {
      if (!value(v)) return r;
      if (!ParseLong(v, o.level) || o.level < 1 || o.level > kMaxLevel) {
        r.error = "option --level needs a level number from 1 to " + std::to_string(kMaxLevel) + ", not '" + v + "'";
        return r;
      }
    } else if (a == "--quality") {
      if (!value(v)) return r;
      o.quality = Engine::ParseQualitySetting(v);
      if (!o.quality) {
        r.error = "option --quality needs low, medium, high or auto, not '" + v + "'";
        return r;
      }
    } else if (a == "--frame-report") {
      if (!value(o.frameReport)) return r;
    }
    else if (a == "--frames") {
      if (!value(v)) return r;
      // Zero is refused because Options uses it for a run without a frame limit.
      if (!ParseLong(v, o.frames) || o.frames <= 0) {
        r.error = "option --frames needs a positive whole number, not '" + v + "'";
        return r;
      }
    } else if (a == "--data") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return r;
    } else if (a == "--record") {
      if (!value(o.recordPath)) return r;
    } else if (a == "--input") {
      if (!value(o.inputPath)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--size") {
      if (!value(v)) return r;
      size_t x = v.find('x');
      long w = 0, h = 0;
      // The missing "x" must be tested first, since the substr calls rely on a real position.
      // "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is not a whole
      // number. The range check also ensures that both casts below fit an int.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        r.error = "option --size needs WIDTHxHEIGHT between 64 and 8192, not '" + v + "'";
        return r;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  // If both of these rules are broken, the second message replaces the first.
  if (!o.screenshot.empty() && o.frames <= 0) r.error = "option --screenshot needs --frames N";
  if (!o.recordPath.empty() && !o.inputPath.empty()) r.error = "options --record and --input cannot be used together";
  return r;
}

}  // namespace Blockhaul
