// The two image-processing engines the plug-in prints through: the
// second-generation engine and the first-generation library, with the same
// entries and arguments. Both are imported when the plug-in loads.
#pragma once

#include "k315imgprcs.h"
#include "k315imgprcs2.h"

namespace render {

struct ImageEngine {
  decltype(&OpenVLImgProcessParam2) open;
  decltype(&VLImgProcess2) band;
  decltype(&VLEndPage2) endPage;
  decltype(&CloseVLImgProcessParam2) close;
};

const ImageEngine& SecondGenerationEngine();
const ImageEngine& FirstGenerationEngine();

}  // namespace render
