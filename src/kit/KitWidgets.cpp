#include "kit/KitWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

void setTextStyle(QWidget* label, TextStyle style)
{
    Tones::setStyleProperty(label, "textStyle", AppTheme::textStyleName(style));
}

void setUniformMargins(QLayout* layout, int pixels)
{
    layout->setContentsMargins(pixels, pixels, pixels, pixels);
}

QLineEdit* searchLineEdit(const QString& hint, const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->addAction(Icons::icon(IconName::Search), QLineEdit::LeadingPosition);
    return edit;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    return line;
}

QFrame* card(const QList<QWidget*>& content, Tone tone)
{
    auto* frame = new QFrame;
    frame->setProperty("card", true);
    if (tone != Tone::Normal)
        frame->setProperty("tone", Tones::name(tone));
    auto* column = new QVBoxLayout(frame);
    // Inside the rounded border, so that no child paints over the corners.
    setUniformMargins(column, ThemeData::Spacing::extraSmall);
    column->setSpacing(0);
    for (QWidget* widget : content)
        column->addWidget(widget);
    return frame;
}

QScrollArea* scrollingPage(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QLabel* iconLabel(IconName icon, int sizePixels, const QColor& color)
{
    auto* label = new QLabel;
    label->setPixmap(Icons::icon(icon, IconStyle::Outlined, color).pixmap(sizePixels, sizePixels));
    label->setFixedSize(sizePixels, sizePixels);
    return label;
}

QLabel* badge(const QString& text, Tone tone)
{
    auto* label = new QLabel(text);
    label->setProperty("badge", true);
    label->setProperty("tone", Tones::name(tone));
    label->setAlignment(Qt::AlignCenter);
    // A pill keeps the height of one line whatever the row around it does.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace ledrovo
