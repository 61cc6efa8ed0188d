// The call sequence of one print job through the rendering plug-in.
#include "host/print_job.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "host/hresult_text.h"
#include "host/unidrv_entries.h"

namespace pxprint {
namespace {

using platform::HRESULT;

// What an allocator leaves in memory nobody has written: the private part
// starts so, and the plug-in's defaults must define every byte of it.
constexpr std::uint8_t kUnwrittenByte = 0xCD;
constexpr std::uint32_t kHeaderBytes = sizeof(platform::OemDevmodeHeader);
// The upper limit for the size the plug-in states, checked before that much is allocated: 65536
// bytes are accepted, 65537 end the job.
constexpr std::uint32_t kMaxPrivatePartBytes = 64 * 1024;

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

// Writes one character for each UTF-16 unit, so a surrogate pair becomes two question marks. The
// result serves the trace only; the plug-in gets the name unchanged.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The universal driver's side of the job: the device, its surface and the
// trace of the calls.
class Job {
 public:
  Job(const PrintJobSettings& settings, BandSource& page, const std::function<void(const std::string&)>& trace)
      : settings_(settings), page_(page), trace_(trace) {}
  // A job left on the way (px-print's own side ran out of memory: a trace
  // line, a message, the next band) lets go of the plug-in's device and
  // driver as a finished job does, so that the plug-in ends the job and
  // deletes its temporary files.
  ~Job() { ReleaseHeld(); }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Each line is followed by the universal driver's entries logged since the previous one, so they
  // appear under the call that led to them. The log is emptied even when there is no trace.
  void Say(const std::string& line) {
    if (trace_) trace_(line);
    for (const DdiCall& call : DdiCallLog::Instance().Take())
      if (trace_) trace_(std::string("  universal driver: ") + DdiName(call.index));
  }
  // Keeps the first problem only, since later failures often follow from it.
  void Problem(const std::string& why) {
    if (report.error.empty()) report.error = why;
  }
  // Says the call and its answer; a failure is a problem of the job.
  bool Answered(const std::string& call, HRESULT hr, const std::string& detail = {}) {
    Say(call + " = " + HresultText(hr) + (detail.empty() ? "" : ", " + detail));
    // Noted apart from the error text, so it is kept even when an earlier problem already holds
    // the message.
    if (hr == platform::E_OUTOFMEMORY) report.outOfMemory = true;
    if (platform::Failed(hr)) Problem(call + " failed (" + HresultText(hr) + ")");
    return platform::Succeeded(hr);
  }

  void Run(platform::IPrintOemUni& oem, DriverHelper& helper);

  PrintJobReport report;

 private:
  bool Start(platform::IPrintOemUni& oem, DriverHelper& helper);
  void PrepareDevmode(platform::IPrintOemUni& oem);
  void PrintPage(platform::IPrintOemUni& oem);
  void ReleaseHeld() noexcept;
  void Callback(platform::IPrintOemUni& oem, std::uint32_t id);

  // A drawing call: the plug-in's hook of the function when it has one, the
  // universal driver's own entry otherwise.
  template <typename Fn, typename... Args>
  auto Draw(platform::DdiIndex index, Args... args) {
    platform::DdiFunction function = nullptr;
    for (std::uint32_t i = 0; i < hooks_.c && hooks_.pdrvfn; ++i)
      if (hooks_.pdrvfn[i].iFunc == index) function = hooks_.pdrvfn[i].pfn;
    for (const platform::DrvFn& own : unidrv_)
      if (!function && own.iFunc == index) function = own.pfn;
    // The tables keep the functions under one general type, so the caller's Fn must be the true
    // signature of the entry at this index.
    const Fn entry = reinterpret_cast<Fn>(function);
    using Result = decltype(entry(args...));
    // An entry found in neither table gives an empty result, which is then reported as a failed
    // call.
    const Result result = entry ? entry(args...) : Result{};
    Say(std::string(DdiName(index)) + " = " + (result ? "TRUE" : "FALSE"));
    if (!result) Problem(std::string(DdiName(index)) + " failed");
    return result;
  }

  const PrintJobSettings& settings_;
  BandSource& page_;
  const std::function<void(const std::string&)>& trace_;
  std::vector<std::uint8_t> part_;
  platform::DrvEnableData hooks_{};
  std::vector<platform::DrvFn> unidrv_;
  platform::DevObj device_{};
  platform::SurfObj surface_{};
  platform::IPrintOemUni* oem_ = nullptr;  // until its DisableDriver
};

// Does nothing after a completed Run, which has cleared oem_ by then. Otherwise the device is
// disabled before its driver, and only if EnablePDEV gave one. It may run while an exception
// unwinds the job, hence the noexcept.
void Job::ReleaseHeld() noexcept {
  if (!oem_) return;
  if (device_.pdevOEM) oem_->DisablePDEV(&device_);
  device_.pdevOEM = nullptr;
  std::exchange(oem_, nullptr)->DisableDriver();
}

// Calls DevMode with one parameter block in three steps: the size, the defaults, and the merge of
// a stored part if the settings have one. Each step relies on what the one before left in the
// block. Trouble is left in report.error, which Start looks at afterwards.
void Job::PrepareDevmode(platform::IPrintOemUni& oem) {
  platform::OEMDMPARAM dm{};
  dm.cbSize = sizeof dm;
  dm.hPrinter = &device_;
  const HRESULT sized = oem.DevMode(platform::OEMDM_SIZE, &dm);
  if (!Answered("DevMode(OEMDM_SIZE)", sized, std::to_string(dm.cbBufSize) + " bytes")) return;
  if (dm.cbBufSize < kHeaderBytes || dm.cbBufSize > kMaxPrivatePartBytes) {
    Problem("the plug-in's private DEVMODE part has an impossible size: " + std::to_string(dm.cbBufSize));
    return;
  }
  part_.assign(dm.cbBufSize, kUnwrittenByte);
  dm.pOEMDMOut = part_.data();
  if (!Answered("DevMode(OEMDM_DEFAULT)", oem.DevMode(platform::OEMDM_DEFAULT, &dm))) return;
  if (!settings_.storedPrivatePart) return;
  // A copy is handed to the plug-in, so the caller's stored part stays as it was.
  std::vector<std::uint8_t> stored = *settings_.storedPrivatePart;
  if (const auto why = CheckStoredPrivatePart(stored, dm.cbBufSize)) {
    Problem(*why);
    return;
  }
  dm.pOEMDMIn = stored.data();
  Answered("DevMode(OEMDM_MERGE)", oem.DevMode(platform::OEMDM_MERGE, &dm));
}

// A failed GetInfo does not return at once; its recorded problem stops the start after
// PrepareDevmode, before EnableDriver. On false, Run still calls DisableDriver.
bool Job::Start(platform::IPrintOemUni& oem, DriverHelper& helper) {
  if (!Answered("PublishDriverInterface", oem.PublishDriverInterface(&helper))) return false;
  std::uint32_t signature = 0, version = 0, needed = 0;
  HRESULT hr = oem.GetInfo(platform::OEMGI_GETSIGNATURE, &signature, 4, &needed);
  Answered("GetInfo(OEMGI_GETSIGNATURE)", hr, Hex(signature));
  hr = oem.GetInfo(platform::OEMGI_GETVERSION, &version, 4, &needed);
  Answered("GetInfo(OEMGI_GETVERSION)", hr, std::to_string(version));
  PrepareDevmode(oem);
  if (!report.error.empty()) return false;
  hr = oem.EnableDriver(platform::kPrinterDriverVersion, sizeof hooks_, &hooks_);
  return Answered("EnableDriver", hr,
                  std::to_string(hooks_.c) + " hooks, driver version " + Hex(hooks_.iDriverVersion));
}

void Job::Callback(platform::IPrintOemUni& oem, std::uint32_t id) {
  // Stays -1 in the trace if the plug-in writes no result. Only the HRESULT decides whether the
  // call failed.
  std::int32_t result = -1;
  const HRESULT hr = oem.CommandCallback(&device_, id, 0, nullptr, &result);
  Answered("CommandCallback(" + std::to_string(id) + ")", hr, "result " + std::to_string(result));
}

// Makes the calls of a one-page document in order: start, resolution and platen commands, bands,
// end-of-page command, send and end. A failed call is recorded but does not cut the sequence
// short, so the closing calls are still made.
void Job::PrintPage(platform::IPrintOemUni& oem) {
  using namespace platform;
  Draw<DrvStartDocFn>(INDEX_DrvStartDoc, &surface_, settings_.documentName.c_str(), settings_.jobId);
  Draw<DrvStartPageFn>(INDEX_DrvStartPage, &surface_);
  Callback(oem, settings_.resolution.callbackId);
  Callback(oem, settings_.platenCallbackId);
  PointL origin{0, 0};
  Draw<DrvStartBandingFn>(INDEX_DrvStartBanding, &surface_, &origin);
  Band band;
  while (page_.NextBand(settings_.bandRows, band)) {
    BitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = page_.width();
    header.biHeight = band.rows;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<std::uint32_t>(band.pixels.size());
    // Dots per inch become dots per metre, rounded to the nearest: 600 / 0.0254 is about 23622.05,
    // and adding 0.5 before the cut gives 23622.
    header.biXPelsPerMeter = static_cast<std::int32_t>(settings_.resolution.dpiX / 0.0254 + 0.5);
    header.biYPelsPerMeter = static_cast<std::int32_t>(settings_.resolution.dpiY / 0.0254 + 0.5);
    IPPARAMS params{sizeof(IPPARAMS), {0, band.firstRow}, nullptr, 1, band.blank ? 1 : 0};
    std::int32_t result = 0;
    const HRESULT hr = oem.ImageProcessing(&device_, band.pixels.data(), &header, nullptr, 0, &params, &result);
    const std::string rows = "rows " + std::to_string(band.firstRow) + ".." +
                             std::to_string(band.firstRow + band.rows - 1) + (band.blank ? ", blank" : "");
    Answered("ImageProcessing(" + rows + ")", hr, result ? "TRUE" : "FALSE");
    // The plug-in can refuse a band in two ways: by a failing HRESULT, which Answered records, or
    // by success with a zero result, recorded here.
    if (platform::Succeeded(hr) && !result) Problem("ImageProcessing(" + rows + ") did not take the band");
    ++report.bands;
    // The next band's first row: a band of 256 rows starting at row 256 is traced as "rows
    // 256..511" and moves the origin to 512.
    origin.y = band.firstRow + band.rows;
    Draw<DrvNextBandFn>(INDEX_DrvNextBand, &surface_, &origin);
  }
  // NextBand returns false both at the end of the page and on an error, so only the error text
  // tells a complete page from a broken one.
  if (const std::string why = page_.error(); !why.empty()) Problem(why);
  Callback(oem, kEndOfPageCallback);
  Draw<DrvSendPageFn>(INDEX_DrvSendPage, &surface_);
  Draw<DrvEndDocFn>(INDEX_DrvEndDoc, &surface_, 0u);
}

// Starts the driver, enables a device of the page's size, prints the page and takes everything
// down in reverse order. oem_ is set before the first call, so that the destructor can finish the
// teardown if an exception leaves this method early.
void Job::Run(platform::IPrintOemUni& oem, DriverHelper& helper) {
  using namespace platform;
  oem_ = &oem;
  // Discards entries logged before this job, which would otherwise appear under its first line.
  DdiCallLog::Instance().Take();
  if (Start(oem, helper)) {
    // Kept in a member because Draw searches the table for each call, and EnablePDEV is given a
    // pointer to its data.
    unidrv_ = UnidrvEntries(settings_.missingEntries);
    DrvEnableData unidrvData{kPrinterDriverVersion, static_cast<std::uint32_t>(unidrv_.size()), unidrv_.data()};
    device_.dwSize = sizeof device_;
    // The device points into part_ from here on, so the vector must not be resized while the
    // plug-in holds the device.
    device_.pOEMDM = part_.data();
    surface_.dhpdev = &device_;
    surface_.sizlBitmapCx = page_.width();
    surface_.sizlBitmapCy = page_.height();
    GdiInfo gdi{};
    gdi.ulHorzRes = static_cast<std::uint32_t>(page_.width());
    gdi.ulVertRes = static_cast<std::uint32_t>(page_.height());
    gdi.ulLogPixelsX = static_cast<std::uint32_t>(settings_.resolution.dpiX);
    gdi.ulLogPixelsY = static_cast<std::uint32_t>(settings_.resolution.dpiY);
    gdi.cBitsPixel = 24;
    DevInfo devInfo{};
    void* pdev = nullptr;
    const HRESULT hr = oem.EnablePDEV(&device_, settings_.printerName.c_str(), 0, nullptr, sizeof gdi, &gdi,
                                      sizeof devInfo, &devInfo, &unidrvData, &pdev);
    // Stored before Answered builds its text and calls the trace: should either throw, ReleaseHeld
    // finds the device and disables it.
    device_.pdevOEM = platform::Succeeded(hr) ? pdev : nullptr;  // released with the job, however it ends
    if (Answered("EnablePDEV(\"" + Narrow(settings_.printerName) + "\")", hr,
                 (devInfo.flGraphicsCaps & GCAPS_ICM) ? "GCAPS_ICM set" : "GCAPS_ICM not set") &&
        pdev) {
      PrintPage(oem);
      const HRESULT disabled = oem.DisablePDEV(&device_);
      // Cleared before the answer is traced, so that an exception there does not lead to a second
      // DisablePDEV.
      device_.pdevOEM = nullptr;
      Answered("DisablePDEV", disabled);
    }
  }
  // oem_ is cleared before the call, so the destructor does not disable the driver again.
  const HRESULT driverDisabled = std::exchange(oem_, nullptr)->DisableDriver();
  Answered("DisableDriver", driverDisabled);
  report.privatePart = part_;
}

}  // namespace

std::optional<std::string> CheckStoredPrivatePart(const std::vector<std::uint8_t>& stored, std::uint32_t partSize) {
  if (stored.size() < kHeaderBytes)
    return "the stored private DEVMODE part has " + std::to_string(stored.size()) +
           " bytes, fewer than its 12-byte header";
  std::uint32_t stated = 0;
  std::memcpy(&stated, stored.data(), sizeof stated);
  // With a part size of 100, a stated size of 200 needs 100 bytes, a stated 80 needs 80, and a
  // stated 4 still needs the 12 of the header. A stored part of 60 bytes that states 80 is
  // therefore refused.
  const std::uint32_t needed = std::max(kHeaderBytes, std::min(stated, partSize));
  if (stored.size() < needed)
    return "the stored private DEVMODE part says it has " + std::to_string(stated) + " bytes but holds " +
           std::to_string(stored.size());
  return std::nullopt;
}

PrintJobReport RunPrintJob(LoadedPlugin& plugin, const PrintJobSettings& settings, BandSource& page,
                           const SpoolSink& spool, const std::function<void(const std::string&)>& trace) {
  if (!plugin.plugin()) {
    PrintJobReport report;
    report.error = "no plug-in object";
    return report;
  }
  // The host's reference to its helper goes last, however the job ends.
  const auto releaseHelper = [](DriverHelper* h) { h->Release(); };
  const std::unique_ptr<DriverHelper, decltype(releaseHelper)> helper(DriverHelper::Create(spool, settings.copies),
                                                                      releaseHelper);
  // Declared after the helper and so destroyed before it: if the job is left early, the plug-in's
  // teardown still finds the helper alive.
  Job job(settings, page, trace);
  job.Run(*plugin.plugin(), *helper);
  // The object is released before the library is asked whether it can unload and before the
  // helper's references are counted, since a live object may rightly hold both.
  job.Say("Release = " + std::to_string(plugin.ReleasePlugin()));
  job.Say("DllCanUnloadNow = " + HresultText(plugin.CanUnloadNow()));
  // One reference is the host's own, released when this function returns; a higher count means
  // that the plug-in did not give its own back.
  if (helper->references() != 1) job.Problem("the plug-in kept the universal driver's helper");
  if (helper->ranOutOfMemory()) {
    job.report.outOfMemory = true;
    job.Problem("the spool took no more: memory ran out");
  }
  // Decided last, because the checks above can still add a problem.
  job.report.ok = job.report.error.empty();
  // The report is a member of the job, so it would be copied without the explicit move.
  return std::move(job.report);
}

}  // namespace pxprint
