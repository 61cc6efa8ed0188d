// The job flow: the command callbacks, the first band's open, the bands
// through the chosen engine, the end of the page and the release of a job.
#include "job/job_flow.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "com/render_plugin.h"
#include "device/oem_pdev.h"
#include "driver_common/debug_print.h"
#include "driver_common/private_devmode.h"
#include "job/devmode_mapping.h"
#include "job/image_engines.h"
#include "k315uni_codes.h"
#include "output/output_context.h"
#include "platform/files/windows_path.h"
#include "report/error_report.h"

namespace render {
namespace {

using platform::HRESULT;

static_assert(sizeof(platform::BitmapInfoHeader) == sizeof(BandInfo));

constexpr std::uint32_t kEndOfPageCallback = 21;
constexpr std::uint32_t kFirstPlatenCallback = 200;
constexpr std::uint32_t kStandardVariableBytes = 256;

const ImageEngine& EngineOf(const OemPdev& pdev) {
  return pdev.useSecondGeneration ? SecondGenerationEngine() : FirstGenerationEngine();
}

OutputContext* RealOutput(const OemPdev& pdev) {
  return pdev.output && !IsOutputMarker(pdev.output) ? pdev.output : nullptr;
}

HRESULT FailBand(OemPdev& pdev, std::int32_t code, std::int32_t* result) {
  ReportFailure(pdev, code);
  if (result) *result = 0;
  return platform::E_FAIL;
}

// The engineering block's layer-file path, or empty; a field without its
// NUL whole, so that it is too long for a path.
std::string LayerFilePath(const driver::PrivateDevmode* devmode) {
  if (!devmode) return {};
  const char* path = devmode->engineering.layerFileOutPath;
  return std::string(path, strnlen(path, sizeof devmode->engineering.layerFileOutPath));
}

std::int32_t OpenLayerFile(OemPdev& pdev, const driver::PrivateDevmode& devmode, const std::string& path,
                           std::int32_t width) {
  // A path that is no drive path of the system root goes on empty: the
  // writer makes nothing and answers its code for a file it cannot create.
  const std::string accepted = platform::IsDataPath(path) ? path : std::string();
  std::int32_t code = 0;
  const std::intptr_t handle = OpenVLMakeLayerFileParam(accepted.c_str(), devmode.engineering.layerKey, width, &code);
  pdev.layerFile = handle == -1 ? 0 : handle;
  if (code >= 0 && pdev.layerFile == 0) code = kJobNoMemoryForOutput;
  return code;
}

// The writer's answer: a layer file that could not be finished is no
// success.
std::int32_t CloseLayerFile(OemPdev& pdev) {
  const std::int32_t code = pdev.layerFile != 0 ? CloseVLMakeLayerFileParam(pdev.layerFile) : 0;
  pdev.layerFile = 0;
  return code;
}

// Ends the page: the layer file closed, or the engine's page ended and its
// session closed. A failure is reported and answered (< 0); the word that
// the print data may be too big is shown, and the page, written whole, stands.
std::int32_t EndPage(OemPdev& pdev) {
  pdev.pageEnded = 1;
  if (pdev.firstBand) return 0;  // no band came: nothing was opened
  std::int32_t code = 0;
  if (pdev.layerFile != 0 || pdev.layerJob) {
    code = CloseLayerFile(pdev);
  } else if (pdev.jobFailed) {
    CloseImageProcess(pdev);
    return 0;  // reported when it failed
  } else {
    const std::int32_t ended = pdev.imageSession != 0 ? EngineOf(pdev).endPage(pdev.imageSession) : 0;
    const std::int32_t closed = CloseImageProcess(pdev);
    code = closed < 0 ? closed : ended;
  }
  if (code == kPrintDataMayBeTooBig) {
    VLLog(code);  // a warning: the job is not failed
    return 0;
  }
  if (code < 0) ReportFailure(pdev, code);
  return code;
}

}  // namespace

void ReportFailure(OemPdev& pdev, std::int32_t code) {
  if (pdev.jobFailed) return;
  pdev.jobFailed = 1;
  if (OutputContext* output = RealOutput(pdev)) output->helper = nullptr;
  VLLog(code);
}

std::int32_t OpenImageProcess(OemPdev& pdev, platform::DevObj* device, platform::IPrintOemDriverUni* helper,
                              std::int32_t width) {
  auto* devmode = static_cast<driver::PrivateDevmode*>(device->pOEMDM);
  if (!helper || !devmode) return kJobNoHelper;
  std::int32_t code = ApplyDevmodeToPdev(pdev, *devmode);
  if (code < 0) return code;
  pdev.useSecondGeneration = UsesSecondGeneration(*devmode) ? 1 : 0;

  const WhiteSettings& white = pdev.settings.white;
  auto output = CreateOutputContext(device, helper, white.whiteOn != 0, white.highlightLevel != 0, &code);
  if (!output) {
    pdev.output = code == kJobNoMemoryForOutput ? OutputAllocationFailedMarker() : OutputTempFileFailedMarker();
    return code;
  }
  pdev.output = output.release();

  alignas(std::int32_t) std::array<std::uint8_t, kStandardVariableBytes> buffer{};
  std::uint32_t needed = 0;
  std::int32_t copies = -1;
  if (platform::Succeeded(
          helper->DrvGetStandardVariable(device, platform::SVI_COPIES, buffer.data(), kStandardVariableBytes, &needed)))
    std::memcpy(&copies, buffer.data(), sizeof copies);
  driver::DebugPrint("KQVLIMG: VLGetNumOfCopies Count=%d\n", copies);
  pdev.job.copies = copies;
  SetColorTablePaths(pdev.settings);
  if (copies < 1) return kJobNoCopies;

  const ImgProcessSettings settings = pdev.settings;
  const ImgProcessJob job = pdev.job;
  std::int32_t error = 0;
  const std::intptr_t session = EngineOf(pdev).open(&job, &settings, width, reinterpret_cast<std::intptr_t>(pdev.output),
                                                    &OutputCallback, &error);
  // A failed open answers -1: no session.
  pdev.imageSession = session == -1 ? 0 : session;
  if (error >= 0 && pdev.imageSession == 0) error = kJobNoMemoryForOutput;
  return error;
}

std::int32_t CloseImageProcess(OemPdev& pdev) {
  std::int32_t sessionCode = 0;
  if (pdev.imageSession != 0) {
    sessionCode = EngineOf(pdev).close(pdev.imageSession);
    pdev.imageSession = 0;
  }
  std::int32_t outputCode = 0;
  if (IsOutputMarker(pdev.output)) outputCode = kJobNoCopies;
  else delete pdev.output;  // closes and deletes the files of streams that never ended
  pdev.output = nullptr;
  return std::min(sessionCode, outputCode);
}

void AbandonJob(OemPdev& pdev) {
  // Nothing of a job given up reaches the spool.
  if (OutputContext* output = RealOutput(pdev)) output->helper = nullptr;
  CloseImageProcess(pdev);
  CloseLayerFile(pdev);
}

HRESULT RunCommandCallback(RenderPlugin& plugin, platform::DevObj* device, std::uint32_t callbackId, std::uint32_t,
                           std::uint32_t*, std::int32_t* result) {
  if (result) *result = 0;
  OemPdev* pdev = PdevOf(device);
  if (!pdev) return platform::S_OK;
  std::int32_t x = 0, y = 0;
  if (callbackId == kEndOfPageCallback) {
    // A page that could not be finished (its layer file not written out
    // whole, say) fails the call, as a band that failed does.
    if (plugin.helper() && pdev->pageEnded == 0 && EndPage(*pdev) < 0) return platform::E_FAIL;
  } else if (ResolutionOfCallback(callbackId, x, y)) {
    pdev->settings.xResolutionIndex = x;
    pdev->settings.yResolutionIndex = y;
  } else if (callbackId >= kFirstPlatenCallback) {
    pdev->platenId = static_cast<std::int32_t>(std::min<std::uint32_t>(callbackId, 0x7FFFFFFF));
  }
  return platform::S_OK;
}

HRESULT ProcessBand(RenderPlugin& plugin, platform::DevObj* device, std::uint8_t* bandRows,
                    platform::BitmapInfoHeader* header, platform::IPPARAMS* params, std::int32_t* result) {
  if (result) *result = 1;
  OemPdev* pdev = PdevOf(device);
  if (!pdev || !header) {
    if (result) *result = 0;
    return platform::E_FAIL;
  }
  if (pdev->firstBand && pdev->jobFailed) {  // failed before its open: nothing is opened
    if (result) *result = 0;
    return platform::E_FAIL;
  }
  std::int32_t code = 0;
  if (pdev->firstBand) {
    const auto* devmode = static_cast<const driver::PrivateDevmode*>(device->pOEMDM);
    const std::string layerPath = LayerFilePath(devmode);
    pdev->layerJob = layerPath.empty() ? 0 : 1;
    code = layerPath.empty() ? OpenImageProcess(*pdev, device, plugin.helper(), header->biWidth)
                             : OpenLayerFile(*pdev, *devmode, layerPath, header->biWidth);
    pdev->firstBand = 0;
  }
  if (pdev->pageEnded) return platform::S_OK;
  if (pdev->jobFailed) {
    if (result) *result = 0;
    return platform::E_FAIL;
  }
  if (code < 0) return FailBand(*pdev, code, result);

  const std::uint8_t* rows = params && params->bBlankBand == 1 ? nullptr : bandRows;
  const auto* band = reinterpret_cast<const BandInfo*>(header);
  if (pdev->layerFile != 0)
    code = VLMakeLayerFile(pdev->layerFile, rows, band);
  else
    code = EngineOf(*pdev).band(pdev->imageSession, rows, band, params ? params->ptOffset.y : 0);
  if (code < 0) return FailBand(*pdev, code, result);
  return platform::S_OK;
}

}  // namespace render
