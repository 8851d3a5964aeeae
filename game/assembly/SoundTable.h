#pragma once

namespace Korvo::Blockhaul {

// The game's sound and haptics, made once in the first scene and kept for the whole run.
class SoundTable {
 public:
  SoundTable() = delete;
  // The music loop, an effect source for the short sounds, one for the truck's engine
  // loop and one for interface clicks, with the effect table in AudioType order; then the
  // vibration component. The saved mutes are applied before the music starts, so a muted
  // player never hears its first notes.
  static void Build();
};

}  // namespace Korvo::Blockhaul
