#include "app/vxkeyAccessible.h"

#include "app/vxkey.h"

namespace {

QAccessibleInterface* makeFor(const QString& /*className*/, QObject* object)
{
    auto* key = qobject_cast<vxkey*>(object);
    return key ? new vxkeyAccessible(key) : nullptr;
}

bool isPress(const QString& actionName)
{
    return actionName == QAccessibleActionInterface::pressAction() ||
           actionName == QAccessibleActionInterface::toggleAction();
}

} // namespace

vxkeyAccessible::vxkeyAccessible(vxkey* key)
    : QAccessibleWidget(key, QAccessible::Button)
{
}

// Qt keeps a factory once, however often it is installed.
void vxkeyAccessible::installFactory()
{
    QAccessible::installFactory(makeFor);
}

vxkey* vxkeyAccessible::key() const
{
    return static_cast<vxkey*>(widget());
}

// A name set on the widget wins, as for Qt's own buttons; else the text on the face.
QString vxkeyAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && key()->accessibleName().isEmpty())
        return key()->shownText();
    return QAccessibleWidget::text(type);
}

QAccessible::State vxkeyAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = key()->lit;
    return state;
}

QStringList vxkeyAccessible::actionNames() const
{
    return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
}

void vxkeyAccessible::doAction(const QString& actionName)
{
    if (isPress(actionName))
        key()->press();
    else
        QAccessibleWidget::doAction(actionName);
}
