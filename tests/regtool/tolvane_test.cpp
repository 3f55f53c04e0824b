// TOLVANE run as a program against the case's own system profile: its exact
// output for each command word and path, its exit status (always 1), and
// the registration it leaves behind.
#include <gtest/gtest.h>

#include "program_run.h"
#include "wps/class_registry.h"
#include "wps_fixture.h"

namespace {

using agent_test::run_program;

const std::string kUsage = "use i for install and u for uninstall followed by an optional path";
const std::string kWarning = "Warning: the class will register successfully\neven if the WPS doesn't find the DLL.\n\n";
const std::string kInstalled = "WPSAgentRyx successfully registered and WPObject successfully subclassed.\n";
const std::string kInstallFailed = "WPObject NOT successfully subclassed.\n";
const std::string kRemoved = "WPSAgentRyx successfully unregistered.\n";
const std::string kRemoveFailed = "WPSAgentRyx NOT successfully unregistered.\n";
const std::string kRestart = "Please reboot or restart the Workplace Shell.\n";

struct Step {
  std::vector<std::string> args;
  std::string output;
  const char* module;  // the registered module afterwards; nullptr: none
};

class Tolvane : public wps_test::WpsEnvironmentTest {
 protected:
  // The module WPSAgentRyx is registered from, and whether it replaces WPObject.
  std::optional<std::string> registered_module() {
    for (const auto& entry : os2::wps::registered_classes())
      if (entry.class_name == "WPSAgentRyx") return entry.module;
    return std::nullopt;
  }
  bool replaces_wpobject() { return os2::wps::replacement_of("WPObject") == std::optional<std::string>("WPSAgentRyx"); }

  void run_steps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      std::string command;
      for (const auto& arg : step.args) command += " [" + arg + "]";
      SCOPED_TRACE("tolvane" + command);
      auto run = run_program("tolvane", step.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, step.output);
      auto module = registered_module();
      if (step.module) {
        EXPECT_EQ(module, std::optional<std::string>(step.module));
        EXPECT_TRUE(replaces_wpobject());
      } else {
        EXPECT_EQ(module, std::nullopt);
        EXPECT_FALSE(replaces_wpobject());
      }
    }
  }
};

TEST_F(Tolvane, CommandWordsInstallAndRemove) {
  run_steps({
      {{}, kUsage, nullptr},                                     // no warning, no line end
      {{"x"}, kWarning + kUsage, nullptr},
      {{"I"}, kWarning + kUsage, nullptr},                       // only lower case counts
      {{""}, kWarning + kUsage, nullptr},
      {{"u"}, kWarning + kRemoveFailed, nullptr},                // nothing to remove: no restart line
      {{"i"}, kWarning + kInstalled + kRestart, "vintrel"},
      // The registration moves to the new module; the replacement exists already.
      {{"i", "C:\\Other"}, kWarning + kInstallFailed, "C:\\Other\\vintrel"},
      {{"uninstall", "C:\\ignored"}, kWarning + kRemoved + kRestart, nullptr},
      {{"u"}, kWarning + kRemoveFailed, nullptr},
  });
}

TEST_F(Tolvane, PathsGiveTheModuleNameWithOneSeparator) {
  run_steps({
      {{"install", "C:\\X"}, kWarning + kInstalled + kRestart, "C:\\X\\vintrel"},
      {{"u"}, kWarning + kRemoved + kRestart, nullptr},
      {{"i", "C:\\X\\"}, kWarning + kInstalled + kRestart, "C:\\X\\vintrel"},
      {{"u"}, kWarning + kRemoved + kRestart, nullptr},
      {{"i", "D:\\Long Path\\With Spaces"}, kWarning + kInstalled + kRestart, "D:\\Long Path\\With Spaces\\vintrel"},
  });
}

TEST_F(Tolvane, APathTooLongForTheModuleNameIsRefusedOnlyByTheInstall) {
  // path + "\" + "vintrel" + NUL must fit in 520 bytes: 511 characters do, 512 do not.
  std::string fits = "C:\\" + std::string(508, 'p');
  std::string too_long = fits + "q";
  const std::string refused = "The path is too long: the module name must fit in 520 bytes.\n";
  const std::string module = fits + "\\vintrel";
  run_steps({
      {{"i", too_long}, refused, nullptr},
      // The removal and the usage text never use the module name: they run
      // as without the path.
      {{"u", too_long}, kWarning + kRemoveFailed, nullptr},
      {{"x", too_long}, kWarning + kUsage, nullptr},
      {{"i", fits}, kWarning + kInstalled + kRestart, module.c_str()},
      {{"u", too_long}, kWarning + kRemoved + kRestart, nullptr},
  });
}

}  // namespace
