// The settings a job is built from: the driver's platen table, the
// printer's stored settings and the private DEVMODE part of the job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/print_options.h"
#include "driver_common/platen_table.h"

namespace pxprint {

// The printer whose stored settings a job uses and --settings edits
// (empty when its name is not UTF-8 text).
std::u16string SettingsPrinter(const PrintOptions& o);

// The driver folder's platen table; nothing, with `error` saying why.
std::optional<driver::PlatenTable> ReadDriverPlatenTable(std::string* error);

// The platen of the driver's table that the job names, by identifier or
// (when `name` is not empty) by name; `id` becomes the entry's identifier.
std::optional<driver::PlatenEntry> FindPlaten(std::uint32_t& id, const std::string& name, std::string* error);

// The job's private part: the given one (--devmode), the printer's stored
// one or the driver's defaults, with the page's settings of the command
// line; the stored settings also give the resolution and platen the
// command line leaves out. Nothing, or why the job cannot be prepared.
std::optional<std::string> PreparePrivatePart(PrintOptions& o);

// The layer file a job's private part asks for instead of print data (the
// engineering block's path, whenever it is not empty), as UTF-8; nothing
// when it asks for none.
std::optional<std::string> LayerFileOf(const std::vector<std::uint8_t>& privatePart);

}  // namespace pxprint
