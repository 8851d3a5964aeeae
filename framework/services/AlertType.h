#pragma once
#include <cstdint>
#include <string_view>

namespace Korvo {

// The look of an alert shown to the player.
enum class AlertType : int32_t {
  Warning = 0,
  Error = 1,
  Info = 2,
  Success = 3,
};

constexpr std::string_view ToString(AlertType type) {
  switch (type) {
    case AlertType::Warning: return "Warning";
    case AlertType::Error: return "Error";
    case AlertType::Info: return "Info";
    case AlertType::Success: return "Success";
  }
  return "Unknown";
}

}  // namespace Korvo
