#pragma once
#include <string>

#include "framework/ui/UIBaseBehaviour.h"

namespace Korvo::UI {

// The base of a tab page. A page learns that it is shown or hidden through OnActivated.
class TabViewContent : public UIBaseBehaviour {
 public:
  const std::string& Header() const { return _header; }
  void SetHeader(std::string header) { _header = std::move(header); }

 private:
  std::string _header;
};

}  // namespace Korvo::UI
