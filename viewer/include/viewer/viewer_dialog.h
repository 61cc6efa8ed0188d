// CViewerDlg: the viewer's window. It loads one print-data file at a time,
// shows the job's settings on the left and the preview of the platen with
// rulers on the right, and offers Send, Browse and Close; in preview mode
// Browse becomes Save and Send is hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "viewer/vlp_file.h"

namespace viewer {

// The dialog's modes: the viewer, and the preview of a handed-over file.
inline constexpr int kModeViewer = 0;
inline constexpr int kModePreview = 1;

// Longest path kept from a request, in bytes (without the terminating zero).
inline constexpr std::size_t kMaxRequestPath = 259;

// What a job's ink use shows: "%4.2f cc" of dots x 45 picolitres (twice
// with double printing) plus 0.03 cc; "0.00 cc" without dots.
std::string InkUseText(std::uint32_t dots, bool doubled);

// The media colour shown for a job's media colour text (lower-cased), and
// its swatch colour.
struct MediaColor {
  int nameId;
  platform::ui::ColorRef color;
};
MediaColor MediaColorOf(std::string_view mediaColorText);

class CViewerDlg : public platform::ui::Dialog {
 public:
  CViewerDlg();
  ~CViewerDlg() override;

  void SetMode(int mode) { mode_ = mode; }
  // Keeps at most kMaxRequestPath bytes of `path`.
  void SetRequestPath(std::string_view path);
  void SetSaveState(int flag) { saveState_ = flag; }
  // The state of the hidden "Save to File" box when the dialog closed.
  int saveState() const { return saveState_; }

  // Loads a file: true when it was loaded. A file that fails keeps the one
  // shown before, whose texts are shown again; with none shown, the Send
  // button's text and the caption stay empty. In viewer mode the user is
  // told why.
  bool LoadPrintFile(const std::string& path, int showWhite, bool newFile);

  // What is shown (tests).
  const CVlpFile* file() const { return file_.get(); }
  int jobKind() const { return jobKind_; }
  platform::ui::ColorRef mediaColor() const { return mediaColor_; }
  platform::ui::ColorRef backgroundColor() const { return backgroundColor_; }
  const std::string& currentPath() const { return currentPath_; }
  platform::ui::IconHandle icon() const { return icon_; }
  // The preview's rectangle at the last paint; empty when none was drawn.
  const platform::ui::Rect& previewRect() const { return previewRect_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter does not close the viewer
  bool PreTranslateMessage(platform::ui::Message& message) override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void InitTexts();
  void FillInfoFields();
  void ApplyMediaColor();
  void RerenderPreview();
  void ClearInfoTexts();
  void SetInfo(int id, std::string_view ansiText);
  void Invalidate();
  bool LoadChosenFile(const std::string& path);

  void OnBrowse();
  void OnSend();
  void OnChange();
  void OnShowWhite();
  void OnShowHighlight();
  void OnPlane(int id);
  void OnTimer(std::uintptr_t id);
  platform::ui::LResult OnPaint(const platform::ui::Message& message);
  platform::ui::LResult OnSysCommand(const platform::ui::Message& message);
  platform::ui::LResult OnQueryDragIcon(const platform::ui::Message& message);
  platform::ui::LResult OnDropFiles(const platform::ui::Message& message);
  platform::ui::LResult OnSize(const platform::ui::Message& message);
  platform::ui::LResult OnDestroy(const platform::ui::Message& message);
  platform::ui::LResult OnActivateApp(const platform::ui::Message& message);

  static const platform::ui::MessageMap kMessages;

  int saveState_ = 0;
  int showWhite_ = 0;
  int showHighlight_ = 0;
  platform::ui::IconHandle icon_;
  std::unique_ptr<CVlpFile> file_;
  platform::ui::Image preview_;  // the file's preview pixels as a picture
  std::uint64_t resizeTicks_ = 0;
  std::string requestPath_;
  int mode_ = kModeViewer;
  int jobKind_ = 0;
  platform::ui::ColorRef mediaColor_ = 0xFFFFFF;
  platform::ui::ColorRef backgroundColor_ = 0;
  std::string currentPath_;
  std::u16string info_[21];
  platform::ui::Rect previewRect_;
};

}  // namespace viewer
