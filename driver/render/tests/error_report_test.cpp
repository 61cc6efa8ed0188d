// The error reporter: codes to messages by language, the code appended, the
// English fall-back, and the message box of systems before version 6.
#include "report/error_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/message_box.h"

namespace render {
namespace {

// Feeds codes to the reporter and compares the texts that reach the user. The fixture sets system
// version 5.1, below 6, so messages go to message boxes, which a UI script records. SetLanguage()
// writes the setup language the reporter reads, and Shown() runs one code and returns the box
// texts. The later tests write small string tables into the test's root folder and point the
// module there, which replaces the shipped texts.
constexpr const char* kToolsKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

class ErrorReportTest : public platform::testing::PlatformTest {
 protected:
  ErrorReportTest() {
    platform::OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
    platform::SetSystemVersion({5, 1});
  }
  ~ErrorReportTest() override { platform::ClearModuleOverrides(); }

  // The value goes into the 32-bit registry view, so the reporter has to read that same view. A
  // failed ASSERT leaves only this helper, not the calling test.
  void SetLanguage(std::uint32_t id) {
    ASSERT_EQ(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", id,
                                         platform::RegistryView::Bits32),
              platform::RegistryStatus::Ok);
  }

  // The texts of the message boxes VLLog shows for `code`.
  std::vector<std::u16string> Shown(std::int32_t code) {
    // The script has to exist before VLLog runs, or the box would not be recorded.
    platform::testing::UiScript script;
    VLLog(code);
    std::vector<std::u16string> texts;
    for (const auto& box : script.messageBoxes()) {
      EXPECT_EQ(box.caption, u"PX-315");
      EXPECT_EQ(box.type, platform::ui::MB_SYSTEMMODAL | platform::ui::MB_ICONERROR);
      texts.push_back(box.text);
    }
    script.TakeProblems();
    return texts;
  }
};

TEST_F(ErrorReportTest, CodesBecomeTheirMessagesInTheSetupLanguage) {
  struct Case {
    // A bare primary language and a full identifier select the same texts: 1031 is 0x407, whose
    // low byte is 7, and both give German.
    std::int32_t setupLanguage;  // 0: no value
    // The last row is the smallest 32-bit value, written as a subtraction because 2147483648 does
    // not fit an int literal.
    std::int32_t code;
    const char16_t* text;
  } cases[] = {
      {7, -5, u"Einige der Drucker Treiber Dateien fehlen. Bitte Neu Installieren.(-5)"},
      {0, -422, u"Platen Size Error(-422)"},
      {1033, -1000, u"Internal Error(-1000)"},
      {1036, -4, u"Echec ouverture fichier.(-4)"},
      {12, -492, u"Echec ouverture fichier.(-492)"},
      {10, -401, u"Error de Spooler(-401)"},
      {1040, -475, u"Stampante scollegata(-475)"},
      {16, -470, u"Stampante scollegata(-470)"},
      {1031, -469, u"Interner Fehler.(-469)"},
      {17, -493, u"Printer Disconnected(-493)"},
      {1041, -712, u"Some of Printer Driver files are missing.\nPlease reinstall.(-712)"},
      {9, -2, u"Internal Error(-2)"},           // a language the plug-in lacks: English
      {0, -2147483647 - 1, u"Internal Error(-2147483648)"},
  };
  for (const Case& c : cases) {
    // The value outlives a pass, so a row with 0 must delete it: otherwise the second row would
    // still find the 7 of the first and answer in German.
    if (c.setupLanguage) SetLanguage(static_cast<std::uint32_t>(c.setupLanguage));
    else platform::DeleteRegistryValue(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID");
    const auto texts = Shown(c.code);
    ASSERT_EQ(texts.size(), 1u) << c.code;
    EXPECT_EQ(texts[0], c.text) << c.code << " in " << c.setupLanguage;
  }
}

TEST_F(ErrorReportTest, MultiPassWarningHasNoCode) {
  SetLanguage(1041);
  const auto texts = Shown(-499);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].substr(0, 5), u"マルチパス");
  EXPECT_EQ(texts[0].find(u"(-499)"), std::u16string::npos);
}

TEST_F(ErrorReportTest, NothingForSuccessCodes) {
  EXPECT_TRUE(Shown(0).empty());
  EXPECT_TRUE(Shown(5).empty());
}

TEST_F(ErrorReportTest, MissingStringFallsBackToEnglish) {
  // A German table without message 202.
  std::ofstream(root() / "K315Uni.1031.strings") << "201 Datei öffnen fehlgeschlagen.\n";
  // Language 7 leads to table 1031, which has only message 201, so 202 comes from this English
  // table. Message 204 is in neither, which gives -100.
  std::ofstream(root() / "K315Uni.1033.strings") << "202 Platen Size Error\n";
  platform::OverrideModuleFolder("K315Uni.dll", root().string());
  SetLanguage(7);
  EXPECT_EQ(Shown(-422), std::vector<std::u16string>{u"Platen Size Error(-422)"});
  EXPECT_EQ(ShowErrorMessage(ErrorMessageId::SpoolerError, 1031, -401), -100) << "in neither language";
}

TEST_F(ErrorReportTest, CodeIsAppendedOnlyWhenItFits) {
  struct Case {
    std::size_t length;
    std::int32_t code;
    // Two limits apply. A text of 193 takes "(-5)" and reaches 197, while one of 194 gets no code
    // although 198 would be below 200. The total counts too: 193 and 10 make 203, too long, but
    // 190 and 9 make 199, which leaves room for the NUL.
    bool appended;
  } cases[] = {{193, -5, true}, {194, -5, false}, {193, -1000000, false}, {190, -100000, true}};
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the table is complete before it
    // is read.
    std::ofstream(root() / "K315Uni.1033.strings") << "205 " << std::string(c.length, 'x') << "\n";
    platform::OverrideModuleFolder("K315Uni.dll", root().string());
    const std::u16string text = ErrorMessageText(ErrorMessageId::InternalError, 1033, c.code);
    const std::u16string code = platform::Utf8ToUtf16("(" + std::to_string(c.code) + ")").value();
    EXPECT_EQ(text, std::u16string(c.length, u'x') + (c.appended ? code : u"")) << c.length << " " << c.code;
    EXPECT_LT(text.size(), 200u);
  }
}

}  // namespace
}  // namespace render
