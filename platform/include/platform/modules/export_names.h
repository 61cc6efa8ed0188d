// Exported entry names with decorations, mapped to the symbols that carry them.
//
// Some entries are known to their callers by decorated names: a leading
// underscore and "@" with the size of the arguments ("_PXQuick@4"). Such a
// name cannot be a C symbol here, so the one table below gives, for each,
// the plain C symbol that the exporting library defines. Callers look
// entries up by the name they know (module_loader.h maps it); exporters
// define the symbol of the table. Names not in the table are their own symbol.
#pragma once

#include <string_view>

namespace platform {

struct DecoratedExport {
  std::string_view exported;  // the name callers use
  std::string_view symbol;    // the C symbol that the library defines
};

inline constexpr DecoratedExport kDecoratedExports[] = {
    {"_PXQuick@4", "PXQuick"},            // viewer, generic tool set
    {"_PXQuick315@4", "PXQuick315"},      // viewer, this printer's tool set
    {"_KQVLDebugDlg@4", "KQVLDebugDlg"},  // engineering dialog library
};

constexpr std::string_view LinkableExportName(std::string_view exported) {
  for (const DecoratedExport& e : kDecoratedExports)
    if (e.exported == exported) return e.symbol;
  return exported;
}

}  // namespace platform
