// What a code returned by one of the engine's exported entries means.
//
// An entry passes up the codes of the parts beneath it unchanged, so a code
// is looked up in every family that reaches the entry. The numbers of the
// families are apart, except the block -850..-881 of the two side files:
// a session may return either's reader codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine_codes/code_table.h"

namespace engine {

// The entry families of the engine's library.
enum class EntryFamily {
  kSession,           // OpenVLImgProcessParam2, VLImgProcess2, VLEndPage2, CloseVLImgProcessParam2
  kLayerFile,         // OpenVLMakeLayerFileParam, VLMakeLayerFile, CloseVLMakeLayerFileParam
  kTransparency,      // OpenVLMakeTransFileParam2, VLMakeTransFile2, CloseVLMakeTransFileParam2
  kCustomConversion,  // OpenVLCustomImgPrcs, VLCustomImgPrcs, CloseVLCustomImgPrcs
};

// The code families whose codes reach the entries of `entry`, the entries'
// own first.
std::span<const CodeFamily> FamiliesReaching(EntryFamily entry);

// Every row `code` may stand for when an entry of `entry` returned it; empty
// for 0 and above and for a code no family has.
std::vector<const CodeText*> ExplainEntryCode(EntryFamily entry, std::int32_t code);

// One line for people: "-23 SessionBadPageEnd (page end without a session
// (a null or -1 handle))"; alternatives joined by " or "; "0 (success)";
// "-999 (not an engine code)".
std::string DescribeEntryCode(EntryFamily entry, std::int32_t code);

}  // namespace engine
