// The viewer's entries and language: the tool set's language from the
// registry, the requests the entries accept, preview mode's Save and Close,
// the texts in the chosen language, the message forms, and the built
// library's exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_loader.h"
#include "platform/process/process_arguments.h"
#include "platform/registry/registry.h"
#include "platform/modules/string_tables.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "viewer/lang_window.h"
#include "viewer/run_viewer.h"
#include "viewer/setup_language.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_dialog.h"
#include "viewer/viewer_request.h"
#include "viewer/viewer_strings.h"
#include "tool_run.h"
#include "viewer_ui_fixture.h"

namespace viewer::testing {
namespace {

namespace ui = platform::ui;
using platform::RegistryRoot;
using platform::RegistryView;

std::u16string Text(int id) { return ui::GetDlgItemText(ui::input::FrontWindow(), id); }

ViewerRequest Request(int mode, const std::string& path = {}, int saveFlag = 0) {
  ViewerRequest request{};
  request.mode = mode;
  request.saveFlag = saveFlag;
  path.copy(request.path, sizeof request.path - 1);
  return request;
}

class ViewerEntriesTest : public ViewerUiTest {
 protected:
  static void SetLanguage(std::string_view key, std::uint32_t value) {
    ASSERT_EQ(platform::SetRegistryDword(RegistryRoot::LocalMachine, key, "SetupLangID", value, RegistryView::Bits32),
              platform::RegistryStatus::Ok);
  }
};

TEST_F(ViewerEntriesTest, TheSetupLanguageMapsToTheLibrarysLanguages) {
  const struct {
    std::uint32_t value;
    std::uint16_t language;
  } cases[] = {{7, 1031},    {1031, 1031}, {10, 3082}, {1034, 3082}, {12, 1036}, {1036, 1036}, {16, 1040},
               {1040, 1040}, {17, 1041},   {1041, 1041}, {9, 1033},  {1033, 1033}, {3082, 1033}, {0, 1033}};
  for (const auto& c : cases) {
    SetLanguage(kGenericToolsKey, c.value);
    EXPECT_EQ(GetSetupLangId(kGenericToolsKey), c.language) << c.value;
  }
  // Only a DWORD counts; a missing value or key is English.
  ASSERT_EQ(platform::SetRegistryText(RegistryRoot::LocalMachine, kModelToolsKey, "SetupLangID", u"10",
                                      RegistryView::Bits32),
            platform::RegistryStatus::Ok);
  EXPECT_EQ(GetSetupLangId(kModelToolsKey), 1033);
  ASSERT_EQ(platform::DeleteRegistryValue(RegistryRoot::LocalMachine, kModelToolsKey, "SetupLangID",
                                          RegistryView::Bits32),
            platform::RegistryStatus::Ok);
  EXPECT_EQ(GetSetupLangId(kModelToolsKey), 1033);
  EXPECT_EQ(GetSetupLangId("SOFTWARE\\Quorvex\\Nothing here"), 1033);
}

TEST_F(ViewerEntriesTest, EachEntryTakesTheLanguageOfItsOwnToolSet) {
  SetLanguage(kGenericToolsKey, 7);
  SetLanguage(kModelToolsKey, 17);
  ViewerRequest refused = Request(2);
  EXPECT_EQ(PXQuick(&refused), kViewerRefused);
  EXPECT_EQ(LanguageId(), 1031);
  EXPECT_EQ(PXQuick315(&refused), kViewerRefused);
  EXPECT_EQ(LanguageId(), 1041);
}

TEST_F(ViewerEntriesTest, RefusedRequestsShowNothing) {
  // A window would wait for the script, which has no step: a problem.
  for (ViewerRequest request : std::vector<ViewerRequest>{Request(2), Request(-1), Request(kModePreview)}) {
    EXPECT_EQ(RunViewerDialog(&request), kViewerRefused) << request.mode;
  }
  EXPECT_EQ(RunViewerDialog(nullptr), kViewerRefused);
}

TEST_F(ViewerEntriesTest, PreviewSaveAndCloseReturnTheirResultsAndTheSaveState) {
  const std::string path = WriteJob({}, "handed.vlp");
  ViewerRequest save = Request(kModePreview, path, 1);
  script()
      .Then([] {
        EXPECT_EQ(ui::GetWindowText(ui::input::FrontWindow()), u"Quorvex PX FileOutput Preview window");
        EXPECT_EQ(Text(kIdBrowse), u"Save");
        EXPECT_FALSE(ui::IsWindowVisible(ui::GetDlgItem(ui::input::FrontWindow(), kIdSend)));
      })
      .Click(kIdBrowse);
  EXPECT_EQ(RunViewerDialog(&save), ui::IDOK);
  EXPECT_EQ(save.saveFlag, 1);

  ViewerRequest close = Request(kModePreview, path, 1);
  script().Click(ui::IDCANCEL);
  EXPECT_EQ(RunViewerDialog(&close), ui::IDCANCEL);
  EXPECT_EQ(close.saveFlag, 1);

  ViewerRequest notSaving = Request(kModePreview, path, 0);
  script().Click(kIdBrowse);
  EXPECT_EQ(RunViewerDialog(&notSaving), ui::IDOK);
  EXPECT_EQ(notSaving.saveFlag, 0);
}

TEST_F(ViewerEntriesTest, APreviewOfAFileThatCannotBeLoadedClosesAtOnceWithoutAMessage) {
  ViewerRequest request = Request(kModePreview, "C:\\Jobs\\gone.vlp", 1);
  EXPECT_EQ(RunViewerDialog(&request), ui::IDCANCEL);
  EXPECT_EQ(request.saveFlag, 0);
  EXPECT_TRUE(script().messageBoxes().empty());
}

TEST_F(ViewerEntriesTest, ViewerModeHandsBackNoSaveState) {
  platform::SetProcessArguments({"PXQuick.exe", WriteJob({}, "shown.vlp")});
  ViewerRequest request = Request(kModeViewer, {}, 1);
  script().Click(ui::IDCANCEL);
  EXPECT_EQ(RunViewerDialog(&request), ui::IDCANCEL);
  EXPECT_EQ(request.saveFlag, 0);
}

TEST_F(ViewerEntriesTest, TheDialogSpeaksTheToolSetsLanguage) {
  SetLanguage(kModelToolsKey, 17);
  // The texts pass through the machine's ANSI code page: a Japanese system's.
  ASSERT_TRUE(platform::SetAnsiCodePage(932));
  ViewerRequest request = Request(kModePreview, WriteJob({.copies = 2}, "jp.vlp"));
  script()
      .Then([] {
        EXPECT_EQ(Text(ui::IDCANCEL), u"閉じる");
        EXPECT_EQ(Text(kIdJobNameLabel), u"ジョブ名:");
        EXPECT_EQ(Text(kIdBrowse), u"保存");
        EXPECT_EQ(Text(kIdPrintField), u"2 枚");
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(PXQuick315(&request), ui::IDCANCEL);
}

// A job printed once or twice, as the viewer shows it: the double-printing
// setting and the colour ink use (1,000,000 dots x 45 pl, twice when
// printed twice, + 0.03 cc).
struct InkCase {
  bool doublePrint;
  std::u16string doubleText, inkText;
};

// Opens a colour-only job with 1,000,000 colour dots as px-viewer does (the
// generic tool set's entry, the file on the command line) and checks its
// texts against the case.
void ShowAndCheck(platform::testing::UiScript& script, const InkCase& c, std::u16string_view jobNameLabel) {
  SCOPED_TRACE(c.doublePrint);
  platform::SetProcessArguments(
      {"PXQuick.exe", WriteJob({.letter = 'B', .colorDots = 1'000'000, .doublePrint = c.doublePrint}, "ink.vlp")});
  ViewerRequest request = Request(kModeViewer);
  script
      .Then([&] {
        EXPECT_EQ(Text(kIdJobNameLabel), jobNameLabel);
        EXPECT_EQ(Text(kIdDoublePrintField), c.doubleText);
        EXPECT_EQ(Text(kIdInkField), c.inkText);
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(PXQuick(&request), ui::IDCANCEL);
}

// The README's one step that makes the machine Japanese, run as its words
// stand (on the test's root), then the viewer: its labels, its settings and
// its ink figures.
TEST_F(ViewerEntriesTest, TheReadmesJapaneseMachineShowsTheViewerInJapanese) {
  std::ifstream readme(std::string(PX_SOURCE_FOLDER) + "/README.md");
  std::vector<std::string> words;
  for (std::string line; words.empty() && std::getline(readme, line);) {
    if (line.rfind("    ", 0) != 0 || line.find("px-reg") == std::string::npos ||
        line.find(" language ") == std::string::npos)
      continue;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  ASSERT_FALSE(words.empty()) << "the README shows no px-reg language command";
  ASSERT_NE(words[0].find("px-reg"), std::string::npos) << words[0];
  // The README's machine is the test's own: the one its --root names, or
  // the one of the variable the README sets before.
  std::vector<std::string> args(words.begin() + 1, words.end());
  const auto root = std::find(args.begin(), args.end(), "--root");
  if (root == args.end())
    args.insert(args.begin(), {"--root", platform::SystemRoot().string()});
  else if (root + 1 != args.end())
    root[1] = platform::SystemRoot().string();
  const px::testing::ToolRun run = px::testing::RunTool("px-reg", args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  for (const InkCase& c : {InkCase{false, u"オフ", u"0.07 cc"}, InkCase{true, u"オン", u"0.12 cc"}})
    ShowAndCheck(script(), c, u"ジョブ名:");
}

// Japanese texts on a machine that keeps the Western code page: the labels,
// which the window takes as the table holds them, stay whole, and a job
// printed once is not taken for one printed twice although its settings'
// texts, which pass through the code page, cannot be told apart there.
TEST_F(ViewerEntriesTest, OnAWesternCodePageTheLabelsStayWholeAndTheInkIsNotDoubled) {
  SetLanguage(kGenericToolsKey, 1041);
  ASSERT_EQ(platform::AnsiCodePage(), 1252u);
  for (const InkCase& c : {InkCase{false, u"??", u"0.07 cc"}, InkCase{true, u"??", u"0.12 cc"}})
    ShowAndCheck(script(), c, u"ジョブ名:");
}

TEST_F(ViewerEntriesTest, EveryLanguageHasEveryText) {
  char16_t english[kLangStringUnits];
  char16_t other[kLangStringUnits];
  for (std::uint16_t language : {1031, 1036, 1040, 1041, 3082}) {
    for (int id = 101; id <= 570; ++id) {
      const bool inEnglish = FindLangStringResource(id, 1033, english) == 0;
      EXPECT_EQ(FindLangStringResource(id, language, other) == 0, inEnglish) << language << " " << id;
    }
  }
  // No other language is tried for one that is missing.
  EXPECT_EQ(FindLangStringResource(kStrClose, 1043, other), kStringMissing);
  EXPECT_EQ(FindLangStringResource(526, 1033, other), kStringMissing);
}

TEST_F(ViewerEntriesTest, MessageForms) {
  const struct {
    int code;
    const char16_t* detail;
    const char16_t* shown;
  } cases[] = {
      {-6, u"", u"Save (-6)"},
      {-6, u"line 3", u"Save (-6)\n(line 3)"},
      {0, u"", u"Save"},
      {0, u"line 3", u"Save\n(line 3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLangMessage(u"Save", c.code, c.detail), c.shown);
  script().Answer(ui::IDOK);
  EXPECT_EQ(LangMessageBox({}, kStrSave, 0), 0);
  EXPECT_EQ(LangMessageBox({}, 526, 5), kStringMissing);  // nothing shown
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text, u"Save");
  EXPECT_EQ(script().messageBoxes()[0].caption, u"PX File Viewer");
  EXPECT_EQ(SetLangWindowText({}, kStrSave), kWindowMissing);
}

TEST_F(ViewerEntriesTest, TheLibraryExportsTheTwoEntriesByTheirDecoratedNames) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  platform::LoadedLibrary library = platform::LoadLibraryFrom(program.parent_path().string(), "PXQDlg.dll");
  ASSERT_TRUE(library.loaded());
  const auto generic = library.FindExportAs<PXQuickEntry>("_PXQuick@4");
  const auto model = library.FindExportAs<PXQuickEntry>("_PXQuick315@4");
  ASSERT_NE(generic, nullptr);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(library.FindExport("RunViewerDialog"), nullptr);
  EXPECT_EQ(library.FindExport("_ZN6viewer15RunViewerDialogEP13ViewerRequest"), nullptr);
  ViewerRequest refused = Request(2);
  EXPECT_EQ(generic(&refused), kViewerRefused);
  ViewerRequest emptyPath = Request(kModePreview);
  EXPECT_EQ(model(&emptyPath), kViewerRefused);
}

}  // namespace
}  // namespace viewer::testing
