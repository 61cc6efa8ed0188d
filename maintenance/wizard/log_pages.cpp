// The Get Log pages and the progress dialog.
#include "wizard/log_pages.h"

#include "app/maint_texts.h"
#include "app/maintenance_app.h"
#include "log/log_collector.h"
#include "maintenance/maint_codes.h"
#include "platform/machine/machine_facts.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/message_map.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/window.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Lets the user choose a folder and type two notes, collects the log into that folder and then
// shows where it was saved. Next on the first page runs the whole collection before the wizard
// moves on; a negative result shows a message and keeps the user there. While the collector works,
// it reports steps and asks about cancelling through a small adapter around the modeless dialog.
// The saved path reaches the second page through the sheet, and Next there returns to the main
// page.
constexpr int kFolderEdit = 1022;
constexpr int kBrowseButton = 1023;
constexpr int kCustomerEdit = 1024;
constexpr int kCommentEdit = 1025;
constexpr int kProgressSteps = 20;
constexpr unsigned kBackNext = ui::PSWIZB_BACK | ui::PSWIZB_NEXT;
constexpr std::size_t kDisplayBreak = 60;

// The progress dialog's bar and its Esc for the collection.
class PageProgress final : public CollectProgress {
 public:
  explicit PageProgress(const CLogProgDlg& dialog) : dialog_(dialog) {}
  void Step() override {
    // The dialog may have failed to open; the collection then runs on without a bar.
    if (dialog_.hwnd()) dialog_.progress().DeltaPos(1);
  }
  bool Cancelled() override { return dialog_.cancelRequested(); }

 private:
  const CLogProgDlg& dialog_;
};

int SelectInitialFolder(ui::Hwnd dialog, unsigned message, ui::LParam, ui::LParam data) {
  const auto* folder = reinterpret_cast<const std::u16string*>(data);
  if (message == ui::BFFM_INITIALIZED && folder && !folder->empty())
    ui::SendMessage(dialog, ui::BFFM_SETSELECTIONW, 1, reinterpret_cast<ui::LParam>(folder->c_str()));
  return 0;
}

}  // namespace

// The progress dialog ------------------------------------------------------

CLogProgDlg::CLogProgDlg() : Dialog(LogProgressTemplate()) {}
CLogProgDlg::~CLogProgDlg() { DestroyWindow(); }

bool CLogProgDlg::OnInitDialog() {
  const bool focus = Dialog::OnInitDialog();
  SetTextById(Item(1106), 132);
  return focus;
}

// The first page -----------------------------------------------------------

CLog1Page::CLog1Page(CKeloSheet& sheet) : CWizardPage(sheet, LogPageTemplate(1), &kMessages, {0, 1084, 0}) {}

void CLog1Page::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kFolderEdit, folder_);
  dx.Text(kCustomerEdit, customer_);
  dx.Text(kCommentEdit, comment_);
}

// Next stays off until a folder is chosen, as the collection needs one.
void CLog1Page::PostFolderButtons() { PostButtons(folder_.empty() ? ui::PSWIZB_BACK : kBackNext); }

void CLog1Page::EnableInputs(bool enable) {
  EnableItem(kBrowseButton, enable);
  EnableItem(kCustomerEdit, enable);
  EnableItem(kCommentEdit, enable);
  // Cancel belongs to the sheet and not to this page, so it is looked up in the sheet's window.
  ui::EnableWindow(ui::GetDlgItem(kelo().hwnd(), ui::IDCANCEL), enable);
}

bool CLog1Page::OnSetActive() {
  PostFolderButtons();
  static constexpr PageText kTexts[] = {{1080, 186}, {1081, 187}, {1101, 199}, {1084, 206},
                                        {1082, 188}, {1083, 189}, {1023, 190}};
  SetTexts(kTexts);
  UpdateData(false);
  busy_ = false;
  browsing_ = false;
  return CWizardPage::OnSetActive();
}

// Disabling the button does not stop every way to close the sheet, so closing is also refused
// while a collection or the folder browser is running.
bool CLog1Page::OnQueryCancel() { return !busy_ && !browsing_; }

ui::LResult CLog1Page::OnWizardBack() { return kMainPageId; }

void CLog1Page::OnBrowse() {
  // Reads the typed customer and comment first; otherwise the UpdateData(false) after a choice
  // would write the old strings over them.
  UpdateData(true);
  PostButtons(0);
  EnableInputs(false);
  browsing_ = true;
  ui::FolderRequest request;
  request.owner = hwnd();
  request.title = u"PX-315 Maintenance";
  request.callback = &SelectInitialFolder;
  request.callbackData = reinterpret_cast<ui::LParam>(&folder_);
  if (const auto chosen = ui::BrowseForFolder(request)) {
    folder_ = *chosen;
    PostButtons(kBackNext);
    UpdateData(false);
  }
  EnableInputs(true);
  PostFolderButtons();
  browsing_ = false;
}

ui::LResult CLog1Page::OnWizardNext() {
  UpdateData(true);
  // An empty folder counts as failure -1 without starting a collection, and takes the same message
  // path as a failed one.
  const std::int32_t result = folder_.empty() ? -1 : Collect();
  // 0 lets the wizard go on to the next page; -1 keeps it on this one.
  if (result >= 0) return 0;
  ShowCollectError(result);
  PostButtons(kBackNext);
  return -1;
}

std::int32_t CLog1Page::Collect() {
  CMaintenanceApp& app = TheApp();
  // The collector is given the application and not the sheet, so the chosen printer's name is set
  // there before the collector is built.
  app.SetPrinterName(kelo().GetPrinterName());
  PostButtons(0);
  EnableInputs(false);
  CLogProgDlg progressDialog;
  if (progressDialog.Create(hwnd())) {
    progressDialog.progress().SetRange(0, kProgressSteps);
    progressDialog.progress().SetPos(0);
  }
  // The adapter keeps a reference to the dialog, so the dialog must be declared first and outlive
  // it.
  PageProgress progress(progressDialog);
  CLogCollector collector(app, progress);
  busy_ = true;
  const std::int32_t result = collector.Collect(FromUiText(folder_), platform::WideToSystemAnsi(customer_),
                                                platform::WideToSystemAnsi(comment_));
  busy_ = false;
  // Only a successful run replaces the path on the sheet; after a failure or a stop the earlier
  // one stays.
  if (result >= 0) kelo().SetLogFilePath(collector.filePath());
  progressDialog.DestroyWindow();
  PostButtons(kBackNext);
  EnableInputs(true);
  return result;
}

void CLog1Page::ShowCollectError(std::int32_t code) {
  if (code >= 0) return;
  // A code without a message, marked by 0, is passed over silently; Next still stays on the page.
  if (const std::uint16_t message = CollectMessageFor(code); message != 0) ErrorBoxById(message, code);
}

const ui::MessageMap CLog1Page::kMessages = {ui::MapCommand(kBrowseButton, &CLog1Page::OnBrowse)};

// The second page ----------------------------------------------------------

CLog2Page::CLog2Page(CKeloSheet& sheet) : CWizardPage(sheet, LogPageTemplate(2), nullptr, {0, 0, 0}) {}

std::string CLog2Page::DisplayPath(const std::string& path) {
  std::string shown = path;
  // The limit is the length of the original path, while the blanks go into the growing copy: 130
  // characters get blanks at 60 and 120, giving runs of 60, 59 and 11.
  for (std::size_t at = kDisplayBreak; at < path.size(); at += kDisplayBreak) shown.insert(at, 1, ' ');
  return shown;
}

bool CLog2Page::OnSetActive() {
  PostButtons(kBackNext);
  const std::string path = kelo().GetLogFilePath();
  SetTextWithPrefix(Item(1042), 106, ToUiText(DisplayPath(path)));
  // Show the user the folder that holds the file: its drive and directory.
  const std::size_t lastSeparator = path.find_last_of('\\');
  // Uses the stored path, as the shown one may hold added blanks. The closing backslash is kept,
  // so a file directly on a drive gives "C:\" and not "C:".
  if (lastSeparator != std::string::npos) ui::ShellOpenFolder(std::string_view(path).substr(0, lastSeparator + 1));
  return CWizardPage::OnSetActive();
}

ui::LResult CLog2Page::OnWizardNext() { return kMainPageId; }

}  // namespace maint
