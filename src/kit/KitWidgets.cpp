#include "kit/KitWidgets.h"

#include "kit/TextField.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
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
    QLineEdit* edit
        = boundedLineEdit(objectName, InputLimits::searchLength, QCoreApplication::translate("KitWidgets", "البحث"));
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

namespace
{

// Hands a scroll area the content it waits for when the area itself is first styled, in the window it shows in.
// A scroll area shows its content, and so styles it, the moment it is given it; a page given its content before it
// is placed would have every widget of that content styled there and then, and again at each move into its parents.
class ContentOnFirstPolish : public QObject
{
public:
    ContentOnFirstPolish(QScrollArea* area, QWidget* content)
        : QObject(area)
        , _content(content)
    {
        area->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* area = static_cast<QScrollArea*>(watched);
            area->removeEventFilter(this);
            // Content set by hand meanwhile replaces it, as a second setWidget would.
            if (_content && !area->widget())
                area->setWidget(_content);
            else
                delete _content;
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> _content;
};

} // namespace

QScrollArea* scrollingPage(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Kept hidden where the area will show it until then, so that it goes with the area, can be found in it, and is
    // not moved again when set: each widget also styles itself at the next turn of the event loop, and one styled
    // there would be styled anew by a move.
    content->setParent(scroll->viewport());
    content->hide();
    new ContentOnFirstPolish(scroll, content);
    return scroll;
}

void setVisibleWhenPlaced(QWidget* widget, bool isVisible)
{
    if (widget->parentWidget() || !isVisible)
        widget->setVisible(isVisible);
    else
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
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
