#pragma once

#include <QAccessibleWidget>

class vxkey;

// What assistive tools see of a lit key: a checkable button named by the text on its face,
// checked while lit. Its press (and toggle) action presses the key as a click does: it raises
// action(), and the window that holds the key decides what follows (the Run key's window
// toggles it).
class vxkeyAccessible : public QAccessibleWidget {
public:
    explicit vxkeyAccessible(vxkey* key);

    // Makes Qt ask this class for every vxkey; called by each one made.
    static void installFactory();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    vxkey* key() const;
};
