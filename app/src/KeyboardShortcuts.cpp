#include "KeyboardShortcuts.h"

#include "tessarine/util/Log.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace tessarine {

namespace {

// Text inputs and editors, and anything inside them (a field's own handles).
// Items are followed up their visual parents, other objects up their owners.
bool focusIsInTextField()
{
    for (QObject *o = QGuiApplication::focusObject(); o;) {
        if (o->inherits("QQuickTextInput") || o->inherits("QQuickTextEdit"))
            return true;
        auto *item = qobject_cast<QQuickItem *>(o);
        o = item && item->parentItem() ? item->parentItem() : o->parent();
    }
    return false;
}

} // namespace

KeyboardShortcuts::KeyboardShortcuts(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool KeyboardShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // The same press is delivered to the window and then to the item: act on
    // the window's delivery only.
    if (!watched->isWindowType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    constexpr Qt::KeyboardModifiers kModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    ReaderShortcuts::Situation situation;
    situation.screenActive = m_screenActive;
    situation.onMainPage = m_onMainPage;
    situation.inTextField = focusIsInTextField();
    situation.modifierHeld = (key->modifiers() & kModifiers) != 0;
    situation.onlyShiftHeld = (key->modifiers() & kModifiers) == Qt::ShiftModifier;
    situation.autoRepeat = key->isAutoRepeat();
    situation.splitView = m_splitView;
    const ReaderShortcuts::Action action = ReaderShortcuts::actionFor(key->key(), situation);
    if (action == ReaderShortcuts::Action::None)
        return false;
    logLine(ReaderShortcuts::traceLine(action));
    emit triggered(int(action));
    return true;
}

} // namespace tessarine
