#pragma once

// The keyboard on a screen: text typed key by key into whatever has the focus (Arabic included, which QTest's
// keyClicks cannot send), and where Tab goes: the controls it stops at, from the focused one until it comes round.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace ledrovo::testing
{

// Types `text` one key at a time into the focused control, as a keyboard would: the focus may move on the way.
inline void typeIntoFocus(const QString& text)
{
    for (const QChar character : text) {
        const Qt::Key key = character == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(character), Qt::NoModifier);
    }
}

// The object names of the controls Tab stops at, from the focused one round to it again.
inline QStringList tabStops()
{
    QStringList stops;
    const QWidget* start = QApplication::focusWidget();
    for (int step = 0; step < 80 && QApplication::focusWidget(); ++step) {
        stops << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
    }
    return stops;
}

// Whether `names` come in this order among `stops`.
inline bool comeInOrder(const QStringList& stops, const QStringList& names)
{
    qsizetype from = 0;
    for (const QString& name : names) {
        from = stops.indexOf(name, from);
        if (from < 0)
            return false;
    }
    return true;
}

} // namespace ledrovo::testing
