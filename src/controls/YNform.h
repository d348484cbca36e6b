#pragma once
#include "controls/UCLabelComponent.h"
#include "platform/vcl/Form.h"

// The dwell switch and dwell time last given to the main window's SetDwell;
// the gaze dialogs give them to their answers each time they are shown.
extern bool GlobalEyeDwell;
extern int GlobalEyePauseToClick;

// The gaze yes/no question: the question across the top, two answers a third
// of the screen high below it, answered by resting the pointer on one (or a
// click). Shown modally: Yes gives mrOk, No (and Escape and the close box)
// mrCancel. The
// caller sets QuestionText, the captions and the fonts before each showing;
// the form lays itself out when it is activated and parks the pointer on the
// question, between the two answers.
class TYNform : public TForm {
public:
  explicit TYNform(TComponent* AOwner);

  TUCLabelComponent* Question = nullptr;
  TUCLabelComponent* YesLabel = nullptr;
  TUCLabelComponent* NoLabel = nullptr;
  WideString QuestionText;

  void FormActivate(TObject* Sender);
  void FormCreate(TObject* Sender);
  // Escape answers No.
  void FormKeyPress(TObject* Sender, char& Key);
  void YesLabelClick(TObject* Sender);
  void NoLabelClick(TObject* Sender);
};

extern TYNform* YNform;

namespace lumivox {
// The look the form file gives every label of the gaze dialogs.
void styleGazeDialogLabel(TUCLabelComponent& Label);
// The gaze dialogs' question row (wrapped, no dwell) and an answer (dwell on,
// a step per hundredth of the dwell), owned by and placed on Form.
TUCLabelComponent* makeGazeQuestion(TForm& Form);
TUCLabelComponent* makeGazeAnswer(TForm& Form, const char* Name, const WideString& Caption,
                                  TNotifyEvent OnClick);
// Places a gaze dialog from the screen's size: p is a third of its height,
// the form stands left of the middle by p and a quarter down, and the pointer
// goes to the middle of the question row.
void placeGazeDialog(TForm& Form, int p);
// Shrinks the question's font one point at a time until its caption, as one
// 8-bit line, is at most three times the form's client width; never below 1.
void fitQuestionFont(TForm& Form, TUCLabelComponent& Question);
} // namespace lumivox
