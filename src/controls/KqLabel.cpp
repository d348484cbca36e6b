/*
 * Fixes the repeat rule at construction and sets the label's starting values.
 */
#include "controls/KqLabel.h"

TKqLabel::TKqLabel(TComponent* AOwner) : DwellLabel(AOwner, lumivox::RepeatRule::DwellAgain)
{
  Highlight = true;
  ZoomToFontsize = 0;
}
