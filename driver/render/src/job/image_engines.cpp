// The entries of both engines.
#include "job/image_engines.h"

namespace render {

// Wraps each engine's four entry points in one constant table, returned by reference, so the job
// flow can drive either generation through the same calls.
const ImageEngine& SecondGenerationEngine() {
  static constexpr ImageEngine kEngine{&OpenVLImgProcessParam2, &VLImgProcess2, &VLEndPage2,
                                       &CloseVLImgProcessParam2};
  return kEngine;
}

const ImageEngine& FirstGenerationEngine() {
  static constexpr ImageEngine kEngine{&OpenVLImgProcessParam, &VLImgProcess, &VLEndPage, &CloseVLImgProcessParam};
  return kEngine;
}

}  // namespace render
