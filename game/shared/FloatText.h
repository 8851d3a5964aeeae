#pragma once
#include <string>

namespace Korvo::Blockhaul {

// The shortest decimal text that reads back as exactly `value` ("-1.55", "0", "60").
std::string ShortestText(float value);
// The double whose shortest text is that of `value`, so that JSON written from single
// precision numbers shows 0.96 rather than 0.9599999785423279.
double ShortestDouble(float value);

}  // namespace Korvo::Blockhaul
