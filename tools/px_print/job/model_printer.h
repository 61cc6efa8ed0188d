// The spooler's printer a job goes to or whose settings are edited: it must
// be there and be a printer of this model's driver, whose print data and
// settings no other driver understands.
#pragma once

#include <optional>
#include <string>

namespace pxprint {

// The driver of this model's printers.
inline constexpr const char* kModelDriver = "Quorvex PX-315";

// Why the spooler's printer `name` cannot take this model's print data or
// settings: it cannot be opened (no such printer), or its driver is another;
// nothing when it is a printer of the model.
std::optional<std::string> NotAModelPrinter(const std::string& name);

}  // namespace pxprint
