// The installer's texts: exactly the language asked for, the same primary
// language, or English.
#include "installer_strings.h"

#include <gtest/gtest.h>

#include "install_codes.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace install {
namespace {

class InstallerStringsTest : public platform::testing::PlatformTest {
 protected:
  InstallerStringsTest() { platform::OverrideModuleFolder(kInstallerModule, PX_BIN_FOLDER); }
};

TEST_F(InstallerStringsTest, EachLanguageHasItsTextsAndOthersFallBack) {
  struct Case {
    unsigned language;
    std::u16string failed;  // string 503
  };
  const Case cases[] = {
      {1031, u"Installation des PX-315 Treiber schlug fehl."},
      {1033, u"Failed to install PX-315 Printer Driver."},
      {1034, u"Fallido para instalar al manejador de la impresora PX-315."},
      {3082, u"Fallido para instalar al manejador de la impresora PX-315."},  // Spanish of another sublanguage
      {1036, u"Echec d'installation du driver d'impression PX-315."},
      {1040, u"Installazione Driver PX-315 fallita."},
      {1041, u"PX-315プリンタドライバをインストールできませんでした。"},
      {2052, u"Failed to install PX-315 Printer Driver."},  // no Chinese table: English
      {0, u"Failed to install PX-315 Printer Driver."},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadInstallerString(kStringInstallFailed, c.language), c.failed) << c.language;
  EXPECT_EQ(LoadInstallerString(kStringCopyingFiles, 1041), u"ファイルをコピーしています");
  EXPECT_EQ(LoadInstallerString(kStringVersionMenu, 1041), u"ﾊﾞｰｼﾞｮﾝ(&A)...");
  // Without the fall-back, a language the table does not hold has no text.
  EXPECT_EQ(LoadStringForLanguage(kStringInstallFailed, 3082), u"");
  EXPECT_EQ(LoadInstallerString(999, 1033), u"");
}

// Every code is in the table once, and shows the lines of its kind.
TEST_F(InstallerStringsTest, EveryCodeHasItsBoxLines) {
  for (const InstallErrorInfo& info : InstallErrorTable()) {
    if (info.code == kInstallOk) continue;
    const bool checkFailure = info.code >= kSystemMinorUnknown;
    EXPECT_EQ(info.secondLine != 0, !checkFailure) << info.name;
    EXPECT_FALSE(LoadInstallerString(info.firstLine, 1033).empty()) << info.name;
  }
  EXPECT_EQ(DescribeInstallError(kSourceFolderUnreadable).firstLine, kStringLibrariesMissing);
  EXPECT_EQ(DescribeInstallError(kSystemTooOld).firstLine, kStringSystemUnsupported);
  EXPECT_EQ(DescribeInstallError(-99).firstLine, kStringInstallFailed);
}

}  // namespace
}  // namespace install
