#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file reads and crash-safe whole-file writes for the player's saved data.
class AtomicFile {
 public:
  // Replaces `target` with `content` so that the file is always either the old or the
  // new content, never a mix: the text goes to `<target>.tmp` in the same folder, is
  // flushed to the disk, and is then renamed over the target (the folder is created
  // when missing). Returns nothing on success, otherwise what failed; the temporary
  // file is removed on failure and the target is left as it was.
  static std::optional<std::string> Write(const std::filesystem::path& target, std::string_view content);

  // The temporary file that Write uses for `target`.
  static std::filesystem::path TempPathFor(const std::filesystem::path& target);

  enum class ReadStatus { Ok, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    std::string error;  // set when Failed
  };
  static ReadResult Read(const std::filesystem::path& file);
};

}  // namespace Engine
