#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file reads and crash-safe whole-file writes for the player's saved data.
class AtomicFile {
 public:
  // Replaces `target` with `content` so that the file is always either the old or the
  // new content, never a mix: the text goes to a temporary file of its own in the same
  // folder ("<target>.tmp-<pid>-<n>", unique per write), is flushed to the disk, and is
  // then renamed over the target (the folder is created when missing). Returns nothing
  // on success, otherwise what failed; the temporary file is removed on failure and the
  // target is left as it was. Safe to call from several threads and processes at once.
  static std::optional<std::string> Write(const std::filesystem::path& target, std::string_view content);

  // The temporary file of this process's write number `sequence` for `target`, and the
  // number the next write takes.
  static std::filesystem::path TempPathFor(const std::filesystem::path& target, uint64_t sequence);
  static uint64_t NextSequence();
  // Removes temporary files of `target` left by writers that no longer run (a crash
  // mid-write); returns how many.
  static int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

  // Told after every write that replaced its target. Where files live in memory and the
  // lasting copy is elsewhere (the browser keeps them in its own database), the backend
  // uses it to copy each finished write out at once. Null (the default) for none.
  using WriteObserver = void (*)(const std::filesystem::path& target);
  static void SetWriteObserver(WriteObserver observer);

  enum class ReadStatus { Ok, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    std::string error;  // set when Failed
  };
  static ReadResult Read(const std::filesystem::path& file);
};

}  // namespace Engine
