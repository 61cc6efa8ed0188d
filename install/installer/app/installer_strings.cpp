// Loading the installer's strings by block and entry, with a fall-back.
#include "installer_strings.h"

#include <vector>

#include "platform/modules/string_tables.h"

namespace install {
namespace {

// Finds a text by trying languages in turn: LoadInstallerString lists the candidates and returns
// the first non-empty answer of LoadStringForLanguage, which looks in one language only.
constexpr unsigned kPrimaryLanguageMask = 0x3FF;

}  // namespace

std::u16string LoadStringForLanguage(std::uint16_t id, unsigned language) {
  // Blocks hold 16 strings and are numbered from 1: id 40 is entry 8 of block 40 / 16 + 1 = 3.
  const auto block = platform::LoadStringBlock(kInstallerModule, language, id / 16u + 1u);
  if (!block) return {};
  const auto entry = platform::CountedBlockEntry(*block, id % 16u);
  return entry ? std::u16string(*entry) : std::u16string();
}

std::u16string LoadInstallerString(std::uint16_t id, unsigned language) {
  std::vector<unsigned> tries{language};
  // The mask keeps the low ten bits: 3082 and 1034 both give 10, so they count as the same
  // language.
  for (unsigned held : kInstallerLanguages)
    if (held != language && (held & kPrimaryLanguageMask) == (language & kPrimaryLanguageMask)) tries.push_back(held);
  if (language != kEnglish) tries.push_back(kEnglish);
  for (unsigned l : tries)
    if (std::u16string text = LoadStringForLanguage(id, l); !text.empty()) return text;
  return {};
}

}  // namespace install
