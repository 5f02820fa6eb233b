#include "gui/ui/Tone.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace ledrovo
{

namespace Tones
{

QString name(Tone tone)
{
    switch (tone) {
    case Tone::Normal:
        return QStringLiteral("normal");
    case Tone::Success:
        return QStringLiteral("success");
    case Tone::Warning:
        return QStringLiteral("warning");
    case Tone::Danger:
        return QStringLiteral("danger");
    }
    return QStringLiteral("normal");
}

void apply(QWidget* widget, Tone tone)
{
    setStyleProperty(widget, "tone", name(tone));
}

void setStyleProperty(QWidget* widget, const char* property, const QVariant& value)
{
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    // Style sheets read dynamic properties only when a widget is polished. One not polished yet will be when it
    // is first shown: polishing it here would only style it twice (a style sheet's rules are matched again).
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setGround(QWidget* widget, const QString& ground)
{
    const auto mark = [&ground](QWidget* marked) { setStyleProperty(marked, "ground", ground); };
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
        mark(widget);
    for (QLabel* label : widget->findChildren<QLabel*>())
        mark(label);
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        mark(button);
}

} // namespace Tones

} // namespace ledrovo
