// The main of every GUI test binary: one toolkit for the whole run, asserts,
// error logs and modal dialogs nobody scripted that fail the test instead of
// waiting for a person.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include "editor/App.h"
#include "editor/BackgroundColour.h"
#include "editor/WxUserPrompt.h"
#include "engine/WideText.h"
#include "tests/support/DialogScript.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(ToNarrow(file).c_str(), line)
      << "wx assertion in " << ToNarrow(func) << ": " << ToNarrow(cond) << " " << ToNarrow(msg);
}

// Errors that the toolkit would show in a dialog fail the test instead.
class FailingLog : public wxLogStderr {
 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    wxLogStderr::DoLogRecord(level, msg, info);
    if (level <= wxLOG_Error) ADD_FAILURE() << "wx error logged: " << ToNarrow(msg);
  }
};

// A modal dialog shown while no script is there to answer it (in a fixture's
// set-up, say) would wait until the run's time-out: it fails the running test
// with what it says and is cancelled before it shows.
class UnscriptedDialogs : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (DialogScript::AnyLive()) return wxID_NONE;
    const DialogScript::Seen shown = DialogScript::Describe(dialog);
    const std::string seen = "a " + shown.kind + " no test answers: \"" + shown.caption + "\": " + shown.message;
    // Also on standard error: a fixture may be capturing standard output,
    // where the test's failure is printed.
    std::cerr << seen << std::endl;
    ADD_FAILURE() << seen;
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

class ToolkitEnvironment : public testing::Environment {
 public:
  ToolkitEnvironment(int argc, char** argv) : m_Argc(argc), m_Argv(argv) {}
  void SetUp() override {
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new Torvane_Labs::_wxApp());
    ASSERT_TRUE(wxEntryStart(m_Argc, m_Argv)) << "the toolkit could not start: is there a display?";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    RegisterCanvasFont();  // as the program does, so that labels measure as they do there
    wxSetAssertHandler(&FailOnAssert);
    m_Unscripted.Register();  // first, so that every script registered later comes before it
    delete wxLog::SetActiveTarget(new FailingLog());
    SetUserPrompt(&m_Prompt);
    InstallBackgroundColour();
  }
  void TearDown() override {
    SetUserPrompt(nullptr);
    m_Unscripted.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
  }

 private:
  int m_Argc;
  char** m_Argv;
  WxUserPrompt m_Prompt;
  UnscriptedDialogs m_Unscripted;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new ToolkitEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}
