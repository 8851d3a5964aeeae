#pragma once

namespace Korvo::Blockhaul {

// The settings popup, the admin code popup and the admin panel, as templates by their
// class names.
void RegisterSettingsPopups();

}  // namespace Korvo::Blockhaul
