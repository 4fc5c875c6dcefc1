/*
 * Answers modal dialogs from a queue of steps. Each Enter records what the dialog shows, takes the
 * front step off and returns its button id; with the queue empty it fails the test and cancels.
 * The builders only append steps. ShowThen's step returns wxID_NONE so the dialog really shows,
 * then one timer runs the given input and another cancels a dialog left up. A static count of live
 * scripts tells the test main's catch-all hook to let scripts judge.
 */
#include "tests/support/DialogScript.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "engine/WideText.h"

// The number of scripts now alive; AnyLive is true while it is above zero.
int DialogScript::ms_Live = 0;

DialogScript::DialogScript() {
  ++ms_Live;
  // Registering in the constructor makes the script answer dialogs from the moment it exists.
  Register();
  m_InputTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // m_Shown is a weak reference, so a dialog already closed and destroyed reads as null and its
    // input is skipped.
    if (m_Shown && m_Input) m_Input(m_Shown.get());
  });
  m_GiveUpTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // Gives up only on a dialog still in its modal loop ten seconds after showing; one already
    // answered is left alone.
    if (!m_Shown || !m_Shown->IsModal()) return;
    ADD_FAILURE() << "the dialog shown was not answered by its input";
    m_Shown->EndModal(wxID_CANCEL);
  });
}

DialogScript::~DialogScript() {
  Unregister();
  --ms_Live;
  // Leftover steps mean a dialog that the test expected never appeared.
  EXPECT_TRUE(m_Steps.empty()) << m_Steps.size() << " scripted dialog answers were not used";
}

DialogScript& DialogScript::Then(Step step) {
  m_Steps.push_back(std::move(step));
  return *this;
}

DialogScript& DialogScript::Press(int id) {
  return Then([id](wxDialog*) { return id; });
}

DialogScript& DialogScript::EnterText(const std::string& text) {
  return Then([text](wxDialog* dialog) {
    auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
    EXPECT_NE(entry, nullptr) << "expected a text entry dialog";
    // Cancelling a dialog of the wrong kind ends its modal loop rather than leaving it waiting.
    if (!entry) return static_cast<int>(wxID_CANCEL);
    entry->SetValue(ToWide(text));
    return static_cast<int>(wxID_OK);
  });
}

DialogScript& DialogScript::Choose(int index) {
  return Then([index](wxDialog* dialog) {
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
    EXPECT_NE(choice, nullptr) << "expected a single-choice dialog";
    if (!choice) return static_cast<int>(wxID_CANCEL);
    choice->SetSelection(index);
    return static_cast<int>(wxID_OK);
  });
}

DialogScript& DialogScript::ShowThen(std::function<void(wxDialog*)> input) {
  // Captures this, so the script must outlive the dialog it lets show.
  return Then([this, input](wxDialog* dialog) {
    m_Shown = dialog;
    m_Input = input;
    // The 400 ms delay lets the dialog come up before the input is sent; the 10 s timer is the
    // give-up limit.
    m_InputTimer.StartOnce(400);
    m_GiveUpTimer.StartOnce(10000);
    return static_cast<int>(wxID_NONE);  // the hook's word for "show it"
  });
}

DialogScript::Seen DialogScript::Describe(wxDialog* dialog) {
  Seen seen;
  seen.kind = ToNarrow(dialog->GetClassInfo()->GetClassName());
  seen.caption = ToNarrow(dialog->GetTitle());
  if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) seen.message = ToNarrow(message->GetMessage());
  return seen;
}

int DialogScript::Enter(wxDialog* dialog) {
  const Seen seen = Describe(dialog);
  // Every dialog is recorded, scripted or not.
  m_Seen.push_back(seen);
  if (m_Steps.empty()) {
    ADD_FAILURE() << "unscripted dialog \"" << seen.caption << "\": " << seen.message;
    return wxID_CANCEL;
  }
  // The step is taken off before it runs, so Pending already leaves it out while it works.
  Step step = std::move(m_Steps.front());
  m_Steps.pop_front();
  return step(dialog);
}
