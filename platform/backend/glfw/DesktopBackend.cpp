#include "platform/backend/Backend.h"

namespace Engine {

// The window backend is not written yet; the game runs headless until it is.
std::unique_ptr<IBackend> MakeDesktopBackend() { return nullptr; }

}  // namespace Engine
