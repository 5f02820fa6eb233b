#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace ledrovo
{

// What a message, a button or a text means to the user; the theme gives each tone its colours. Widgets carry a
// tone as the dynamic property "tone" with the name below, which the application style sheet matches.
//
//     Tones::apply(deleteButton, Tone::Danger);
//     SnackBarMessenger::of(this)->showMessage(tr("تم الحفظ"), Tone::Success);
enum class Tone
{
    Normal,
    Success,
    Warning,
    Danger,
};

namespace Tones
{

// "normal", "success", "warning", "danger".
QString name(Tone tone);
// Sets the widget's "tone" property and lets the style sheet restyle it at once.
void apply(QWidget* widget, Tone tone);
// Sets any dynamic property the style sheet matches and restyles the widget.
void setStyleProperty(QWidget* widget, const char* property, const QVariant& value);
// Marks the widget, and the labels and buttons inside it, as standing on `ground`: a part of the window whose texts
// the style sheet styles apart ("appBar", "statusBar", "snackBar", "noticeBox", "emptyState", "listTile",
// "loadingScreen"). The sheet's rules for them name the mark ("#appBar QLabel[ground=\"appBar\"]"), so that only
// marked widgets are matched against their ancestors, not every label of the window each time one is styled.
void setGround(QWidget* widget, const QString& ground);

} // namespace Tones

} // namespace ledrovo
