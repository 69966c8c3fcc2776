#pragma once

#include <QToolButton>

namespace platform {

// The framework's bevel button: a framed button that shows its caption as text and never takes
// the keyboard focus, so pressing it leaves the focus where it was.
class BevelButton : public QToolButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);
};

} // namespace platform
