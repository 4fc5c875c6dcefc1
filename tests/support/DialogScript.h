#pragma once
// Answers the toolkit's modal dialogs from a script, so GUI tests never wait
// for a person. Every dialog shown is recorded; one shown beyond the script
// fails the test and is cancelled. Outside any script, the GUI test main
// fails and cancels every dialog.
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class DialogScript : public wxModalDialogHook {
 public:
  struct Seen {
    std::string kind;     // class name of the dialog
    std::string caption;  // its title
    std::string message;  // its message, for message and entry dialogs
  };
  // What a dialog shows, as it is recorded.
  static Seen Describe(wxDialog* dialog);
  // Gets the dialog, may set its text or selection, returns the button id.
  using Step = std::function<int(wxDialog*)>;

  DialogScript();
  ~DialogScript() override;

  DialogScript& Then(Step step);
  DialogScript& Press(int id);                       // wxID_OK, wxID_CANCEL, ...
  DialogScript& EnterText(const std::string& text);  // a text entry dialog, then OK
  DialogScript& Choose(int index);                   // a single-choice dialog, then OK
  // Lets the dialog show as it is and, once it is up, runs `input` (real keys
  // or clicks that answer it from inside its modal loop). A dialog still up
  // seconds later fails the test and is cancelled.
  DialogScript& ShowThen(std::function<void(wxDialog*)> input);

  std::vector<Seen> m_Seen;
  size_t Pending() const { return m_Steps.size(); }
  // True while a script exists: it, not the main's catch-all, judges every
  // dialog shown.
  static bool AnyLive() { return ms_Live > 0; }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  std::deque<Step> m_Steps;
  wxWeakRef<wxDialog> m_Shown;
  std::function<void(wxDialog*)> m_Input;
  wxTimer m_InputTimer;
  wxTimer m_GiveUpTimer;
  static int ms_Live;
};
