/*
 * Sets up the bevel button with a text-only caption and no keyboard focus.
 */
#include "platform/BevelButton.h"

namespace platform {

BevelButton::BevelButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace platform
