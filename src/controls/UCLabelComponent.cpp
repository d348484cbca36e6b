/*
 * Builds the label on its dwell base with the PauseFirst repeat rule.
 */
#include "controls/UCLabelComponent.h"

TUCLabelComponent::TUCLabelComponent(TComponent* AOwner)
    : DwellLabel(AOwner, lumivox::RepeatRule::PauseFirst)
{
}
